#include "formats/bdf.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "formats/glyphnames.h"
#include "model/chartable.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x11_fonts.h"

namespace {

using formats::ReadStatus;

// The lines of one glyph of an encoded font, from its STARTCHAR line to its ENDCHAR line.
QList<QByteArray> glyphLines(const QByteArray& font, int index) {
    const QList<QByteArray> lines = font.split('\n');
    const qsizetype start = lines.indexOf("STARTCHAR " + formats::bdf::glyphName(index));
    if (start < 0)
        return {};
    const qsizetype end = lines.indexOf("ENDCHAR", start);
    return lines.mid(start, end - start + 1);
}

// A font around the given glyph lines, with the header lines (bounding box, properties) given.
QByteArray font(const QByteArray& header, const QByteArray& glyphs, int count) {
    return "STARTFONT 2.1\nFONT test\nSIZE 7 72 72\n" + header + "CHARS " + QByteArray::number(count) + "\n" +
           glyphs + "ENDFONT\n";
}

const QByteArray kHeader = "FONTBOUNDINGBOX 5 7 0 -1\nSTARTPROPERTIES 2\nFONT_ASCENT 6\nFONT_DESCENT 1\n"
                           "ENDPROPERTIES\n";

QByteArray glyph(const QByteArray& name, const QByteArray& encoding, const QByteArray& bbx,
                 const QByteArray& rows) {
    QByteArray text = "STARTCHAR " + name + "\nENCODING " + encoding + "\nSWIDTH 857 0\nDWIDTH 6 0\nBBX " +
                      bbx + "\nBITMAP\n";
    for (const QByteArray& row : rows.split(' ')) {
        if (!row.isEmpty())
            text += row + "\n";
    }
    return text + "ENDCHAR\n";
}

TEST(BdfEncode, WritesEachGlyphWithItsNameEncodingAndRows) {
    model::FontDots dots{};
    // The letter A: 01110, 10001, 10001, 11111, 10001, 10001, 00000.
    const int rows[7] = {0b01110, 0b10001, 0b10001, 0b11111, 0b10001, 0b10001, 0};
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 5; ++c)
            dots[65][r][c] = (rows[r] >> (4 - c)) & 1;
    }
    const QByteArray bytes = formats::bdf::encode(dots);

    EXPECT_TRUE(bytes.startsWith("STARTFONT 2.1\n"));
    EXPECT_TRUE(bytes.endsWith("ENDCHAR\nENDFONT\n"));
    EXPECT_TRUE(bytes.contains("\nFONTBOUNDINGBOX 5 7 0 -1\n"));
    EXPECT_TRUE(bytes.contains("\nFONT_ASCENT 6\nFONT_DESCENT 1\n"));
    EXPECT_TRUE(bytes.contains("\nCHARS 256\n"));
    EXPECT_TRUE(bytes.contains("\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"));
    EXPECT_TRUE(bytes.contains("\nFONT -FontEdit-Calculator-Medium-R-Normal--7-70-72-72-C-60-ISO10646-1\n"));
    EXPECT_EQ(bytes.count("\nSTARTCHAR "), 256);

    const QList<QByteArray> a = glyphLines(bytes, 65);
    const QList<QByteArray> expected = {"STARTCHAR A", "COMMENT A",    "ENCODING 65", "SWIDTH 857 0",
                                        "DWIDTH 6 0",  "BBX 5 7 0 -1", "BITMAP",      "70",
                                        "88",          "88",           "F8",          "88",
                                        "88",          "00",           "ENDCHAR"};
    EXPECT_EQ(a, expected);

    // Every glyph in index order, with the display name (ampersands single) in its comment and its code
    // point from the character table as its encoding.
    const struct {
        int index;
        QByteArray comment;
        QByteArray encoding;
    } names[] = {
        {0, "COMMENT (None)", "ENCODING 57344"}, {36, "COMMENT 4th power symbol", "ENCODING 8308"},
        {38, "COMMENT &", "ENCODING 38"},        {91, "COMMENT theta", "ENCODING 952"},
        {193, "COMMENT [", "ENCODING 91"},       {229, "COMMENT \"2nd\" & insert lock", "ENCODING 57573"},
        {242, "COMMENT $", "ENCODING 36"},       {255, "COMMENT (None)", "ENCODING 57599"}};
    for (const auto& name : names) {
        const QList<QByteArray> lines = glyphLines(bytes, name.index);
        ASSERT_GE(lines.size(), 3) << name.index;
        EXPECT_EQ(lines[1], name.comment);
        EXPECT_EQ(lines[2], name.encoding);
    }
    for (int index = 0; index < model::kGlyphCount; ++index) {
        const QList<QByteArray> lines = glyphLines(bytes, index);
        ASSERT_GE(lines.size(), 3) << index;
        EXPECT_EQ(lines[2], "ENCODING " + QByteArray::number(model::kCodePoints[index])) << index;
    }
}

