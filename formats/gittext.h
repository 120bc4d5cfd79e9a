#pragma once

#include <QString>

#include "model/glyph.h"

// A whole font as text for git's diff (fontconv --git-text, the textconv of the README's recipe), so
// that a changed glyph shows as its changed rows under a hunk header that names it. Each glyph, in
// character order, is 12 lines:
//
//     65 A                 its number and name, the only line that begins with a digit
//        U+0041 A          its code point in the character table and its glyph name in a BDF font
//         01234            the columns' numbers
//        +-----+
//      0 |.###.|           rows 0 to 6, each with its number: '#' a set dot, '.' a clear one
//      ...
//      6 |.....|
//        +-----+
//
// git heads a hunk with the nearest line above its first line of context (3 lines before the first
// line changed) that its funcname pattern takes ('^[0-9]+ .*$' in the recipe): the 3 lines between a
// glyph's number line and its row 0 keep that line within reach of a change in any row, row 0
// included, and no line of the glyph above comes between.
namespace formats::gittext {

// Lines from a glyph's number line to its row 0 line.
constexpr int kTitleToFirstRow = 4;
constexpr int kLinesPerGlyph = 12;

QString encode(const model::FontDots& font);

} // namespace formats::gittext
