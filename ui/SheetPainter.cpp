#include "ui/SheetPainter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Division that rounds towards minus infinity, so pixels left of or above the sheet map to negative dots.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

using Square = platform::Image::Fill;

// The rectangle from (x1, y1) to (x2, y2), both included.
QRect span(int x1, int y1, int x2, int y2) {
    return {QPoint(x1, y1), QPoint(x2, y2)};
}

} // namespace

QPoint SheetPainter::dotAt(int x, int y) const {
    return {floorDiv(x, pitch()), floorDiv(y, pitch())};
}

QPoint SheetPainter::dotOf(int glyph, int r, int c) {
    return {model::kGlyphWidth * (glyph % 16) + c, model::kGlyphHeight * (glyph / 16) + r};
}

QRect SheetPainter::dotRect(int X, int Y) const {
    return {X * pitch() + 1, Y * pitch() + 1, m_dotSize, m_dotSize};
}

QRect SheetPainter::cellOutline(int n) const {
    const int across = model::kGlyphWidth * pitch();
    const int down = model::kGlyphHeight * pitch();
    return span(across * (n % 16), down * (n / 16), across * (n % 16 + 1), down * (n / 16 + 1));
}

void SheetPainter::paintGrid() const {
    const int W = width();
    const int H = height();
    const int p = pitch();
    std::vector<Square> fills{{span(0, 0, W - 1, H - 1), kClearDotColour}};
    for (int x = 0; x < W; x += p)
        fills.push_back({span(x, 0, x, H - 1), kDotGridColour});
    for (int y = 0; y < H; y += p)
        fills.push_back({span(0, y, W - 1, y), kDotGridColour});
    for (int x = 0; x < W; x += model::kGlyphWidth * p)
        fills.push_back({span(x, 0, x, H - 1), kCharGridColour});
    for (int y = 0; y < H; y += model::kGlyphHeight * p)
        fills.push_back({span(0, y, W - 1, y), kCharGridColour});
    m_fill(fills);
}

void SheetPainter::paintDot(int X, int Y, QRgb colour) const {
    const Square square{dotRect(X, Y), colour};
    m_fill({&square, 1});
}

void SheetPainter::paintGlyph(int n, const model::GlyphDots& dots, QRgb set, QRgb clear) const {
    std::array<Square, model::kGlyphHeight * model::kGlyphWidth> squares;
    auto square = squares.begin();
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c) {
            const QPoint dot = dotOf(n, r, c);
            *square++ = {dotRect(dot.x(), dot.y()), dots[r][c] ? set : clear};
        }
    m_fill(squares);
}

void SheetPainter::paintSetDots(int n, const model::GlyphDots& dots, QRgb set) const {
    std::array<Square, model::kGlyphHeight * model::kGlyphWidth> squares;
    std::size_t count = 0;
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            if (dots[r][c]) {
                const QPoint dot = dotOf(n, r, c);
                squares[count++] = {dotRect(dot.x(), dot.y()), set};
            }
    m_fill({squares.data(), count});
}

void SheetPainter::paintOutline(int n, const OutlineColour& colour) const {
    const QRect outline = cellOutline(n);
    const int x0 = outline.left(), x1 = outline.right();
    const int y0 = outline.top(), y1 = outline.bottom();
    const int cc = n % 16;
    const int cr = n / 16;
    // The cell dc columns right and dr rows down of n; -1 beyond the sheet's edge.
    const auto cell = [&](int dc, int dr) {
        const int c = cc + dc, r = cr + dr;
        return c >= 0 && c < 16 && r >= 0 && r < 16 ? 16 * r + c : -1;
    };
    // Each side is shared with the neighbour across it, each corner with three cells.
    std::vector<Square> pieces{{span(x0 + 1, y0, x1 - 1, y0), colour({n, cell(0, -1)})},
                               {span(x0 + 1, y1, x1 - 1, y1), colour({n, cell(0, 1)})},
                               {span(x0, y0 + 1, x0, y1 - 1), colour({n, cell(-1, 0)})},
                               {span(x1, y0 + 1, x1, y1 - 1), colour({n, cell(1, 0)})}};
    for (const int dc : {-1, 1})
        for (const int dr : {-1, 1}) {
            const int x = dc < 0 ? x0 : x1;
            const int y = dr < 0 ? y0 : y1;
            pieces.push_back({span(x, y, x, y), colour({n, cell(dc, 0), cell(0, dr), cell(dc, dr)})});
        }
    m_fill(pieces);
}

SheetPainter::Surface SheetPainter::into(QImage& picture) {
    return [&picture](std::span<const platform::Image::Fill> fills) {
        uchar* const base = picture.bits();
        const qsizetype stride = picture.bytesPerLine();
        for (const Square& fill : fills) {
            const QRect rect = fill.rect & picture.rect();
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(base + y * stride) + rect.left();
                std::fill(row, row + rect.width(), fill.colour);
            }
        }
    };
}
