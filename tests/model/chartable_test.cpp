#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "model/charnames.h"
#include "model/chartable.h"

namespace {

using model::kCodePoints;

TEST(CharTable, IsOneToOneAndEverySlotRoundTrips) {
    const std::set<char32_t> distinct(kCodePoints.begin(), kCodePoints.end());
    EXPECT_EQ(distinct.size(), std::size_t(model::kGlyphCount));
    for (int i = 0; i < model::kGlyphCount; ++i) {
        const char32_t code = kCodePoints[i];
        EXPECT_NE(code, 0u) << i;
        // No control characters, no surrogates, nothing past Unicode.
        EXPECT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0)) << i;
        EXPECT_FALSE(code >= 0xD800 && code < 0xE000) << i;
        EXPECT_LE(code, char32_t(0xFFFF)) << i; // the Basic Multilingual Plane only
        EXPECT_EQ(model::charForCodePoint(code), i) << i;
    }
    EXPECT_EQ(model::charForCodePoint(0x20AC), std::nullopt); // the euro sign: no character
    EXPECT_EQ(model::charForCodePoint(0xE100), std::nullopt); // private use past the table
    EXPECT_EQ(model::charForCodePoint(0xE024), std::nullopt); // 36 has a Unicode character
    // Before the least and past the greatest code point of the table, and just beside each code point.
    EXPECT_EQ(model::charForCodePoint(0), std::nullopt);
    EXPECT_EQ(model::charForCodePoint(0x10FFFF), std::nullopt);
    for (int i = 0; i < model::kGlyphCount; ++i) {
        for (const char32_t beside : {kCodePoints[i] - 1, kCodePoints[i] + 1}) {
            if (std::find(kCodePoints.begin(), kCodePoints.end(), beside) == kCodePoints.end()) {
                EXPECT_EQ(model::charForCodePoint(beside), std::nullopt) << i;
            }
        }
    }
}

TEST(CharTable, PrintableAsciiStandsAtItsOwnCodeWhereTheNameIsThatCharacter) {
    for (int i = 32; i <= 126; ++i) {
        if (i == 36 || i == 91) // the 4th power symbol and theta
            continue;
        EXPECT_EQ(kCodePoints[i], char32_t(i)) << i << " " << model::kCharNames[i];
    }
    EXPECT_EQ(kCodePoints[242], U'$');
    EXPECT_EQ(kCodePoints[193], U'[');
    EXPECT_EQ(kCodePoints[91], U'\u03B8');
    EXPECT_EQ(kCodePoints[36], U'\u2074');
}

TEST(CharTable, PrivateUseOnlyWhereNothingFitsOrForTheSecondOfASharedName) {
    const std::set<int> privateUse = {0,   1,   2,   3,   4,   15,  17,  29,  127, 183, 203, 204,
                                      211, 212, 213, 216, 218, 221, 222, 224, 225, 226, 227, 228,
                                      229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 243, 245,
                                      246, 247, 248, 249, 250, 251, 252, 253, 254, 255};
    for (int i = 0; i < model::kGlyphCount; ++i) {
        if (privateUse.count(i))
            EXPECT_EQ(kCodePoints[i], model::kPrivateUseBase + char32_t(i))
                << i << " " << model::kCharNames[i];
        else
            EXPECT_FALSE(kCodePoints[i] >= 0xE000 && kCodePoints[i] <= 0xF8FF)
                << i << " " << model::kCharNames[i];
    }
    // Of two characters with one name, the first keeps the Unicode character.
    EXPECT_EQ(kCodePoints[70], U'F');
    EXPECT_EQ(kCodePoints[182], U'\u00B4');
}

TEST(CharTable, NamedCharactersGetTheirUnicodeCharacters) {
    const struct {
        int index;
        char32_t code;
    } cases[] = {
        {8, U'\u222B'},   {9, U'\u00D7'},   {16, U'\u221A'},  {18, U'\u00B2'},  {14, U'\u00B3'},
        {20, U'\u00B0'},  {23, U'\u2264'},  {24, U'\u2260'},  {25, U'\u2265'},  {28, U'\u2192'},
        {128, U'\u2080'}, {137, U'\u2089'}, {138, U'\u00C1'}, {145, U'\u00E4'}, {165, U'\u00D6'},
        {177, U'\u00FC'}, {178, U'\u00C7'}, {181, U'\u00F1'}, {185, U'\u00BF'}, {186, U'\u00A1'},
        {187, U'\u0391'}, {190, U'\u0394'}, {191, U'\u03B4'}, {196, U'\u03C0'}, {198, U'\u03A3'},
        {202, U'\u03A9'}, {206, U'\u2026'}, {208, U'\u2588'}, {217, U'\u03C7'}, {215, U'\u2148'},
        {219, U'\u212F'}, {241, U'\u2592'}, {244, U'\u00DF'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kCodePoints[c.index], c.code) << c.index << " " << model::kCharNames[c.index];
}

TEST(ScreenCodes, MapsTypedTextAndEscapes) {
    const int nl = model::kNewLine;
    const struct {
        std::u32string text;
        bool newlineEscape;
        std::vector<int> codes;
    } cases[] = {
        {U"A$[\u03B8", false, {65, 242, 193, 91}},
        {U"\\065\\255\\000", false, {65, 255, 0}},
        {U"\\\\065", false, {92, 48, 54, 53}},                     // an escaped backslash, then plain digits
        {U"\\256\\6a\\", false, {92, 50, 53, 54, 92, 54, 97, 92}}, // not escapes: taken as typed
        {U"a\nb\r\n", false, {97, nl, 98, nl}},                    // carriage returns are dropped
        {U"a\\nb", false, {97, 92, 110, 98}},
        {U"a\\nb", true, {97, nl, 98}},
        {U"\u20AC5", false, {53}},                    // no character for the euro sign
        {U"\U0001D45B\uE0DA\uE001", false, {218, 1}}, // italic n past the BMP is no character
    };
    for (const auto& c : cases)
        EXPECT_EQ(model::screenCodes(c.text, c.newlineEscape), c.codes);
}

// Marked, a code point that no character has keeps its place in the text; a carriage return is still
// no character at all.
TEST(ScreenCodes, MarksWhatNoCharacterHasWhenAsked) {
    const int nl = model::kNewLine;
    const int none = model::kNotInFont;
    const struct {
        std::u32string text;
        std::vector<int> codes;
    } cases[] = {
        {U"\u20AC5", {none, 53}},
        {U"a\r\nb\t", {97, nl, 98, none}},
        {U"\U0001D45B\uE0DA\uE001", {none, 218, 1}},
        {U"\\999\\065", {92, 57, 57, 57, 65}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model::screenCodes(c.text, true, model::Unmapped::Mark), c.codes);
}

} // namespace
