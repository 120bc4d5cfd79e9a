/*
 * Builds the C source text of a font and saves it. write names the array after the file through
 * identifierFor; encode then lays out the bytes of compiled::rowBytes as one braced line per
 * glyph, closed by a comment with the glyph's number and its name as commentSafe passes it. The
 * text is complete in memory before writeFile gets it.
 */
#include "formats/cheader.h"

#include <QFileInfo>

#include "formats/compiled.h"
#include "formats/fileio.h"
#include "model/charnames.h"

namespace formats::cheader {

namespace {

bool isAsciiLetter(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

void appendHexByte(QByteArray& out, unsigned byte) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "0x";
    out += kDigits[byte >> 4 & 0xF];
    out += kDigits[byte & 0xF];
}

} // namespace

QByteArray identifierFor(const QString& path) {
    // The base name, up to the last dot, as its characters (code points, not UTF-16 units).
    const QList<uint> characters = QFileInfo(path).completeBaseName().toUcs4();
    QByteArray stem;
    // Adds no "_" to an empty stem or after another one: runs shrink to one, and none follows the
    // "_" that ends kIdentifierPrefix.
    const auto separate = [&stem] {
        if (!stem.isEmpty() && !stem.endsWith('_'))
            stem += '_';
    };
    for (const uint c : characters) {
        if (isAsciiLetter(c) || isAsciiDigit(c)) {
            stem += char(c);
        } else if (c > 0x7F) {
            separate();
            // Only the hex digits are upper-cased, the "u" stays small: "aéb" gives "a_u00E9_b".
            stem += 'u' + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
            separate();
        } else {
            separate();
        }
    }
    if (stem.endsWith('_'))
        stem.chop(1);
    if (stem.isEmpty())
        return kFallbackIdentifier;
    return kIdentifierPrefix + stem;
}

QByteArray commentSafe(QByteArrayView name) {
    const QString text = QString::fromUtf8(name).replace(QStringLiteral("&&"), QStringLiteral("&"));
    QByteArray out;
    for (const uint c : text.toUcs4()) {
        // "*/" would end the comment, and "/*" in a comment is warned about.
        if ((c == '/' && out.endsWith('*')) || (c == '*' && out.endsWith('/')))
            out += ' ';
        if (c >= 0x20 && c < 0x7F)
            out += char(c);
        else
            out += QStringLiteral("U+%1").arg(c, 4, 16, QLatin1Char('0')).toUpper().toLatin1();
    }
    return out;
}

QByteArray encode(const model::FontDots& dots, QByteArrayView identifier,
                  const std::array<const char*, model::kGlyphCount>& names) {
    const QByteArray rows = compiled::rowBytes(dots);
    QByteArray out = "/* A 5 x 7 font: 256 glyphs of 7 rows, the top row first; in each row byte bit 4\n"
                     "   is the leftmost dot and bit 0 the rightmost. */\n";
    out += "static const unsigned char " + identifier.toByteArray() + "[256][7] = {\n";
    for (int g = 0; g < model::kGlyphCount; ++g) {
        out += "    {";
        for (int r = 0; r < model::kGlyphHeight; ++r) {
            if (r > 0)
                out += ", ";
            // Glyph 65, row 2 is byte 7 * 65 + 2 = 457.
            appendHexByte(out, static_cast<unsigned char>(rows[model::kGlyphHeight * g + r]));
        }
        // The spaces around the name keep a "/" or "*" at either end of it from joining the
        // comment's own marks.
        out += "}, /* " + QByteArray::number(g) + ' ' + commentSafe(names[std::size_t(g)]) + " */\n";
    }
    out += "};\n";
    return out;
}

WriteResult write(const QString& path, const model::FontDots& dots) {
    return writeFile(path, encode(dots, identifierFor(path), model::kCharNames));
}

} // namespace formats::cheader