// The glyphs are named as font editors name them, by their characters' code points: the standard
// names where the glyph list has one, uni and four hex digits for the others (the private use area
// included). Both orders name them alike, every name is a PostScript name, and no two are the same.
TEST(BdfEncode, NamesEachGlyphByItsCodePoint) {
    const struct {
        int index;
        const char* name;
    } cases[] = {
        {0, "uniE000"},      {5, "triagrt"},
        {8, "integral"},     {9, "multiply"},
        {10, "H22073"},      {14, "uni00B3"},
        {16, "radical"},     {18, "uni00B2"},
        {20, "degree"},      {32, "space"},
        {36, "uni2074"},     {38, "ampersand"},
        {45, "hyphen"},      {65, "A"},
        {91, "theta"},       {97, "a"},
        {128, "uni2080"},    {137, "uni2089"},
        {141, "Adieresis"},  {145, "adieresis"},
        {182, "acute"},      {183, "uniE0B7"},
        {187, "Alpha"},      {190, "uni0394"},
        {195, "uni03BC"},    {193, "bracketleft"},
        {202, "uni03A9"},    {206, "ellipsis"},
        {208, "block"},      {210, "uni2010"},
        {241, "shade"},      {242, "dollar"},
        {244, "germandbls"}, {255, "uniE0FF"},
    };
    const model::FontDots dots = testsupport::sampleFont();
    const QByteArray unicode = formats::bdf::encode(dots);
    const QByteArray calculator = formats::bdf::encode(dots, formats::bdf::Order::Calculator);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(formats::bdf::glyphName(c.index), c.name);
        const QByteArray encoding = QByteArray::number(model::kCodePoints[std::size_t(c.index)]);
        EXPECT_TRUE(unicode.contains("\nSTARTCHAR " + QByteArray(c.name) + "\nCOMMENT "));
        EXPECT_EQ(glyphLines(unicode, c.index).value(2), "ENCODING " + encoding);
        EXPECT_EQ(glyphLines(calculator, c.index).value(2), "ENCODING " + QByteArray::number(c.index));
    }
    static const QRegularExpression postScript(QStringLiteral("^[A-Za-z][A-Za-z0-9.]{0,30}$"));
    QSet<QByteArray> names;
    for (const QByteArray& font : {unicode, calculator}) {
        names.clear();
        for (const QByteArray& line : font.split('\n')) {
            if (!line.startsWith("STARTCHAR "))
                continue;
            const QByteArray name = line.sliced(10);
            EXPECT_TRUE(postScript.match(QString::fromLatin1(name)).hasMatch()) << name.constData();
            EXPECT_FALSE(names.contains(name)) << name.constData();
            names.insert(name);
        }
        EXPECT_EQ(names.size(), model::kGlyphCount);
    }
    // Past the Basic Multilingual Plane (which no character's code point is), u and five digits.
    EXPECT_EQ(formats::glyphnames::forCodePoint(0x1D45B), "u1D45B");
    EXPECT_EQ(formats::glyphnames::forCodePoint(0x10FFFF), "u10FFFF");
}

