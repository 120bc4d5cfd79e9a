#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace model {

constexpr int kGlyphWidth = 5;   // dot columns, 0 at the left
constexpr int kGlyphHeight = 7;  // dot rows, 0 at the top
constexpr int kGlyphCount = 256; // character codes 0 to 255

constexpr int kDotsPerFont = kGlyphCount * kGlyphHeight * kGlyphWidth; // 8960

// The dots of one glyph, indexed [row][column]; 1 is a set (black) dot, 0 a clear one.
// Readers treat any non-zero byte as set; writers store only 0 or 1.
using GlyphDots = std::array<std::array<std::uint8_t, kGlyphWidth>, kGlyphHeight>;

// The dots of all 256 glyphs in character order: what every file format carries.
using FontDots = std::array<GlyphDots, kGlyphCount>;

// One character of the font: its display name and its dots.
struct Glyph {
    std::string Name; // stored with every shown ampersand doubled
    GlyphDots Dots{};
};

using Font = std::array<Glyph, kGlyphCount>;

inline FontDots dotsOf(const Font& font) {
    FontDots dots;
    for (int i = 0; i < kGlyphCount; ++i)
        dots[i] = font[i].Dots;
    return dots;
}

// Copies the dots into the font; the names stay as they are.
inline void setDots(Font& font, const FontDots& dots) {
    for (int i = 0; i < kGlyphCount; ++i)
        font[i].Dots = dots[i];
}

} // namespace model
