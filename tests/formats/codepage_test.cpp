#include "formats/codepage.h"

#include <gtest/gtest.h>

namespace {

using formats::SourceGlyph;
using formats::codepage::Charset;

// One rule turns a code of any font into its glyph's key: BDF, PCF, Windows and TrueType fonts alike.
TEST(CodePage, GlyphForACodeOfEachCharacterSet) {
    const formats::codepage::Lookup greek =
        formats::codepage::codePage("CP1253", formats::codepage::LongerCharacters::Refuse);
    ASSERT_TRUE(greek.charset.has_value()) << greek.why.toStdString();
    const Charset unicode{Charset::Way::CodePoint, {}};
    const Charset number{Charset::Way::Number, {}};
    const Charset symbol{Charset::Way::SymbolNumber, {}};
    const struct {
        const char* what;
        Charset charset;
        std::int64_t code;
        SourceGlyph::Key key;
        char32_t expected;
    } cases[] = {
        {"a code point", unicode, 0x3B8, SourceGlyph::Key::CodePoint, 0x3B8},
        {"beyond Unicode, kept to be named", unicode, 0x110000, SourceGlyph::Key::CodePoint, 0x110000},
        {"a number", number, 193, SourceGlyph::Key::Index, 193},
        {"a number beyond the font", number, 300, SourceGlyph::Key::Index, 300},
        {"a symbol font's code from U+F000 on", symbol, 0xF041, SourceGlyph::Key::Index, 0x41},
        {"a symbol font's code below", symbol, 0x41, SourceGlyph::Key::Index, 0x41},
        {"a code page's byte", *greek.charset, 0xC1, SourceGlyph::Key::CodePoint, 0x391},
        {"a byte the code page has no character for", *greek.charset, 0xD2, SourceGlyph::Key::CodePoint,
         formats::kNoCode},
        {"beyond the code page", *greek.charset, 0x100, SourceGlyph::Key::CodePoint, formats::kNoCode},
        {"negative (ENCODING -1)", number, -1, SourceGlyph::Key::CodePoint, formats::kNoCode},
        {"negative, of a code page", *greek.charset, -1, SourceGlyph::Key::CodePoint, formats::kNoCode},
        {"the marker itself", unicode, std::int64_t(formats::kNoCode), SourceGlyph::Key::CodePoint,
         formats::kNoCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SourceGlyph glyph = formats::codepage::glyphFor(c.charset, c.code);
        EXPECT_EQ(glyph.code, c.expected);
        if (c.expected != formats::kNoCode) {
            EXPECT_EQ(glyph.key, c.key);
        }
        EXPECT_TRUE(glyph.bits.empty());
    }
}

// Each spelling of a character set that X fonts use finds the code page iconv knows it by: a byte and
// its character, or a byte the set has no character for (kNoCode).
TEST(CodePage, XCharsetSpellings) {
    const struct {
        const char* registry;
        const char* encoding;
        unsigned char byte;
        char32_t character;
    } cases[] = {
        {"ISO646.1991", "IRV", 0x41, U'A'}, // the Schumacher Clean fonts: ASCII
        {"ISO646.1991", "IRV", 0x5C, U'\\'},
        {"ISO646.1991", "IRV", 0xC1, formats::kNoCode},
        {"JISX0201.1976", "0", 0x5C, 0xA5},             // yen sign
        {"JISX0201.1976", "0", 0xB1, 0xFF71},           // half-width katakana A
        {"JISX0201.1976", "0", 0x81, formats::kNoCode}, // Shift JIS's lead byte is none of its own
        {"KOI8-R", "", 0xC1, 0x430},                    // the registry alone
        {"koi8-r", "", 0xC1, 0x430},
        {"KOI8", "R", 0xC1, 0x430},
        {"ISO8859", "7", 0xC1, 0x391},
        {"MICROSOFT", "CP1251", 0xC0, 0x410},
        {"IBM", "CP437", 0xB0, 0x2591},
        {"TIS620.2533", "1", 0xA1, 0xE01}, // up to the dot
        {"ASCII", "0", 0x41, U'A'},
        {"ASCII", "0", 0xC1, formats::kNoCode},
        {"VISCII1.1", "1", 0x02, 0x1EB2},
        {"APPLE", "ROMAN", 0xA5, 0x2022},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.registry) + "-" + c.encoding + " byte " + std::to_string(c.byte));
        const formats::codepage::Lookup lookup = formats::codepage::charsetOf(c.registry, c.encoding);
        ASSERT_TRUE(lookup.charset.has_value()) << lookup.why.toStdString();
        EXPECT_EQ(lookup.charset->way, Charset::Way::CodePage);
        EXPECT_EQ(formats::codepage::glyphFor(*lookup.charset, c.byte).code, c.character);
    }
}

// Character sets that are no code page of one byte a character are refused, naming both properties.
TEST(CodePage, XCharsetRefusals) {
    const struct {
        const char* registry;
        const char* encoding;
        const char* why;
    } cases[] = {
        {"ISO8859", "99",
         "No character set is known as CHARSET_REGISTRY \"ISO8859\", CHARSET_ENCODING \"99\""},
        {"ISO646.1991", "XX",
         "No character set is known as CHARSET_REGISTRY \"ISO646.1991\", CHARSET_ENCODING \"XX\""},
        {"Kestrali", "0", "No character set is known as CHARSET_REGISTRY \"Kestrali\""},
        {"GB2312.1980", "0", "(GB2312) has characters of more than one byte"},
        {"../../etc/passwd", "", "No character set is known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.registry);
        const formats::codepage::Lookup lookup = formats::codepage::charsetOf(c.registry, c.encoding);
        EXPECT_FALSE(lookup.charset.has_value());
        EXPECT_TRUE(lookup.why.contains(QLatin1String(c.why))) << lookup.why.toStdString();
    }
}

} // namespace
