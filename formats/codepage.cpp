#include "formats/codepage.h"

#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <vector>

namespace formats::codepage {

namespace {

// One conversion descriptor from a code page to UTF-32, closed when it goes.
class Converter {
public:
    explicit Converter(const QByteArray& from) : m_cd(::iconv_open("UTF-32LE", from.constData())) {}
    ~Converter() {
        if (valid())
            ::iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    enum class Outcome { One, None, Incomplete };
    // The one character that the byte alone stands for, from the initial shift state.
    Outcome convert(unsigned char byte, char32_t& character) {
        ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char in[1] = {char(byte)};
        unsigned char out[16];
        char* inPointer = in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (::iconv(m_cd, &inPointer, &inLeft, &outPointer, &outLeft) == std::size_t(-1))
            return errno == EINVAL ? Outcome::Incomplete : Outcome::None;
        // A byte that a stateful code page holds back (a base letter awaiting its accent) comes out here.
        if (::iconv(m_cd, nullptr, nullptr, &outPointer, &outLeft) == std::size_t(-1))
            return Outcome::None;
        if (sizeof out - outLeft != 4)
            return Outcome::None; // nothing, or a letter and a combining accent
        character =
            char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16 | char32_t(out[3]) << 24;
        return Outcome::One;
    }

private:
    iconv_t m_cd;
};

// X names of character sets that iconv knows by another name, and how it is read there.
struct Spelling {
    const char* registry;
    const char* encoding;
    const char* iconvName;
    LongerCharacters longer;
};
// clang-format off
constexpr Spelling kSpellings[] = {
    // ISO 646's International Reference Version of 1991 is ASCII.
    {"ISO646.1991", "IRV", "ISO646-US", LongerCharacters::Refuse},
    // JIS X 0201 (Roman and half-width katakana) is the single bytes of Shift JIS.
    {"JISX0201.1976", "0", "SHIFT_JIS", LongerCharacters::NoCharacter},
    {"VISCII1.1", "1", "VISCII", LongerCharacters::Refuse},
    {"APPLE", "ROMAN", "MACINTOSH", LongerCharacters::Refuse},
};
// clang-format on

struct Candidate {
    QByteArray iconvName;
    LongerCharacters longer = LongerCharacters::Refuse;
};

// The names iconv may know the character set by, the likeliest first: an X name it knows by another
// (kSpellings), the two joined as they stand ("ISO8859-7"), "CP1251" without the "MICROSOFT" of the
// X name, the registry alone ("KOI8-R" with no encoding, "ASCII" of "ASCII-0") and the registry up
// to its first dot ("TIS620" of "TIS620.2533-1").
std::vector<Candidate> candidateNames(const QByteArray& registry, const QByteArray& encoding) {
    std::vector<Candidate> names;
    for (const Spelling& spelling : kSpellings) {
        if (registry == spelling.registry && encoding == spelling.encoding)
            names.push_back({spelling.iconvName, spelling.longer});
    }
    if (!encoding.isEmpty())
        names.push_back({registry + '-' + encoding});
    if ((registry == "MICROSOFT" || registry == "IBM") && !encoding.isEmpty())
        names.push_back({encoding});
    names.push_back({registry});
    if (const qsizetype dot = registry.indexOf('.'); dot > 0)
        names.push_back({registry.left(dot)});
    return names;
}

// What became of a code page looked up by its name.
enum class Found { Table, Unknown, Longer };

Found readTable(const QByteArray& iconvName, LongerCharacters longer, Table& table) {
    // A name with a NUL or a path in it is nothing iconv should look up.
    if (iconvName.isEmpty() || iconvName.contains('\0') || iconvName.contains('/'))
        return Found::Unknown;
    Converter converter(iconvName);
    if (!converter.valid())
        return Found::Unknown;
    for (int byte = 0; byte < 256; ++byte) {
        char32_t character = 0;
        switch (converter.convert(static_cast<unsigned char>(byte), character)) {
        case Converter::Outcome::One:
            table[std::size_t(byte)] = character;
            break;
        case Converter::Outcome::None:
            break;
        case Converter::Outcome::Incomplete:
            if (longer == LongerCharacters::Refuse)
                return Found::Longer;
            break; // a byte that begins a longer character is none of its own
        }
    }
    return Found::Table;
}

} // namespace

Lookup codePage(const QByteArray& iconvName, LongerCharacters longer) {
    Charset charset{Charset::Way::CodePage, {}};
    switch (readTable(iconvName, longer, charset.table)) {
    case Found::Table:
        return {charset, {}};
    case Found::Unknown:
        break;
    case Found::Longer:
        return {std::nullopt, QStringLiteral("The character set %1 has characters of more than one byte")
                                  .arg(QString::fromLatin1(iconvName.left(40)))};
    }
    return {std::nullopt,
            QStringLiteral("iconv knows no character set %1").arg(QString::fromLatin1(iconvName.left(40)))};
}

Lookup charsetOf(const QByteArray& registry, const QByteArray& encoding) {
    const QByteArray upperRegistry = registry.toUpper();
    const QByteArray upperEncoding = encoding.toUpper();
    if (upperRegistry == "ISO10646" || (upperRegistry == "ISO8859" && upperEncoding == "1"))
        return {Charset{Charset::Way::CodePoint, {}}, {}};
    if (upperRegistry.isEmpty() || upperRegistry == "FONTSPECIFIC" || upperEncoding == "FONTSPECIFIC")
        return {Charset{Charset::Way::Number, {}}, {}};
    const QString named =
        QStringLiteral("CHARSET_REGISTRY \"%1\", CHARSET_ENCODING \"%2\"")
            .arg(QString::fromLatin1(registry.left(40)), QString::fromLatin1(encoding.left(40)));
    for (const Candidate& candidate : candidateNames(upperRegistry, upperEncoding)) {
        Charset charset{Charset::Way::CodePage, {}};
        switch (readTable(candidate.iconvName, candidate.longer, charset.table)) {
        case Found::Table:
            return {charset, {}};
        case Found::Unknown:
            continue;
        case Found::Longer:
            return {std::nullopt,
                    QStringLiteral("The character set of %1 (%2) has characters of more than one byte")
                        .arg(named, QString::fromLatin1(candidate.iconvName))};
        }
    }
    return {std::nullopt, QStringLiteral("No character set is known as %1").arg(named)};
}

SourceGlyph glyphFor(const Charset& charset, std::int64_t code) {
    SourceGlyph glyph;
    glyph.code = kNoCode;
    if (code < 0 || code >= std::int64_t(kNoCode))
        return glyph;
    switch (charset.way) {
    case Charset::Way::CodePoint:
        glyph.code = char32_t(code);
        break;
    case Charset::Way::SymbolNumber:
        glyph.key = SourceGlyph::Key::Index;
        glyph.code = char32_t((code & 0xFF00) == 0xF000 ? code & 0xFF : code);
        break;
    case Charset::Way::Number:
        glyph.key = SourceGlyph::Key::Index;
        glyph.code = char32_t(code);
        break;
    case Charset::Way::CodePage:
        if (code < std::int64_t(charset.table.size()) && charset.table[std::size_t(code)])
            glyph.code = *charset.table[std::size_t(code)];
        break;
    }
    return glyph;
}

} // namespace formats::codepage
