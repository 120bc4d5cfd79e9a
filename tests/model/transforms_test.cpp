#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <utility>
#include <vector>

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
        EXPECT_EQ(transformed(g, model::rotate180),
                  transformed(transformed(g, model::flipHorizontal), model::flipVertical));
        EXPECT_EQ(transformed(g, model::rotate180),
                  transformed(transformed(g, model::flipVertical), model::flipHorizontal));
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

// Each move, on every dot: the dot lands one place over, or is dropped at the edge; the row or
// column that comes in is clear.
TEST(Transforms, MovesByOneDotDropWhatLeavesTheCell) {
    struct Move {
        const char* name;
        void (*move)(GlyphDots&);
        int dr, dc;
    };
    const Move moves[] = {{"up", model::moveUp, -1, 0},
                          {"down", model::moveDown, 1, 0},
                          {"left", model::moveLeft, 0, -1},
                          {"right", model::moveRight, 0, 1}};
    for (const Move& m : moves)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c) {
                SCOPED_TRACE(testing::Message() << m.name << " " << r << "," << c);
                GlyphDots g{};
                g[r][c] = 1;
                GlyphDots expected{};
                const int r2 = r + m.dr, c2 = c + m.dc;
                if (r2 >= 0 && r2 < 7 && c2 >= 0 && c2 < 5)
                    expected[r2][c2] = 1;
                EXPECT_EQ(transformed(g, m.move), expected);
            }
    // On a whole glyph: up then down loses exactly the top row.
    const GlyphDots g = randomGlyph(7);
    GlyphDots topCleared = g;
    topCleared[0] = {0, 0, 0, 0, 0};
    EXPECT_EQ(transformed(transformed(g, model::moveUp), model::moveDown), topCleared);
    GlyphDots rightCleared = g;
    for (auto& row : rightCleared)
        row[4] = 0;
    EXPECT_EQ(transformed(transformed(g, model::moveRight), model::moveLeft), rightCleared);
}

// Bold, row by row: each set dot also sets its right neighbour; column 0 gains nothing and column 4
// passes nothing on.
TEST(Transforms, BoldWidensEveryRowByOneDotToTheRight) {
    const struct {
        const char* before;
        const char* after;
    } rows[7] = {
        {"00000", "00000"}, {"10000", "11000"}, {"00001", "00001"}, {"00010", "00011"},
        {"10101", "11111"}, {"01001", "01101"}, {"11111", "11111"},
    };
    GlyphDots g{}, expected{};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            g[r][c] = rows[r].before[c] == '1';
            expected[r][c] = rows[r].after[c] == '1';
        }
    EXPECT_EQ(transformed(g, model::bold), expected);
    // On whole glyphs it is the glyph OR the glyph moved right, and each row is its own.
    for (unsigned seed = 0; seed < 50; ++seed) {
        const GlyphDots random = randomGlyph(seed), moved = transformed(random, model::moveRight);
        const GlyphDots bolder = transformed(random, model::bold);
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_EQ(bolder[r][c], random[r][c] | moved[r][c]) << seed << " " << r << "," << c;
    }
}

TEST(Transforms, RowBytesHoldColumnZeroInBitFour) {
    GlyphDots g{};
    g[0] = {1, 0, 0, 0, 0};
    g[3] = {0, 0, 0, 0, 1};
    g[6] = {1, 1, 1, 1, 1};
    const model::RowBytes rows = model::toRowBytes(g);
    EXPECT_EQ(rows, (model::RowBytes{0x10, 0, 0, 0x01, 0, 0, 0x1F}));
    for (unsigned seed = 0; seed < 50; ++seed) {
        const GlyphDots r = randomGlyph(seed);
        EXPECT_EQ(model::fromRowBytes(model::toRowBytes(r)), r) << seed;
    }
}

// A line of dots starts and ends at its two ends, visits each dot once, and steps to a neighbour
// (side or corner) every time, so a stroke drawn through it has no gaps; it is as long as its
// longer side.
TEST(Transforms, LineOfDotsHasNoGaps) {
    const std::pair<int, int> ends[][2] = {{{0, 0}, {0, 0}},    {{0, 0}, {9, 0}},    {{3, 8}, {3, -4}},
                                           {{0, 0}, {79, 111}}, {{79, 0}, {0, 111}}, {{5, 5}, {-3, 2}},
                                           {{10, 1}, {12, 30}}};
    for (const auto& [from, to] : ends) {
        SCOPED_TRACE(testing::Message()
                     << from.first << "," << from.second << " to " << to.first << "," << to.second);
        std::vector<std::pair<int, int>> dots;
        model::forEachDotOnLine(from.first, from.second, to.first, to.second,
                                [&](int x, int y) { dots.emplace_back(x, y); });
        ASSERT_FALSE(dots.empty());
        EXPECT_EQ(dots.front(), from);
        EXPECT_EQ(dots.back(), to);
        const int longer = std::max(std::abs(to.first - from.first), std::abs(to.second - from.second));
        EXPECT_EQ(dots.size(), static_cast<size_t>(longer) + 1);
        const std::set<std::pair<int, int>> distinct(dots.begin(), dots.end());
        EXPECT_EQ(distinct.size(), dots.size());
        for (size_t i = 1; i < dots.size(); ++i) {
            EXPECT_LE(std::abs(dots[i].first - dots[i - 1].first), 1);
            EXPECT_LE(std::abs(dots[i].second - dots[i - 1].second), 1);
        }
    }
}

} // namespace
