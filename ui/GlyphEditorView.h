#pragma once

#include <QRect>
#include <functional>
#include <optional>

#include "model/glyph.h"
#include "ui/DotView.h"

// The glyph editor view: one glyph of the working font, 30 pixels a dot, 151 x 211 pixels with its
// frame, a grid between the cells and a guide line under dot row 1. While a ghost (a compared font's
// glyph) is given, the dots where the two differ are told apart: a clear dot that the ghost has set is
// grey, a set dot that the ghost has clear carries a square of kOnlyHereColour in its middle. The dot
// cursor, when shown, frames one cell. Its dot coordinates are cells (column c 0 to 4, row r 0 to 6).
class GlyphEditorView : public DotView {
    Q_OBJECT
public:
    static constexpr int kCell = 30;
    static constexpr int kWidth = 151;
    static constexpr int kHeight = 211;
    static constexpr QRgb kSetDotColour = 0xFF000000;
    static constexpr QRgb kClearDotColour = 0xFFFFFFFF;
    static constexpr QRgb kGridColour = 0xFFC0C0C0;
    static constexpr QRgb kFrameColour = 0xFF000000; // the frame and the guide line
    // A dot of the compared font's glyph, under a clear dot.
    static constexpr QRgb kGhostColour = 0xFFA0A0A0;
    // A set dot that the compared font's glyph has clear: a square of kOnlyHereSide pixels in the
    // middle of its cell, in the colour the sheet gives the clear dots of a glyph that differs.
    static constexpr QRgb kOnlyHereColour = 0xFFFFD040;
    static constexpr int kOnlyHereSide = 9;
    // The dot cursor: two rings of kCursorRing pixels inside its cell, the outer one in kCursorColour
    // and the inner one in kCursorInnerColour, so that one of them stands out on a set dot, a clear
    // dot and a ghost alike.
    static constexpr QRgb kCursorColour = 0xFF00FF00;
    static constexpr QRgb kCursorInnerColour = 0xFF000000;
    static constexpr int kCursorRing = 2;

    // Whether dot (r, c) of the ghost glyph is set; none while there is no ghost.
    using Ghost = std::function<std::optional<bool>(int c, int r)>;

    GlyphEditorView(FontDocument& document, QWidget* parent);

    // The cell drawn under a pixel: a grid line belongs to the cell right of or below it, the right
    // and bottom frame lines to the last column and row; pixels outside the view give cells outside
    // 0..4 and 0..6.
    QPoint viewDotAt(int x, int y) const override;
    // The shown glyph's dot a cell shows, none outside the view.
    std::optional<GlyphDot> glyphDot(QPoint cell) const override;
    // The inside of a cell.
    static QRect dotRect(int c, int r) { return {kCell * c + 1, kCell * r + 1, kCell - 1, kCell - 1}; }

    void setGhost(Ghost ghost) { m_ghost = std::move(ghost); }
    // The grid, its frame and the guide line.
    void paintGrid();
    void paintDot(int c, int r, std::uint8_t value);
    // Shows a glyph of the working font: every cell painted.
    void showGlyph(int n);

    // The cell the dot cursor frames; none while it is not shown.
    std::optional<QPoint> dotCursor() const { return m_cursor; }
    // Shows the dot cursor on a cell (none: takes it away), repainting the cells it leaves and enters.
    void setDotCursor(std::optional<QPoint> cell);

private:
    // Repaints a cell from the shown glyph.
    void repaintCell(QPoint cell);

    int m_glyph = 0;
    Ghost m_ghost;
    std::optional<QPoint> m_cursor;
};
