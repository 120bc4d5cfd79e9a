#pragma once

#include <QByteArray>

#include "formats/result.h"

// The Glyph Bitmap Distribution Format (BDF 2.1), read and written as a 5 x 7 cell font.
//
// Written fonts: FONTBOUNDINGBOX 5 7 0 -1 with FONT_ASCENT 6 and FONT_DESCENT 1, so that dot rows 0 to 5
// stand on and above the baseline and row 6 below it. Each of the 256 glyphs is named "char000" to
// "char255" (STARTCHAR), carries the character's display name in a COMMENT line, and has ENCODING equal
// to its index, DWIDTH 6 0 (one blank column between characters) and the full cell BBX 5 7 0 -1 with
// seven bitmap rows of one byte, column 0 in bit 7. Lines end in LF.
//
// Read fonts: the 7 rows of the cell end FONT_ASCENT rows above the baseline (without that property, at
// the top of FONTBOUNDINGBOX); column 0 is the glyph origin. Each glyph is placed by its BBX. Glyphs
// with ENCODING 0 to 255 are taken, all others ignored; characters that no glyph encodes stay clear.
// A taken glyph with a set dot outside the cell refuses the font (blank margins of a larger BBX do
// not), as does any malformed line; the refusal's detail names the line or the glyph.
namespace formats::bdf {

// What the editor shows for a refused BDF font, before the detail.
inline constexpr char kNotBdfFont[] = "This file is not a BDF Font File(*.bdf)!";

// Fonts larger than this are refused without being read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// The glyph name written after STARTCHAR for a character: "char" and three decimal digits.
QByteArray glyphName(int index);

QByteArray encode(const model::FontDots& dots);
ReadResult decode(QByteArrayView bytes);
ReadResult read(const QString& path);
WriteResult write(const QString& path, const model::FontDots& dots);

} // namespace formats::bdf
