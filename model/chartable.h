#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "model/glyph.h"

namespace model {

// Each of the 256 characters as one Unicode code point, chosen from its name: printable ASCII by
// its own code where the name is that character, the Latin-1 letters, Greek letters, arrows and
// mathematical signs by their Unicode characters, and the private use code point U+E000 + n for
// character n where Unicode has no equivalent (icons, cursors, the "(None)" characters) and for the
// second of two characters that share a name. The table is one-to-one, and every code point lies in
// the Basic Multilingual Plane: the mathematical italic and bold letters beyond it (italic "n", the
// sequence variables u, v and w, bold "F" and "N") take private use code points, since common font
// tools drop glyphs past U+FFFF from a BDF font.
extern const std::array<char32_t, kGlyphCount> kCodePoints;

constexpr char32_t kPrivateUseBase = 0xE000;

// The character whose code point is `codePoint`, or nothing when no character has it.
std::optional<int> charForCodePoint(char32_t codePoint);

// Text typed for the calculator screen turned into character codes 0 to 255, with kNewLine for
// each line break. "\NNN" (three decimal digits, at most 255) is character NNN and "\\" a
// backslash; with `newlineEscape`, "\n" is a line break too. A typed line feed is a line break; a
// carriage return is dropped. Any other code point that no character has is dropped too, or, with
// Unmapped::Mark, given as kNotInFont.
constexpr int kNewLine = -1;
constexpr int kNotInFont = -2;
enum class Unmapped { Drop, Mark };
std::vector<int> screenCodes(std::u32string_view text, bool newlineEscape,
                             Unmapped unmapped = Unmapped::Drop);

} // namespace model
