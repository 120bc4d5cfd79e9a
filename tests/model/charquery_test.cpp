#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "model/charnames.h"
#include "model/charquery.h"

namespace {

using Outcome = model::CharQuery::Outcome;

std::string traced(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text)
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "U+" + std::to_string(unsigned(c));
    return out;
}

// What the Go To box finds for typed text: the character, nothing, or the characters it cannot
// choose between.
TEST(CharQuery, FindsByNumberCharacterOrName) {
    const struct {
        std::u32string_view typed;
        Outcome outcome;
        int index;
        std::vector<int> candidates;
    } cases[] = {
        // Numbers, decimal or hexadecimal; a digit is a number, not the digit character (53).
        {U"65", Outcome::Found, 65, {}},
        {U"0", Outcome::Found, 0, {}},
        {U"255", Outcome::Found, 255, {}},
        {U"007", Outcome::Found, 7, {}},
        {U" 42\t", Outcome::Found, 42, {}},
        {U"5", Outcome::Found, 5, {}},
        {U"0x41", Outcome::Found, 65, {}},
        {U"0XfF", Outcome::Found, 255, {}},
        {U"0x0", Outcome::Found, 0, {}},
        {U"256", Outcome::NoMatch, -1, {}},
        {U"0x100", Outcome::NoMatch, -1, {}},
        {U"99999999999999999999", Outcome::NoMatch, -1, {}},
        {U"-1", Outcome::NoMatch, -1, {}},
        {U"0x", Outcome::NoMatch, -1, {}},
        {U"0xg", Outcome::NoMatch, -1, {}},
        // The character itself, through the character table, in either case.
        {U"A", Outcome::Found, 65, {}},
        {U"a", Outcome::Found, 97, {}},
        {U"$", Outcome::Found, 242, {}},
        {U"\u03B8", Outcome::Found, 91, {}}, // theta
        {U"[", Outcome::Found, 193, {}},
        {U"&", Outcome::Found, 38, {}},
        {U" ", Outcome::Found, 32, {}},
        {U" x ", Outcome::Found, 120, {}},
        {U"\u20AC", Outcome::NoMatch, -1, {}}, // the euro sign: no character, and no name
        // Names: as typed, then in any case, then a prefix in any case.
        {U"theta", Outcome::Found, 91, {}},
        {U"THETA", Outcome::Found, 91, {}},
        {U"integ", Outcome::Found, 8, {}},
        {U"2nd", Outcome::Found, 18, {}},
        {U"(space)", Outcome::Found, 32, {}},
        {U"small \"1\"", Outcome::Found, 129, {}}, // a whole name before the longer "small \"10\""
        {U"\"alpha\" lock", Outcome::Found, 227, {}},
        {U"\"ALPHA\" lock", Outcome::Found, 226, {}},
        {U"\"a\" with acute accent", Outcome::Found, 142, {}},
        {U"\"2nd\" & insert lock", Outcome::Found, 229, {}}, // shown with one ampersand
        {U"\"2nd\" && insert lock", Outcome::NoMatch, -1, {}},
        {U"&&", Outcome::NoMatch, -1, {}},
        {U"\"Alpha\" lock", Outcome::Ambiguous, -1, {226, 227}},
        {U"acute accent", Outcome::Ambiguous, -1, {182, 183}}, // two characters share the name
        {U"inv", Outcome::Ambiguous, -1, {17, 127}},
        {U"bold", Outcome::Ambiguous, -1, {15, 221, 233}},
        {U"zzz", Outcome::NoMatch, -1, {}},
        {U"", Outcome::NoMatch, -1, {}},
        {U"  ", Outcome::NoMatch, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + traced(c.typed) + "\"");
        const model::CharQuery result = model::findChar(c.typed);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.index, c.index);
        EXPECT_EQ(result.candidates, c.candidates);
    }
}

// Every name of more than one letter that no other character shares in any case leads to its
// character, typed as it is shown (each doubled ampersand once) and in capitals.
TEST(CharQuery, EveryNameOfItsOwnFindsItsCharacter) {
    const auto shown = [](int n, bool capitals) {
        std::u32string name;
        for (const char* p = model::kCharNames[n]; *p; ++p) {
            if (p[0] == '&' && p[1] == '&')
                ++p;
            name.push_back(capitals && *p >= 'a' && *p <= 'z' ? char32_t(*p - 'a' + 'A') : char32_t(*p));
        }
        return name;
    };
    int checked = 0;
    for (int n = 0; n < 256; ++n) {
        const std::u32string capitals = shown(n, true);
        int sharing = 0;
        for (int other = 0; other < 256; ++other)
            sharing += shown(other, true) == capitals;
        if (capitals.size() < 2 || sharing > 1)
            continue;
        SCOPED_TRACE(model::kCharNames[n]);
        EXPECT_EQ(model::findChar(shown(n, false)).index, n);
        EXPECT_EQ(model::findChar(capitals).index, n);
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

// What the Select box takes: one character, or a run of two ends joined by "-", in either order; each
// end as findChar finds one character. Since "-" is itself a character ("-" and names such as
// "-(sign)"), the whole text is tried first and then every "-" from the left as the joint.
TEST(CharQuery, RunsAreTwoCharactersJoinedByADash) {
    using Run = std::optional<model::CharRun>;
    const struct {
        std::u32string_view typed;
        Run run;
    } cases[] = {
        {U"65-90", model::CharRun{65, 90}},
        {U"90-65", model::CharRun{65, 90}},               // in code order
        {U"0x41-0x5a", model::CharRun{65, 90}},           // hexadecimal
        {U" A - z ", model::CharRun{65, 122}},            // blanks around each end
        {U"theta-A", model::CharRun{65, 91}},             // a name at one end
        {U"7-7", model::CharRun{7, 7}},                   // a run of one
        {U"A", model::CharRun{65, 65}},                   // one character
        {U"-(sign)", model::CharRun{26, 26}},             // a name holding "-", whole
        {U"-(sign)--(operator)", model::CharRun{26, 45}}, // the second "-" is the joint
        {U"---", model::CharRun{45, 45}},                 // "-" to "-": the character "-" is 45
        {U"--(sign)", std::nullopt},                      // "-" and "(sign)", which names nothing
        {U"A-", std::nullopt},                            // an end missing
        {U"-A", std::nullopt},
        {U"65-256", std::nullopt}, // an end past 255
        {U"inv-A", std::nullopt},  // an end that fits two characters
        {U"A-B-C", std::nullopt},  // three ends
        {U"A to Z", std::nullopt},
        {U"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + traced(c.typed) + "\"");
        const Run run = model::runNamed(c.typed);
        EXPECT_EQ(run.has_value(), c.run.has_value());
        if (run && c.run) {
            EXPECT_EQ(run->first, c.run->first);
            EXPECT_EQ(run->last, c.run->last);
        }
    }
}

} // namespace
