#pragma once

#include <cstdint>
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

} // namespace model