// The font's family is the written file's name, shortened to what an X font name holds; both the
// FAMILY_NAME property and the FONT name carry it.
TEST(BdfEncode, FamilyIsTheFilesName) {
    const struct {
        const char* path;
        const char* family;
    } cases[] = {
        {"font.bdf", "font"},
        {"/home/me/fonts/Kestrali.BDF", "Kestrali"},
        {"2nd-try.bdf", "2nd try"},
        {"my.font.bdf", "my.font"},
        {"my  font.bdf", "my font"},
        {"--a*b?c,d\"e--.bdf", "a b c d e"},
        {"caf\u00e9 noir.bdf", "caf noir"},
        {"\u00e9t\u00e9.bdf", "t"},
        {"\u00e9.bdf", "Calculator"},
        {"---.bdf", "Calculator"},
        {".bdf", "Calculator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(formats::bdf::familyName(QString::fromUtf8(c.path)), c.family);
    }
    const QByteArray bytes =
        formats::bdf::encode(model::FontDots{}, formats::bdf::Order::Calculator, "2nd try");
    EXPECT_TRUE(bytes.contains("\nFAMILY_NAME \"2nd try\"\n"));
    EXPECT_TRUE(bytes.contains("\nFONT -FontEdit-2nd try-Medium-R-Normal--7-70-72-72-C-60-FontSpecific-0\n"));
}

class BdfFile : public testsupport::TempFolderTest {};

// What write puts in a file is encode's font, under the file's family.
TEST_F(BdfFile, WritesTheFontUnderTheFilesFamily) {
    const model::FontDots dots = testsupport::sampleFont();
    for (const formats::bdf::Order order : {formats::bdf::Order::Unicode, formats::bdf::Order::Calculator}) {
        const QString path = m_dir.filePath(QStringLiteral("2nd-try.bdf"));
        ASSERT_TRUE(formats::bdf::write(path, dots, order).ok());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), formats::bdf::encode(dots, order, "2nd try"));
    }
}

TEST_F(BdfFile, FileWrittenReadsBackToTheSameDots) {
    model::FontDots allSet;
    for (auto& g : allSet)
        for (auto& row : g)
            row.fill(1);
    for (const formats::bdf::Order order : {formats::bdf::Order::Unicode, formats::bdf::Order::Calculator}) {
        for (const model::FontDots& dots : {testsupport::sampleFont(), model::FontDots{}, allSet}) {
            const QString path = m_dir.filePath(QStringLiteral("font.bdf"));
            ASSERT_TRUE(formats::bdf::write(path, dots, order).ok());
            const formats::ReadResult result = formats::bdf::read(path);
            ASSERT_TRUE(result.ok()) << result.detail.toStdString();
            EXPECT_EQ(result.dots, dots);
        }
    }
}

// Lines may end in LF, CR LF or CR alone: the font reads the same, and a refusal names the same line.
TEST(BdfDecode, LinesEndInLfCrLfOrCr) {
    const model::FontDots dots = testsupport::sampleFont();
    const QByteArray lf = formats::bdf::encode(dots);
    QByteArray badRow = lf;
    badRow.replace("ENCODING 65\n", "ENCODING sixty-five\n");
    const int badLine = int(badRow.first(badRow.indexOf("ENCODING sixty-five")).count('\n')) + 1;
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        const formats::ReadResult read = formats::bdf::decode(QByteArray(lf).replace("\n", end));
        ASSERT_TRUE(read.ok()) << read.detail.toStdString();
        EXPECT_EQ(read.dots, dots);
        const formats::ReadResult refused = formats::bdf::decode(QByteArray(badRow).replace("\n", end));
        EXPECT_EQ(refused.status, ReadStatus::NotBdf);
        EXPECT_TRUE(refused.detail.startsWith(QStringLiteral("Line %1: ENCODING").arg(badLine)))
            << refused.detail.toStdString();
    }
}

// A glyph stands on the baseline between rows 5 and 6 by its BBX: its top BBX height + yoff above
// the baseline, its left edge xoff right of the origin; FONT_ASCENT moves nothing.
TEST(BdfDecode, PlacesGlyphsByTheirBoundingBoxOnTheBaseline) {
    const QByteArray noAscent = "FONTBOUNDINGBOX 5 6 0 -1\n";
    struct Case {
        const char* what;
        QByteArray header;
        QByteArray bbx;
        QByteArray rows;
        std::vector<std::pair<int, int>> set; // (row, column) of character 65
    };
    const std::vector<Case> cases = {
        {"one dot below the baseline", kHeader, "1 1 0 -1", "80", {{6, 0}}},
        {"clear padding bits and bytes past the width", kHeader, "1 1 0 -1", "8000", {{6, 0}}},
        {"top right corner", kHeader, "2 1 3 5", "C0", {{0, 3}, {0, 4}}},
        {"a ring in the middle",
         kHeader,
         "3 3 1 1",
         "E0 A0 E0",
         {{2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 3}, {4, 1}, {4, 2}, {4, 3}}},
        {"full cell", kHeader, "5 7 0 -1", "80 00 00 00 00 00 08", {{0, 0}, {6, 4}}},
        {"lower case hex", kHeader, "5 1 0 0", "a8", {{5, 0}, {5, 2}, {5, 4}}},
        {"without FONT_ASCENT", noAscent, "1 1 0 4", "80", {{1, 0}}},
        {"FONT_ASCENT moves nothing",
         "FONTBOUNDINGBOX 5 6 0 -1\nSTARTPROPERTIES 1\nFONT_ASCENT 9\nENDPROPERTIES\n",
         "1 1 0 4",
         "80",
         {{1, 0}}},
        {"empty box anywhere", kHeader, "0 0 9 9", "", {}},
        {"blank margins past the cell", kHeader, "7 9 -1 -2", "00 00 10 00 00 00 00 00 00", {{1, 2}}},
    };
    for (const Case& c : cases) {
        const QByteArray text = font(c.header, glyph("test", "65", c.bbx, c.rows), 1);
        const formats::ReadResult result = formats::bdf::decode(text);
        ASSERT_TRUE(result.ok()) << c.what << ": " << result.detail.toStdString();
        model::FontDots expected{};
        for (const auto& [row, column] : c.set)
            expected[65][row][column] = 1;
        EXPECT_EQ(result.dots, expected) << c.what;
    }
}

