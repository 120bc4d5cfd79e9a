#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "formats/result.h"

// The font as C source: one array of 256 glyphs of 7 row bytes each, the bytes of the compiled font
// program's body, so a C program (a calculator shell, a display driver) can include the font:
//
//     static const unsigned char font_myfont[256][7] = {     (written as myfont.h)
//         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, /* 0 (None) */
//         ...
//     };
//
// Written only; LF line ends.
namespace formats::cheader {

// The array's name when the file's base name has no letter or digit.
inline constexpr char kFallbackIdentifier[] = "kestrali_font";
// Before every other array name: no keyword of C or C++ and no name their standard libraries
// declare or reserve begins so ("int.h", "main.h" and "free.h" would give names no compiler takes,
// or that clash with <stdlib.h>).
inline constexpr char kIdentifierPrefix[] = "font_";

// The file's base name (up to its last dot) made a C identifier that C99 and C++17 both take:
// kIdentifierPrefix, then the name's ASCII letters and digits, each character outside ASCII written
// as "u" and its code point in 4 or more hex digits, and every run of anything else (and the place
// between a code point and a letter) one "_", none at the end; a name with none of these gives
// kFallbackIdentifier. "9-font.h" gives "font_9_font", "int.h" "font_int", "_Bool.h" "font_Bool",
// "é.h" "font_u00E9". No "__" ever stands in a name (C++ reserves those).
QByteArray identifierFor(const QString& path);

// A character name as it may stand inside a C comment: "&&" shown as "&", "*/" and "/*" broken up by a space,
// and every character outside printable ASCII (the name is UTF-8) written as U+XXXX.
QByteArray commentSafe(QByteArrayView name);

// The source text; names are the characters' names in index order, stored as model::kCharNames stores
// them (ampersands doubled).
QByteArray encode(const model::FontDots& dots, QByteArrayView identifier,
                  const std::array<const char*, model::kGlyphCount>& names);

// The source text under the identifier of the path, with the program's character names.
WriteResult write(const QString& path, const model::FontDots& dots);

} // namespace formats::cheader
