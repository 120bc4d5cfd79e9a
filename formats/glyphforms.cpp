/*
 * Turns glyphs into the private byte form and the text form, and reads both back. The encoders
 * rely on their callers for the count and codes of the glyphs, while the decoders check the input
 * before using it and give either glyphs or a reason, dropping what they had read when a later
 * part is malformed. The clipboard's text and the text art of a whole font come from the same
 * encodeText, so they share one line format; the side-by-side comparison builds its own wider
 * rows. Codes are written but not handed back.
 */
#include "formats/glyphforms.h"

#include <algorithm>

#include "formats/messages.h"
#include "model/charnames.h"
#include "model/transforms.h"

namespace formats::glyphclip {

namespace {

// One code byte and 7 row bytes make 8, so 3 glyphs take 2 + 3 * 8 = 26 bytes.
constexpr int kBytesPerGlyph = 1 + model::kGlyphHeight;
constexpr qsizetype kHeaderBytes = 2;
// Decoded::ok() looks at the reason alone, so the reason passed here must not be empty.
Decoded refused(QString reason) {
    return Decoded{{}, std::move(reason)};
}

QString glyphCountText(qsizetype n) {
    return messages::count(n, "glyph", "glyphs");
}

// A code line of the text form: the code, and with names a space and the character's name as shown
// (a name stores each shown ampersand doubled).
QString codeLine(int code, Names names) {
    // With names, the code indexes kCharNames unchecked, so it must lie within that table.
    QString line = QString::number(code);
    if (names == Names::With)
        line += QLatin1Char(' ') + QString::fromLatin1(model::kCharNames[static_cast<std::size_t>(code)])
                                       .replace(QStringLiteral("&&"), QStringLiteral("&"));
    return line + QLatin1Char('\n');
}

QString rowText(const std::array<std::uint8_t, model::kGlyphWidth>& row) {
    QString text;
    for (std::uint8_t dot : row)
        text += dot ? QLatin1Char('#') : QLatin1Char('.');
    return text;
}

} // namespace

QByteArray encodeGlyphs(const CodedGlyphs& glyphs) {
    // The count less one has to fit in a byte: 1 glyph is stored as 0 and 256 as 255, so neither
    // an empty list nor 257 glyphs can be expressed. Q_ASSERT is compiled out of release builds,
    // so callers must keep the range themselves.
    Q_ASSERT(!glyphs.empty() && glyphs.size() <= static_cast<std::size_t>(kMaxGlyphs));
    QByteArray bytes;
    bytes.reserve(kHeaderBytes + kBytesPerGlyph * static_cast<qsizetype>(glyphs.size()));
    bytes.append(static_cast<char>(kLayoutVersion));
    bytes.append(static_cast<char>(glyphs.size() - 1));
    for (const CodedGlyph& glyph : glyphs) {
        bytes.append(static_cast<char>(glyph.code));
        for (std::uint8_t row : model::toRowBytes(glyph.dots))
            bytes.append(static_cast<char>(row));
    }
    return bytes;
}

QString encodeText(const CodedGlyphs& glyphs, Names names) {
    QString text;
    for (const CodedGlyph& glyph : glyphs) {
        text += codeLine(glyph.code, names);
        for (const auto& row : glyph.dots)
            text += rowText(row) + QLatin1Char('\n');
        // The last glyph gets its empty line too; decodeText drops empty lines at the end, so the
        // output reads back.
        text += QLatin1Char('\n');
    }
    return text;
}

QString textArt(const model::FontDots& font) {
    // The list is built in code order, so a glyph's place in the text art is its code.
    CodedGlyphs glyphs;
    for (int code = 0; code < model::kGlyphCount; ++code)
        glyphs.push_back({code, font[static_cast<std::size_t>(code)]});
    return encodeText(glyphs, Names::With);
}

QString sideBySide(const model::FontDots& left, const model::FontDots& right) {
    QString text;
    for (int code = 0; code < model::kGlyphCount; ++code) {
        const model::GlyphDots& a = left[static_cast<std::size_t>(code)];
        const model::GlyphDots& b = right[static_cast<std::size_t>(code)];
        if (a == b)
            continue;
        text += codeLine(code, Names::With);
        // A line is 5 + 3 + 5 = 13 characters, so decodeText refuses this output: it takes rows of
        // exactly 5.
        for (int r = 0; r < model::kGlyphHeight; ++r)
            text += rowText(a[r]) + QStringLiteral("   ") + rowText(b[r]) + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

Decoded decodeGlyphs(const QByteArray& bytes) {
    // Both header bytes must exist before they are indexed below; empty data ends here as well.
    if (bytes.size() < kHeaderBytes)
        return refused(QStringLiteral("the editor's glyph data is cut short"));
    // The version is tested before the length, so that data of another layout is reported as that
    // and not as data of a wrong length.
    if (static_cast<std::uint8_t>(bytes[0]) != kLayoutVersion)
        return refused(QStringLiteral("the editor's glyph data is of layout %1, not %2")
                           .arg(static_cast<std::uint8_t>(bytes[0]))
                           .arg(kLayoutVersion));
    // The cast keeps a count byte of 0xFF at 255 where char is signed; n is thus 1 to 256, never
    // 0.
    const int n = static_cast<std::uint8_t>(bytes[1]) + 1;
    // The length must match exactly, so surplus bytes are refused like missing ones, and the
    // indexing in the loop below cannot run past the end.
    if (bytes.size() != kHeaderBytes + qsizetype{kBytesPerGlyph} * n)
        return refused(QStringLiteral("the editor's glyph data is %1 long, not %2 for %3")
                           .arg(messages::count(bytes.size(), "byte", "bytes"))
                           .arg(kHeaderBytes + qsizetype{kBytesPerGlyph} * n)
                           .arg(glyphCountText(n)));
    Decoded decoded;
    decoded.glyphs.reserve(static_cast<std::size_t>(n));
    for (int g = 0; g < n; ++g) {
        model::RowBytes rows{};
        for (int r = 0; r < model::kGlyphHeight; ++r) {
            // The + 1 steps over the glyph's code: row 0 of the second glyph (g = 1) is at 2 + 8 +
            // 1 + 0 = 11.
            const auto row = static_cast<std::uint8_t>(bytes[kHeaderBytes + g * kBytesPerGlyph + 1 + r]);
            // 0x1F is all five dots set; anything larger has one of bits 7 to 5 set.
            if (row > 0x1F)
                return refused(QStringLiteral("glyph %1 of the editor's glyph data has a row byte of %2, "
                                              "over the 5 dots of a row")
                                   .arg(g + 1)
                                   .arg(row));
            rows[static_cast<std::size_t>(r)] = row;
        }
        decoded.glyphs.push_back(model::fromRowBytes(rows));
    }
    return decoded;
}

Decoded decodeText(const QString& text) {
    if (text.size() > kMaxTextChars)
        return textTooLong();
    // A line ends in LF, CR LF or CR alone, as in a BDF font.
    QString normal = text;
    // CR LF has to go first: replacing lone CRs before it would turn each CR LF into two line ends
    // and put an empty line after every row.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normal.split(QLatin1Char('\n'));
    // Text that ends in a line end splits into a last empty string, and encodeText's closing empty
    // line adds another. Empty lines at the start stay and are refused as a bad first line.
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return refused(QStringLiteral("the text is empty"));

    // Lines are indexed from 0 but reported from 1.
    const auto at = [](qsizetype index) { return QStringLiteral("line %1").arg(index + 1); };
    Decoded decoded;
    qsizetype i = 0;
    while (i < lines.size()) {
        if (static_cast<int>(decoded.glyphs.size()) == kMaxGlyphs)
            return refused(QStringLiteral("the text holds more than %1 glyphs").arg(kMaxGlyphs));
        // The separator is required between glyphs only, so the first glyph starts at once.
        if (i > 0) {
            if (!lines[i].isEmpty())
                return refused(at(i) + QStringLiteral(" of the text is not the empty line after a glyph"));
            ++i;
        }
        if (i >= lines.size())
            return refused(at(i) + QStringLiteral(" of the text is missing: a glyph was expected"));
        // The code, and after a space perhaps the character's name, which is not read; or no code line,
        // the glyph's first row at once.
        const QString code = lines[i].section(QLatin1Char(' '), 0, 0);
        // One to three ASCII digits: signs and leading spaces are refused, leading zeros pass, and
        // toInt() below cannot overflow.
        bool number = code.size() >= 1 && code.size() <= 3;
        for (QChar ch : code)
            number = number && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        // A first row holds no digits, so it cannot be mistaken for a code line.
        const bool firstRow = lines[i].size() == model::kGlyphWidth &&
                              std::all_of(lines[i].begin(), lines[i].end(), [](QChar ch) {
                                  return ch == QLatin1Char('#') || ch == QLatin1Char('.');
                              });
        if (!firstRow && (!number || code.toInt() > 255))
            return refused(at(i) + QStringLiteral(" of the text is not a character code from 0 to 255 nor "
                                                  "a glyph's first row of 5 dots"));
        // Without a code line i stays where it is, and the loop below reads the same line as row
        // 0.
        if (!firstRow)
            ++i;
        model::GlyphDots dots{};
        // i ends just past the seventh row. With a code on line index 0 the rows are 1 to 7, the
        // separator is 8 and the next glyph starts at 9.
        for (int r = 0; r < model::kGlyphHeight; ++r, ++i) {
            // Here i equals the number of lines, which is the number, counted from 1, of the last
            // line there is.
            if (i >= lines.size())
                return refused(QStringLiteral("the text ends within a glyph, at line %1").arg(i));
            const QString& row = lines[i];
            if (row.size() != model::kGlyphWidth)
                return refused(at(i) + QStringLiteral(" of the text has %1, not %2 dots")
                                           .arg(messages::count(row.size(), "character", "characters"))
                                           .arg(model::kGlyphWidth));
            for (int c = 0; c < model::kGlyphWidth; ++c) {
                if (row[c] != QLatin1Char('#') && row[c] != QLatin1Char('.'))
                    return refused(at(i) +
                                   QStringLiteral(" of the text holds a character other than # and ."));
                dots[r][c] = row[c] == QLatin1Char('#') ? 1 : 0;
            }
        }
        decoded.glyphs.push_back(dots);
    }
    return decoded;
}

// Shared with paste(), which gives the same reason when the source stops at its byte limit before
// there is a text to decode.
Decoded textTooLong() {
    return refused(QStringLiteral("the text is longer than %1 glyphs can be").arg(kMaxGlyphs));
}

} // namespace formats::glyphclip