// The source font holds each glyph as the file gives it: its bitmap, its offsets from the baseline and
// the origin, its key and name; a glyph with no place keeps no bitmap.
TEST(BdfDecode, GivesEachGlyphAsTheFileHoldsIt) {
    const QByteArray glyphs = glyph("A", "65", "3 2 -1 -2", "A0 40") + glyph("far", "300", "4 1 0 0", "F0") +
                              glyph("none", "-1", "1 1 0 0", "80");
    const formats::SourceResult result = formats::bdf::decodeSource(font(kHeader, glyphs, 3));
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    ASSERT_EQ(result.font.glyphs.size(), 3u);
    const formats::SourceGlyph& a = result.font.glyphs[0];
    EXPECT_EQ(a.key, formats::SourceGlyph::Key::Index);
    EXPECT_EQ(a.code, 65u);
    EXPECT_EQ(a.name, "A");
    EXPECT_EQ(a.width, 3);
    EXPECT_EQ(a.height, 2);
    EXPECT_EQ(a.left, -1);
    EXPECT_EQ(a.top, 0);
    EXPECT_EQ(a.bits, (std::vector<std::uint8_t>{1, 0, 1, 0, 1, 0}));
    const formats::SourceGlyph& far = result.font.glyphs[1];
    EXPECT_EQ(far.code, 300u);
    EXPECT_EQ(far.name, "far");
    EXPECT_TRUE(far.bits.empty());
    EXPECT_EQ(far.width * far.height, 0);
    EXPECT_EQ(result.font.glyphs[2].code, formats::kNoCode);
}

TEST(BdfDecode, TakesEncodingsZeroTo255AndIgnoresTheRest) {
    const QByteArray glyphs = glyph("first", "0", "1 1 0 5", "80") + glyph("last", "255", "1 1 4 -1", "80") +
                              glyph("unencoded", "-1 65", "9 20 0 0", QByteArray("FF80 ").repeated(20)) +
                              glyph("beyond", "300", "16 16 -5 -5", QByteArray("FFFF ").repeated(16));
    const formats::ReadResult result = formats::bdf::decode(font(kHeader, glyphs, 4));
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    model::FontDots expected{};
    expected[0][0][0] = 1;
    expected[255][6][4] = 1;
    EXPECT_EQ(result.dots, expected);
}

QByteArray registryHeader(const QByteArray& registry, const QByteArray& encoding) {
    return "FONTBOUNDINGBOX 5 7 0 -1\nSTARTPROPERTIES 4\nFONT_ASCENT 6\nFONT_DESCENT 1\nCHARSET_REGISTRY " +
           registry + "\nCHARSET_ENCODING " + encoding + "\nENDPROPERTIES\n";
}

