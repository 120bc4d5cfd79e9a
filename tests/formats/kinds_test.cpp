#include "formats/kinds.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

#include "formats/bdf.h"
#include "formats/fileio.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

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
    // A PNG file is written as the font sheet PNG and read as a picture.
    const struct {
        const char* path;
        std::optional<Kind> kind;
    } read[] = {{"sheet.png", Kind::Picture},
                {"font.bdf", Kind::Bdf},
                {"font.h", std::nullopt},
                {"font", std::nullopt}};
    for (const auto& c : read) {
        const formats::FileKind* kind = formats::readableKindBySuffix(QString::fromLatin1(c.path));
        EXPECT_EQ(kind ? std::optional<Kind>(kind->kind) : std::nullopt, c.kind) << c.path;
    }
    // The table lists every kind once, at its own place.
    for (const formats::FileKind& kind : formats::fileKinds())
        EXPECT_EQ(&formats::fileKind(kind.kind), &kind);
}

class FileKindFiles : public testsupport::TempFolderTest {};

// A file each writer wrote is recognised from its first bytes as its own kind and no other, and its
// kind's readers, on the path and on the bytes, give back the font. The fonts read through FreeType
// and pictures are only imported (freetypefont_test.cpp and picturegrid_test.cpp recognise them);
// the font sheet PNG is written only, and the picture kind reads it.
TEST_F(FileKindFiles, EachReadableKindRecognisesItsOwnFilesOnly) {
    const model::FontDots dots = testsupport::sampleFont();
    formats::WriteOptions options;
    options.name = "SAMPLE";
    options.scale = 2;
    for (const formats::FileKind& kind : formats::fileKinds()) {
        SCOPED_TRACE(kind.name);
        if (kind.kind == Kind::PcfFont || kind.kind == Kind::WindowsFont || kind.kind == Kind::OpenTypeFont ||
            kind.kind == Kind::Picture)
            continue;
        const formats::FileKind& reader =
            kind.kind == Kind::SheetPng ? formats::fileKind(Kind::Picture) : kind;
        const QString file = path(QStringLiteral("font.") + QLatin1String(kind.suffixes.front()));
        ASSERT_TRUE(kind.write(file, dots, options).ok());
        const formats::FileBytes written = formats::readAtMost(file, 1 << 20);
        ASSERT_TRUE(written.ok());
        for (const formats::FileKind& other : formats::fileKinds()) {
            // Hex lines begin with digits, as a font text file does; only Import tells kinds from
            // their bytes, and it offers neither.
            if (kind.kind == Kind::HexLines && other.kind == Kind::FontText)
                continue;
            EXPECT_EQ(other.supportsFile(written.bytes), other.kind == reader.kind && reader.readable())
                << other.name;
        }
        if (!reader.readable())
            continue;
        formats::ReadNotes notes;
        EXPECT_EQ(reader.read(file, notes).dots, dots);
        EXPECT_EQ(reader.decodeFile(written.bytes, notes).dots, dots);
        EXPECT_LE(written.bytes.size(), reader.maxBytes);
    }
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
    for (const formats::FileKind& kind : formats::fileKinds())
        EXPECT_TRUE(QString::fromLatin1(kind.dialogFilter).endsWith(QLatin1String("|All Files(*.*)|*.*")));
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
