#pragma once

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

} // namespace model
