/*
 * Maps a code point to a glyph name by a binary search in a sorted constant table, and builds a
 * name from the hex digits when the table has no entry. The lookup keeps no state, so the same
 * code point gives the same name each time. It depends on two properties of the table that nothing
 * here checks: the entries ascend by code point, and no name is given twice.
 */
#include "formats/glyphnames.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace formats::glyphnames {

namespace {

// The name is a view of a string literal, which lives as long as the program, so entries own
// nothing and the table can be constexpr.
struct Named {
    char32_t codePoint;
    std::string_view name;
};

// The Adobe Glyph List For New Fonts (version 1.7), the entries for the code points of the character
// table, in the order of their code points. The code points it leaves out (superscript and subscript
// digits, most arrows and icons, mu, Delta and Omega among the Greek letters) take uni names.
// clang-format off
constexpr Named kStandardNames[] = {
    {0x0020, "space"}, {0x0021, "exclam"}, {0x0022, "quotedbl"}, {0x0023, "numbersign"}, {0x0024, "dollar"},
    {0x0025, "percent"}, {0x0026, "ampersand"}, {0x0027, "quotesingle"}, {0x0028, "parenleft"},
    {0x0029, "parenright"}, {0x002A, "asterisk"}, {0x002B, "plus"}, {0x002C, "comma"}, {0x002D, "hyphen"},
    {0x002E, "period"}, {0x002F, "slash"}, {0x0030, "zero"}, {0x0031, "one"}, {0x0032, "two"},
    {0x0033, "three"}, {0x0034, "four"}, {0x0035, "five"}, {0x0036, "six"}, {0x0037, "seven"},
    {0x0038, "eight"}, {0x0039, "nine"}, {0x003A, "colon"}, {0x003B, "semicolon"}, {0x003C, "less"},
    {0x003D, "equal"}, {0x003E, "greater"}, {0x003F, "question"}, {0x0040, "at"}, {0x0041, "A"},
    {0x0042, "B"}, {0x0043, "C"}, {0x0044, "D"}, {0x0045, "E"}, {0x0046, "F"}, {0x0047, "G"}, {0x0048, "H"},
    {0x0049, "I"}, {0x004A, "J"}, {0x004B, "K"}, {0x004C, "L"}, {0x004D, "M"}, {0x004E, "N"}, {0x004F, "O"},
    {0x0050, "P"}, {0x0051, "Q"}, {0x0052, "R"}, {0x0053, "S"}, {0x0054, "T"}, {0x0055, "U"}, {0x0056, "V"},
    {0x0057, "W"}, {0x0058, "X"}, {0x0059, "Y"}, {0x005A, "Z"}, {0x005B, "bracketleft"},
    {0x005C, "backslash"}, {0x005D, "bracketright"}, {0x005E, "asciicircum"}, {0x005F, "underscore"},
    {0x0060, "grave"}, {0x0061, "a"}, {0x0062, "b"}, {0x0063, "c"}, {0x0064, "d"}, {0x0065, "e"},
    {0x0066, "f"}, {0x0067, "g"}, {0x0068, "h"}, {0x0069, "i"}, {0x006A, "j"}, {0x006B, "k"}, {0x006C, "l"},
    {0x006D, "m"}, {0x006E, "n"}, {0x006F, "o"}, {0x0070, "p"}, {0x0071, "q"}, {0x0072, "r"}, {0x0073, "s"},
    {0x0074, "t"}, {0x0075, "u"}, {0x0076, "v"}, {0x0077, "w"}, {0x0078, "x"}, {0x0079, "y"}, {0x007A, "z"},
    {0x007B, "braceleft"}, {0x007C, "bar"}, {0x007D, "braceright"}, {0x007E, "asciitilde"},
    {0x00A1, "exclamdown"}, {0x00A8, "dieresis"}, {0x00B0, "degree"}, {0x00B4, "acute"},
    {0x00B7, "periodcentered"}, {0x00BF, "questiondown"}, {0x00C0, "Agrave"}, {0x00C1, "Aacute"},
    {0x00C2, "Acircumflex"}, {0x00C4, "Adieresis"}, {0x00C7, "Ccedilla"}, {0x00C8, "Egrave"},
    {0x00C9, "Eacute"}, {0x00CA, "Ecircumflex"}, {0x00CB, "Edieresis"}, {0x00CC, "Igrave"},
    {0x00CD, "Iacute"}, {0x00CE, "Icircumflex"}, {0x00CF, "Idieresis"}, {0x00D1, "Ntilde"},
    {0x00D2, "Ograve"}, {0x00D3, "Oacute"}, {0x00D4, "Ocircumflex"}, {0x00D6, "Odieresis"},
    {0x00D7, "multiply"}, {0x00D9, "Ugrave"}, {0x00DA, "Uacute"}, {0x00DB, "Ucircumflex"},
    {0x00DC, "Udieresis"}, {0x00DF, "germandbls"}, {0x00E0, "agrave"}, {0x00E1, "aacute"},
    {0x00E2, "acircumflex"}, {0x00E4, "adieresis"}, {0x00E7, "ccedilla"}, {0x00E8, "egrave"},
    {0x00E9, "eacute"}, {0x00EA, "ecircumflex"}, {0x00EB, "edieresis"}, {0x00EC, "igrave"},
    {0x00ED, "iacute"}, {0x00EE, "icircumflex"}, {0x00EF, "idieresis"}, {0x00F1, "ntilde"},
    {0x00F2, "ograve"}, {0x00F3, "oacute"}, {0x00F4, "ocircumflex"}, {0x00F6, "odieresis"},
    {0x00F9, "ugrave"}, {0x00FA, "uacute"}, {0x00FB, "ucircumflex"}, {0x00FC, "udieresis"}, {0x0391, "Alpha"},
    {0x0392, "Beta"}, {0x0393, "Gamma"}, {0x03A3, "Sigma"}, {0x03B4, "delta"}, {0x03B5, "epsilon"},
    {0x03B8, "theta"}, {0x03BB, "lambda"}, {0x03C0, "pi"}, {0x03C1, "rho"}, {0x03C3, "sigma"},
    {0x03C4, "tau"}, {0x03C6, "phi"}, {0x03C7, "chi"}, {0x2026, "ellipsis"}, {0x2191, "arrowup"},
    {0x2192, "arrowright"}, {0x2193, "arrowdown"}, {0x221A, "radical"}, {0x2220, "angle"},
    {0x222B, "integral"}, {0x2260, "notequal"}, {0x2264, "lessequal"}, {0x2265, "greaterequal"},
    {0x2588, "block"}, {0x2592, "shade"}, {0x25A1, "H22073"}, {0x25BA, "triagrt"}, {0x25C4, "triaglf"},
};
// clang-format on

} // namespace

