#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "model/transforms.h"

namespace {

using model::GlyphDots;

GlyphDots randomGlyph(unsigned seed) {
    std::mt19937 rng(seed);
    GlyphDots g{};
    for (auto& row : g)
        for (auto& dot : row)
            dot = static_cast<std::uint8_t>(rng() & 1u);
    return g;
}

GlyphDots transformed(GlyphDots g, const std::function<void(GlyphDots&)>& f) {
    f(g);
    return g;
}

TEST(Transforms, ClearAndInverse) {
    GlyphDots g = randomGlyph(1);
    const GlyphDots inv = transformed(g, model::inverse);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(inv[r][c], g[r][c] ^ 1);
    EXPECT_EQ(transformed(inv, model::inverse), g);
    EXPECT_EQ(transformed(g, model::clear), GlyphDots{});
}

TEST(Transforms, FlipsAndRotateMoveDotsToTheirMirrorPlaces) {
    GlyphDots g{};
    g[0][0] = 1; // top left
    g[1][3] = 1;
    EXPECT_EQ(transformed(g, model::flipHorizontal)[0][4], 1);
    EXPECT_EQ(transformed(g, model::flipHorizontal)[1][1], 1);
    EXPECT_EQ(transformed(g, model::flipVertical)[6][0], 1);
    EXPECT_EQ(transformed(g, model::flipVertical)[5][3], 1);
    const GlyphDots rotated = transformed(g, model::rotate180);
    EXPECT_EQ(rotated[6][4], 1);
    EXPECT_EQ(rotated[5][1], 1);
    int set = 0;
    for (const auto& row : rotated)
        for (auto dot : row)
            set += dot;
    EXPECT_EQ(set, 2);
}

TEST(Transforms, AlgebraOnManyGlyphs) {
    for (unsigned seed = 0; seed < 50; ++seed) {
        const GlyphDots g = randomGlyph(seed);
        SCOPED_TRACE(seed);
        // Each is its own inverse.
        for (auto f : {model::flipHorizontal, model::flipVertical, model::rotate180})
            EXPECT_EQ(transformed(transformed(g, f), f), g);
        // Rotate equals both flips in either order.
        EXPECT_EQ(transformed(g, model::rotate180), transformed(transformed(g, model::flipHorizontal), model::flipVertical));
        EXPECT_EQ(transformed(g, model::rotate180), transformed(transformed(g, model::flipVertical), model::flipHorizontal));
        // The centre dot never moves.
        for (auto f : {model::flipHorizontal, model::flipVertical, model::rotate180})
            EXPECT_EQ(transformed(g, f)[3][2], g[3][2]);
    }
}

TEST(Transforms, SymmetricGlyphsAreUnchanged) {
    GlyphDots a{}; // "A"-like: symmetric about column 2
    const char* rows[7] = {"01110", "10001", "10001", "11111", "10001", "10001", "00000"};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            a[r][c] = rows[r][c] == '1';
    EXPECT_EQ(transformed(a, model::flipHorizontal), a);
    GlyphDots h{}; // symmetric about row 3
    for (int r = 0; r < 7; ++r)
        h[r][0] = h[r][4] = 1;
    h[3] = {1, 1, 1, 1, 1};
    EXPECT_EQ(transformed(h, model::flipVertical), h);
}

} // namespace
