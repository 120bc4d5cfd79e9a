#pragma once

// Fonts and file helpers for the tests and the benchmarks.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <random>

#include "model/glyph.h"

namespace testsupport {

// A font where every glyph differs and every row and column holds set and clear dots somewhere:
// a fixed pseudo-random pattern, with character 255 all set and character 0 all clear.
inline model::FontDots sampleFont() {
    model::FontDots dots{};
    std::uint32_t state = 12345;
    for (int i = 1; i < model::kGlyphCount; ++i) {
        for (auto& row : dots[i]) {
            for (auto& dot : row) {
                state = state * 1103515245u + 12345u;
                dot = (state >> 16 & 1) != 0 || i == 255 ? 1 : 0;
            }
        }
    }
    return dots;
}

// A font whose dots are 0 or 1 at random, drawn from the generator.
inline model::FontDots randomFont(std::mt19937& rng) {
    model::FontDots dots{};
    for (auto& glyph : dots)
        for (auto& row : glyph)
            for (auto& dot : row)
                dot = static_cast<std::uint8_t>(rng() & 1u);
    return dots;
}

// A font whose dots are 0 or 1 at random, the same for the same seed.
inline model::FontDots randomFont(unsigned seed) {
    std::mt19937 rng(seed);
    return randomFont(rng);
}

// A font where every third dot is set: (glyph + row + column) divisible by 3.
inline model::FontDots patternFont() {
    model::FontDots dots{};
    for (int g = 0; g < model::kGlyphCount; ++g)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                dots[g][r][c] = (g + r + c) % 3 == 0 ? 1 : 0;
    return dots;
}

// A striped font: dot (r, c) of glyph g is set when 7g + 5r + c + seed is divisible by 3.
inline model::FontDots stripedFont(int seed) {
    model::FontDots dots{};
    for (int g = 0; g < model::kGlyphCount; ++g)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                dots[g][r][c] = (g * 7 + r * 5 + c + seed) % 3 == 0 ? 1 : 0;
    return dots;
}

inline model::FontDots filledFont(std::uint8_t value) {
    model::FontDots dots{};
    for (auto& glyph : dots)
        for (auto& row : glyph)
            row.fill(value);
    return dots;
}

inline int setDotCount(const model::FontDots& dots) {
    int count = 0;
    for (const auto& glyph : dots)
        for (const auto& row : glyph)
            for (auto dot : row)
                count += dot != 0;
    return count;
}

// The whole file, or nothing when it cannot be read.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates or replaces the file with the bytes; whether every byte was written.
inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace testsupport
