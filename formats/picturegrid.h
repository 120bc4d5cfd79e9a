#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "formats/options.h"
#include "formats/sourcefont.h"

class QImage;

// A picture (PNG, GIF or BMP) read as a grid of glyph cells: cells of cellWidth x cellHeight pixels
// from the pixel (x, y), gap pixels apart across and down, read row by row, as many as fit whole in
// the picture, the first for character `first`, up to character 255. Each cell's glyph is its
// top-left 5 x 7 dots (fewer in a smaller cell) of scale x scale pixels; a dot is set when the mean
// lightness of its pixels is below threshold percent, a transparent pixel counting as white. The
// glyphs come out placed so that fit() puts each one exactly in its character's cell.
namespace formats::picturegrid {

constexpr int kMaxScale = 64;          // pixels a dot
constexpr int kMaxCellPixels = 4096;   // a cell's width and height, the origin and the gap, at most
constexpr int kMaxThreshold = 100;     // percent lightness
constexpr qint64 kMaxPixels = 1 << 24; // the largest picture read: 4096 x 4096 pixels or as many
// The largest file read: a BMP of kMaxPixels pixels of 32 bits, with headers to spare.
constexpr qint64 kMaxFileSize = kMaxPixels * 4 + 64 * 1024;

// Why the options cannot be used (a size, the origin or the gap out of range), or empty.
QString checkOptions(const GridOptions& grid);

// The picture format of the first bytes, as QImageReader names it ("png", "gif", "bmp"), or null. Told
// here, not by QImageReader, so that no other image plugin ever sees the bytes.
const char* formatOf(QByteArrayView head);

// Whether the first bytes are those of a PNG or a GIF picture (a BMP is the sheet bitmap's kind).
bool looksLikePicture(QByteArrayView head);

// The grid of the font sheet picture the editor writes, 97 x 129 pixels times 1 to 4 (the sheet
// bitmap, the sheet PNG), when the size is one.
std::optional<GridOptions> sheetGrid(QSize size);

// A grid for a picture of this size: the font sheet's; else 16 cells across when the width divides
// so, each as tall as a 6 x 8 cell for its width, or square, or a 16th of the height, whichever
// divides the height first, at the largest scale that divides both sides of a cell and leaves it
// 5 x 7 dots at least; else GridOptions' defaults.
GridOptions guessGrid(QSize size);

// The cells the grid reads in a picture of this size, row by row, up to character 255: each the
// rectangle of its pixels.
std::vector<QRect> cellRects(QSize picture, const GridOptions& grid);

// The functions below that decode or look at a picture are Qt Gui's (fontedit_pictures); the
// formats library reaches decode and decodeSheet through the pictures (pictures.h).

// A grid guessed from the picture's own pixels: the columns and rows without a dark pixel (below 50
// percent lightness) part the glyphs; the most common distance between the starts of the runs of
// dark ones is the cell's pitch across and down, the first run's start (within a pitch) the origin,
// the largest run within a pitch the cell (the rest of the pitch the gap), and the largest whole
// number that divides the length of every run of dark pixels the scale. 16 x 6 cells, or 95 or 96,
// start at the space (character 32). Empty when the picture has fewer than two runs either way.
std::optional<GridOptions> guessFromPicture(const QImage& picture);

// The picture decoded, 32 bits a pixel with alpha; a null image when it cannot be (decode says why).
QImage decodePicture(QByteArrayView bytes);

// The picture's size from its header, without decoding it (empty when it is no picture read here).
std::optional<QSize> pictureSize(QByteArrayView bytes);

// The cells of the picture. Refused with NotPicture (not a PNG, GIF or BMP picture, one that cannot
// be decoded, or larger than kMaxPixels) or with BadGrid (options out of range, no whole cell, cells
// too small for one dot), the detail saying why.
SourceResult decode(QByteArrayView bytes, const GridOptions& grid);

// decode with the grid of the font sheet picture; a picture of another size is refused with BadGrid,
// asking for its grid.
SourceResult decodeSheet(QByteArrayView bytes);

} // namespace formats::picturegrid
