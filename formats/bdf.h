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
// the top of FONTBOUNDINGBOX); column 0 is the glyph origin. Each glyph is placed by its BBX. Which
// character a glyph is for goes by the font's CHARSET_REGISTRY and CHARSET_ENCODING:
// - ISO10646, or ISO8859 with encoding 1: the character whose code point its ENCODING is;
// - any other 8-bit code page that iconv converts (ISO8859-2 to -16, KOI8-R, MICROSOFT-CP1251...):
//   the character whose code point is that of its ENCODING in the code page;
// - FontSpecific (as registry or encoding), or no registry: the character numbered by its ENCODING.
// Glyphs for no character are left out: in the first two cases they are counted, in the last one only
// ENCODING 0 to 255 counts at all. A registry that names no convertible code page refuses the font, and
// says which. Characters that no glyph is for stay clear, but a font with no glyph for any of the 256
// is refused. A taken glyph with a set dot outside the cell or past its BBX width refuses the font
// (blank margins of a larger BBX do not), as does any malformed line; the refusal's detail names the
// line or the glyph.
namespace formats::bdf {

// Fonts larger than this are refused without being read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// The glyph name written after STARTCHAR for a character: "char" and three decimal digits.
QByteArray glyphName(int index);

QByteArray encode(const model::FontDots& dots);
// leftOut, when given, receives the number of glyphs of a Unicode or code page font left out for want
// of a character.
ReadResult decode(QByteArrayView bytes, int* leftOut = nullptr);
// decode on the bytes of a whole file as read: a file larger than kMaxFileSize is refused.
ReadResult decodeFile(QByteArrayView bytes, int* leftOut = nullptr);
ReadResult read(const QString& path, int* leftOut = nullptr);
WriteResult write(const QString& path, const model::FontDots& dots);

} // namespace formats::bdf
