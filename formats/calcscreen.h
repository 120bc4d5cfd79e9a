#pragma once

#include <QByteArray>
#include <vector>

#include "formats/result.h"

class QImage;

// Text on the calculator's 96 x 64 pixel screen, set in a 5 x 7 font: the picture that the editor's
// preview shows and fontconv --text writes.
//
// Character codes (model::screenCodes) fill cells of 6 x 8 pixels (8 lines) or 6 x 7 pixels (9 lines,
// the bottom pixel row left empty), 16 cells to a line: each glyph's dots stand at its cell's top left,
// the cell's last column and (6 x 8) last row stay empty. A 17th character on a line goes to the start of
// the next one; a line break goes to the start of the next line (after exactly 16 characters it makes
// no empty line). model::kNotInFont, a character the font has no glyph for, takes a cell as a hollow box
// (kHollowBox: the frame of the 5 x 7 dots). Lines past the last are not shown. Each screen pixel is a zoom x
// zoom square of the picture: dark dots on a light grey-green ground, or light dots on dark in inverse mode.
namespace formats::calcscreen {

constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr int kCellWidth = 6;
constexpr int kColumns = kWidth / kCellWidth; // 16
constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 8;

// Colours as QRgb values (0xAARRGGBB).
constexpr unsigned int kGround = 0xFFB6C2A4; // the LCD's light grey-green
constexpr unsigned int kInk = 0xFF1C2418;    // its dark dots

// What a character that the font has no glyph for shows: the outline of the cell's 5 x 7 dots.
extern const model::GlyphDots kHollowBox;

struct Options {
    int zoom = 1;       // kMinZoom to kMaxZoom
    int cellHeight = 8; // 8 or 7
    bool inverse = false;
};

// The screen picture, kWidth * zoom by kHeight * zoom pixels (32-bit RGB).
QImage render(const model::FontDots& font, const std::vector<int>& codes, const Options& options);

// The picture as PNG bytes, and written as a PNG file through the whole-file-or-nothing writer.
// render, encodePng and writePng are Qt Gui's (fontedit_pictures).
QByteArray encodePng(const QImage& picture);
WriteResult writePng(const QString& path, const QImage& picture);

// The screen rendered and written as a PNG file through the pictures (pictures.h).
WriteResult writeScreen(const QString& path, const model::FontDots& font, const std::vector<int>& codes,
                        const Options& options);

} // namespace formats::calcscreen