// Returns an owned copy in either case. There is no failing input: a code point outside the table
// gets a made-up name, whether or not a character is assigned to it.
QByteArray forCodePoint(char32_t codePoint) {
    // lower_bound needs ascending code points; an entry added out of order could make itself or
    // its neighbours impossible to find, and they would silently get uni names.
    const auto found = std::lower_bound(std::begin(kStandardNames), std::end(kStandardNames), codePoint,
                                        [](const Named& entry, char32_t c) { return entry.codePoint < c; });
    // The search stops at the first entry not below the code point, which may be the end or a
    // different character, so both are tested, the end first because it must not be dereferenced.
    // For 0x00B5 it stops at 0x00B7, which is not equal, and the result is uni00B5 rather than
    // periodcentered.
    if (found != std::end(kStandardNames) && found->codePoint == codePoint)
        return QByteArray(found->name.data(), qsizetype(found->name.size()));
    // Up to 0xFFFF the prefix is uni with four digits, past it u with as many as are needed.
    const bool basic = codePoint <= 0xFFFF;
    // The padding matters for small values: 0xB2 gives B2, then 00B2, so uni00B2. rightJustified
    // does not cut longer text, so 0x1F600 gives u1F600 and 0x10FFFF keeps its six digits as
    // u10FFFF.
    return (basic ? "uni" : "u") +
           QByteArray::number(uint(codePoint), 16).toUpper().rightJustified(basic ? 4 : 5, '0');
}

} // namespace formats::glyphnames
