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

} // namespace formats::codepage
