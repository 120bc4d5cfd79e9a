#pragma once

// Both views read back pixel by pixel against the layout rules alone: grid lines, the cursor frame
// around CurrentChar, the blue frames around a selected run, the yellow frames around the glyphs that
// differ from a compared font (their clear dots tinted), the dot squares of Glyphs and the cells of the
// current glyph, with the compared glyph's dots grey under its clear ones and its clear dots marked in
// the middle of the set ones.
#include <QImage>
#include <bitset>
#include <gtest/gtest.h>
#include <optional>

#include "ui/Unit1.h"

namespace viewchecks {

constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kSilver = 0xFFC0C0C0, kRed = 0xFFFF0000,
               kLime = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00, kGhost = 0xFFA0A0A0,
               kDiffers = 0xFFFFD040; // a clear dot of a glyph that differs; a set dot only this font has

// What a comparison shows: the glyphs framed as differing, and the compared font (none: no comparison).
struct Compared {
    std::bitset<256> differs;
    std::optional<model::FontDots> font;
};

// Whether the pixel lies on the outline of character n's cell (its corners included).
inline bool onCellFrame(int p, int n, int x, int y) {
    const int cc = n % 16, cr = n / 16;
    const bool onFrameColumn =
        (x == 5 * p * cc || x == 5 * p * (cc + 1)) && y >= 7 * p * cr && y <= 7 * p * (cr + 1);
    const bool onFrameRow =
        (y == 7 * p * cr || y == 7 * p * (cr + 1)) && x >= 5 * p * cc && x <= 5 * p * (cc + 1);
    return onFrameColumn || onFrameRow;
}

// What a sheet pixel must be, from the layout rules alone: grid lines, the lime cursor frame over the
// blue frames of a selected run of more than one character, dot squares.
inline QRgb expectedSheetPixel(const TForm1& f, int x, int y, const Compared& compared = {}) {
    const int p = f.DotSize + 1;
    if (onCellFrame(p, f.CurrentChar, x, y))
        return kLime;
    if (x % (5 * p) == 0 || y % (7 * p) == 0) {
        if (f.SelLast > f.SelFirst)
            for (int n = f.SelFirst; n <= f.SelLast; ++n)
                if (onCellFrame(p, n, x, y))
                    return kBlue;
        for (int n = 0; n < 256; ++n)
            if (compared.differs.test(static_cast<std::size_t>(n)) && onCellFrame(p, n, x, y))
                return kYellow;
        return kRed;
    }
    if (x % p == 0 || y % p == 0)
        return kSilver;
    const int X = x / p, Y = y / p;
    const int n = 16 * (Y / 7) + X / 5;
    if (f.Glyphs[n].Dots[Y % 7][X % 5])
        return kBlack;
    return compared.differs.test(static_cast<std::size_t>(n)) ? kDiffers : kWhite;
}

inline QRgb expectedEditorPixel(const TForm1& f, int x, int y, const Compared& compared = {}) {
    if (x == 0 || x == 150 || y == 0 || y == 210 || y == 60)
        return kBlack;
    if (x % 30 == 0 || y % 30 == 0)
        return kSilver;
    const bool other = compared.font && (*compared.font)[f.CurrentChar][y / 30][x / 30];
    if (f.Glyphs[f.CurrentChar].Dots[y / 30][x / 30]) {
        // A set dot the compared glyph lacks: a 9 x 9 square in the middle of its cell.
        const bool middle = x % 30 >= 11 && x % 30 <= 19 && y % 30 >= 11 && y % 30 <= 19;
        return compared.font && !other && middle ? kDiffers : kBlack;
    }
    return other ? kGhost : kWhite;
}

// Compares every pixel of the sheet with the layout rules; reports the first few differences.
inline void expectSheetMatches(const TForm1& f, const Compared& compared = {}) {
    const int W = 80 * f.DotSize + 81, H = 112 * f.DotSize + 113;
    int failures = 0;
    for (int y = 0; y < H && failures < 5; ++y)
        for (int x = 0; x < W && failures < 5; ++x)
            if (f.Image1->pixel(x, y) != expectedSheetPixel(f, x, y, compared)) {
                ADD_FAILURE() << "sheet pixel (" << x << ", " << y << ") at dot size " << f.DotSize << " is "
                              << std::hex << f.Image1->pixel(x, y) << ", expected "
                              << expectedSheetPixel(f, x, y, compared);
                ++failures;
            }
}

// Compares every pixel of the glyph editor with the layout rules; reports the first few differences.
inline void expectEditorMatches(const TForm1& f, const Compared& compared = {}) {
    int failures = 0;
    for (int y = 0; y < 211 && failures < 5; ++y)
        for (int x = 0; x < 151 && failures < 5; ++x)
            if (f.Image2->pixel(x, y) != expectedEditorPixel(f, x, y, compared)) {
                ADD_FAILURE() << "editor pixel (" << x << ", " << y << ") is " << std::hex
                              << f.Image2->pixel(x, y);
                ++failures;
            }
}

// Compares every pixel of both views with the layout rules.
inline void expectViewsMatch(const TForm1& f, const Compared& compared = {}) {
    expectSheetMatches(f, compared);
    expectEditorMatches(f, compared);
}

} // namespace viewchecks
