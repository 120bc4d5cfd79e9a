#include "formats/importing.h"
#include "formats/kinds.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>
#include <optional>

#include "formats/bdf.h"
#include "formats/fileio.h"
#include "formats/messages.h"
#include "formats/picturegrid.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"
#include "tests/support/fonts.h"
#include "tests/support/kind_samples.h"
#include "tests/support/temp_folder.h"

namespace {

using formats::Capabilities;
using formats::Kind;
using formats::ReadStatus;

TEST(FileKinds, EachKindIsFoundByItsSuffixesInAnyCase) {
    const struct {
        const char* path;
        std::optional<Kind> kind;
    } cases[] = {
        {"font.8xfont", Kind::FontText},
        {"FONT.8XFONT", Kind::FontText},
        {"dir.bdf/font.8xp", Kind::Compiled},
        {"font.z80", Kind::Assembly},
        {"font.ASM", Kind::Assembly},
        {"sheet.Bmp", Kind::SheetBitmap},
        {"font.bdf", Kind::Bdf},
        {"font.h", Kind::CHeader},
        {"font.HEX", Kind::HexLines},
        {"sheet.png", Kind::SheetPng},
        {"font.pcf", Kind::PcfFont},
        {"font.pcf.gz", Kind::PcfFont},
        {"FONT.PCF.GZ", Kind::PcfFont},
        {"font.fnt", Kind::WindowsFont},
        {"font.FON", Kind::WindowsFont},
        {"font.ttf", Kind::OpenTypeFont},
        {"font.otf", Kind::OpenTypeFont},
        {"font.otb", Kind::OpenTypeFont},
        {"font.gz", std::nullopt},
        {".pcf", std::nullopt},
        {"sprites.GIF", Kind::Picture},
        {"font.bdf.txt", std::nullopt},
        {"bdf", std::nullopt},
        {"font.8xfont~", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const formats::FileKind* kind = formats::kindBySuffix(QString::fromLatin1(c.path));
        EXPECT_EQ(kind ? std::optional<Kind>(kind->kind) : std::nullopt, c.kind) << c.path;
    }
    // By what a kind can do: a PNG file is written as the font sheet PNG and read as a picture; the
    // fonts read through FreeType are never written, the assembly source never read.
    const struct {
        const char* path;
        formats::Capabilities can;
        std::optional<Kind> kind;
    } byCapability[] = {
        {"sheet.png", formats::kReadable, Kind::Picture},
        {"sheet.png", formats::Capability::Write, Kind::SheetPng},
        {"font.bdf", formats::kReadable, Kind::Bdf},
        {"font.bdf", formats::Capability::Write, Kind::Bdf},
        {"font.8xp", formats::kReadable, Kind::Compiled},
        {"font.pcf.gz", formats::kReadable, Kind::PcfFont},
        {"font.pcf.gz", formats::Capability::Write, std::nullopt},
        {"font.TTC", formats::kReadable, Kind::OpenTypeFont},
        {"font.ttf", formats::Capability::Write, std::nullopt},
        {"font.gif", formats::Capability::Write, std::nullopt},
        {"font.z80", formats::kReadable, std::nullopt},
        {"font.h", formats::kReadable, std::nullopt},
        {"font", formats::kReadable, std::nullopt},
    };
    for (const auto& c : byCapability) {
        const formats::FileKind* kind = formats::kindBySuffix(QString::fromLatin1(c.path), c.can);
        EXPECT_EQ(kind ? std::optional<Kind>(kind->kind) : std::nullopt, c.kind) << c.path;
    }
    // The table lists every kind once, at its own place.
    for (const formats::FileKind& kind : formats::fileKinds())
        EXPECT_EQ(&formats::fileKind(kind.kind), &kind);
}

// What each row says it can do and takes agrees with the functions it has and with its other facts.
TEST(FileKinds, EachRowsCapabilitiesAgreeWithItsFunctions) {
    using formats::Capability;
    using formats::Setting;
    for (const formats::FileKind& kind : formats::fileKinds()) {
        SCOPED_TRACE(kind.name);
        const bool read = kind.canAny(formats::kReadable);
        EXPECT_EQ(kind.read != nullptr, kind.can(Capability::ReadWhole));
        EXPECT_EQ(kind.decodeFile != nullptr, kind.can(Capability::ReadWhole));
        EXPECT_EQ(kind.decodeSource != nullptr, kind.can(Capability::ReadSource));
        EXPECT_EQ(kind.write != nullptr, kind.can(Capability::Write));
        // Import reads a kind whole or as a source font; whatever is read is told from its bytes
        // (a gzip-compressed PCF only by its name) and has a limit.
        EXPECT_TRUE(!kind.can(Capability::Import) ||
                    kind.canAny(Capabilities(Capability::ReadWhole) | Capability::ReadSource));
        EXPECT_TRUE(!kind.can(Capability::ReadSource) || kind.can(Capability::Import));
        EXPECT_EQ(kind.recognises != nullptr, read);
        EXPECT_EQ(kind.maxBytes > 0, read);
        EXPECT_TRUE(kind.canAny(formats::kReadable | Capability::Write));
        // Settings of reading belong to imported kinds, settings of writing to written ones.
        const formats::Settings reading{Setting::Grid, Setting::PixelSize};
        EXPECT_TRUE(!(kind.settings & reading) || kind.can(Capability::Import));
        EXPECT_TRUE(!(kind.settings & ~reading) || kind.can(Capability::Write));
        EXPECT_EQ(kind.maxScale > 0, kind.takes(Setting::Scale));
        // The dialog filter lists the kind's suffixes, the default extension first, then all files.
        EXPECT_EQ(kind.defaultSuffix(), QLatin1String(kind.suffixes.front()));
        const QString filter = QString::fromLatin1(kind.dialogFilter);
        const QString patterns = kind.nameFilter().section(QLatin1Char('|'), 1);
        EXPECT_TRUE(filter.startsWith(filter.section(QLatin1Char('('), 0, 0) + QLatin1Char('(') + patterns +
                                      QStringLiteral(")|") + patterns +
                                      QStringLiteral("|All Files(*.*)|*.*")))
            << filter.toStdString();
        EXPECT_NE(*kind.about, '\0');
    }
}

class FileKindFiles : public testsupport::TempFolderTest {};

// A file each writer wrote is recognised from its first bytes as its own kind and no other, and its
// kind's readers, on the path and on the bytes, give back the font. The kinds only imported are
// recognised in the import test below; the sheet PNG is read by the picture kind, and the calculator
// screen is a picture but no font.
TEST_F(FileKindFiles, EachWrittenKindRecognisesItsOwnFilesOnly) {
    const model::FontDots dots = testsupport::sampleFont();
    formats::WriteOptions options;
    options.name = "SAMPLE";
    options.scale = 2;
    options.text = {65, 66};
    for (const formats::FileKind& kind : formats::fileKinds()) {
        SCOPED_TRACE(kind.name);
        if (!kind.can(formats::Capability::Write))
            continue;
        const QString file = path(QStringLiteral("font.") + kind.defaultSuffix());
        ASSERT_TRUE(kind.write(file, dots, options).ok());
        const formats::FileKind* reader = formats::kindBySuffix(file, formats::kReadable);
        const formats::FileBytes written = formats::readAtMost(file, 1 << 20);
        ASSERT_TRUE(written.ok());
        for (const formats::FileKind& other : formats::fileKinds()) {
            // Hex lines begin with digits, as a font text file does; only Import tells kinds from
            // their bytes, and it offers neither.
            if (kind.kind == Kind::HexLines && other.kind == Kind::FontText)
                continue;
            EXPECT_EQ(other.supportsFile(written.bytes), reader == &other) << other.name;
        }
        if (!reader || kind.kind == Kind::CalcScreen)
            continue;
        EXPECT_EQ(reader->read(file).dots, dots);
        EXPECT_EQ(reader->decodeFile(written.bytes).dots, dots);
        EXPECT_LE(written.bytes.size(), reader->maxBytes);
    }
}

// Import reads a sample of every extension of every kind it offers, told from the bytes as the kind
// of that extension; the font is the one the sample holds where that is known. A pixel size changes
// what the kinds that take one give, and nothing else; a grid reads the sheet pictures' cells.
TEST_F(FileKindFiles, ImportReadsEveryExtensionOfEveryImportedKind) {
    const model::FontDots dots = testsupport::sampleFont();
    // Whether a pixel size changed what a sample of the kind gives: it cannot for a font of one size
    // alone (an FNT, the OTB), and does for one of several sizes or of outlines.
    std::map<Kind, bool> sizeTaken;
    const QStringList missing = testsupport::forEachSample(
        formats::Capability::Import, m_dir.path(), dots,
        [&](const formats::FileKind& kind, const QString& suffix, const testsupport::KindSample& sample) {
            SCOPED_TRACE(suffix.toStdString());
            EXPECT_EQ(formats::kindBySuffix(sample.path, formats::kReadable), &kind);
            const formats::FileBytes bytes = formats::readAtMost(sample.path, formats::importReadLimit());
            ASSERT_TRUE(bytes.ok());
            EXPECT_EQ(&formats::importedKind(bytes.bytes, sample.path), &kind);
            const formats::ImportResult plain = formats::importFile(sample.path, {});
            ASSERT_TRUE(plain.ok()) << plain.detail.toStdString();
            if (sample.dots) {
                EXPECT_EQ(plain.fit.dots, *sample.dots);
            } else {
                EXPECT_NE(plain.fit.dots[65], model::GlyphDots{}) << "A";
            }
            formats::ImportOptions sized;
            sized.pixelSize = 12;
            const formats::ImportResult large = formats::importFile(sample.path, sized);
            ASSERT_TRUE(large.ok()) << large.detail.toStdString();
            sizeTaken[kind.kind] = sizeTaken[kind.kind] || large.fit.dots != plain.fit.dots;
            if (kind.takes(formats::Setting::Grid)) {
                formats::ImportOptions gridded;
                gridded.grid = formats::picturegrid::sheetGrid(
                    {formats::sheetbitmap::kBaseWidth, formats::sheetbitmap::kBaseHeight});
                const formats::ImportResult cells = formats::importFile(sample.path, gridded);
                ASSERT_TRUE(cells.ok()) << cells.detail.toStdString();
                EXPECT_EQ(cells.fit.dots, dots);
            }
        });
    for (const auto& [kind, taken] : sizeTaken)
        EXPECT_EQ(taken, formats::fileKind(kind).takes(formats::Setting::PixelSize))
            << formats::fileKind(kind).name;
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.join(QStringLiteral("; ")).toStdString();
}

TEST(FileKinds, DialogFilters) {
    EXPECT_EQ(
        formats::importFilter(),
        QStringLiteral(
            "Fonts and Pictures(*.bdf;*.bmp;*.pcf;*.pcf.gz;*.fnt;*.fon;*.ttf;*.otf;*.otb;*.ttc;*.png;*.gif)|"
            "*.bdf;*.bmp;*.pcf;*.pcf.gz;*.fnt;*.fon;*.ttf;*.otf;*.otb;*.ttc;*.png;*.gif|BDF Font "
            "File(*.bdf)|*.bdf|"
            "Font Sheet Bitmap(*.bmp)|*.bmp|PCF Font(*.pcf;*.pcf.gz)|*.pcf;*.pcf.gz|"
            "Windows Font(*.fnt;*.fon)|*.fnt;*.fon|"
            "TrueType or OpenType Font(*.ttf;*.otf;*.otb;*.ttc)|*.ttf;*.otf;*.otb;*.ttc|"
            "Picture(*.png;*.gif)|*.png;*.gif|All Files(*.*)|*.*"));
    EXPECT_EQ(formats::fileKind(Kind::Assembly).nameFilter(),
              QStringLiteral("Kestrali Font Source(*.z80;*.asm)|*.z80;*.asm"));
    EXPECT_EQ(formats::importDefaultSuffix(), QStringLiteral("bdf"));
}

// Import takes the kind from the bytes, then from the suffix, then reads a BDF font; each refusal says
// why in the reason that follows the message.
TEST_F(FileKindFiles, ImportTellsTheKindFromTheBytes) {
    const model::FontDots dots = testsupport::sampleFont();
    const QByteArray sheet = formats::sheetbitmap::encode(dots, 1, true);
    const QByteArray bdf = formats::bdf::encode(dots);
    const struct {
        const char* name;
        QByteArray bytes; // none: no such file
        ReadStatus status;
        const char* message; // how the editor shows it, its start
    } cases[] = {
        {"sheet.picture", sheet, ReadStatus::Ok, ""},
        {"sheet.bmp", formats::sheetpng::encode(dots, 3), ReadStatus::Ok, ""},
        {"text.png", "hello", ReadStatus::NotPicture,
         "This file is not a Picture File(*.png;*.gif;*.bmp)!\nThe file is not a PNG, GIF or BMP picture"},
        {"sheet.bdf", sheet, ReadStatus::Ok, ""},
        {"font.bmp", "\n\n" + bdf, ReadStatus::Ok, ""},
        {"font", bdf, ReadStatus::Ok, ""},
        {"text.bmp", "hello", ReadStatus::NotSheetBitmap,
         "This file is not a Font Sheet Bitmap(*.bmp)!\nThe file is not a BMP picture"},
        {"text.txt", "hello", ReadStatus::NotBdf,
         "This file is not a BDF Font File(*.bdf)!\nThe file does not begin with STARTFONT"},
        {"huge.bmp", "BM" + QByteArray(int(formats::sheetbitmap::kMaxFileSize), '\0'),
         ReadStatus::NotSheetBitmap, "This file is not a Font Sheet Bitmap(*.bmp)!\nThe file is too large"},
        {"missing.bdf", {}, ReadStatus::OpenFailed, "File open error!"},
    };
    for (const auto& c : cases) {
        const QString file = path(c.name);
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(formats::writeFile(file, c.bytes).ok());
        }
        const formats::ImportResult result = formats::importFile(file, formats::ImportOptions{});
        EXPECT_EQ(result.status, c.status) << c.name;
        if (result.ok()) {
            EXPECT_EQ(result.fit.dots, dots) << c.name;
            EXPECT_TRUE(result.fit.placed.all()) << c.name;
            continue;
        }
        const QString shown = formats::messages::failure(result, formats::messages::Shown::Box);
        EXPECT_TRUE(shown.startsWith(QLatin1String(c.message))) << c.name << ": " << shown.toStdString();
        // A refusal's reason follows on the next line; a file that cannot be opened shows the message alone.
        EXPECT_EQ(shown.contains(QLatin1Char('\n')), result.status != ReadStatus::OpenFailed) << c.name;
    }
}

} // namespace
