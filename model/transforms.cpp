/*
 * Edits the dots of one glyph in place and packs them to and from one byte per row. The
 * whole-glyph flips repeat the single row and column flips, rotate180 chains both, and the four
 * moves share shift. Row and column arguments are not range-checked, so callers must keep them
 * inside the cell.
 */
#include "model/transforms.h"

#include <utility>

namespace model {

void clear(GlyphDots& dots) {
    for (auto& row : dots)
        row.fill(0);
}

void inverse(GlyphDots& dots) {
    for (auto& row : dots)
        for (auto& dot : row)
            dot = dot ? 0 : 1;
}

void flipRowHorizontal(GlyphDots& dots, int row) {
    auto& r = dots[row];
    // Two swaps cover five columns; the middle one, column 2, stays put.
    for (int c = 0; c < kGlyphWidth / 2; ++c)
        std::swap(r[c], r[kGlyphWidth - 1 - c]);
}

void flipColumnVertical(GlyphDots& dots, int column) {
    for (int r = 0; r < kGlyphHeight / 2; ++r)
        std::swap(dots[r][column], dots[kGlyphHeight - 1 - r][column]);
}

void flipHorizontal(GlyphDots& dots) {
    for (int r = 0; r < kGlyphHeight; ++r)
        flipRowHorizontal(dots, r);
}

void flipVertical(GlyphDots& dots) {
    for (int c = 0; c < kGlyphWidth; ++c)
        flipColumnVertical(dots, c);
}

// The two flips together send dot (r, c) to (6 - r, 4 - c), in whichever order they run.
void rotate180(GlyphDots& dots) {
    flipVertical(dots);
    flipHorizontal(dots);
}

void bold(GlyphDots& dots) {
    for (auto& row : dots)
        // Right to left, so each column reads the old dot of its left neighbour.
        for (int c = kGlyphWidth - 1; c > 0; --c)
            row[c] = row[c] || row[c - 1] ? 1 : 0;
}

namespace {

// Every dot (r, c) takes the old dot (r - dr, c - dc), clear where that lies outside the cell.
void shift(GlyphDots& dots, int dr, int dc) {
    // A separate, cleared copy keeps the source dots intact while they are read and leaves the
    // vacated edge clear.
    GlyphDots moved{};
    for (int r = 0; r < kGlyphHeight; ++r)
        for (int c = 0; c < kGlyphWidth; ++c) {
            const int fromR = r - dr, fromC = c - dc;
            if (fromR >= 0 && fromR < kGlyphHeight && fromC >= 0 && fromC < kGlyphWidth)
                moved[r][c] = dots[fromR][fromC];
        }
    dots = moved;
}

} // namespace

void moveUp(GlyphDots& dots) {
    shift(dots, -1, 0);
}

void moveDown(GlyphDots& dots) {
    shift(dots, 1, 0);
}

void moveLeft(GlyphDots& dots) {
    shift(dots, 0, -1);
}

void moveRight(GlyphDots& dots) {
    shift(dots, 0, 1);
}

RowBytes toRowBytes(const GlyphDots& dots) {
    RowBytes rows{};
    // Column 0 goes to bit 4 and column 4 to bit 0, so a row with only its two outer dots set
    // becomes 16 + 1 = 17.
    for (int r = 0; r < kGlyphHeight; ++r)
        for (int c = 0; c < kGlyphWidth; ++c)
            if (dots[r][c])
                rows[r] = static_cast<std::uint8_t>(rows[r] | (1u << (kGlyphWidth - 1 - c)));
    return rows;
}

GlyphDots fromRowBytes(const RowBytes& rows) {
    GlyphDots dots{};
    for (int r = 0; r < kGlyphHeight; ++r)
        for (int c = 0; c < kGlyphWidth; ++c)
            dots[r][c] = static_cast<std::uint8_t>((rows[r] >> (kGlyphWidth - 1 - c)) & 1u);
    return dots;
}

} // namespace model
