#include "formats/bdf.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "formats/codepage.h"
#include "formats/fileio.h"
#include "formats/glyphnames.h"
#include "formats/messages.h"
#include "model/charnames.h"
#include "model/chartable.h"

namespace formats::bdf {

namespace {

// ---- Writing ----

QByteArray displayName(int index) {
    QByteArray name(model::kCharNames[index]);
    name.replace("&&", "&");
    return name;
}

const char kHexDigits[] = "0123456789ABCDEF";

// ---- Reading ----

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// One line of the input split into its keyword and the rest.
struct Line {
    int number = 0;
    QByteArrayView keyword;
    QByteArrayView rest; // trimmed
};

class LineReader {
public:
    explicit LineReader(QByteArrayView bytes) : m_rest(bytes) {}

    // The next line that holds anything; false at the end of the input. A line ends in LF, CR LF or
    // CR alone (as old Mac files have it).
    bool next(Line& line) {
        while (!m_rest.isEmpty()) {
            qsizetype end = 0;
            while (end < m_rest.size() && m_rest[end] != '\n' && m_rest[end] != '\r')
                ++end;
            const QByteArrayView text = trimmed(m_rest.first(end));
            const qsizetype next = end + (m_rest.sliced(end).startsWith("\r\n") ? 2 : 1);
            m_rest = next >= m_rest.size() ? QByteArrayView() : m_rest.sliced(next);
            ++m_number;
            if (text.isEmpty())
                continue;
            qsizetype split = 0;
            while (split < text.size() && !isBlank(text[split]))
                ++split;
            line.number = m_number;
            line.keyword = text.first(split);
            line.rest = trimmed(text.sliced(split));
            return true;
        }
        return false;
    }

private:
    QByteArrayView m_rest;
    int m_number = 0;
};

// A decimal integer with an optional sign that fits in an int.
std::optional<int> parseInt(QByteArrayView token) {
    bool negative = false;
    if (!token.isEmpty() && (token.front() == '-' || token.front() == '+')) {
        negative = token.front() == '-';
        token = token.sliced(1);
    }
    if (token.isEmpty())
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::int64_t(1) << 31)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Exactly `count` integers separated by blanks, or at least `count` when `atLeast` is set.
template <std::size_t N>
std::optional<std::array<int, N>> parseInts(QByteArrayView text, bool atLeast = false) {
    std::array<int, N> values{};
    std::size_t found = 0;
    while (true) {
        text = trimmed(text);
        if (text.isEmpty())
            break;
        qsizetype end = 0;
        while (end < text.size() && !isBlank(text[end]))
            ++end;
        if (found == N) {
            if (atLeast)
                break;
            return std::nullopt;
        }
        const std::optional<int> value = parseInt(text.first(end));
        if (!value)
            return std::nullopt;
        values[found++] = *value;
        text = text.sliced(end);
    }
    if (found != N)
        return std::nullopt;
    return values;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct Box {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

QString keywordText(QByteArrayView keyword) {
    return QString::fromLatin1(keyword.first(std::min<qsizetype>(keyword.size(), 40)));
}

QString glyphText(QByteArrayView name, std::optional<int> encoding) {
    const QString shown = QString::fromLatin1(name.first(std::min<qsizetype>(name.size(), 60)));
    if (!encoding)
        return QStringLiteral("glyph \"%1\"").arg(shown);
    return QStringLiteral("glyph \"%1\" (encoding %2)").arg(shown).arg(*encoding);
}

// A property value without its quotes; nothing for a quote that is never closed.
std::optional<QByteArrayView> unquoted(QByteArrayView value) {
    if (value.isEmpty() || value.front() != '"')
        return value;
    if (value.size() >= 2 && value.back() == '"')
        return value.sliced(1, value.size() - 2);
    return std::nullopt;
}

// A value as the file has it, quotes and all, shortened to 60 characters.
QString shownAsWritten(QByteArrayView value) {
    return QString::fromLatin1(value.first(std::min<qsizetype>(value.size(), 60)));
}

SourceResult refuseSource(const QString& detail) {
    return {ReadStatus::NotBdf, {}, detail};
}

SourceResult malformed(const Line& line, const QString& what) {
    return refuseSource(QStringLiteral("Line %1: %2").arg(line.number).arg(what));
}

// The longest glyph name kept for the summary.
constexpr qsizetype kNameKept = 60;

// A number from the file as an int, saturated. Rows fewer than the file's size limit allows cannot
// reach back into the cell from beyond a billion dots away.
int saturated(std::int64_t value) {
    constexpr std::int64_t kFar = std::int64_t(1) << 30;
    return static_cast<int>(std::clamp(value, -kFar, kFar));
}

class Decoder {
public:
    explicit Decoder(QByteArrayView bytes) : m_lines(bytes) {}

    SourceResult run() {
        Line line;
        if (!m_lines.next(line) || line.keyword != "STARTFONT")
            return refuseSource(QStringLiteral("The file does not begin with STARTFONT"));
        if (SourceResult header = readHeader(); !header.ok())
            return header;
        return readGlyphs();
    }

private:
    // Everything up to and including CHARS.
    SourceResult readHeader() {
        Line line;
        bool fontBox = false;
        while (m_lines.next(line)) {
            if (line.keyword == "FONTBOUNDINGBOX") {
                if (!parseInts<4>(line.rest))
                    return malformed(line, QStringLiteral("FONTBOUNDINGBOX needs four whole numbers"));
                fontBox = true;
            } else if (line.keyword == "STARTPROPERTIES") {
                if (SourceResult properties = readProperties(); !properties.ok())
                    return properties;
            } else if (line.keyword == "CHARS") {
                const auto count = parseInts<1>(line.rest);
                if (!count || (*count)[0] < 0)
                    return malformed(line, QStringLiteral("CHARS needs a glyph count"));
                if (!fontBox)
                    return malformed(line, QStringLiteral("CHARS comes before FONTBOUNDINGBOX"));
                m_expectedGlyphs = (*count)[0];
                return {};
            } else if (line.keyword == "STARTCHAR" || line.keyword == "ENDFONT") {
                return malformed(line,
                                 QStringLiteral("%1 comes before CHARS").arg(keywordText(line.keyword)));
            }
            // COMMENT, FONT, SIZE, CONTENTVERSION, METRICSSET and the rest do not matter here.
        }
        return refuseSource(QStringLiteral("The font ends before its CHARS line"));
    }

    SourceResult readProperties() {
        Line line;
        QByteArray registry;
        QByteArray encoding;
        while (m_lines.next(line)) {
            if (line.keyword == "ENDPROPERTIES")
                return choosePlacement(registry, encoding);
            if (line.keyword == "FONT_ASCENT") {
                // Glyphs stand on the baseline by their BBX; the ascent only has to be a number.
                if (!parseInts<1>(line.rest))
                    return malformed(line, QStringLiteral("FONT_ASCENT needs a whole number"));
            } else if (line.keyword == "CHARSET_REGISTRY" || line.keyword == "CHARSET_ENCODING") {
                const std::optional<QByteArrayView> value = unquoted(line.rest);
                if (!value)
                    return malformed(line, QStringLiteral("%1 %2 has no closing quote")
                                               .arg(keywordText(line.keyword), shownAsWritten(line.rest)));
                (line.keyword == "CHARSET_REGISTRY" ? registry : encoding) = value->toByteArray();
            }
        }
        return refuseSource(QStringLiteral("The font ends inside its properties"));
    }

    // How glyphs find their characters (codepage::charsetOf). A character set that cannot be turned
    // into Unicode refuses the font.
    SourceResult choosePlacement(const QByteArray& registry, const QByteArray& encoding) {
        codepage::Lookup lookup = codepage::charsetOf(registry, encoding);
        if (!lookup.charset)
            return refuseSource(lookup.why);
        m_charset = *lookup.charset;
        return {};
    }

    SourceResult readGlyphs() {
        Line line;
        std::int64_t glyphs = 0;
        while (m_lines.next(line)) {
            if (line.keyword == "ENDFONT") {
                if (glyphs != m_expectedGlyphs)
                    return malformed(line, QStringLiteral("CHARS gives %1, but the font has %2")
                                               .arg(messages::count(m_expectedGlyphs, "glyph", "glyphs"))
                                               .arg(glyphs));
                // A font with nothing for the 256 characters would import nothing at all.
                if (std::find(m_seen.begin(), m_seen.end(), true) == m_seen.end())
                    return refuseSource(m_charset.way != codepage::Charset::Way::Number
                                            ? QStringLiteral("No glyph has the code point of one of the 256 "
                                                             "characters")
                                            : QStringLiteral("No glyph has an encoding from 0 to 255"));
                return {ReadStatus::Ok, std::move(m_font), {}};
            }
            if (line.keyword == "STARTCHAR") {
                ++glyphs;
                if (SourceResult glyph = readGlyph(line.rest); !glyph.ok())
                    return glyph;
            } else if (line.keyword != "COMMENT") {
                return malformed(line, QStringLiteral("%1 outside a glyph").arg(keywordText(line.keyword)));
            }
        }
        return refuseSource(QStringLiteral("The font ends without ENDFONT"));
    }

    SourceResult readGlyph(QByteArrayView name) {
        Line line;
        std::optional<int> encoding;
        std::optional<Box> box;
        while (true) {
            if (!m_lines.next(line))
                return refuseSource(QStringLiteral("The font ends inside %1").arg(glyphText(name, encoding)));
            if (line.keyword == "BITMAP")
                break;
            if (line.keyword == "ENCODING") {
                // "ENCODING -1 n" gives a code outside the standard encoding: the glyph has no code.
                const auto values = parseInts<1>(line.rest, true);
                if (!values)
                    return malformed(line, QStringLiteral("ENCODING needs a whole number"));
                encoding = (*values)[0];
            } else if (line.keyword == "BBX") {
                const auto values = parseInts<4>(line.rest);
                if (!values || (*values)[0] < 0 || (*values)[1] < 0)
                    return malformed(line, QStringLiteral("BBX needs a width, a height and two offsets"));
                box = Box{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
            } else if (line.keyword == "STARTCHAR" || line.keyword == "ENDCHAR" ||
                       line.keyword == "ENDFONT") {
                return malformed(line, QStringLiteral("%1 has no BITMAP").arg(glyphText(name, encoding)));
            }
        }
        if (!encoding)
            return malformed(line, QStringLiteral("%1 has no ENCODING").arg(glyphText(name, encoding)));
        if (!box)
            return malformed(line, QStringLiteral("%1 has no BBX").arg(glyphText(name, encoding)));

        SourceGlyph glyph = codepage::glyphFor(m_charset, *encoding);
        glyph.name = name.first(std::min(name.size(), kNameKept)).toByteArray();
        const std::optional<int> slot = placeOf(glyph);
        // Only a glyph with a place keeps its bitmap: the others are only counted and named.
        const bool taken = slot.has_value();
        if (taken) {
            if (m_seen[std::size_t(*slot)])
                return malformed(line,
                                 QStringLiteral("%1 repeats an encoding").arg(glyphText(name, encoding)));
            m_seen[std::size_t(*slot)] = true;
            glyph.width = box->width;
            glyph.height = box->height;
            glyph.left = box->x;
            glyph.top = saturated(std::int64_t(box->height) + box->y);
        }

        // One bitmap row per line until ENDCHAR: hex digits, at least a byte for each 8 columns.
        const std::int64_t digitsNeeded = (std::int64_t(box->width) + 7) / 8 * 2;
        std::int64_t rows = 0;
        while (true) {
            if (!m_lines.next(line))
                return refuseSource(QStringLiteral("The font ends inside %1").arg(glyphText(name, encoding)));
            if (line.keyword == "ENDCHAR")
                break;
            if (!line.rest.isEmpty() || line.keyword.size() < digitsNeeded)
                return malformed(line, QStringLiteral("a bitmap row of %1 is too short or not hex digits")
                                           .arg(glyphText(name, encoding)));
            for (const char c : line.keyword) {
                if (hexValue(c) < 0)
                    return malformed(line, QStringLiteral("a bitmap row of %1 is not hex digits")
                                               .arg(glyphText(name, encoding)));
            }
            if (rows >= box->height)
                return malformed(line, QStringLiteral("%1 has more bitmap rows than its BBX height %2")
                                           .arg(glyphText(name, encoding))
                                           .arg(box->height));
            if (taken) {
                // Bits after the row's width pad it to whole bytes: a set one is a dot that the BBX
                // does not hold.
                for (qsizetype digit = box->width / 4; digit < line.keyword.size(); ++digit) {
                    const int first = int(std::min<std::int64_t>(4, std::int64_t(box->width) - 4 * digit));
                    if ((hexValue(line.keyword[digit]) & (0xF >> std::max(first, 0))) != 0)
                        return malformed(line,
                                         QStringLiteral("a bitmap row of %1 has dots past its BBX width %2")
                                             .arg(glyphText(name, encoding))
                                             .arg(box->width));
                }
                // The bitmap grows with the rows the file holds, never by what BBX claims alone.
                for (int column = 0; column < box->width; ++column)
                    glyph.bits.push_back((hexValue(line.keyword[column / 4]) & (8 >> (column % 4))) != 0 ? 1
                                                                                                         : 0);
            }
            ++rows;
        }
        if (rows != box->height)
            return malformed(line, QStringLiteral("%1 has %2, but its BBX height is %3")
                                       .arg(glyphText(name, encoding))
                                       .arg(messages::count(rows, "bitmap row", "bitmap rows"))
                                       .arg(box->height));
        m_font.glyphs.push_back(std::move(glyph));
        return {};
    }

    LineReader m_lines;
    std::int64_t m_expectedGlyphs = 0;
    SourceFont m_font;
    std::array<bool, model::kGlyphCount> m_seen{};
    codepage::Charset m_charset{codepage::Charset::Way::Number, {}};
};

} // namespace

QByteArray glyphName(int index) {
    return glyphnames::forCodePoint(model::kCodePoints[std::size_t(index)]);
}

QByteArray familyName(const QString& path) {
    const QString base = QFileInfo(path).completeBaseName();
    QByteArray family;
    bool gap = false;
    for (const QChar c : base) {
        const char16_t u = c.unicode();
        // What an X font name holds in one of its fields: printable ASCII but its field separator, its
        // wildcards and the comma, and no quote (which would end the property's text).
        const bool kept = u > 0x20 && u < 0x7F && u != '-' && u != '?' && u != '*' && u != ',' && u != '"';
        if (!kept) {
            gap = !family.isEmpty();
            continue;
        }
        if (gap)
            family += ' ';
        gap = false;
        family += char(u);
    }
    return family.isEmpty() ? QByteArray(kDefaultFamily) : family;
}

QByteArray encode(const model::FontDots& dots, Order order, const QByteArray& family) {
    const bool calculator = order == Order::Calculator;
    QByteArray out;
    out.reserve(40 * 1024);
    // A 7 pixel font at 72 dpi: 6 rows on and above the baseline, 1 below, cells 6 pixels wide.
    const QByteArray registry = calculator ? "FontSpecific" : "ISO10646";
    const QByteArray encoding = calculator ? "0" : "1";
    // The space is the default character, by its code point or its number.
    const int space = calculator ? model::charForCodePoint(U' ').value_or(0) : int(U' ');
    out += "STARTFONT 2.1\n"
           "FONT -FontEdit-" +
           family + "-Medium-R-Normal--7-70-72-72-C-60-" + registry + '-' + encoding +
           "\n"
           "SIZE 7 72 72\n"
           "FONTBOUNDINGBOX 5 7 0 -1\n"
           "STARTPROPERTIES 17\n"
           "FOUNDRY \"FontEdit\"\n"
           "FAMILY_NAME \"" +
           family +
           "\"\n"
           "WEIGHT_NAME \"Medium\"\n"
           "SLANT \"R\"\n"
           "SETWIDTH_NAME \"Normal\"\n"
           "ADD_STYLE_NAME \"\"\n"
           "PIXEL_SIZE 7\n"
           "POINT_SIZE 70\n"
           "RESOLUTION_X 72\n"
           "RESOLUTION_Y 72\n"
           "SPACING \"C\"\n"
           "AVERAGE_WIDTH 60\n"
           "CHARSET_REGISTRY \"" +
           registry +
           "\"\n"
           "CHARSET_ENCODING \"" +
           encoding +
           "\"\n"
           "FONT_ASCENT 6\n"
           "FONT_DESCENT 1\n"
           "DEFAULT_CHAR " +
           QByteArray::number(space) +
           "\n"
           "ENDPROPERTIES\n"
           "CHARS 256\n";
    // Every glyph fills the cell: 5 x 7 dots from one row below the baseline, advancing 6 pixels.
    // SWIDTH is that advance in thousandths of the 7 pixel (7 point at 72 dpi) size: 6000 / 7.
    const QByteArray metrics = "SWIDTH 857 0\nDWIDTH 6 0\nBBX 5 7 0 -1\nBITMAP\n";
    for (int index = 0; index < model::kGlyphCount; ++index) {
        out += "STARTCHAR " + glyphName(index) + '\n';
        out += "COMMENT " + displayName(index) + '\n';
        out += "ENCODING " + QByteArray::number(calculator ? index : int(model::kCodePoints[index])) + '\n';
        out += metrics;
        for (const auto& row : dots[index]) {
            int byte = 0;
            for (int column = 0; column < model::kGlyphWidth; ++column) {
                if (row[column] != 0)
                    byte |= 0x80 >> column;
            }
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
            out += '\n';
        }
        out += "ENDCHAR\n";
    }
    out += "ENDFONT\n";
    return out;
}

SourceResult decodeSource(QByteArrayView bytes) {
    if (bytes.size() > kMaxFileSize)
        return {ReadStatus::FileTooLarge,
                {},
                QStringLiteral("The file is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024))};
    return Decoder(bytes).run();
}

ReadResult decode(QByteArrayView bytes) {
    const SourceResult source = decodeSource(bytes);
    if (!source.ok())
        return {source.status, {}, source.detail};
    return {ReadStatus::Ok, fit(source.font, {}).dots, {}};
}

ReadResult read(const QString& path) {
    // One byte more than allowed tells a font at the limit from a larger one.
    const FileBytes file = readAtMost(path, kMaxFileSize + 1);
    if (!file.ok())
        return {file.status, {}, file.detail};
    return decode(file.bytes);
}

WriteResult write(const QString& path, const model::FontDots& dots, Order order) {
    return writeFile(path, encode(dots, order, familyName(path)));
}

} // namespace formats::bdf
