/*
 * Turns the dots of a sheet of 16 by 16 glyphs into coloured rectangles and pixel rows, and hands
 * them to a surface made of a fill and a row-copy function. dotOf() and dotRect() lead from a
 * glyph to its pixels, and dotAt() leads from a pixel back to a dot. paintGrid() covers the whole
 * sheet, so it has to come before glyphs and outlines. paintGlyph() copies ready-made rows that
 * rowLines() caches, while into() supplies a surface that writes into a QImage.
 */
#include "ui/SheetPainter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Division that rounds towards minus infinity, so pixels left of or above the sheet map to negative dots.
int floorDiv(int a, int b) {
    // With b = 5, a = -1 gives -(5 / 5) = -1 and a = -6 gives -(10 / 5) = -2, where plain division
    // would give 0 and -1. b must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

using Square = platform::Image::Fill;

// The rectangle from (x1, y1) to (x2, y2), both included.
QRect span(int x1, int y1, int x2, int y2) {
    return {QPoint(x1, y1), QPoint(x2, y2)};
}

} // namespace

// A grid line counts with the dot to its right or below. The result is not limited to the sheet,
// so callers must check it.
QPoint SheetPainter::dotAt(int x, int y) const {
    return {floorDiv(x, pitch()), floorDiv(y, pitch())};
}

QPoint SheetPainter::dotOf(int glyph, int r, int c) {
    // Glyph 35 stands in column 3 of row 2. The arguments come row first, but the point is column
    // first.
    return {model::kGlyphWidth * (glyph % 16) + c, model::kGlyphHeight * (glyph / 16) + r};
}

QRect SheetPainter::dotRect(int X, int Y) const {
    // The 1 skips the grid line before the dot: at dot size 4 and pitch 5, dot 2 covers pixels 11
    // to 14, between the lines at 10 and 15.
    return {X * pitch() + 1, Y * pitch() + 1, m_dotSize, m_dotSize};
}

QRect SheetPainter::cellOutline(int n) const {
    const int across = model::kGlyphWidth * pitch();
    const int down = model::kGlyphHeight * pitch();
    // The right and bottom edges are the next cells' left and top lines, so neighbouring outlines
    // share pixels.
    return span(across * (n % 16), down * (n / 16), across * (n % 16 + 1), down * (n / 16 + 1));
}

void SheetPainter::paintGrid() const {
    const int W = width();
    const int H = height();
    const int p = pitch();
    // Order matters, as later fills cover earlier ones: the character lines lie on top of dot
    // lines and must come last.
    std::vector<Square> fills{{span(0, 0, W - 1, H - 1), kClearDotColour}};
    for (int x = 0; x < W; x += p)
        fills.push_back({span(x, 0, x, H - 1), kDotGridColour});
    for (int y = 0; y < H; y += p)
        fills.push_back({span(0, y, W - 1, y), kDotGridColour});
    for (int x = 0; x < W; x += model::kGlyphWidth * p)
        fills.push_back({span(x, 0, x, H - 1), kCharGridColour});
    for (int y = 0; y < H; y += model::kGlyphHeight * p)
        fills.push_back({span(0, y, W - 1, y), kCharGridColour});
    m_surface.fill(fills);
}

void SheetPainter::paintDot(int X, int Y, QRgb colour) const {
    const Square square{dotRect(X, Y), colour};
    m_surface.fill({&square, 1});
}

const SheetPainter::RowLines& SheetPainter::rowLines(QRgb set, QRgb clear) const {
    const auto found = std::find_if(m_rowLines.begin(), m_rowLines.end(), [&](const RowLines& lines) {
        return lines.dotSize == m_dotSize && lines.set == set && lines.clear == clear;
    });
    if (found != m_rowLines.end()) {
        // Moves the hit to the front and the entries before it back by one: A B C D with C found
        // becomes C A B D. The last entry is thus the one unused longest, and the one dropped when
        // the cache is full.
        std::rotate(m_rowLines.begin(), found, found + 1);
        return m_rowLines.front();
    }
    constexpr std::size_t kKept = 4; // more pairs of colours than are ever in use at once
    if (m_rowLines.size() == kKept)
        m_rowLines.pop_back();
    RowLines lines{m_dotSize, set, clear, {}};
    // One row of a glyph without the grid line before it. At dot size 4, w dots and the w - 1
    // lines between them take 4w + w - 1 = 5w - 1 pixels. paintGlyph() must use the same length to
    // find a run.
    const int length = model::kGlyphWidth * pitch() - 1;
    lines.pixels.reserve((std::size_t{1} << model::kGlyphWidth) * static_cast<std::size_t>(length));
    for (unsigned value = 0; value < 1u << model::kGlyphWidth; ++value)
        for (int c = 0; c < model::kGlyphWidth; ++c) {
            if (c > 0)
                lines.pixels.push_back(kDotGridColour);
            // Bit c is the dot in column c, so the lowest bit is the leftmost dot, as in
            // paintGlyph().
            lines.pixels.insert(lines.pixels.end(), static_cast<std::size_t>(m_dotSize),
                                value >> c & 1 ? set : clear);
        }
    m_rowLines.insert(m_rowLines.begin(), std::move(lines));
    return m_rowLines.front();
}

