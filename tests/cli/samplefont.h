#pragma once

#include <cstdint>

#include "model/glyph.h"

namespace testfont {

// A font where every glyph differs and every row and column holds set and clear dots somewhere:
// a fixed pseudo-random pattern, with character 255 all set and character 0 all clear.
inline model::FontDots sample() {
    model::FontDots dots{};
    std::uint32_t state = 12345;
    for (int i = 1; i < model::kGlyphCount; ++i) {
        for (auto& row : dots[i]) {
            for (auto& dot : row) {
                state = state * 1103515245u + 12345u;
                dot = (state >> 16 & 1) != 0 || i == 255 ? 1 : 0;
            }
        }
    }
    return dots;
}

} // namespace testfont
