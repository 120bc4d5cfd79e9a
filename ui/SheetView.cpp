#include "ui/SheetView.h"

#include <algorithm>

#include "document/FontDocument.h"

namespace {

// 3: the current character, 2: a character of the selected run, 1: a glyph that differs from the
// compared font's, 0: none of these.
int markOf(int n, const SheetView::Marks& marks) {
    if (n == marks.current)
        return 3;
    if (marks.last > marks.first && n >= marks.first && n <= marks.last)
        return 2;
    return marks.differs.test(static_cast<std::size_t>(n)) ? 1 : 0;
}

} // namespace

SheetView::SheetView(FontDocument& document, QWidget* parent)
    : DotView(document, parent),
      m_painter(0, {[this](std::span<const platform::Image::Fill> fills) { fill(fills); },
                    [this](std::span<const platform::Image::Rows> rows) { copyRows(rows); }}) {}

std::optional<GlyphDot> SheetView::glyphDot(QPoint dot) const {
    const int X = dot.x();
    const int Y = dot.y();
    if (X < 0 || X >= 16 * model::kGlyphWidth || Y < 0 || Y >= 16 * model::kGlyphHeight)
        return std::nullopt;
    return GlyphDot{16 * (Y / model::kGlyphHeight) + X / model::kGlyphWidth, Y % model::kGlyphHeight,
                    X % model::kGlyphWidth};
}

int SheetView::charNearest(int x, int y) const {
    const QPoint dot = viewDotAt(x, y);
    const int X = std::clamp(dot.x(), 0, 16 * model::kGlyphWidth - 1);
    const int Y = std::clamp(dot.y(), 0, 16 * model::kGlyphHeight - 1);
    return 16 * (Y / model::kGlyphHeight) + X / model::kGlyphWidth;
}

void SheetView::setDotSize(int dotSize) {
    m_painter.setDotSize(dotSize);
    resize(SheetPainter::widthAt(dotSize), height());
    resize(width(), SheetPainter::heightAt(dotSize));
}

void SheetView::paintSheet() {
    m_painter.paintGrid();
    m_marks = Marks(); // no frame is left on the grid
    // Every glyph over the sheet just filled white: the clear dots are white already and no grid line
    // crosses a dot, so painting the set dots alone gives the same pixels at a fraction of the cost.
    const model::Font& glyphs = m_document.glyphs();
    for (int n = 0; n < model::kGlyphCount; ++n)
        m_painter.paintSetDots(n, glyphs[n].Dots, SheetPainter::kSetDotColour);
}

QRgb SheetView::clearColour(int n) const {
    return m_marks.differs.test(static_cast<std::size_t>(n)) ? kComparedDotColour
                                                             : SheetPainter::kClearDotColour;
}

void SheetView::paintDot(int X, int Y, std::uint8_t value) {
    const std::optional<GlyphDot> dot = glyphDot({X, Y});
    m_painter.paintDot(X, Y,
                       value ? SheetPainter::kSetDotColour
                             : (dot ? clearColour(dot->glyph) : SheetPainter::kClearDotColour));
}

void SheetView::paintGlyph(int n) {
    m_painter.paintGlyph(n, m_document.glyphs()[n].Dots, SheetPainter::kSetDotColour, clearColour(n));
}

// Only the frames of cells whose marking changes are repainted: the grid elsewhere is as paintSheet
// drew it, so the sheet looks as if the whole grid had been redrawn and the frames drawn over it.
void SheetView::setMarks(const Marks& marks) {
    if (marks == m_marks)
        return;
    const std::bitset<model::kGlyphCount> repaint = marks.differs ^ m_marks.differs;
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (markOf(n, marks) != markOf(n, m_marks))
            m_painter.paintOutline(
                n, [&marks](std::initializer_list<int> cells) { return gridColour(marks, cells); });
    m_marks = marks;
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (repaint.test(static_cast<std::size_t>(n)))
            paintGlyph(n);
}

QRgb SheetView::gridColour(const Marks& marks, std::initializer_list<int> cells) {
    int mark = 0;
    for (const int n : cells)
        if (n >= 0)
            mark = std::max(mark, markOf(n, marks));
    constexpr QRgb colours[] = {SheetPainter::kCharGridColour, kComparedColour, kRunColour, kCursorColour};
    return colours[mark];
}
