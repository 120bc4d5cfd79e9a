/*
 * Turns typed text into one character index, a list of candidates or a run of indexes. findChar
 * trims the text and puts it through number, code point and name tests in turn, and the first test
 * that decides ends the search. charNamed narrows that result to a single index, and runNamed
 * calls it on the whole text and then on the two sides of a hyphen. Nothing is kept between calls,
 * and the tables are only read.
 */
#include "model/charquery.h"

#include <algorithm>
#include <string>

#include "model/charnames.h"
#include "model/chartable.h"
#include "model/glyph.h"

namespace model {

namespace {

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
}

std::u32string_view trimmed(std::u32string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The value of a decimal or "0x" hexadecimal number, capped at kGlyphCount; nothing when the text
// is not one.
std::optional<int> numberIn(std::u32string_view text) {
    int base = 10;
    // A bare "0x" stays in base 10 and fails at the x, so findChar goes on to try it as a name.
    if (text.size() > 2 && text[0] == U'0' && (text[1] == U'x' || text[1] == U'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty())
        return std::nullopt;
    int value = 0;
    for (const char32_t c : text) {
        int digit = 0;
        if (c >= U'0' && c <= U'9')
            digit = static_cast<int>(c - U'0');
        else if (base == 16 && c >= U'a' && c <= U'f')
            digit = static_cast<int>(c - U'a') + 10;
        else if (base == 16 && c >= U'A' && c <= U'F')
            digit = static_cast<int>(c - U'A') + 10;
        else
            return std::nullopt;
        value = value * base + digit;
        // Capping after each digit keeps the next step at 256 * 16 + 15 or less, so long input
        // cannot overflow. "2561" runs 2, 25, 256, 2561 and ends at 256, which findChar turns
        // away.
        if (value > kGlyphCount)
            value = kGlyphCount; // too large; kept from growing further
    }
    return value;
}

char32_t lower(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
}

// A character's name as it is shown: each doubled ampersand once.
std::u32string shownName(int index) {
    std::u32string name;
    for (const char* p = kCharNames[static_cast<std::size_t>(index)]; *p; ++p) {
        if (p[0] == '&' && p[1] == '&')
            ++p;
        name.push_back(static_cast<unsigned char>(*p));
    }
    return name;
}

enum class Compare : std::uint8_t { Exact, AnyCase, AnyCasePrefix };

bool fits(std::u32string_view name, std::u32string_view text, Compare compare) {
    if (compare == Compare::Exact)
        return name == text;
    // This length test also keeps name[i] in range in the loop below.
    if (compare == Compare::AnyCase ? name.size() != text.size() : name.size() < text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lower(name[i]) != lower(text[i]))
            return false;
    return true;
}

CharQuery found(int index) {
    return {CharQuery::Outcome::Found, index, {}};
}

} // namespace

CharQuery findChar(std::u32string_view text) {
    const std::u32string_view typed = trimmed(text);
    if (typed.empty()) {
        // Blanks alone: one of them is the character itself (a space); anything else is nothing.
        if (text.size() == 1)
            if (const std::optional<int> index = charForCodePoint(text[0]))
                return found(*index);
        return {};
    }
    if (const std::optional<int> number = numberIn(typed))
        return *number < kGlyphCount ? found(*number) : CharQuery{};
    // This must come before the names: "F" is the name of both 70 and 218, but its code point
    // belongs to 70 alone, so it is not ambiguous.
    if (typed.size() == 1)
        if (const std::optional<int> index = charForCodePoint(typed[0]))
            return found(*index);

    // The strictest comparison goes first so that a full name beats longer ones: "animation" finds
    // 237 at the exact stage, though 236 starts with the same word.
    for (const Compare compare : {Compare::Exact, Compare::AnyCase, Compare::AnyCasePrefix}) {
        std::vector<int> fitting;
        for (int index = 0; index < kGlyphCount; ++index)
            if (fits(shownName(index), typed, compare))
                fitting.push_back(index);
        if (fitting.size() == 1)
            return found(fitting.front());
        if (!fitting.empty())
            return {CharQuery::Outcome::Ambiguous, -1, std::move(fitting)};
    }
    return {};
}

std::optional<int> charNamed(std::u32string_view text) {
    const CharQuery query = findChar(text);
    if (query.outcome != CharQuery::Outcome::Found)
        return std::nullopt;
    return query.index;
}

std::optional<CharRun> runNamed(std::u32string_view text) {
    if (const std::optional<int> n = charNamed(text))
        return CharRun{*n, *n};
    // A hyphen inside a name fails as the joint and the search moves on. For "-(sign)-A" the first
    // leaves an empty left side, and the second gives 26 and 65.
    for (std::size_t at = text.find(U'-'); at != std::u32string_view::npos; at = text.find(U'-', at + 1)) {
        const std::optional<int> from = charNamed(text.substr(0, at));
        const std::optional<int> to = charNamed(text.substr(at + 1));
        if (from && to)
            return CharRun{std::min(*from, *to), std::max(*from, *to)};
    }
    return std::nullopt;
}

} // namespace model
