#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace model {

// What the Go To box finds for the text typed into it.
struct CharQuery {
    enum class Outcome : std::uint8_t { Found, NoMatch, Ambiguous };
    Outcome outcome = Outcome::NoMatch;
    int index = -1;              // Found: the character
    std::vector<int> candidates; // Ambiguous: every character that fits, in index order
};

// Finds a character by what the user types, blanks around it ignored, trying in this order:
//  - a number: decimal digits ("65"), or "0x" and hexadecimal digits ("0x41"); a number past 255
//    matches nothing, and a digit alone is a number, not the digit character;
//  - the character itself, one code point, through the character table ("A", "$", a theta, " ");
//  - a name of the character names, with every ampersand shown once ("\"2nd\" & insert lock"): the
//    name as typed, then the name in any case, then the names that start with the text in any case.
//    At each of these three stages one fitting character is found, several are ambiguous, and none
//    go on to the next stage.
CharQuery findChar(std::u32string_view text);

// The character the text names as findChar finds it; nothing unless exactly one fits.
std::optional<int> charNamed(std::u32string_view text);

// A run of characters, first and last in code order.
struct CharRun {
    int first = 0;
    int last = 0;
    bool operator==(const CharRun&) const = default;
};

// The run typed into the Select box: one character, or two joined by "-" in either order. The whole
// text is tried as one character first, since "-" is a character and names hold it ("-(sign)"); then
// each "-" in turn, from the left, as the joint, each side named as charNamed takes it.
std::optional<CharRun> runNamed(std::u32string_view text);

} // namespace model
