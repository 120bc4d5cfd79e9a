#pragma once

#include <QRect>
#include <bitset>
#include <initializer_list>

#include "model/glyph.h"
#include "ui/DotView.h"
#include "ui/SheetPainter.h"

// The font sheet view: the working font's 256 glyphs on the sheet SheetPainter lays out, at the dot
// size set, with the character grid's marks: the current character framed, the selected run framed
// (only a run of more than one), and the glyphs that differ from a compared font framed, their clear
// dots shown in kComparedDotColour. Its dot coordinates are sheet dots (column X 0 to 79, row Y 0 to
// 111).
class SheetView : public DotView {
    Q_OBJECT
public:
    // The frames on the character grid; elsewhere it is SheetPainter::kCharGridColour.
    static constexpr QRgb kCursorColour = 0xFF00FF00; // the current character
    static constexpr QRgb kRunColour = 0xFF0000FF;    // a character of the selected run
    // A glyph that differs from the compared font's: far in lightness from the grid and from the other
    // frames, so that it reads in shades of grey too.
    static constexpr QRgb kComparedColour = 0xFFFFFF00;
    // The clear dots of a glyph that differs from the compared font's, so that the whole cell stands
    // out at every dot size: far from white in hue and in lightness, far from the set dots' black.
    static constexpr QRgb kComparedDotColour = 0xFFFFD040;

    // How the character grid is marked: the current character (-1: none yet), the selected run first
    // to last, and the glyphs that differ from the compared font's.
    struct Marks {
        int current = -1;
        int first = 0;
        int last = 0;
        std::bitset<model::kGlyphCount> differs;
        bool operator==(const Marks&) const = default;
    };

    SheetView(FontDocument& document, QWidget* parent);

    // The sheet dot under a pixel: a grid line belongs to the dot right of or below it; pixels outside
    // the sheet, and its last pixel column and row, give dots outside 0..79 and 0..111.
    QPoint viewDotAt(int x, int y) const override { return m_painter.dotAt(x, y); }
    // The glyph dot a sheet dot shows, none outside the sheet.
    std::optional<GlyphDot> glyphDot(QPoint dot) const override;
    // The sheet dot that shows dot (r, c) of a glyph, and the pixels of a dot square.
    static QPoint dotOf(int glyph, int r, int c) { return SheetPainter::dotOf(glyph, r, c); }
    QRect dotRect(int X, int Y) const { return m_painter.dotRect(X, Y); }
    // The character whose cell is nearest a pixel: off the sheet, one on its edge.
    int charNearest(int x, int y) const;
    // A cell's outline on the character grid.
    QRect cellOutline(int n) const { return m_painter.cellOutline(n); }

    int dotSize() const { return m_painter.dotSize(); }
    // Sizes the view for the dot size.
    void setDotSize(int dotSize);
    // Paints the whole sheet anew: the grid and the glyphs, no marks.
    void paintSheet();
    void paintDot(int X, int Y, std::uint8_t value);
    // Repaints one glyph of the working font.
    void paintGlyph(int n);
    // Repaints the frames of the cells whose marking differs from the marks shown, and the dots of the
    // glyphs that begin or cease to differ, and no others.
    void setMarks(const Marks& marks);

    // The colour of a piece of the character grid shared by the cells, as the marks give it.
    static QRgb gridColour(const Marks& marks, std::initializer_list<int> cells);

private:
    // The colour of glyph n's clear dots: white, or kComparedDotColour where it differs.
    QRgb clearColour(int n) const;

    SheetPainter m_painter;
    Marks m_marks;
};