// Glyphs encoded 36 ("$" in Unicode, character 36 in a font of its own), 91, 193, 952 (theta) and 8364
// (the euro sign, which no character has), each with the dot at its own row and column, and one unencoded.
TEST(BdfDecode, PlacesGlyphsByTheCharacterTableInUnicodeAndLatin1Fonts) {
    const QByteArray glyphs = glyph("dollar", "36", "1 1 0 5", "80") +
                              glyph("bracket", "91", "1 1 1 5", "80") +
                              glyph("c193", "193", "1 1 2 5", "80") + glyph("theta", "952", "1 1 3 5", "80") +
                              glyph("euro", "8364", "1 1 4 5", "80") + glyph("none", "-1", "1 1 0 0", "80");
    const struct {
        const char* what;
        QByteArray header;
        std::vector<std::pair<int, int>> set; // (character, column) of the row-0 dots
        QStringList withoutPlace;
    } cases[] = {
        {"ISO10646",
         registryHeader("\"ISO10646\"", "\"1\""),
         {{242, 0}, {193, 1}, {138, 2}, {91, 3}},
         {"euro (U+20AC)", "none"}},
        {"iso10646 in lower case",
         registryHeader("\"iso10646\"", "\"1\""),
         {{242, 0}, {193, 1}, {138, 2}, {91, 3}},
         {"euro (U+20AC)", "none"}},
        {"ISO8859-1",
         registryHeader("\"ISO8859\"", "\"1\""),
         {{242, 0}, {193, 1}, {138, 2}, {91, 3}},
         {"euro (U+20AC)", "none"}},
        // 193 is A with acute in ISO8859-2 as in Latin-1; 952 and 8364 are no 8-bit codes.
        {"ISO8859-2",
         registryHeader("\"ISO8859\"", "\"2\""),
         {{242, 0}, {193, 1}, {138, 2}},
         {"theta", "euro", "none"}},
        {"FontSpecific keeps the codes",
         registryHeader("\"FontSpecific\"", "\"0\""),
         {{36, 0}, {91, 1}, {193, 2}},
         {"theta (#952)", "euro (#8364)", "none"}},
        {"FontSpecific as the encoding keeps the codes",
         registryHeader("\"Adobe\"", "\"fontspecific\""),
         {{36, 0}, {91, 1}, {193, 2}},
         {"theta (#952)", "euro (#8364)", "none"}},
        // KOI8-R with no encoding: ASCII below 128, 193 a Cyrillic letter no character has.
        {"KOI8-R as the registry alone",
         registryHeader("\"KOI8-R\"", "\"\""),
         {{242, 0}, {193, 1}},
         {"c193 (U+0430)", "theta", "euro", "none"}},
        {"no registry keeps the codes",
         kHeader,
         {{36, 0}, {91, 1}, {193, 2}},
         {"theta (#952)", "euro (#8364)", "none"}},
    };
    for (const auto& c : cases) {
        const formats::SourceResult source = formats::bdf::decodeSource(font(c.header, glyphs, 6));
        ASSERT_TRUE(source.ok()) << c.what << ": " << source.detail.toStdString();
        const formats::FitResult result = formats::fit(source.font, {});
        model::FontDots expected{};
        for (const auto& [character, column] : c.set)
            expected[character][0][column] = 1;
        EXPECT_EQ(result.dots, expected) << c.what;
        EXPECT_EQ(result.placed.count(), c.set.size()) << c.what;
        EXPECT_EQ(result.firstWithoutPlace, c.withoutPlace) << c.what;
        EXPECT_EQ(result.withoutPlace, c.withoutPlace.size()) << c.what;
    }
}

