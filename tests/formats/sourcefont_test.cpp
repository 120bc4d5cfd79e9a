/*
 * Checks how glyphs of an imported font are brought into the fixed character cells. Small
 * hand-drawn glyphs go into a SourceFont, formats::fit places them, and the FitResult is compared
 * dot by dot and count by count. A second group checks tooLarge, which judges a font by the sizes
 * of its glyphs. The last group fills FitResult values by hand and compares the sentences
 * importSummary makes from them, so it does not depend on the fitting.
 */
#include "formats/sourcefont.h"

#include <bitset>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "formats/messages.h"
#include "model/chartable.h"
#include "tests/support/fonts.h"

namespace {

using formats::SourceFont;
using formats::SourceGlyph;

// A glyph from rows of '#' (set) and '.' (clear), all of one length.
SourceGlyph glyph(SourceGlyph::Key key, char32_t code, int left, int top,
                  const std::vector<const char*>& rows, QByteArray name = {}) {
    SourceGlyph g;
    g.key = key;
    g.code = code;
    g.name = std::move(name);
    g.left = left;
    g.top = top;
    // The bits are stored row by row without padding: {"#..", ".#."} gives width 3, height 2 and
    // bits 1 0 0 0 1 0.
    g.height = int(rows.size());
    // The width comes from the first row alone, so a row of another length would put the bits out
    // of step with it. A glyph without rows has no first row to measure.
    g.width = rows.empty() ? 0 : int(std::strlen(rows[0]));
    for (const char* row : rows)
        for (const char* c = row; *c; ++c)
            g.bits.push_back(*c == '#' ? 1 : 0);
    return g;
}

// Keyed by number, the glyph goes straight to its character, so the placement tests do not depend
// on the character table.
SourceGlyph at(int character, int left, int top, const std::vector<const char*>& rows) {
    return glyph(SourceGlyph::Key::Index, char32_t(character), left, top, rows);
}

// The set dots of one fitted glyph as (row, column) pairs.
std::vector<std::pair<int, int>> setDots(const model::GlyphDots& dots) {
    // The pairs come out row by row, left to right. Expected lists must be in the same order,
    // because vectors compare element by element.
    std::vector<std::pair<int, int>> set;
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            if (dots[r][c] != 0)
                set.emplace_back(r, c);
    return set;
}

// Each glyph stands on the baseline between rows 5 and 6: its top `top` dots above it, its left
// edge `left` dots right of the origin, then moved by the shift; what falls outside is counted.
TEST(Fit, PlacesByBaselineAndOriginAndCutsWhatFallsOutside) {
    // A dot in bitmap row i and column j lands in row 6 - top + i + down and column left + j +
    // right; the shift is given as right, then down. For "shifted up and left" the dot at (1, 1)
    // goes to row 6 - 6 + 1 - 1 = 0 and column 1 + 1 - 1 = 1, while the one at (0, 0) goes to row
    // -1 and is cut. "Far away" uses offsets near the limits of int, which must still count as cut
    // and not wrap back into the cell.
    const struct {
        const char* what;
        SourceGlyph glyph;
        formats::FitOptions shift;
        std::vector<std::pair<int, int>> set;
        int cut;
    } cases[] = {
        {"the full cell",
         at(65, 0, 6, {"#...#", ".....", ".....", ".....", ".....", ".....", "#...#"}),
         {},
         {{0, 0}, {0, 4}, {6, 0}, {6, 4}},
         0},
        {"a dot on the baseline", at(65, 2, 1, {"#"}), {}, {{5, 2}}, 0},
        {"a dot below the baseline", at(65, 4, 0, {"#"}), {}, {{6, 4}}, 0},
        {"two below the baseline: cut", at(65, 0, -1, {"#"}), {}, {}, 1},
        {"a row above the cell: cut", at(65, 0, 7, {"##", "#."}), {}, {{0, 0}}, 2},
        {"left of the origin: cut", at(65, -1, 3, {"##"}), {}, {{3, 0}}, 1},
        {"a sixth column: cut", at(65, 3, 3, {"###"}), {}, {{3, 3}, {3, 4}}, 1},
        {"eight rows: the top one cut",
         at(65, 0, 7, {"#", "#", ".", ".", ".", ".", ".", "#"}),
         {},
         {{0, 0}, {6, 0}},
         1},
        {"shifted down: the bottom one cut",
         at(65, 0, 7, {"#", "#", ".", ".", ".", ".", ".", "#"}),
         {0, 1},
         {{0, 0}, {1, 0}},
         1},
        {"shifted right and down", at(65, 0, 6, {"#..", ".#."}), {2, 1}, {{1, 2}, {2, 3}}, 0},
        {"shifted up and left", at(65, 1, 6, {"#..", ".#."}), {-1, -1}, {{0, 1}}, 1},
        {"shifted out on the right", at(65, 3, 6, {"##"}), {1, 0}, {{0, 4}}, 1},
        {"far away: all cut", at(65, 1 << 30, -(1 << 30), {"##", "##"}), {-1000, 1000}, {}, 4},
        {"an empty bitmap", at(65, 99, 99, {}), {}, {}, 0},
    };
    for (const auto& c : cases) {
        const formats::FitResult result = formats::fit(SourceFont{{c.glyph}}, c.shift);
        EXPECT_EQ(setDots(result.dots[65]), c.set) << c.what;
        EXPECT_EQ(result.cutDots, c.cut) << c.what;
        // With one glyph in the font, the total and the count kept for its character must agree.
        EXPECT_EQ(result.cut[65], c.cut) << c.what;
        EXPECT_EQ(result.glyphsCut, c.cut > 0 ? 1 : 0) << c.what;
        // Placed means that the glyph has a character. It holds even when all its dots are cut or
        // its bitmap is empty.
        EXPECT_EQ(result.placed.count(), 1u) << c.what;
        EXPECT_TRUE(result.placed.test(65)) << c.what;
        EXPECT_EQ(result.withoutPlace, 0) << c.what;
    }
}

// Code points go through the character table, numbers straight to their character; a glyph for no
// character, and a second one for the same character, are counted and the first few named.
TEST(Fit, CountsAndNamesTheGlyphsWithoutAPlace) {
    using Key = SourceGlyph::Key;
    // Each glyph is a single dot in the top row, and its left edge sets the column, so the column
    // found tells which glyph was placed.
    const std::vector<const char*> dot = {"#"};
    SourceFont font;
    font.glyphs = {
        glyph(Key::CodePoint, U'$', 0, 6, dot, "dollar"),
        glyph(Key::CodePoint, U'\u03B8', 1, 6, dot), // theta: character 91
        glyph(Key::CodePoint, U'\u20AC', 0, 6, dot, "Euro"),
        glyph(Key::Index, 7, 2, 6, dot),
        glyph(Key::Index, 256, 0, 6, dot),
        glyph(Key::CodePoint, formats::kNoCode, 0, 6, dot, "unencoded"),
        glyph(Key::CodePoint, formats::kNoCode, 0, 6, dot),
        glyph(Key::Index, 242, 4, 6, dot, "second dollar"), // "$" again, by its number
        glyph(Key::CodePoint, U'\U0001F600', 0, 6, dot),
    };
    const formats::FitResult result = formats::fit(font, {});
    EXPECT_EQ(result.placed.count(), 3u);
    // The first glyph for a character wins: the dot is in column 0, from "dollar", and not in
    // column 4, from "second dollar".
    EXPECT_EQ(setDots(result.dots[242]), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(setDots(result.dots[91]), (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(setDots(result.dots[7]), (std::vector<std::pair<int, int>>{{0, 2}}));
    // Euro, number 256, the two without a code, the second dollar and U+1F600 make six.
    EXPECT_EQ(result.withoutPlace, 6);
    // Only the first five are named, in font order, so U+1F600 is counted but not listed. A label
    // joins the name with the code point or number where there is one, and falls back to the
    // number alone or to "(no name)".
    EXPECT_EQ(result.firstWithoutPlace,
              (QStringList{"Euro (U+20AC)", "#256", "unencoded", "(no name)", "second dollar (#242)"}));
}

// A font read whole comes back unchanged, and moves as one with a shift.
TEST(Fit, AFontReadWholeFitsBackToItself) {
    const model::FontDots dots = testsupport::sampleFont();
    const SourceFont font = formats::cellFont(dots);
    const formats::FitResult same = formats::fit(font, {});
    EXPECT_EQ(same.dots, dots);
    EXPECT_TRUE(same.placed.all());
    EXPECT_EQ(same.cutDots, 0);
    // One row down: the top row becomes clear, row r takes the dots of row r - 1, and row 6 falls
    // out of the cell.
    const formats::FitResult down = formats::fit(font, {0, 1});
    int lastRow = 0;
    for (int g = 0; g < model::kGlyphCount; ++g) {
        for (int c = 0; c < model::kGlyphWidth; ++c) {
            // Summing the values counts the dots only because the sample font holds nothing but 0
            // and 1.
            lastRow += dots[g][6][c];
            EXPECT_EQ(down.dots[g][0][c], 0);
            for (int r = 1; r < model::kGlyphHeight; ++r)
                EXPECT_EQ(down.dots[g][r][c], dots[g][r - 1][c]);
        }
    }
    EXPECT_EQ(down.cutDots, lastRow);
}

// A font is too large when every glyph with a place is wider than 10 or taller than 14 dots; one
// glyph of 10 x 14 is enough to take it, and glyphs without a place or that could not be read do not
// count.
TEST(TooLarge, RefusesOnlyAFontOfGlyphsAllFarLargerThanTheCell) {
    // The glyph is built without rows and then given its size, with as many clear bits as that
    // size needs. Only the size matters here, so no dots are drawn.
    const auto sized = [](int character, int width, int height) {
        SourceGlyph g = at(character, 0, height, {});
        g.width = width;
        g.height = height;
        g.bits.assign(std::size_t(width * height), 0);
        return g;
    };
    // Its size is 0 x 0, which would pass as a small glyph and let the font through if it were
    // counted.
    const auto unreadable = [&sized](int character) {
        SourceGlyph g = sized(character, 0, 0);
        g.unreadable = QStringLiteral("invalid file format");
        return g;
    };
    // One side over its limit is enough: 10 x 20 is refused for its height alone and 11 x 14 for
    // its width alone. Character 300 is outside the 256 characters, so it neither saves a font nor
    // condemns one; with no glyph left to judge, the font is not refused.
    const struct {
        const char* what;
        std::vector<SourceGlyph> glyphs;
        bool refused;
    } cases[] = {
        {"10 x 20", {sized(65, 10, 20), sized(66, 10, 20)}, true},
        {"11 x 14", {sized(65, 11, 14)}, true},
        {"10 x 15", {sized(65, 10, 15)}, true},
        {"10 x 14", {sized(65, 10, 14)}, false},
        {"one small among large ones", {sized(65, 10, 20), sized(46, 2, 2), sized(66, 12, 24)}, false},
        {"a small glyph without a place", {sized(65, 10, 20), sized(300, 2, 2)}, true},
        {"no glyph with a place", {sized(300, 20, 20)}, false},
        {"a glyph that could not be read", {sized(65, 10, 20), unreadable(66)}, true},
        {"no glyphs", {}, false},
    };
    for (const auto& c : cases) {
        const QString why = formats::tooLarge(SourceFont{c.glyphs});
        EXPECT_EQ(!why.isEmpty(), c.refused) << c.what << ": " << why.toStdString();
    }
    // The message names glyph 65 although 66 comes first in the list, so it does not simply report
    // the first glyph it meets.
    const QString why = formats::tooLarge(SourceFont{{sized(66, 12, 24), sized(65, 10, 20)}});
    EXPECT_TRUE(why.contains(QLatin1String("#65, is 10 x 20"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QLatin1String("smaller size"))) << why.toStdString();
}

// The summary, as a box shows it (a sentence a line) and as fontconv's line.
TEST(ImportSummary, SaysWhatWasPlacedKeptLeftOutAndCut) {
    using formats::messages::Others;
    using formats::messages::Shown;
    // The scope is the set of characters the import may change; a full one stands for the whole
    // font and leaves out the words about a selection.
    std::bitset<model::kGlyphCount> all;
    all.set();
    std::bitset<model::kGlyphCount> run; // characters 60 to 69
    for (int n = 60; n < 70; ++n)
        run.set(std::size_t(n));

    formats::FitResult fit;
    // Three of these lie in the run from 60 to 69 and two outside it. For the run the summary says
    // 3 placed, 10 - 3 = 7 without a glyph, and 2 not used.
    for (const int n : {65, 66, 67, 80, 81})
        fit.placed.set(std::size_t(n));
    // Only character 65 is in the run, so there the text says 3 dots from 1 glyph, not the totals
    // of 5 and 2.
    fit.cut[65] = 3;
    fit.cut[80] = 2;
    fit.cutDots = 5;
    fit.glyphsCut = 2;
    // Seven without a place and five names give "and 2 more".
    fit.withoutPlace = 7;
    fit.firstWithoutPlace = {"A", "B", "C", "D", "E"};

    formats::FitResult whole;
    whole.placed.set();
    whole.withoutPlace = 1;
    whole.firstWithoutPlace = {"Euro (U+20AC)"};
    // cutDots and glyphsCut are not set here, yet the text reports 1 dot from 1 glyph: the summary
    // counts from the entries for each character.
    whole.cut[9] = 1;

    // Three glyphs that cannot be read, for characters 61, 62 and 200.
    formats::FitResult unreadable;
    unreadable.placed.set(std::size_t(65));
    // Unreadable glyphs are kept apart from characters without a glyph: 256 - 1 - 3 = 252 for the
    // whole font and 10 - 1 - 2 = 7 for the run, which leaves out character 200. The text gives
    // one reason, that of the first glyph, even where a later one differs.
    unreadable.unreadable = {{61, "equal (U+003D)", "invalid file format"},
                             {62, "greater (U+003E)", "invalid file format"},
                             {200, "#200", "out of memory"}};

    // The cases refer to the results above instead of copying them. Others chooses between "were
    // kept" and "are clear", and Shown between line breaks and spaces.
    const struct {
        const formats::FitResult& fit;
        std::bitset<model::kGlyphCount> scope;
        Others others;
        Shown shown;
        QString text;
    } cases[] = {
        {fit, all, Others::Kept, Shown::Box,
         "5 glyphs placed.\n251 characters have no glyph in the file and were kept.\n7 glyphs of the file "
         "have "
         "no place in the font: A, B, C, D, E and 2 more.\n5 dots outside the cell were cut from 2 glyphs."},
        {fit, all, Others::Cleared, Shown::OneLine,
         "5 glyphs placed. 251 characters have no glyph in the file and are clear. 7 glyphs of the file have "
         "no place in the font: A, B, C, D, E and 2 more. 5 dots outside the cell were cut from 2 glyphs."},
        {fit, run, Others::Kept, Shown::Box,
         "3 glyphs placed in the 10 selected characters.\n7 selected characters have no glyph in the file "
         "and "
         "were kept.\n2 glyphs of the file are for characters outside the selection and were not used.\n7 "
         "glyphs of the file have no place in the font: A, B, C, D, E and 2 more.\n3 dots outside the cell "
         "were cut from 1 glyph."},
        {unreadable, all, Others::Kept, Shown::OneLine,
         "1 glyph placed. 252 characters have no glyph in the file and were kept. 3 glyphs of the file "
         "cannot "
         "be read (invalid file format) and were not placed: equal (U+003D), greater (U+003E), #200."},
        {unreadable, run, Others::Cleared, Shown::OneLine,
         "1 glyph placed in the 10 selected characters. 7 selected characters have no glyph in the file and "
         "are clear. 2 glyphs of the file cannot be read (invalid file format) and were not placed: equal "
         "(U+003D), greater (U+003E)."},
        {whole, all, Others::Kept, Shown::OneLine,
         "256 glyphs placed. 1 glyph of the file has no place in the font: Euro (U+20AC). 1 dot outside the "
         "cell was cut from 1 glyph."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formats::messages::importSummary(c.fit, c.scope, c.others, c.shown), c.text);
}

} // namespace
