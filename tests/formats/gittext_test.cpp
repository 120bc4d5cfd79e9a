#include "formats/gittext.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include "tests/support/fonts.h"

namespace {

// Each glyph in 12 lines: its number and name, its code point and glyph name, the column numbers and
// its rows, numbered, in a frame; the ampersands of a name single.
TEST(GitText, EachGlyphFramedUnderItsNumberNameAndCodePoint) {
    model::FontDots font{};
    // The letter A: .###., #...#, #...#, #####, #...#, #...#, .....
    const int rows[7] = {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            font[65][r][c] = (rows[r] >> (4 - c)) & 1;
    const QStringList lines = formats::gittext::encode(font).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), model::kGlyphCount * formats::gittext::kLinesPerGlyph + 1);
    EXPECT_EQ(lines.last(), QString());
    const int a = 65 * formats::gittext::kLinesPerGlyph;
    EXPECT_EQ(
        lines.mid(a, formats::gittext::kLinesPerGlyph),
        QStringList({"65 A", "   U+0041 A", "    01234", "   +-----+", " 0 |.###.|", " 1 |#...#|",
                     " 2 |#...#|", " 3 |#####|", " 4 |#...#|", " 5 |#...#|", " 6 |.....|", "   +-----+"}));
    EXPECT_EQ(lines.mid(0, 2), QStringList({"0 (None)", "   U+E000 uniE000"}));
    EXPECT_EQ(lines.mid(38 * formats::gittext::kLinesPerGlyph, 2),
              QStringList({"38 &", "   U+0026 ampersand"}));
    EXPECT_EQ(lines.mid(229 * formats::gittext::kLinesPerGlyph, 1),
              QStringList({"229 \"2nd\" & insert lock"}));
    EXPECT_EQ(lines.mid(145 * formats::gittext::kLinesPerGlyph, 2),
              QStringList({"145 \"a\" with diaeresis", "   U+00E4 adieresis"}));
}

// The lines git's funcname pattern of the recipe takes are the glyphs' first lines alone, each
// kTitleToFirstRow lines above its row 0: the nearest such line above the context of a change in any
// row (3 lines before it) is the changed glyph's.
TEST(GitText, OnlyEachGlyphsFirstLineBeginsWithANumber) {
    const QStringList lines = formats::gittext::encode(testsupport::sampleFont()).split(QLatin1Char('\n'));
    static const QRegularExpression funcname(QStringLiteral("^[0-9]+ .*$"));
    int titles = 0;
    for (int n = 0; n < int(lines.size()); ++n) {
        if (!funcname.match(lines[n]).hasMatch())
            continue;
        EXPECT_EQ(n, titles * formats::gittext::kLinesPerGlyph) << lines[n].toStdString();
        EXPECT_TRUE(lines[n + formats::gittext::kTitleToFirstRow].startsWith(QStringLiteral(" 0 |")));
        ++titles;
    }
    EXPECT_EQ(titles, model::kGlyphCount);
    EXPECT_GE(formats::gittext::kTitleToFirstRow, 4);
}

} // namespace
