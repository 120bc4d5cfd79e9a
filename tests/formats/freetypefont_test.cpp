#include "formats/freetypefont.h"

#include <QFile>
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/importing.h"
#include "formats/kinds.h"
#include "formats/messages.h"
#include "model/chartable.h"
#include "tests/support/pcf_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/windows_fonts.h"

namespace {

using formats::ImportOptions;
using formats::ImportResult;
using formats::Kind;
using formats::ReadStatus;

// Fonts of Debian packages that tools/install-deps.sh installs.
const QString kX11 = QStringLiteral("/usr/share/fonts/X11/misc/");
const QString kMisaki = QStringLiteral("/usr/share/fonts/truetype/misaki/misaki_gothic.ttf");
const QString kCreep = QStringLiteral("/usr/share/fonts/opentype/creep2/creep2.otb");
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int characterOf(char32_t codePoint) {
    const std::optional<int> character = model::charForCodePoint(codePoint);
    EXPECT_TRUE(character.has_value()) << "U+" << std::hex << unsigned(codePoint);
    return character.value_or(0);
}

// The cell rows of a glyph that hold a set dot, first and last; {-1, -1} for a blank one.
std::pair<int, int> inkRows(const model::GlyphDots& glyph) {
    std::pair<int, int> rows{-1, -1};
    for (int row = 0; row < model::kGlyphHeight; ++row) {
        for (const std::uint8_t dot : glyph[std::size_t(row)]) {
            if (dot != 0) {
                rows.first = rows.first < 0 ? row : rows.first;
                rows.second = row;
            }
        }
    }
    return rows;
}

using testsupport::FntRows;
using testsupport::putWord;
using testsupport::windowsFnt;
using testsupport::windowsFon;

// An M-like glyph and a T-like one, 7 rows each.
const FntRows kM = {0x88, 0xD8, 0xA8, 0x88, 0x88, 0x88, 0x00};
const FntRows kT = {0xF8, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00};

// The cell's rows as the FNT rows give them, shifted down by `down` rows.
model::GlyphDots cellOf(const FntRows& rows, int down = 0) {
    model::GlyphDots cell{};
    for (int row = 0; row < model::kGlyphHeight; ++row) {
        const int source = row - down;
        for (int column = 0; column < model::kGlyphWidth; ++column) {
            if (source >= 0 && source < int(rows.size()))
                cell[std::size_t(row)][std::size_t(column)] = rows[std::size_t(source)] >> (7 - column) & 1;
        }
    }
    return cell;
}

class FreeTypeFonts : public testsupport::TempFolderTest {
protected:
    QString write(const char* name, const QByteArray& bytes) {
        const QString file = path(name);
        EXPECT_TRUE(formats::writeFile(file, bytes).ok());
        return file;
    }
};

// The real fonts of every kind stand on the cell's baseline: capitals on row 5, descenders in row 6,
// each font's capitals as high as its design makes them; the letters and digits all find their cells.
TEST_F(FreeTypeFonts, RealFontsStandOnTheCellsBaseline) {
    const struct {
        QString path;
        int pixelSize;
        int capitalTop; // the cell row of the top of H
        bool descender; // whether g reaches into row 6
    } cases[] = {
        {kX11 + QStringLiteral("5x7.pcf.gz"), 0, 0, true}, // FONT_ASCENT 6: capitals of 6 rows
        {kX11 + QStringLiteral("4x6.pcf.gz"), 0, 1, true}, // FONT_ASCENT 5: capitals of 5 rows
        {kX11 + QStringLiteral("5x8.pcf.gz"), 0, 0, true}, // FONT_ASCENT 7, capitals of 6 rows
        {kMisaki, 0, 0, true},                             // its 8-pixel strike
        {kCreep, 0, 0, true},                              // its 11-pixel strike, capitals cut
        {kDejaVu, 8, 0, true},                             // rendered with capitals of 6 rows
        {kDejaVu, 7, 1, true},                             // smaller
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " at " + std::to_string(c.pixelSize));
        ImportOptions options;
        options.pixelSize = c.pixelSize;
        const ImportResult result = formats::importFile(c.path, options);
        ASSERT_TRUE(result.ok()) << result.detail.toStdString();
        const auto& dots = result.fit.dots;
        EXPECT_EQ(inkRows(dots[std::size_t(characterOf('H'))]), std::make_pair(c.capitalTop, 5));
        EXPECT_EQ(inkRows(dots[std::size_t(characterOf('g'))]).second == 6, c.descender);
        for (const char32_t letter : std::u32string_view(U"AZaz09")) {
            EXPECT_TRUE(result.fit.placed.test(std::size_t(characterOf(letter))));
            EXPECT_NE(inkRows(dots[std::size_t(characterOf(letter))]).first, -1);
        }
        EXPECT_FALSE(result.fit.placed.test(std::size_t(characterOf(0xE000 + 1)))); // no font has it
    }
}

