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

} // namespace
