/*
 * Maps glyphs of any size onto the fixed character cells, and turns such cells back into glyphs.
 * placeOf() decides which character a glyph is for; fit() and tooLarge() both rely on it, so they
 * agree on which glyphs count. fit() copies set dots one by one and tallies what it leaves out
 * instead of failing, while tooLarge() only inspects sizes and changes nothing.
 */
#include "formats/sourcefont.h"

#include <cstdint>

#include "model/chartable.h"

namespace formats {

namespace {

QString codeText(const SourceGlyph& glyph) {
    if (glyph.code == kNoCode)
        return {};
    if (glyph.key == SourceGlyph::Key::Index)
        return QStringLiteral("#%1").arg(static_cast<unsigned>(glyph.code));
    // At least four hex digits, zero-padded: code 0xA0 gives "U+00A0", and 0x1F600 keeps its five.
    return QStringLiteral("U+%1").arg(static_cast<unsigned>(glyph.code), 4, 16, QLatin1Char('0')).toUpper();
}

// "char160 (U+00A0)", "U+00A0", "#300", "uni20AC": the glyph's name with its code, either alone.
QString nameOf(const SourceGlyph& glyph) {
    const QString code = codeText(glyph);
    if (glyph.name.isEmpty())
        return code.isEmpty() ? QStringLiteral("(no name)") : code;
    const QString name = QString::fromUtf8(glyph.name);
    return code.isEmpty() ? name : name + QStringLiteral(" (") + code + QLatin1Char(')');
}

} // namespace

std::optional<int> placeOf(const SourceGlyph& glyph) {
    if (glyph.code == kNoCode)
        return std::nullopt;
    if (glyph.key == SourceGlyph::Key::Index) {
        if (glyph.code < static_cast<char32_t>(model::kGlyphCount))
            return static_cast<int>(glyph.code);
        return std::nullopt;
    }
    return model::charForCodePoint(glyph.code);
}

FitResult fit(const SourceFont& font, const FitOptions& options) {
    FitResult result;
    for (const SourceGlyph& glyph : font.glyphs) {
        const std::optional<int> character = placeOf(glyph);
        // Tested before the duplicate check and without marking the character as placed, so a
        // later readable glyph for the same character still gets the cell. An unreadable glyph
        // with no place falls through and is counted below.
        if (character && !glyph.unreadable.isEmpty()) {
            result.unreadable.push_back({*character, nameOf(glyph), glyph.unreadable});
            continue;
        }
        // The first glyph in file order wins.
        if (!character || result.placed.test(static_cast<std::size_t>(*character))) {
            ++result.withoutPlace;
            if (result.firstWithoutPlace.size() < kListedWithoutPlace)
                result.firstWithoutPlace += nameOf(glyph);
            continue;
        }
        result.placed.set(static_cast<std::size_t>(*character));
        model::GlyphDots& cell = result.dots[static_cast<std::size_t>(*character)];
        int cut = 0;
        // Wide arithmetic: a reader's offsets may lie anywhere an int reaches.
        for (int i = 0; i < glyph.height; ++i) {
            // With no shift, a glyph whose top is 7 has its first row at 6 - 7 + 0 = -1, above the
            // cell; a dy of 1 brings it to row 0.
            const std::int64_t row = std::int64_t(kCellAscent) - glyph.top + i + options.dy;
            for (int j = 0; j < glyph.width; ++j) {
                if (!glyph.dot(i, j))
                    continue;
                const std::int64_t column = std::int64_t(glyph.left) + j + options.dx;
                if (row < 0 || row >= model::kGlyphHeight || column < 0 || column >= model::kGlyphWidth)
                    ++cut;
                else
                    cell[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = 1;
            }
        }
        // A glyph that is blank or loses every dot still counts as placed, so its character has a
        // clear cell.
        result.cut[static_cast<std::size_t>(*character)] = cut;
        result.cutDots += cut;
        result.glyphsCut += cut > 0 ? 1 : 0;
    }
    return result;
}

SourceFont cellFont(const model::FontDots& dots) {
    SourceFont font;
    font.glyphs.reserve(model::kGlyphCount);
    for (int index = 0; index < model::kGlyphCount; ++index) {
        SourceGlyph glyph;
        glyph.key = SourceGlyph::Key::Index;
        glyph.code = static_cast<char32_t>(index);
        glyph.width = model::kGlyphWidth;
        glyph.height = model::kGlyphHeight;
        glyph.top = kCellAscent;
        // Pushed in the row-by-row order that dot() indexes, any non-zero value becoming 1.
        for (const auto& row : dots[static_cast<std::size_t>(index)])
            for (const std::uint8_t dot : row)
                glyph.bits.push_back(dot != 0 ? 1 : 0);
        font.glyphs.push_back(std::move(glyph));
    }
    return font;
}

QString tooLarge(const SourceFont& font) {
    const SourceGlyph* smallest = nullptr;
    for (const SourceGlyph& glyph : font.glyphs) {
        if (!placeOf(glyph) || !glyph.unreadable.isEmpty())
            continue;
        // One glyph within both limits settles it, even an empty 0 x 0 one; exactly 10 x 14 still
        // passes.
        if (glyph.width <= kLargestWidth && glyph.height <= kLargestHeight)
            return {};
        // Compared by area in 64 bits, since the product of two ints may overflow: 11 x 20 (220)
        // beats 16 x 16 (256). On a tie the earlier glyph stays.
        if (!smallest ||
            std::int64_t(glyph.width) * glyph.height < std::int64_t(smallest->width) * smallest->height)
            smallest = &glyph;
    }
    if (!smallest)
        return {};
    return QStringLiteral(
               "Every glyph is wider than %1 or taller than %2 dots, far larger than the 5 x 7 cell; "
               "the smallest, %3, is %4 x %5. Choose a smaller size of the font: one about 7 dots "
               "high, %2 at the most.")
        // In one pass: the name is the file's, and may hold a "%1" of its own.
        .arg(QString::number(kLargestWidth), QString::number(kLargestHeight), nameOf(*smallest),
             QString::number(smallest->width), QString::number(smallest->height));
}

} // namespace formats
