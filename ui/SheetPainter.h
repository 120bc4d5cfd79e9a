#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "model/glyph.h"
#include "platform/image.h"

// The font sheet: the 256 glyphs 16 across and 16 down, each dot a square of dotSize pixels, a silver
// 1-pixel grid between the dots and a red one between the characters. One painter lays it out and draws
// it on whatever can fill a rectangle: the main window's sheet view and the Import dialog's picture.
//
// Coordinates: sheet dot (X, Y) is dot column X (0 to 79) and dot row Y (0 to 111); p = dotSize + 1 is
// the grid's pitch, the sheet is 80p + 1 by 112p + 1 pixels and character n's cell is bounded by the
// grid columns 5p (n mod 16) and 5p (n mod 16 + 1) and the rows 7p (n div 16) and 7p (n div 16 + 1).
class SheetPainter {
public:
    static constexpr QRgb kSetDotColour = 0xFF000000;   // a set dot
    static constexpr QRgb kClearDotColour = 0xFFFFFFFF; // a clear dot, and the sheet under the grids
    static constexpr QRgb kDotGridColour = 0xFFC0C0C0;  // the grid between the dots
    static constexpr QRgb kCharGridColour = 0xFFFF0000; // the grid between the characters

    // What the painter draws on: rectangles of pixels filled with their colours, and runs of scan
    // lines copied from a line of pixels, each in order and clipped to the surface.
    struct Surface {
        std::function<void(std::span<const platform::Image::Fill> fills)> fill;
        std::function<void(std::span<const platform::Image::Rows> rows)> copyRows;
    };
    // The colour of a piece of a cell's outline, from the cells that share it (-1: beyond the sheet's
    // edge): a side is shared by two cells, a corner by four.
    using OutlineColour = std::function<QRgb(std::initializer_list<int> cells)>;

    SheetPainter(int dotSize, Surface surface) : m_dotSize(dotSize), m_surface(std::move(surface)) {}

    void setDotSize(int dotSize) { m_dotSize = dotSize; }
    int dotSize() const { return m_dotSize; }
    int pitch() const { return m_dotSize + 1; }
    int width() const { return widthAt(m_dotSize); }
    int height() const { return heightAt(m_dotSize); }
    static int widthAt(int dotSize) { return 16 * model::kGlyphWidth * (dotSize + 1) + 1; }
    static int heightAt(int dotSize) { return 16 * model::kGlyphHeight * (dotSize + 1) + 1; }

    // The sheet dot under a pixel: a grid line belongs to the dot right of or below it; pixels left of
    // or above the sheet give negative dots.
    QPoint dotAt(int x, int y) const;
    // The sheet dot that shows dot (r, c) of a glyph.
    static QPoint dotOf(int glyph, int r, int c);
    // The pixels of a dot square.
    QRect dotRect(int X, int Y) const;
    // A cell's outline: its top-left and bottom-right corners lie on the red grid.
    QRect cellOutline(int n) const;

    // The whole sheet white, the silver dot grid over it, then the red character grid.
    void paintGrid() const;
    void paintDot(int X, int Y, QRgb colour) const;
    // Every dot square of a glyph, in the set or the clear colour, with the silver grid between its
    // dots (which is there already): each dot row a ready line of pixels copied onto its scan lines.
    void paintGlyph(int n, const model::GlyphDots& dots, QRgb set, QRgb clear) const;
    // The set dots of a glyph, for a sheet whose grid is drawn (paintGrid) and whose dot squares are
    // clear: the same pixels as painting the set dots alone.
    void paintSetDots(int n, const model::GlyphDots& dots, QRgb set) const;
    // The outline of a cell, each side and corner in the colour the cells that share it give.
    void paintOutline(int n, const OutlineColour& colour) const;

    // A fill that draws straight into a picture of the RGB32 format (clipped to it).
    static Surface into(QImage& picture);

private:
    // The lines of pixels of a glyph's dot row at one dot size, in one pair of colours: one for each
    // 5-bit row value (bit c set: dot column c set), each the row's dots and the grid between them.
    struct RowLines {
        int dotSize;
        QRgb set;
        QRgb clear;
        std::vector<QRgb> pixels; // 32 lines, one after the other
    };
    const RowLines& rowLines(QRgb set, QRgb clear) const;

    int m_dotSize;
    Surface m_surface;
    // The row lines made so far, the last used first; a few pairs of colours are in use at a time.
    mutable std::vector<RowLines> m_rowLines;
};