// The first and last cell columns of a glyph that hold a set dot; {-1, -1} for a blank one.
std::pair<int, int> inkColumns(const model::GlyphDots& glyph) {
    std::pair<int, int> columns{-1, -1};
    for (int column = 0; column < model::kGlyphWidth; ++column) {
        for (const auto& row : glyph) {
            if (row[std::size_t(column)] != 0) {
                columns.first = columns.first < 0 ? column : columns.first;
                columns.second = column;
            }
        }
    }
    return columns;
}

// Outlines land whole: by itself, the size is the largest at which the capitals and the digits keep
// every dot (one size larger, some lose dots), each glyph's ink stands in the 5 columns whatever its
// side bearing, O, H and U within one column of the middle, and narrow glyphs stand in the columns
// the start-up font gives glyphs of their width.
TEST_F(FreeTypeFonts, OutlinesLandWhole) {
    if (!QFile::exists(kDejaVu))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const std::u32string_view kept = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const auto cutOf = [](const ImportResult& result, char32_t letter) {
        return result.fit.cut[std::size_t(characterOf(letter))];
    };
    const ImportResult chosen = formats::importFile(kDejaVu, {});
    ASSERT_TRUE(chosen.ok()) << chosen.detail.toStdString();
    ASSERT_GE(chosen.pixelSize, 5);
    for (const char32_t letter : kept)
        EXPECT_EQ(cutOf(chosen, letter), 0) << char(letter);
    ImportOptions larger;
    larger.pixelSize = chosen.pixelSize + 1;
    const ImportResult above = formats::importFile(kDejaVu, larger);
    ASSERT_TRUE(above.ok());
    EXPECT_EQ(above.pixelSize, larger.pixelSize);
    int lost = 0;
    for (const char32_t letter : kept)
        lost += cutOf(above, letter);
    EXPECT_GT(lost, 0) << "at " << larger.pixelSize << " pixels";

    // The widths of the start-up font's narrow glyphs give their first column.
    const formats::ReadResult start =
        formats::fonttext::read(QStringLiteral(FONTEDIT_SOURCE_DIR "/data/default.8xfont"));
    ASSERT_TRUE(start.ok());
    std::map<int, int> firstColumn; // by the ink's width
    for (const char letter : std::string_view("il.!|:1IHMO")) {
        const auto [first, last] = inkColumns(start.dots[std::size_t(characterOf(char32_t(letter)))]);
        const auto [entry, added] = firstColumn.emplace(last - first + 1, first);
        EXPECT_EQ(entry->second, first) << "the start-up font's " << letter;
    }
    for (const int size : {chosen.pixelSize, 6, 7, 8}) {
        SCOPED_TRACE(size);
        ImportOptions options;
        options.pixelSize = size;
        const ImportResult result = formats::importFile(kDejaVu, options);
        ASSERT_TRUE(result.ok());
        for (const char letter : std::string_view("il.!|:1IHMOUDW")) {
            const auto [first, last] =
                inkColumns(result.fit.dots[std::size_t(characterOf(char32_t(letter)))]);
            if (cutOf(result, char32_t(letter)) > 0)
                continue; // wider or taller than the cell
            const auto known = firstColumn.find(last - first + 1);
            if (known != firstColumn.end())
                EXPECT_EQ(first, known->second) << letter << " of " << last - first + 1 << " columns";
            else
                EXPECT_EQ(first, 0) << letter << " fills the cell";
        }
        // Whatever the size, the capitals begin in column 0 or 1: the side bearing is gone.
        for (const char letter : std::string_view("HELOWRDMU"))
            EXPECT_LE(inkColumns(result.fit.dots[std::size_t(characterOf(char32_t(letter)))]).first, 1)
                << letter;
    }
    // "HELLO WORLD" keeps every column; O, H and U stand within one column of the middle.
    for (const char letter : std::string_view("HELOWRDMU"))
        EXPECT_EQ(cutOf(chosen, char32_t(letter)), 0) << letter;
    for (const char letter : std::string_view("OHU")) {
        const auto [first, last] = inkColumns(chosen.fit.dots[std::size_t(characterOf(char32_t(letter)))]);
        EXPECT_LE(std::abs(first - (model::kGlyphWidth - 1 - last)), 1) << letter;
    }
}

