#pragma once

#include <QByteArray>

#include "formats/result.h"

// The Glyph Bitmap Distribution Format (BDF 2.1), read and written as a 5 x 7 cell font.
//
// Written fonts are Unicode fonts (CHARSET_REGISTRY "ISO10646", CHARSET_ENCODING "1") with
// FONTBOUNDINGBOX 5 7 0 -1, FONT_ASCENT 6 and FONT_DESCENT 1, so that dot rows 0 to 5 stand on and above
// the baseline and row 6 below it. Each of the 256 glyphs is named "char000" to "char255" (STARTCHAR),
// carries the character's display name in a COMMENT line, and has as ENCODING its code point in the
// character table (model/chartable.h), DWIDTH 6 0 (one blank column between characters) and the full cell
// BBX 5 7 0 -1 with seven bitmap rows of one byte, column 0 in bit 7. Lines end in LF.
//
// Read fonts: the 7 rows of the cell end FONT_ASCENT rows above the baseline (without that property, at
// the top of FONTBOUNDINGBOX); column 0 is the glyph origin. Each glyph is placed by its BBX. In a font
// whose CHARSET_REGISTRY is ISO10646, or ISO8859 with CHARSET_ENCODING 1, a glyph is for the character
// whose code point its ENCODING is, and glyphs with a code point that no character has are left out (and
// counted); in any other font a glyph with ENCODING 0 to 255 is for that character, all others are
// ignored. Characters that no glyph is for stay clear, but a font with no glyph for any of the 256 is
// refused. A taken glyph with a set dot outside the cell refuses the font (blank margins of a larger BBX
// do not), as does any malformed line; the refusal's detail names the line or the glyph.
namespace formats::bdf {

// Fonts larger than this are refused without being read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// The glyph name written after STARTCHAR for a character: "char" and three decimal digits.
QByteArray glyphName(int index);

QByteArray encode(const model::FontDots& dots);
// leftOut, when given, receives the number of glyphs of a Unicode font left out for want of a character.
ReadResult decode(QByteArrayView bytes, int* leftOut = nullptr);
ReadResult read(const QString& path, int* leftOut = nullptr);
WriteResult write(const QString& path, const model::FontDots& dots);

} // namespace formats::bdf