// Fonts in 8-bit code pages: each code goes to the character of its Unicode code point, as the code
// page's standard gives it, or is left out when no character has that code point.
TEST(BdfDecode, PlacesGlyphsOfOtherCodePagesByTheirUnicodeCharacters) {
    const struct {
        QByteArray registry;
        QByteArray encoding;
        std::vector<std::pair<int, char32_t>> codes; // a glyph's ENCODING and its code point
    } cases[] = {
        // Greek: the dollar and the bracket are ASCII's; 0xC1 capital alpha, 0xE8 theta, 0xF0 pi,
        // 0xF2 final sigma.
        {"ISO8859",
         "7",
         {{0x24, 0x24}, {0x5B, 0x5B}, {0xC1, 0x391}, {0xE8, 0x3B8}, {0xF0, 0x3C0}, {0xF2, 0x3C2}}},
        {"ISO8859", "15", {{0xA4, 0x20AC}, {0xC9, 0xC9}, {0xBD, 0x153}}},
        {"KOI8", "R", {{0x24, 0x24}, {0xC1, 0x430}, {0xE1, 0x410}}},
        {"microsoft", "cp1252", {{0x80, 0x20AC}, {0xDF, 0xDF}, {0xE9, 0xE9}}},
        {"MICROSOFT", "CP1251", {{0xC0, 0x410}, {0x5B, 0x5B}}},
    };
    for (const auto& c : cases) {
        const std::string what = (c.registry + "-" + c.encoding).toStdString();
        QByteArray glyphs;
        model::FontDots expected{};
        int leftOut = 0;
        for (std::size_t i = 0; i < c.codes.size(); ++i) {
            const auto& [code, codePoint] = c.codes[i];
            // Glyph i has the dot at row 0, column i % 5, in row i / 5.
            const QByteArray bbx =
                "1 1 " + QByteArray::number(int(i % 5)) + " " + QByteArray::number(5 - int(i / 5));
            glyphs += glyph("g" + QByteArray::number(code), QByteArray::number(code), bbx, "80");
            if (const std::optional<int> character = model::charForCodePoint(codePoint))
                expected[*character][i / 5][i % 5] = 1;
            else
                ++leftOut;
        }
        const formats::SourceResult source = formats::bdf::decodeSource(font(
            registryHeader("\"" + c.registry + "\"", "\"" + c.encoding + "\""), glyphs, int(c.codes.size())));
        ASSERT_TRUE(source.ok()) << what << ": " << source.detail.toStdString();
        const formats::FitResult result = formats::fit(source.font, {});
        EXPECT_EQ(result.dots, expected) << what;
        EXPECT_EQ(result.withoutPlace, leftOut) << what;
    }
}

// The X11 misc font 5x7 in Unicode and in ISO8859-7 (made BDF by pcf2bdf): every glyph the Greek font
// places through iconv is the Unicode font's glyph for the same character, Greek letters included.
TEST_F(BdfFile, ACodePageFontPlacesTheGlyphsOfItsUnicodeSibling) {
    const QString unicode = testsupport::x11Bdf(QStringLiteral("5x7"), m_dir.path());
    const QString greek = testsupport::x11Bdf(QStringLiteral("5x7-ISO8859-7"), m_dir.path());
    if (unicode.isEmpty() || greek.isEmpty())
        GTEST_SKIP() << "pcf2bdf or the X11 misc fonts (xfonts-base) are not installed";
    const formats::FitResult all =
        formats::fit(formats::bdf::decodeSource(testsupport::readAll(unicode)).font, {});
    const formats::SourceResult greekSource = formats::bdf::decodeSource(testsupport::readAll(greek));
    ASSERT_TRUE(greekSource.ok()) << greekSource.detail.toStdString();
    const formats::FitResult some = formats::fit(greekSource.font, {});
    EXPECT_EQ(all.cutDots, 0);
    EXPECT_EQ(some.cutDots, 0);
    EXPECT_EQ((some.placed & ~all.placed).count(), 0u);
    for (const char32_t letter : {U'\u0391', U'\u03B8', U'\u03C0', U'\u03A3', U'A', U'$'}) {
        const int character = *model::charForCodePoint(letter);
        EXPECT_TRUE(some.placed.test(std::size_t(character))) << character;
    }
    for (int n = 0; n < model::kGlyphCount; ++n) {
        if (some.placed.test(std::size_t(n))) {
            EXPECT_EQ(some.dots[n], all.dots[n]) << n;
        }
    }
}

TEST(BdfDecode, RefusesAFontWithNoGlyphForAnyCharacter) {
    const QByteArray unicode = registryHeader("\"ISO10646\"", "\"1\"");
    const struct {
        const char* what;
        QByteArray text;
    } cases[] = {
        {"no glyphs", font(kHeader, "", 0)},
        {"all unencoded",
         font(kHeader, glyph("a", "-1", "1 1 0 0", "80") + glyph("b", "-1 66", "1 1 0 0", "80"), 2)},
        {"all above 255",
         font(kHeader, glyph("a", "256", "1 1 0 0", "80") + glyph("b", "1000", "1 1 0 0", "80"), 2)},
        {"Unicode, none in the table", font(unicode, glyph("euro", "8364", "1 1 0 0", "80"), 1)},
        {"Unicode, no glyphs", font(unicode, "", 0)},
    };
    for (const auto& c : cases) {
        const formats::SourceResult result = formats::bdf::decodeSource(c.text);
        EXPECT_EQ(result.status, ReadStatus::NotBdf) << c.what;
        EXPECT_TRUE(result.detail.contains(QLatin1String("No glyph")))
            << c.what << ": " << result.detail.toStdString();
        EXPECT_TRUE(result.font.glyphs.empty()) << c.what;
    }
    // One glyph for one character is a font, all clear but that character.
    EXPECT_TRUE(formats::bdf::decode(font(unicode, glyph("space", "32", "0 0 0 0", ""), 1)).ok());
}