// An outline font larger than the cell loses dots, and the cut says how many.
TEST_F(FreeTypeFonts, OutlinesAtALargeSizeAreCut) {
    ImportOptions options;
    const ImportResult fitting = formats::importFile(kDejaVu, options);
    options.pixelSize = 16;
    const ImportResult large = formats::importFile(kDejaVu, options);
    ASSERT_TRUE(fitting.ok() && large.ok());
    EXPECT_GT(large.fit.cutDots, fitting.fit.cutDots);
    EXPECT_GT(large.fit.glyphsCut, fitting.fit.glyphsCut);
    EXPECT_EQ(large.fit.placed, fitting.fit.placed);
    EXPECT_EQ(inkRows(large.fit.dots[std::size_t(characterOf('H'))]), std::make_pair(0, 5));
    // Too wide for the cell, its ink begins in column 0 and loses its right columns.
    EXPECT_EQ(inkColumns(large.fit.dots[std::size_t(characterOf('H'))]).first, 0);
    EXPECT_GT(large.fit.cut[std::size_t(characterOf('H'))], 0);
}

// A PCF font and the BDF font pcf2bdf makes of it give the same dots, in a Unicode font and in
// code page fonts, among them those whose character sets iconv knows by other names (the Schumacher
// Clean fonts' ISO646.1991-IRV, JIS X 0201); the Greek font's letters land on the character table's
// Greek letters.
TEST_F(FreeTypeFonts, PcfReadsAsTheBdfMadeFromIt) {
    for (const char* name : {"5x7", "5x7-ISO8859-7", "clR6x6", "clB8x13", "7x14-JISX0201.1976-0"}) {
        SCOPED_TRACE(name);
        const QString pcf = kX11 + QLatin1String(name) + QStringLiteral(".pcf.gz");
        const QString bdf = path(QLatin1String(name) + QStringLiteral(".bdf"));
        QProcess convert;
        convert.start(QStringLiteral("pcf2bdf"), {QStringLiteral("-o"), bdf, pcf});
        ASSERT_TRUE(convert.waitForFinished(60000) && convert.exitCode() == 0);
        const ImportResult fromPcf = formats::importFile(pcf, ImportOptions{});
        const ImportResult fromBdf = formats::importFile(bdf, ImportOptions{});
        ASSERT_TRUE(fromPcf.ok()) << fromPcf.detail.toStdString();
        ASSERT_TRUE(fromBdf.ok()) << fromBdf.detail.toStdString();
        EXPECT_EQ(fromPcf.fit.dots, fromBdf.fit.dots);
        EXPECT_EQ(fromPcf.fit.withoutPlace, fromBdf.fit.withoutPlace);
        EXPECT_NE(inkRows(fromPcf.fit.dots[std::size_t(characterOf('A'))]).first, -1);
        EXPECT_NE(inkRows(fromPcf.fit.dots[std::size_t(characterOf('z'))]).first, -1);
    }
    // The Greek font's Alpha (0xC1 in ISO8859-7) is the Unicode font's U+0391.
    const ImportResult greek = formats::importFile(kX11 + QStringLiteral("5x7-ISO8859-7.pcf.gz"), {});
    const ImportResult unicode = formats::importFile(kX11 + QStringLiteral("5x7.pcf.gz"), {});
    ASSERT_TRUE(greek.ok() && unicode.ok());
    const std::size_t alpha = std::size_t(characterOf(0x0391));
    EXPECT_TRUE(greek.fit.placed.test(alpha));
    EXPECT_EQ(greek.fit.dots[alpha], unicode.fit.dots[alpha]);
    EXPECT_NE(inkRows(greek.fit.dots[alpha]).first, -1);
}

