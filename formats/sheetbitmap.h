#pragma once

#include <QByteArray>

#include "formats/result.h"

class QImage;

// The font sheet bitmap: 16 x 16 cells of 6 x 8 pixels (5 x 7 dots and a white gap), plus a closing
// white column and row: 97 x 129 pixels, scaled by a whole number 1 to 4. Written as a BMP file,
// two-colour or colour; read back only as the editor writes it: every pixel pure black or pure white,
// every dot an s x s block of one colour, and the gap columns and rows between the cells white.
// Anything else is refused with NotSheetBitmap and a detail that says why.
namespace formats::sheetbitmap {

// The sheet's geometry at scale 1.
constexpr int kCellsPerRow = 16;
constexpr int kCellWidth = model::kGlyphWidth + 1;                               // 5 dots and a white column
constexpr int kCellHeight = model::kGlyphHeight + 1;                             // 7 dots and a white row
constexpr int kBaseWidth = kCellsPerRow * kCellWidth + 1;                        // 97
constexpr int kBaseHeight = model::kGlyphCount / kCellsPerRow * kCellHeight + 1; // 129
constexpr int kMaxScale = 4;
// The BMP file's layout: the file header, the Windows information header (the old OS/2 one has 12
// bytes), and the resolution written, 96 dots per inch.
constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr int kDotsPerMeter = 3780;

// Whether pixel (x, y) of the sheet at scale 1 shows a set dot.
bool isBlack(const model::FontDots& dots, int x, int y);

// The picture at the given scale, pure black and white (Qt Gui: fontedit_pictures).
QImage render(const model::FontDots& dots, int scale);

// BMP bytes: 1 bit per pixel with a two-entry colour table when monochrome, else 24 bits per pixel.
QByteArray encode(const model::FontDots& dots, int scale, bool monochrome);

WriteResult write(const QString& path, const model::FontDots& dots, int scale, bool monochrome);

// The largest sheet bitmap file read: 388 x 516 pixels of 32 bits, with headers to spare.
constexpr qint64 kMaxFileSize = qint64(kBaseWidth) * kMaxScale * kBaseHeight * kMaxScale * 4 + 64 * 1024;

// The dots of a sheet bitmap's bytes (Qt Gui's BMP reader: fontedit_pictures).
ReadResult decode(QByteArrayView bytes);
// decode on the bytes of a whole file as read, through the pictures (pictures.h): a file larger than
// kMaxFileSize is refused.
ReadResult decodeFile(QByteArrayView bytes);
ReadResult read(const QString& path);

} // namespace formats::sheetbitmap