// Set dots the cell cannot hold are cut, and counted; set bits past the width of the glyph's own box
// refuse the font (the first bitmap row is line 16 of these fonts).
TEST(BdfDecode, CutsDotsOutsideTheCellButRefusesDotsPastTheBox) {
    const struct {
        QByteArray bbx;
        QByteArray rows;
        std::vector<std::pair<int, int>> set; // (row, column) of character 65
        int cut;
    } outside[] = {
        {"6 7 0 -1", "04 00 00 00 00 00 00", {}, 1},          // a sixth column
        {"5 8 0 -1", "80 00 00 00 00 00 00 08", {{6, 4}}, 1}, // an eighth row, above the cell
        {"5 7 0 0",
         "80 00 00 00 00 00 F8",
         {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}},
         1},                                                               // a row above the cell
        {"1 1 0 -2", "80", {}, 1},                                         // below the cell
        {"1 1 -1 0", "80", {}, 1},                                         // left of the cell
        {"1 1 5 0", "80", {}, 1},                                          // right of the cell
        {"9 1 -2 0", "FF80", {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}, 4}, // wider on both sides
        {"1 1 2147483647 -2147483648", "80", {}, 1},                       // as far as the numbers go
    };
    for (const auto& c : outside) {
        const formats::SourceResult source =
            formats::bdf::decodeSource(font(kHeader, glyph("big", "65", c.bbx, c.rows), 1));
        ASSERT_TRUE(source.ok()) << c.bbx.constData() << ": " << source.detail.toStdString();
        const formats::FitResult result = formats::fit(source.font, {});
        model::FontDots expected{};
        for (const auto& [row, column] : c.set)
            expected[65][row][column] = 1;
        EXPECT_EQ(result.dots, expected) << c.bbx.constData();
        EXPECT_EQ(result.cutDots, c.cut) << c.bbx.constData();
        EXPECT_EQ(result.glyphsCut, 1) << c.bbx.constData();
    }

    const QString past =
        QStringLiteral("Line %1: a bitmap row of glyph \"big\" (encoding 65) has dots past its "
                       "BBX width %2");
    const struct {
        QByteArray bbx;
        QByteArray rows;
        QString detail;
    } refused[] = {
        {"1 1 0 -1", "FF", past.arg(16).arg(1)},     // every padding bit set
        {"5 1 0 0", "8C", past.arg(16).arg(5)},      // the bit after the fifth column
        {"1 2 0 0", "80 8001", past.arg(17).arg(1)}, // a bit in a byte past the width
        {"8 1 0 0", "0080", past.arg(16).arg(8)},    // a whole byte more than the width
        {"4 1 0 0", "18", past.arg(16).arg(4)},      // in the second digit of a row of 4
    };
    for (const auto& c : refused) {
        const formats::ReadResult result =
            formats::bdf::decode(font(kHeader, glyph("big", "65", c.bbx, c.rows), 1));
        EXPECT_EQ(result.status, ReadStatus::NotBdf) << c.bbx.constData();
        EXPECT_TRUE(result.detail.contains(c.detail))
            << c.bbx.constData() << ": " << result.detail.toStdString();
    }
}

