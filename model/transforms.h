#pragma once

#include <array>
#include <cstdlib>

#include "model/glyph.h"

// Pure operations on one glyph's dots. Each keeps every byte 0 or 1.
namespace model {

void clear(GlyphDots& dots);
void inverse(GlyphDots& dots);

// Exchanges columns 0 and 4, 1 and 3 of one row; column 2 stays.
void flipRowHorizontal(GlyphDots& dots, int row);
// Exchanges rows 0 and 6, 1 and 5, 2 and 4 of one column; row 3 stays.
void flipColumnVertical(GlyphDots& dots, int column);

void flipHorizontal(GlyphDots& dots);
void flipVertical(GlyphDots& dots);
// The dot at (r, c) takes the old dot at (6 - r, 4 - c).
void rotate180(GlyphDots& dots);

// Makes every stroke one dot wider: each row becomes its dots OR the same dots moved one column to
// the right. Column 0 keeps its own dot, and nothing wraps from column 4.
void bold(GlyphDots& dots);

// Moves every dot one place; a dot pushed out of the cell is dropped, the row or column that comes in
// is clear.
void moveUp(GlyphDots& dots);
void moveDown(GlyphDots& dots);
void moveLeft(GlyphDots& dots);
void moveRight(GlyphDots& dots);

// One glyph as 7 row bytes: row r in byte r, column 0 in bit 4 down to column 4 in bit 0.
using RowBytes = std::array<std::uint8_t, kGlyphHeight>;
RowBytes toRowBytes(const GlyphDots& dots);
GlyphDots fromRowBytes(const RowBytes& rows);

// Calls visit(x, y) for every dot of the straight line from (x0, y0) to (x1, y1), both ends included,
// in order from the first end; consecutive dots touch at a side or a corner, so the line has no gaps.
template <class Visit> void forEachDotOnLine(int x0, int y0, int x1, int y1, Visit&& visit) {
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        visit(x0, y0);
        if (x0 == x1 && y0 == y1)
            return;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

} // namespace model
