#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "formats/sourcefont.h"

// How the codes of a bitmap font (BDF, PCF, Windows FNT and FON, a TrueType font's map) find their
// characters, and the 8-bit code pages (ISO8859-7, KOI8-R, CP1251...) as the system's iconv
// converts them.
namespace formats::codepage {

// Each byte's Unicode code point, or nothing where the code page has no character for the byte.
using Table = std::array<std::optional<char32_t>, 256>;

struct Charset {
    enum class Way {
        CodePoint,    // a code is a Unicode code point
        Number,       // a code is the character's number
        SymbolNumber, // a symbol font's map: the numbers listed from U+F000 on (0xF041 for 0x41)
        CodePage,     // a code is a byte of the code page in `table`
    };
    Way way = Way::CodePoint;
    Table table{}; // with CodePage: each byte's Unicode character
};

// A character set, or why there is none.
struct Lookup {
    std::optional<Charset> charset;
    QString why;
};

// How the bytes of a code page with characters of more than one byte are taken.
enum class LongerCharacters {
    Refuse,      // such a code page gives no table
    NoCharacter, // the bytes that begin one have no character; the single bytes keep theirs
};

// The code page that iconv knows by this name ("CP1252", "MACINTOSH"). The reason, when there is no
// table, names the code page and says why (unknown, or characters of more than one byte).
Lookup codePage(const QByteArray& iconvName, LongerCharacters longer);

// The character set that an X font's CHARSET_REGISTRY and CHARSET_ENCODING name (in any case):
// Unicode fonts, and Latin-1 ones (whose codes are Unicode's), by code point; a font of its own
// encoding (FontSpecific, or no registry at all) by number; any other through the code page iconv
// knows it by: an X name it knows by another (kSpellings in the .cpp: ISO646.1991-IRV is ISO646-US,
// JISX0201.1976-0 the single bytes of SHIFT_JIS), the registry and the encoding joined by "-"
// ("ISO8859-7", "KOI8-R"), the encoding alone after MICROSOFT or IBM ("CP1251"), the registry alone
// ("KOI8-R" with no encoding), or the registry up to its first dot ("TIS620" of "TIS620.2533"). A
// code page of characters of more than one byte, or one iconv does not know, gives none, and the
// reason names both properties.
Lookup charsetOf(const QByteArray& registry, const QByteArray& encoding);

// The glyph for a code of a font in this character set, its key and code set (its bitmap empty). A
// negative code (BDF's ENCODING -1), a code its code page has no character for, or one beyond any
// character gets kNoCode: no character is for it.
SourceGlyph glyphFor(const Charset& charset, std::int64_t code);

} // namespace formats::codepage
