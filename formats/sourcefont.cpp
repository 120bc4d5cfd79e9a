#include "formats/sourcefont.h"

#include <optional>

#include "model/chartable.h"

namespace formats {

namespace {

std::optional<int> characterFor(const SourceGlyph& glyph) {
    if (glyph.key == SourceGlyph::Key::Index) {
        if (glyph.code < static_cast<char32_t>(model::kGlyphCount))
            return static_cast<int>(glyph.code);
        return std::nullopt;
    }
    return model::charForCodePoint(glyph.code);
}

QString nameOf(const SourceGlyph& glyph) {
    if (!glyph.name.isEmpty())
        return QString::fromUtf8(glyph.name);
    if (glyph.key == SourceGlyph::Key::Index)
        return QStringLiteral("#%1").arg(static_cast<unsigned>(glyph.code));
    return QStringLiteral("U+%1").arg(static_cast<unsigned>(glyph.code), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

FitResult fit(const SourceFont& font, const FitOptions& options) {
    FitResult result;
    for (const SourceGlyph& glyph : font.glyphs) {
        const std::optional<int> character = characterFor(glyph);
        if (!character || result.placed.test(static_cast<std::size_t>(*character))) {
            ++result.withoutPlace;
            if (result.firstWithoutPlace.size() < kListedWithoutPlace)
                result.firstWithoutPlace += nameOf(glyph);
            continue;
        }
        result.placed.set(static_cast<std::size_t>(*character));
        model::GlyphDots& cell = result.dots[static_cast<std::size_t>(*character)];
        int cut = 0;
        for (int i = 0; i < glyph.height; ++i) {
            const int row = kCellAscent - glyph.top + i + options.dy;
            for (int j = 0; j < glyph.width; ++j) {
                if (!glyph.dot(i, j))
                    continue;
                const int column = glyph.left + j + options.dx;
                if (row < 0 || row >= model::kGlyphHeight || column < 0 || column >= model::kGlyphWidth)
                    ++cut;
                else
                    cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 1;
            }
        }
        result.cutDots += cut;
        result.glyphsCut += cut > 0 ? 1 : 0;
    }
    return result;
}

} // namespace formats
