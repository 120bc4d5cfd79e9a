/*
 * Draws one glyph as enlarged cells and maps pixels to cells and cells to dots. showGlyph paints
 * every cell and setDotCursor just the ones it leaves and enters, both through paintDot, which
 * combines the dot's value with the ghost and the cursor. dotRect leaves the grid lines out, so
 * repainting a cell does not erase them.
 */
#include "ui/GlyphEditorView.h"

#include <algorithm>
#include <utility>

#include "document/FontDocument.h"

namespace {

// Division that rounds towards minus infinity, so pixels left of or above the view map to negative dots.
int floorDiv(int a, int b) {
    // With b 30, -1 gives -(30 / 30) = -1 and -31 gives -(60 / 30) = -2, where plain division
    // would give 0 and -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

GlyphEditorView::GlyphEditorView(FontDocument& document, QWidget* parent) : DotView(document, parent) {}

QPoint GlyphEditorView::viewDotAt(int x, int y) const {
    int c = floorDiv(x, kCell);
    int r = floorDiv(y, kCell);
    // Pixel 150 is the right frame line: 150 / 30 is 5, brought back to column 4, while 151 stays
    // 5 and so outside.
    if (x < kWidth)
        c = std::min(c, model::kGlyphWidth - 1);
    if (y < kHeight)
        r = std::min(r, model::kGlyphHeight - 1);
    return {c, r};
}

std::optional<GlyphDot> GlyphEditorView::glyphDot(QPoint cell) const {
    if (cell.x() < 0 || cell.x() >= model::kGlyphWidth || cell.y() < 0 || cell.y() >= model::kGlyphHeight)
        return std::nullopt;
    return GlyphDot{m_glyph, cell.y(), cell.x()};
}

void GlyphEditorView::paintGrid() {
    for (int x = kCell; x < kWidth - 1; x += kCell)
        line(x, 0, x, kHeight - 1, kGridColour);
    for (int y = kCell; y < kHeight - 1; y += kCell)
        line(0, y, kWidth - 1, y, kGridColour);
    frameRect(0, 0, kWidth - 1, kHeight - 1, kFrameColour);
    // Drawn after the grid, over its grey line at y 60.
    line(0, 2 * kCell, kWidth - 1, 2 * kCell, kFrameColour);
}

void GlyphEditorView::paintDot(int c, int r, std::uint8_t value) {
    const QRect cell = dotRect(c, r);
    const std::optional<bool> ghost = m_ghost ? m_ghost(c, r) : std::nullopt;
    fillRect(cell.left(), cell.top(), cell.right(), cell.bottom(),
             value ? kSetDotColour : (ghost.value_or(false) ? kGhostColour : kClearDotColour));
    // True only for a ghost that has the dot clear, not when there is no ghost. The margin is (29
    // - 9) / 2 = 10.
    if (value && ghost == false) {
        const int margin = (cell.width() - kOnlyHereSide) / 2;
        fillRect(cell.left() + margin, cell.top() + margin, cell.left() + margin + kOnlyHereSide - 1,
                 cell.top() + margin + kOnlyHereSide - 1, kOnlyHereColour);
    }
    if (m_cursor != QPoint(c, r))
        return;
    for (int ring = 0; ring < 2 * kCursorRing; ++ring)
        frameRect(cell.left() + ring, cell.top() + ring, cell.right() - ring, cell.bottom() - ring,
                  ring < kCursorRing ? kCursorColour : kCursorInnerColour);
}

void GlyphEditorView::repaintCell(QPoint cell) {
    paintDot(cell.x(), cell.y(), m_document.glyphs()[m_glyph].Dots[cell.y()][cell.x()]);
}

void GlyphEditorView::setDotCursor(std::optional<QPoint> cell) {
    // Stored before the old cell is repainted; otherwise paintDot would frame that cell again.
    const std::optional<QPoint> old = std::exchange(m_cursor, cell);
    if (old)
        repaintCell(*old);
    if (cell)
        repaintCell(*cell);
}

void GlyphEditorView::showGlyph(int n) {
    m_glyph = n;
    const model::GlyphDots& dots = m_document.glyphs()[n].Dots;
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            paintDot(c, r, dots[r][c]);
}