// A Windows font's codes are taken in its character set's code page: 0xC1 is Alpha in Greek, A with
// an acute accent in Western, and character 193 in a symbol font. Its ascent sets the baseline.
TEST_F(FreeTypeFonts, WindowsFontsGoByTheirCharacterSet) {
    const struct {
        unsigned charset;
        int ascent;
        int characterOfC1;
    } cases[] = {
        {161, 6, characterOf(0x0391)}, {77, 6, characterOf(0x00A1)}, // Mac Roman's inverted exclamation mark
        {0, 6, characterOf(0x00C1)},   {0, 5, characterOf(0x00C1)},  {2, 6, 0xC1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charset);
        const QByteArray font = windowsFnt(c.charset, 7, c.ascent, 0x41, 0xC1, {{0x41, kM}, {0xC1, kT}});
        const ImportResult result = formats::importBytes(font, path("hand.fnt"), ImportOptions{});
        ASSERT_TRUE(result.ok()) << result.detail.toStdString();
        const int down = formats::kCellAscent - c.ascent;
        EXPECT_EQ(result.fit.dots[std::size_t(c.characterOfC1)], cellOf(kT, down));
        const int a = c.charset == 2 ? 0x41 : characterOf('A');
        EXPECT_EQ(result.fit.dots[std::size_t(a)], cellOf(kM, down));
        EXPECT_EQ(result.fit.cutDots, 0);
    }
}

// A code that its code page has no character for (0xD2 in Greek CP1253) gives the glyph no code: it is
// named by the code alone, as a BDF glyph of no character is named by its name alone, never as a
// character beyond Unicode.
TEST_F(FreeTypeFonts, ACodeWithoutACharacterIsNamedByItsCode) {
    const QByteArray font = windowsFnt(161, 7, 6, 0xD2, 0xD3, {{0xD2, kM}, {0xD3, kT}});
    const ImportResult result = formats::importBytes(font, path("greek.fnt"), ImportOptions{});
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(result.fit.dots[std::size_t(characterOf(0x03A3))], cellOf(kT)); // 0xD3, Sigma
    EXPECT_EQ(result.fit.firstWithoutPlace, QStringList{QStringLiteral("code 210")});
    const QString summary =
        formats::messages::importSummary(result.fit, std::bitset<model::kGlyphCount>().set(),
                                         formats::messages::Others::Kept, formats::messages::Shown::OneLine);
    EXPECT_TRUE(summary.contains(QStringLiteral("code 210"))) << summary.toStdString();
    EXPECT_FALSE(summary.contains(QStringLiteral("U+110000"))) << summary.toStdString();
}

// JIS X 0201's half-width katakana (0xA1 to 0xDF) have no place in the font.
TEST_F(FreeTypeFonts, JisX0201KatakanaHaveNoPlace) {
    const ImportResult jis = formats::importFile(kX11 + QStringLiteral("7x14-JISX0201.1976-0.pcf.gz"), {});
    ASSERT_TRUE(jis.ok()) << jis.detail.toStdString();
    EXPECT_GE(jis.fit.withoutPlace, 0xDF - 0xA1 + 1);
    EXPECT_TRUE(jis.fit.placed.test(std::size_t(characterOf('A'))));
}

// Of the strikes a font has, the one of 7 pixels or the nearest (the smaller of two as near), or
// the one asked for; an outline font renders a size that none of its strikes has.
TEST_F(FreeTypeFonts, StrikeChoice) {
    const QByteArray fon = windowsFon(
        {windowsFnt(0, 8, 7, 0x41, 0x41, {{0x41, kT}}), windowsFnt(0, 6, 5, 0x41, 0x41, {{0x41, kM}})});
    const std::size_t a = std::size_t(characterOf('A'));
    const model::GlyphDots six = cellOf(kM, 1);
    const model::GlyphDots eight = cellOf(kT, -1);
    const struct {
        int pixelSize;
        model::GlyphDots expected;
    } cases[] = {{0, six}, {7, six}, {1, six}, {6, six}, {8, eight}, {64, eight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixelSize);
        ImportOptions options;
        options.pixelSize = c.pixelSize;
        const ImportResult result = formats::importBytes(fon, path("two.fon"), options);
        ASSERT_TRUE(result.ok()) << result.detail.toStdString();
        EXPECT_EQ(result.fit.dots[a], c.expected);
    }
    // Misaki's outlines at its strike's 8 pixels give the strike; at 16 they are rendered, larger.
    ImportOptions options;
    const ImportResult chosen = formats::importFile(kMisaki, options);
    options.pixelSize = 8;
    const ImportResult strike = formats::importFile(kMisaki, options);
    options.pixelSize = 16;
    const ImportResult rendered = formats::importFile(kMisaki, options);
    ASSERT_TRUE(chosen.ok() && strike.ok() && rendered.ok());
    EXPECT_EQ(strike.fit.dots, chosen.fit.dots);
    EXPECT_GT(rendered.fit.cutDots, strike.fit.cutDots);
}

