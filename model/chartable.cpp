#include "model/chartable.h"

#include <algorithm>

namespace model {

namespace {

constexpr char32_t pua(int index) {
    return kPrivateUseBase + static_cast<char32_t>(index);
}

} // namespace

// Sixteen code points to a line, one line per sheet row, like the names.
// clang-format off
const std::array<char32_t, kGlyphCount> kCodePoints = {
    // 0 to 15: (None), italic n, symbol u, v, w (sequence variables) in private use, rightward
    // arrow(cursor), upward and downward arrow(short), integral, times, box, cross and dot icons,
    // small "T", 3rd power, bold "F" (private use)
    pua(0), pua(1), pua(2), pua(3), pua(4), 0x25BA, 0x2B61, 0x2B63,
    0x222B, 0x00D7, 0x25A1, 0x271A, 0x00B7, 0x1D1B, 0x00B3, pua(15),
    // 16 to 31: route (square root), inverse power (no single character), 2nd power, angle, degree,
    // radian, transpose, <=, not equal, >=, -(sign), exponential, store arrow, small "10" (no single
    // character), upward and downward arrow(thin)
    0x221A, pua(17), 0x00B2, 0x2220, 0x00B0, 0x02B3, 0x1D40, 0x2264,
    0x2260, 0x2265, 0x207B, 0x1D07, 0x2192, pua(29), 0x2191, 0x2193,
    // 32 to 47: ASCII, except 36, the 4th power symbol
    0x20, 0x21, 0x22, 0x23, 0x2074, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    // 48 to 63
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    // 64 to 79
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    // 80 to 95: ASCII, except 91, theta
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x03B8, 0x5C, 0x5D, 0x5E, 0x5F,
    // 96 to 111
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    // 112 to 127: ASCII, then the inversed equal sign (no equivalent)
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, pua(127),
    // 128 to 143: small digits as subscripts, accented capitals and small letters
    0x2080, 0x2081, 0x2082, 0x2083, 0x2084, 0x2085, 0x2086, 0x2087,
    0x2088, 0x2089, 0x00C1, 0x00C0, 0x00C2, 0x00C4, 0x00E1, 0x00E0,
    // 144 to 159
    0x00E2, 0x00E4, 0x00C9, 0x00C8, 0x00CA, 0x00CB, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00CD, 0x00CC, 0x00CE, 0x00CF, 0x00ED, 0x00EC,
    // 160 to 175
    0x00EE, 0x00EF, 0x00D3, 0x00D2, 0x00D4, 0x00D6, 0x00F3, 0x00F2,
    0x00F4, 0x00F6, 0x00DA, 0x00D9, 0x00DB, 0x00DC, 0x00FA, 0x00F9,
    // 176 to 191: ... the second "acute accent" (183) in private use, diaeresis, upside-down ? and !,
    // Greek capitals
    0x00FB, 0x00FC, 0x00C7, 0x00E7, 0x00D1, 0x00F1, 0x00B4, pua(183),
    0x00A8, 0x00BF, 0x00A1, 0x0391, 0x0392, 0x0393, 0x0394, 0x03B4,
    // 192 to 207: Greek, "[" at 193, X and Y with upperline (no single character), X th power,
    // ellipsis, leftward arrow(cursor)
    0x03B5, 0x5B, 0x03BB, 0x03BC, 0x03C0, 0x03C1, 0x03A3, 0x03C3,
    0x03C4, 0x03C6, 0x03A9, pua(203), pua(204), 0x02E3, 0x2026, 0x25C4,
    // 208 to 223: block, per sign, hyphen, area, temperature and cube (no equivalents), Enter,
    // imaginary i, "P" with circumflex (none), chi, the second "F", natural logarithm e, small
    // capital L (list), bold "N" (private use), "))" (none), rightward arrow(short)
    0x2588, 0x214C, 0x2010, pua(211), pua(212), pua(213), 0x23CE, 0x2148,
    pua(216), 0x03C7, pua(218), 0x212F, 0x029F, pua(221), pua(222), 0x2B62,
    // 224 to 239: cursors, lock indicators and graph style icons (no equivalents), upward arrow(long)
    pua(224), pua(225), pua(226), pua(227), pua(228), pua(229), pua(230), pua(231),
    pua(232), pua(233), pua(234), pua(235), pua(236), pua(237), pua(238), 0x2B06,
    // 240 to 255: downward arrow(long), checked pattern, "$" at 242, upward arrow2(short) (a second
    // short upward arrow), Eszett, and the (None) characters
    0x2B07, 0x2592, 0x24, pua(243), 0x00DF, pua(245), pua(246), pua(247),
    pua(248), pua(249), pua(250), pua(251), pua(252), pua(253), pua(254), pua(255),
};
// clang-format on

namespace {

// The characters in the order of their code points, for a lookup by halving.
struct ByCodePoint {
    char32_t codePoint;
    int index;
};

const std::array<ByCodePoint, kGlyphCount>& charsByCodePoint() {
    static const std::array<ByCodePoint, kGlyphCount> sorted = [] {
        std::array<ByCodePoint, kGlyphCount> entries{};
        for (int n = 0; n < kGlyphCount; ++n)
            entries[static_cast<std::size_t>(n)] = {kCodePoints[static_cast<std::size_t>(n)], n};
        std::sort(entries.begin(), entries.end(),
                  [](const ByCodePoint& a, const ByCodePoint& b) { return a.codePoint < b.codePoint; });
        return entries;
    }();
    return sorted;
}

} // namespace

std::optional<int> charForCodePoint(char32_t codePoint) {
    const auto& sorted = charsByCodePoint();
    const auto found =
        std::lower_bound(sorted.begin(), sorted.end(), codePoint,
                         [](const ByCodePoint& entry, char32_t c) { return entry.codePoint < c; });
    if (found == sorted.end() || found->codePoint != codePoint)
        return std::nullopt;
    return found->index;
}

std::vector<int> screenCodes(std::u32string_view text, bool newlineEscape, Unmapped unmapped) {
    std::vector<int> codes;
    codes.reserve(text.size());
    const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            codes.push_back(kNewLine);
            continue;
        }
        if (c == U'\\' && i + 1 < text.size()) {
            const char32_t next = text[i + 1];
            if (next == U'\\') {
                codes.push_back(*charForCodePoint(U'\\'));
                ++i;
                continue;
            }
            if (newlineEscape && next == U'n') {
                codes.push_back(kNewLine);
                ++i;
                continue;
            }
            if (i + 3 < text.size() && isDigit(next) && isDigit(text[i + 2]) && isDigit(text[i + 3])) {
                const int value =
                    int(next - U'0') * 100 + int(text[i + 2] - U'0') * 10 + int(text[i + 3] - U'0');
                if (value < kGlyphCount) {
                    codes.push_back(value);
                    i += 3;
                    continue;
                }
            }
        }
        if (const std::optional<int> index = charForCodePoint(c))
            codes.push_back(*index);
        else if (unmapped == Unmapped::Mark && c != U'\r')
            codes.push_back(kNotInFont);
    }
    return codes;
}

} // namespace model
