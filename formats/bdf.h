#pragma once

#include <QByteArray>

#include "formats/result.h"
#include "formats/sourcefont.h"

// The Glyph Bitmap Distribution Format (BDF 2.1), read and written as a 5 x 7 cell font.
//
// Written fonts are Unicode fonts (CHARSET_REGISTRY "ISO10646", CHARSET_ENCODING "1") with
// FONTBOUNDINGBOX 5 7 0 -1, FONT_ASCENT 6 and FONT_DESCENT 1, so that dot rows 0 to 5 stand on and above
// the baseline and row 6 below it. Its family (FAMILY_NAME, and the family field of its FONT name) is
// the written file's name (familyName). Each of the 256 glyphs is named (STARTCHAR) by its character's
// code point in the character table (model/chartable.h) as font editors name glyphs ("A", "adieresis",
// "uni2080": formats/glyphnames.h), carries the character's display name in a COMMENT line, and has as
// ENCODING that code point, DWIDTH 6 0 (one blank column between characters) and the full cell
// BBX 5 7 0 -1 with seven bitmap rows of one byte, column 0 in bit 7. Lines end in LF.
// In the calculator's order (Order::Calculator) the font is the same but for its character set,
// CHARSET_REGISTRY "FontSpecific" and CHARSET_ENCODING "0", and each glyph's ENCODING, its character's
// number 0 to 255: font editors then show the glyphs in the calculator's order, by the same names, and
// the font reads back by character number.
//
// Read fonts (lines ending in LF, CR LF or CR alone) become a source font (formats/sourcefont.h): each glyph
// with its BBX as its bitmap, placed on the font's baseline by its offsets (its top BBX height + yoff dots
// above the baseline, its left edge xoff dots right of the origin); FONT_ASCENT does not move it. Which
// character a glyph is for goes by the font's CHARSET_REGISTRY and CHARSET_ENCODING:
// - ISO10646, or ISO8859 with encoding 1: its ENCODING as a Unicode code point;
// - any other 8-bit code page that iconv converts (ISO8859-2 to -16, KOI8-R, MICROSOFT-CP1251...):
//   the code point of its ENCODING in the code page (none where the code page has no character);
// - FontSpecific (as registry or encoding), or no registry: its ENCODING as the character's number.
// ENCODING -1 gives a glyph no code. Glyphs with no place in the font keep their name and code only
// (no bitmap), to be counted and named. A registry that names no convertible code page refuses the
// font, and says which, as does a font with no glyph for any of the 256 characters, a glyph for a
// character that another glyph is for already ("repeats an encoding"), a CHARSET_REGISTRY or
// CHARSET_ENCODING whose quote is never closed (shown as written), a set bit past the BBX width
// of a glyph with a place, and any malformed line; the refusal's detail names the line or the glyph.
// Dots outside the 5 x 7 cell are not refused: fitting cuts and counts them.
namespace formats::bdf {

// Fonts larger than this are refused without being read.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

// The glyph name written after STARTCHAR for a character (0 to 255): the standard name of its code
// point. The 256 names are all different.
QByteArray glyphName(int index);

// The family of a font written to `path`: the file's name without its last suffix, each run of
// characters that an X font name cannot hold in a field (a hyphen, `?`, `*`, a comma, a quote, a blank,
// a character outside ASCII) one space, none at either end ("2nd-try.bdf" gives "2nd try"); the
// default family where nothing is left.
inline constexpr char kDefaultFamily[] = "Calculator";
QByteArray familyName(const QString& path);

// How the glyphs are encoded: by their characters' Unicode code points, or by the characters' numbers.
enum class Order { Unicode, Calculator };

// `family` as familyName gives it.
QByteArray encode(const model::FontDots& dots, Order order = Order::Unicode,
                  const QByteArray& family = kDefaultFamily);
// The font of the bytes of a whole file as read; a file larger than kMaxFileSize is refused.
SourceResult decodeSource(QByteArrayView bytes);
// The font fitted into the cell without a shift, every character without a glyph clear: the whole
// font as the table of file kinds reads it back.
ReadResult decode(QByteArrayView bytes);
ReadResult read(const QString& path);
WriteResult write(const QString& path, const model::FontDots& dots, Order order = Order::Unicode);

} // namespace formats::bdf
