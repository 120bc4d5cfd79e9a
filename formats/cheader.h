#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "formats/result.h"

// The font as C source: one array of 256 glyphs of 7 row bytes each, the bytes of the compiled font
// program's body, so a C program (a calculator shell, a display driver) can include the font:
//
//     static const unsigned char font[256][7] = {
//         {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, /* 0 (None) */
//         ...
//     };
//
// Written only; LF line ends.
namespace formats::cheader {

// The array's name when the file's base name has no character a C identifier can use.
inline constexpr char kFallbackIdentifier[] = "kestrali_font";

// The file's base name (up to its last dot) made a C identifier: every character other than an ASCII
// letter, digit or "_" becomes "_", a leading digit gets a "_" before it, and an empty name becomes
// kFallbackIdentifier. "9-font.h" gives "_9_font".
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