// Each kind is told from its first bytes, a gzip-compressed PCF by its name; Import reads each.
TEST_F(FreeTypeFonts, KindsByTheirBytesAndNames) {
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<Kind> byBytes;
        Kind bySuffix;
    } cases[] = {
        {"a.pcf.gz", fileBytes(kX11 + QStringLiteral("5x7.pcf.gz")), std::nullopt, Kind::PcfFont},
        {"A.PCF.GZ", fileBytes(kX11 + QStringLiteral("4x6.pcf.gz")), std::nullopt, Kind::PcfFont},
        {"a.fnt", windowsFnt(0, 7, 6, 0x41, 0x41, {{0x41, kM}}), Kind::WindowsFont, Kind::WindowsFont},
        {"a.fon", windowsFon({windowsFnt(0, 7, 6, 0x41, 0x41, {{0x41, kM}})}), Kind::WindowsFont,
         Kind::WindowsFont},
        {"a.ttf", fileBytes(kDejaVu), Kind::OpenTypeFont, Kind::OpenTypeFont},
        {"a.otb", fileBytes(kCreep), Kind::OpenTypeFont, Kind::OpenTypeFont},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        for (const formats::FileKind& kind : formats::fileKinds())
            EXPECT_EQ(kind.supportsFile(c.bytes), c.byBytes == kind.kind) << kind.name;
        const formats::FileKind* bySuffix = formats::kindBySuffix(QString::fromLatin1(c.name));
        ASSERT_NE(bySuffix, nullptr);
        EXPECT_EQ(bySuffix->kind, c.bySuffix);
        // Only imported: neither read whole nor written.
        EXPECT_EQ(bySuffix->capabilities,
                  formats::Capabilities(formats::Capability::ReadSource) | formats::Capability::Import);
        EXPECT_EQ(formats::kindBySuffix(QString::fromLatin1(c.name), formats::Capability::Write), nullptr);
        // Import fits the font as it stands.
        const QString file = write(c.name, c.bytes);
        const formats::ImportResult read = formats::importFile(file, ImportOptions{});
        ASSERT_TRUE(read.ok()) << read.detail.toStdString();
        EXPECT_NE(inkRows(read.fit.dots[std::size_t(characterOf('A'))]).first, -1);
    }
    // The PCF signature, uncompressed.
    EXPECT_TRUE(formats::fileKind(Kind::PcfFont)
                    .supportsFile(QByteArrayView("\x01"
                                                 "fcp\x0f\0\0\0",
                                                 8)));
}

