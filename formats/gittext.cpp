/*
 * Builds the text in one pass over the character codes, appending each glyph's title, code point,
 * ruler and framed rows to a single string.
 */
#include "formats/gittext.h"

#include "formats/glyphnames.h"
#include "model/charnames.h"
#include "model/chartable.h"

namespace formats::gittext {

QString encode(const model::FontDots& font) {
    const QString edge = QStringLiteral("   +-----+\n");
    QString text;
    // Twelve characters a line is only an estimate; longer names make the string grow.
    text.reserve(model::kGlyphCount * kLinesPerGlyph * 12);
    for (int code = 0; code < model::kGlyphCount; ++code) {
        const auto index = static_cast<std::size_t>(code);
        const char32_t codePoint = model::kCodePoints[index];
        text +=
            QString::number(code) + QLatin1Char(' ') +
            QString::fromLatin1(model::kCharNames[index]).replace(QStringLiteral("&&"), QStringLiteral("&")) +
            QLatin1Char('\n');
        // Upper-casing covers only the code point, so 0x20ac gives U+20AC while the glyph name
        // keeps its case.
        text += QStringLiteral("   U+%1 ").arg(uint(codePoint), 4, 16, QLatin1Char('0')).toUpper() +
                QString::fromLatin1(glyphnames::forCodePoint(codePoint)) + QLatin1Char('\n');
        text += QStringLiteral("    01234\n") + edge;
        for (int r = 0; r < model::kGlyphHeight; ++r) {
            // The bar lines up with the edge's plus sign only while row numbers have one digit.
            QString row = QStringLiteral(" %1 |").arg(r);
            for (const std::uint8_t dot : font[index][static_cast<std::size_t>(r)])
                row += dot ? QLatin1Char('#') : QLatin1Char('.');
            text += row + QStringLiteral("|\n");
        }
        text += edge;
    }
    return text;
}

} // namespace formats::gittext
