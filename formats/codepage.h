#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// The characters of an 8-bit code page (ISO8859-7, KOI8-R, CP1251...), as the system's iconv
// converts them.
namespace formats::codepage {

// Each byte's Unicode code point, or nothing where the code page has no character for the byte.
using Table = std::array<std::optional<char32_t>, 256>;

struct Lookup {
    std::optional<Table> table;
    QString why; // when there is no table: why not
};

// The code page that a font's CHARSET_REGISTRY and CHARSET_ENCODING name ("ISO8859" and "7",
// "KOI8" and "R", "MICROSOFT" and "CP1251"). A name iconv does not know, or a character set of more
// than one byte per character, gives no table.
Lookup forCharset(const QByteArray& registry, const QByteArray& encoding);

// How an X font's glyphs find their characters by its CHARSET_REGISTRY and CHARSET_ENCODING (in any
// case): Unicode fonts, and Latin-1 ones (whose codes are Unicode's), by code point; a font of its own
// encoding (FontSpecific, or no registry at all) by its codes as character numbers; any other by its
// code page, each code turned into its Unicode character first.
struct Charset {
    enum class Way { CodePoint, Number, CodePage };
    Way way = Way::CodePoint;
    Lookup codePage; // with CodePage: the table, or why there is none
};
Charset charsetOf(const QByteArray& registry, const QByteArray& encoding);

} // namespace formats::codepage
