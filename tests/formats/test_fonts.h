/*
 * Makes fonts with known dots, counts set dots, and reads or writes whole files for the tests.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <random>

#include "model/glyph.h"

namespace testfonts {

// A font whose dots are 0 or 1 at random, the same for the same seed.
inline model::FontDots randomFont(unsigned seed) {
    // The C++ standard fixes the output of mt19937, so a seed gives the same font with any
    // library.
    std::mt19937 rng(seed);
    model::FontDots dots{};
    for (auto& glyph : dots)
        for (auto& row : glyph)
            for (auto& dot : row)
                dot = static_cast<std::uint8_t>(rng() & 1u);
    return dots;
}

inline model::FontDots filledFont(std::uint8_t value) {
    model::FontDots dots{};
    for (auto& glyph : dots)
        for (auto& row : glyph)
            row.fill(value);
    return dots;
}

// Any value other than 0 counts as one dot.
inline int setDotCount(const model::FontDots& dots) {
    int count = 0;
    for (const auto& glyph : dots)
        for (const auto& row : glyph)
            for (auto dot : row)
                count += dot != 0;
    return count;
}

// A file that cannot be opened gives the same empty result as an empty file.
inline QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A short write counts as a failure too.
inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace testfonts
