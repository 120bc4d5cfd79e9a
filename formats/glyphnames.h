#pragma once

#include <QByteArray>

// The PostScript glyph name of a Unicode character, as font editors (FontForge, gbdfed) and the fonts
// they make name glyphs: the standard name the Adobe Glyph List For New Fonts gives the code point
// (`A`, `adieresis`, `integral`), else `uni` and its four upper-case hex digits (`uni2080`, and
// `uniE001` in the private use area), or `u` and five or six digits past U+FFFF. Every name is made of
// ASCII letters, digits and periods, starts with a letter and is at most 31 characters long, and no
// two code points share one, so that the names of a font's glyphs are unique whenever their code
// points are. The standard names are kept for the code points of the character table
// (model/chartable.h), the only ones the program writes.
namespace formats::glyphnames {

QByteArray forCodePoint(char32_t codePoint);

} // namespace formats::glyphnames