void SheetPainter::paintGlyph(int n, const model::GlyphDots& dots, QRgb set, QRgb clear) const {
    // This views the cache entry's own pixels, so rowLines() must not be called again before
    // copyRows() is done.
    const std::span<const QRgb> pixels = rowLines(set, clear).pixels;
    const std::size_t length = static_cast<std::size_t>(model::kGlyphWidth * pitch() - 1);
    const QPoint first = dotRect(dotOf(n, 0, 0).x(), dotOf(n, 0, 0).y()).topLeft();
    std::array<platform::Image::Rows, model::kGlyphHeight> rows;
    for (int r = 0; r < model::kGlyphHeight; ++r) {
        std::size_t value = 0;
        for (int c = 0; c < model::kGlyphWidth; ++c)
            if (dots[r][c])
                value |= std::size_t{1} << c;
        // The runs lie in order of their bit pattern: dots 0 and 2 set give 1 + 4 = 5, so the run
        // starts at 5 * length. It is repeated for the dot's height, leaving the grid lines
        // between rows untouched.
        rows[r] = {first + QPoint(0, r * pitch()), m_dotSize, pixels.subspan(value * length, length)};
    }
    m_surface.copyRows(rows);
}

void SheetPainter::paintSetDots(int n, const model::GlyphDots& dots, QRgb set) const {
    // The set dots alone, on a sheet whose clear dots and grid are drawn: at start the sheet's pixels
    // are not made yet, and whole rows would be kept as many more fills until they are.
    std::array<Square, model::kGlyphHeight * model::kGlyphWidth> squares;
    std::size_t count = 0;
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            if (dots[r][c]) {
                const QPoint dot = dotOf(n, r, c);
                squares[count++] = {dotRect(dot.x(), dot.y()), set};
            }
    m_surface.fill({squares.data(), count});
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
        // Without the column check, the right neighbour of cell 15 would come out as 16, the first
        // cell of the next row.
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
            // For cell 17 the top left corner is shared with 16, 1 and 0. The sides stop one pixel
            // short, so each corner gets its own colour.
            pieces.push_back({span(x, y, x, y), colour({n, cell(dc, 0), cell(0, dr), cell(dc, dr)})});
        }
    m_surface.fill(pieces);
}

// Both functions hold a reference to the picture, which must outlive them and have 32-bit pixels.
// bits() is called anew on each use because it detaches shared image data, which can move the
// pixels.
SheetPainter::Surface SheetPainter::into(QImage& picture) {
    const auto fillRects = [&picture](std::span<const platform::Image::Fill> fills) {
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
    const auto copyRows = [&picture](std::span<const platform::Image::Rows> rows) {
        uchar* const base = picture.bits();
        const qsizetype stride = picture.bytesPerLine();
        for (const platform::Image::Rows& run : rows) {
            const QRect rect =
                QRect(run.topLeft, QSize(static_cast<int>(run.line.size()), run.count)) & picture.rect();
            // Without an overlap, the offset below could point outside the line.
            if (rect.isEmpty())
                continue;
            // Skips the pixels cut off on the left: a run starting at x = -3 is read from its
            // index 3.
            const QRgb* const from = run.line.data() + (rect.left() - run.topLeft.x());
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                std::copy_n(from, rect.width(), reinterpret_cast<QRgb*>(base + y * stride) + rect.left());
        }
    };
    return {fillRects, copyRows};
}
