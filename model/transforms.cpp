#include "model/transforms.h"

#include <utility>

namespace model {

void clear(GlyphDots& dots) {
    for (auto& row : dots)
        row.fill(0);
}

void inverse(GlyphDots& dots) {
    for (auto& row : dots)
        for (auto& dot : row)
            dot = dot ? 0 : 1;
}

void flipRowHorizontal(GlyphDots& dots, int row) {
    auto& r = dots[row];
    for (int c = 0; c < kGlyphWidth / 2; ++c)
        std::swap(r[c], r[kGlyphWidth - 1 - c]);
}

void flipColumnVertical(GlyphDots& dots, int column) {
    for (int r = 0; r < kGlyphHeight / 2; ++r)
        std::swap(dots[r][column], dots[kGlyphHeight - 1 - r][column]);
}

void flipHorizontal(GlyphDots& dots) {
    for (int r = 0; r < kGlyphHeight; ++r)
        flipRowHorizontal(dots, r);
}

void flipVertical(GlyphDots& dots) {
    for (int c = 0; c < kGlyphWidth; ++c)
        flipColumnVertical(dots, c);
}

void rotate180(GlyphDots& dots) {
    flipVertical(dots);
    flipHorizontal(dots);
}

} // namespace model
