/*
 * Checks the character name table, indexed by character code, against literal names. Fixed entries
 * pin names to their indices, so a name inserted or dropped by mistake shows up as a shift, while
 * loops over the whole table check the ampersand pairs and the greatest length. The tests only
 * read the table and share no other state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "model/charnames.h"

namespace {

TEST(CharNames, SharedNamesStandAtTheirIndices) {
    for (int i : {0, 245, 250, 255})
        EXPECT_STREQ(model::kCharNames[i], "(None)") << i;
    EXPECT_STREQ(model::kCharNames[70], "F");
    EXPECT_STREQ(model::kCharNames[218], "F");
    EXPECT_STREQ(model::kCharNames[182], "acute accent");
    EXPECT_STREQ(model::kCharNames[183], "acute accent");
}

TEST(CharNames, AmpersandsAreStoredDoubled) {
    const struct {
        int index;
        const char* name;
    } cases[] = {{38, "&&"},
                 {229, "\"2nd\" && insert lock"},
                 {230, "\"ALPHA\" && insert lock"},
                 {231, "\"alpha\" && insert lock"},
                 {236, "animation && line"}};
    for (const auto& c : cases)
        EXPECT_STREQ(model::kCharNames[c.index], c.name) << c.index;
    // No name holds a single ampersand: every "&" comes in a pair.
    for (int i = 0; i < model::kGlyphCount; ++i) {
        const std::string name = model::kCharNames[i];
        // Stepping by two skips a checked pair. With "&&&" the second find stops at position 2,
        // where substr has one character left, so the odd ampersand fails.
        for (size_t pos = name.find('&'); pos != std::string::npos; pos = name.find('&', pos + 2))
            EXPECT_EQ(name.substr(pos, 2), "&&") << i;
    }
}

TEST(CharNames, PrintableAsciiNamesThemselvesWithTheListedExceptions) {
    // 38 is here because its name is stored as "&&", two characters where the loop expects one.
    const std::set<int> exceptions = {32, 36, 38, 44, 45, 46, 91};
    for (int i = 33; i <= 126; ++i) {
        if (exceptions.count(i))
            continue;
        EXPECT_EQ(std::string(model::kCharNames[i]), std::string(1, static_cast<char>(i))) << i;
    }
    EXPECT_STREQ(model::kCharNames[32], "(space)");
    EXPECT_STREQ(model::kCharNames[36], "4th power symbol");
    EXPECT_STREQ(model::kCharNames[44], ",(comma)");
    EXPECT_STREQ(model::kCharNames[45], "-(operator)");
    EXPECT_STREQ(model::kCharNames[46], ".(dot)");
    EXPECT_STREQ(model::kCharNames[91], "theta");
    // "[" and "$" stand here because 91 and 36 hold other characters.
    EXPECT_STREQ(model::kCharNames[193], "[");
    EXPECT_STREQ(model::kCharNames[242], "$");
}

TEST(CharNames, SpotChecksAcrossTheTable) {
    const struct {
        int index;
        const char* name;
    } cases[] = {{1, "italic \"n\""},
                 {5, "rightward arrow(cursor)"},
                 {8, "integral"},
                 {29, "small \"10\""},
                 {92, "\\"},
                 {127, "inversed equal"},
                 {138, "\"A\" with acute accent"},
                 {187, "Alpha(Upper case)"},
                 {207, "leftward arrow(cursor)"},
                 {217, "chi(Lowercase)"},
                 {244, "Eszett"}};
    for (const auto& c : cases)
        EXPECT_STREQ(model::kCharNames[c.index], c.name) << c.index;
    size_t longest = 0;
    for (const char* name : model::kCharNames)
        longest = std::max(longest, std::strlen(name));
    // The length leaves out the terminating null and counts both ampersands of a pair; "rightward
    // arrow(cursor)" at index 5 reaches 23.
    EXPECT_EQ(longest, 23u);
}

} // namespace