// A gzip-compressed font is inflated once, before FreeType reads it: one whose glyphs lie in reverse
// order after padding reads as the plain font, up to the size of a font read uncompressed, whatever
// the trailer says and however many members the stream has; one that inflates to more is too large,
// in those words, as is a plain file past the bound; a stream cut short or damaged is refused.
TEST_F(FreeTypeFonts, CompressedFontsAreInflatedOnceUpToThePlainBound) {
    const QByteArray plain = testsupport::gunzip(fileBytes(kX11 + QStringLiteral("5x7.pcf.gz")));
    ASSERT_FALSE(plain.isEmpty());
    const ImportResult reference = formats::importFile(kX11 + QStringLiteral("5x7.pcf.gz"), {});
    ASSERT_TRUE(reference.ok());
    const qint64 room =
        formats::freetypefont::kMaxInflatedSize - testsupport::reversedAfterPadding(plain, 0).size();
    ASSERT_EQ(formats::freetypefont::kMaxInflatedSize, formats::freetypefont::kMaxFileSize);
    const QByteArray largest = testsupport::reversedAfterPadding(plain, room);
    const QByteArray larger = testsupport::reversedAfterPadding(plain, room + 1);
    // A stream whose trailer says it inflates to 100 bytes, but that inflates to more than the bound.
    QByteArray lying = testsupport::gzip(larger);
    lying.replace(lying.size() - 4, 4, QByteArray("\x64\0\0\0", 4));
    QByteArray damaged = testsupport::gzip(plain);
    damaged[damaged.size() - 6] = char(damaged[damaged.size() - 6] ^ 1); // the stored CRC-32
    // Three members, as `cat a.gz b.gz c.gz` writes them: the first small, so that the last
    // trailer tells much less than the whole.
    const QByteArray padded = testsupport::reversedAfterPadding(plain, 7 * 1024 * 1024);
    const QByteArray members = testsupport::gzip(padded.left(1000)) +
                               testsupport::gzip(padded.mid(1000, padded.size() - 2000)) +
                               testsupport::gzip(padded.right(1000));
    const char* const tooLarge = "The compressed font inflates to more than 32 MiB";
    const struct {
        const char* name;
        QByteArray bytes;
        ReadStatus status;
        const char* why; // null: read as the plain font
    } cases[] = {
        {"reversed.pcf.gz", testsupport::gzip(testsupport::reversedAfterPadding(plain, 0)), ReadStatus::Ok,
         nullptr},
        {"largest.pcf", largest, ReadStatus::Ok, nullptr},
        {"largest.pcf.gz", testsupport::gzip(largest), ReadStatus::Ok, nullptr},
        {"members.pcf.gz", members, ReadStatus::Ok, nullptr},
        {"trailing zeros.pcf.gz", testsupport::gzip(plain) + QByteArray(512, '\0'), ReadStatus::Ok, nullptr},
        {"larger.pcf", larger, ReadStatus::FileTooLarge, "The file is larger than 32 MiB"},
        {"larger.pcf.gz", testsupport::gzip(larger), ReadStatus::FileTooLarge, tooLarge},
        {"lying.pcf.gz", lying, ReadStatus::FileTooLarge, tooLarge},
        {"damaged.pcf.gz", damaged, ReadStatus::NotFont,
         "The compressed font is damaged: incorrect data check"},
        {"cut member.pcf.gz", members.left(members.size() - 3), ReadStatus::NotFont, nullptr},
        {"empty.pcf.gz", testsupport::gzip({}), ReadStatus::NotFont, "The compressed font is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const ImportResult result = formats::importFile(write(c.name, c.bytes), {});
        EXPECT_EQ(result.status, c.status) << result.detail.toStdString();
        if (c.status == ReadStatus::Ok) {
            EXPECT_EQ(result.fit.dots, reference.fit.dots);
            EXPECT_EQ(result.fit.withoutPlace, reference.fit.withoutPlace);
        } else if (c.why) {
            EXPECT_EQ(result.detail, QLatin1String(c.why));
        } else {
            EXPECT_TRUE(result.detail.startsWith(QLatin1String("The compressed font ends early, after ")))
                << result.detail.toStdString();
        }
    }
    // A file too large is told so, not as a file of another kind.
    EXPECT_EQ(formats::messages::readMessage(ReadStatus::FileTooLarge),
              QLatin1String("This font file is too large to read!"));
}

// A glyph FreeType cannot load (its bitmap lies past the end of the file) is named in the summary and
// never placed; the others are. A font none of whose glyphs loads is refused.
TEST_F(FreeTypeFonts, GlyphsThatCannotBeReadAreNamedNotPlaced) {
    const auto pointPastTheEnd = [](QByteArray font, unsigned first, unsigned code) {
        putWord(font, 118 + 4 * int(code - first) + 2, unsigned(font.size()));
        return font;
    };
    const QByteArray font =
        pointPastTheEnd(windowsFnt(0, 7, 6, 0x41, 0x42, {{0x41, kM}, {0x42, kT}}), 0x41, 0x42);
    const ImportResult result = formats::importBytes(font, path("cut.fnt"), ImportOptions{});
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(result.fit.dots[std::size_t(characterOf('A'))], cellOf(kM));
    const std::size_t b = std::size_t(characterOf('B'));
    EXPECT_FALSE(result.fit.placed.test(b));
    ASSERT_EQ(result.fit.unreadable.size(), 1u);
    EXPECT_EQ(result.fit.unreadable[0].character, int(b));
    const QString summary =
        formats::messages::importSummary(result.fit, std::bitset<model::kGlyphCount>().set(),
                                         formats::messages::Others::Kept, formats::messages::Shown::OneLine);
    EXPECT_TRUE(summary.contains(QStringLiteral("1 glyph of the file cannot be read (")) &&
                summary.contains(QStringLiteral("was not placed: U+0042.")))
        << summary.toStdString();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("1 glyph placed. 254 characters")))
        << summary.toStdString();

    const ImportResult none = formats::importBytes(
        pointPastTheEnd(pointPastTheEnd(windowsFnt(0, 7, 6, 0x41, 0x42, {}), 0x41, 0x41), 0x41, 0x42),
        path("none.fnt"), ImportOptions{});
    EXPECT_EQ(none.status, ReadStatus::NotFont);
    EXPECT_TRUE(none.detail.startsWith(QStringLiteral("No glyph of the font can be read: ")))
        << none.detail.toStdString();
}