TEST(BdfDecode, RefusesMalformedFonts) {
    const QByteArray a = glyph("a", "65", "1 1 0 0", "80");
    const QByteArray whole = formats::bdf::encode(testsupport::sampleFont());
    struct Case {
        const char* what;
        QByteArray text;
        const char* detail; // a part of the refusal's detail
    };
    const std::vector<Case> cases = {
        {"empty", "", "STARTFONT"},
        {"not a font", "hello\n", "STARTFONT"},
        {"cut short after BITMAP", whole.first(whole.indexOf("BITMAP\n", whole.indexOf("STARTCHAR d\n")) + 7),
         "ends inside"},
        {"no ENDFONT", whole.chopped(8), "without ENDFONT"},
        {"no CHARS", "STARTFONT 2.1\n" + kHeader, "CHARS"},
        {"no bounding box", "STARTFONT 2.1\nCHARS 1\n" + a + "ENDFONT\n", "FONTBOUNDINGBOX"},
        {"glyph before CHARS", "STARTFONT 2.1\n" + kHeader + a + "ENDFONT\n", "before CHARS"},
        {"fewer glyphs than CHARS", font(kHeader, a, 2000000000), "CHARS gives 2000000000"},
        {"count beyond int", font(kHeader, a, 1).replace("CHARS 1", "CHARS 99999999999999999999"), "CHARS"},
        {"bounding box of three numbers", font("FONTBOUNDINGBOX 5 7 0\n", a, 1), "Line 4"},
        {"bad ascent",
         font("FONTBOUNDINGBOX 5 7 0 -1\nSTARTPROPERTIES 1\nFONT_ASCENT x\nENDPROPERTIES\n", a, 1),
         "FONT_ASCENT"},
        {"properties never end", "STARTFONT 2.1\nSTARTPROPERTIES 1\nFONT_ASCENT 6\n", "properties"},
        {"no ENCODING", font(kHeader, QByteArray(a).replace("ENCODING 65\n", ""), 1), "has no ENCODING"},
        {"no BBX", font(kHeader, QByteArray(a).replace("BBX 1 1 0 0\n", ""), 1), "has no BBX"},
        {"negative width", font(kHeader, glyph("a", "65", "-1 1 0 0", "80"), 1), "BBX"},
        {"no BITMAP", font(kHeader, QByteArray(a).replace("BITMAP\n", ""), 1), "has no BITMAP"},
        {"row not hex", font(kHeader, glyph("a", "65", "1 1 0 0", "G0"), 1), "not hex"},
        {"row too short", font(kHeader, glyph("a", "65", "5 1 0 0", "8"), 1), "too short"},
        {"too few rows", font(kHeader, glyph("a", "65", "1 2 0 0", "80"), 1),
         "has 1 bitmap row, but its BBX height is 2"},
        {"too many rows", font(kHeader, glyph("a", "65", "1 1 0 0", "80 80"), 1), "more bitmap rows"},
        {"repeated encoding", font(kHeader, a + a, 2), "repeats"},
        {"stray line", font(kHeader, "SWIDTH 1 0\n" + a, 1), "outside a glyph"},
        {"a code page nothing converts", font(registryHeader("\"ISO8859\"", "\"99\""), a, 1),
         "No character set is known as CHARSET_REGISTRY \"ISO8859\", CHARSET_ENCODING \"99\""},
        {"a registry of its own", font(registryHeader("\"Kestrali\"", "\"0\""), a, 1), "\"Kestrali\""},
        {"a quote never closed", font(registryHeader("\"ISO8859", "\"1\""), a, 1),
         "Line 8: CHARSET_REGISTRY \"ISO8859 has no closing quote"},
        {"a lone quote", font(registryHeader("\"ISO8859\"", "\""), a, 1),
         "Line 9: CHARSET_ENCODING \" has no closing quote"},
        {"a character set of two bytes", font(registryHeader("\"GB2312.1980\"", "\"0\""), a, 1),
         "more than one byte"},
    };
    for (const Case& c : cases) {
        const formats::ReadResult result = formats::bdf::decode(c.text);
        EXPECT_EQ(result.status, ReadStatus::NotBdf) << c.what;
        EXPECT_TRUE(result.detail.contains(QLatin1String(c.detail)))
            << c.what << ": " << result.detail.toStdString();
    }
}

TEST_F(BdfFile, RefusesMissingAndOversizedFiles) {
    EXPECT_EQ(formats::bdf::read(m_dir.filePath(QStringLiteral("missing.bdf"))).status,
              ReadStatus::OpenFailed);
    EXPECT_EQ(formats::bdf::read(m_dir.path()).status, ReadStatus::OpenFailed);

    // A font one byte over the limit, made of a valid font and a long comment (sparse on disk).
    QFile big(m_dir.filePath(QStringLiteral("big.bdf")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("STARTFONT 2.1\nCOMMENT ");
    ASSERT_TRUE(big.resize(formats::bdf::kMaxFileSize + 1));
    big.close();
    const formats::ReadResult result = formats::bdf::read(big.fileName());
    // Told as too large, not as a file that is no BDF font.
    EXPECT_EQ(result.status, ReadStatus::FileTooLarge);
    EXPECT_EQ(result.detail, QLatin1String("The file is larger than 64 MiB"));
}

} // namespace