// Refusals name the kind and say why: empty, cut short, a signature over garbage, an absurd size.
TEST_F(FreeTypeFonts, Refusals) {
    const QByteArray dejaVu = fileBytes(kDejaVu);
    const QByteArray misaki = fileBytes(kMisaki);
    const QByteArray fnt = windowsFnt(0, 7, 6, 0x41, 0x5A, {{0x41, kM}});
    const struct {
        const char* name;
        QByteArray bytes;
        int pixelSize;
        const char* why; // the start of the reason
    } cases[] = {
        {"empty.ttf", QByteArray(""), 0, "The file is empty"},
        {"cut.ttf", dejaVu.left(3000), 0, "FreeType cannot read the font"},
        // Cut inside its outlines: FreeType would read it as a font without them, every glyph blank.
        {"misaki10.ttf", misaki.left(misaki.size() / 10), 0, "The font ends early: its table 'glyf'"},
        {"misaki50.ttf", misaki.left(misaki.size() / 2), 0, "The font ends early: its table 'glyf'"},
        {"misaki90.ttf", misaki.left(misaki.size() * 9 / 10), 0, "The font ends early: its table 'glyf'"},
        {"dejavu90.ttf", dejaVu.left(dejaVu.size() * 9 / 10), 0, "The font ends early"},
        {"creep90.otb", fileBytes(kCreep).left(fileBytes(kCreep).size() * 9 / 10), 0, "The font ends early"},
        {"cut.pcf.gz", fileBytes(kX11 + QStringLiteral("5x7.pcf.gz")).left(3000), 0,
         "The compressed font ends early"},
        {"cut.fnt", fnt.left(200), 0, "FreeType cannot read the font"},
        {"charset.fnt", windowsFnt(99, 7, 6, 0x41, 0x5A, {{0x41, kM}}), 0,
         "The Windows font has the unknown character set 99"},
        {"garbage.pcf",
         QByteArray("\x01"
                    "fcp",
                    4) +
             QByteArray(600, '\xA5'),
         0, "FreeType cannot read the font"},
        {"garbage.fon", QByteArray("MZ") + QByteArray(600, '\0'), 0, "FreeType cannot read the font"},
        {"garbage.otf", QByteArray("OTTO") + QByteArray(600, '\x7F'), 0, "FreeType cannot read the font"},
        {"large.ttf", dejaVu, 1000, "A size of 1000 pixels is not one from 1 to 64"},
        {"negative.ttf", dejaVu, -1, "A size of -1 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImportOptions options;
        options.pixelSize = c.pixelSize;
        const ImportResult result = formats::importFile(write(c.name, c.bytes), options);
        EXPECT_EQ(result.status, ReadStatus::NotFont);
        EXPECT_TRUE(result.detail.startsWith(QLatin1String(c.why))) << result.detail.toStdString();
        EXPECT_EQ(result.fit.placed.count(), 0u);
        const QString shown =
            formats::messages::failure({result.status, {}, result.detail}, formats::messages::Shown::Box);
        EXPECT_TRUE(shown.startsWith(QLatin1String(formats::messages::kNotFont) + QLatin1Char('\n')))
            << shown.toStdString();
    }
    // Too large to read at all.
    const formats::SourceResult huge =
        formats::freetypefont::decode(QByteArray(int(formats::freetypefont::kMaxFileSize) + 1, '\0'), {});
    EXPECT_EQ(huge.status, ReadStatus::FileTooLarge);
    EXPECT_TRUE(huge.font.glyphs.empty());
}

} // namespace
