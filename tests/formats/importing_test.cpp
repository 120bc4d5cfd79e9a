// readFont: a font of any kind that is read, from real files on disk.
#include "formats/importing.h"

#include <QFile>
#include <gtest/gtest.h>

#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

using formats::ReadStatus;

class ReadFont : public testsupport::TempFolderTest {
protected:
    // A BDF font with glyphs for characters 65 and 66 only, each a dot on the baseline at its origin and
    // a 1 x 2 bar above it.
    static QByteArray twoGlyphs() {
        QByteArray text = "STARTFONT 2.1\nFONT test\nSIZE 7 72 72\nFONTBOUNDINGBOX 5 7 0 -1\n"
                          "STARTPROPERTIES 2\nFONT_ASCENT 6\nFONT_DESCENT 1\nENDPROPERTIES\nCHARS 2\n";
        for (const char* encoding : {"65", "66"})
            text += QByteArray("STARTCHAR g") + encoding + "\nENCODING " + encoding +
                    "\nSWIDTH 857 0\nDWIDTH 6 0\nBBX 1 2 0 0\nBITMAP\n80\n80\nENDCHAR\n";
        return text + "ENDFONT\n";
    }
};

TEST_F(ReadFont, ReadsTheEditorsOwnKindsWholeWithEveryCharacter) {
    const model::FontDots font = testsupport::sampleFont();
    const QString text = path("font.8xfont");
    const QString program = path("font.8xp");
    ASSERT_TRUE(formats::fonttext::write(text, font).ok());
    ASSERT_TRUE(formats::compiled::write(program, font, "FONT").ok());
    for (const QString& file : {text, program}) {
        const formats::FontRead read = formats::readFont(file);
        ASSERT_TRUE(read.ok()) << file.toStdString() << ": " << read.detail.toStdString();
        EXPECT_EQ(read.dots, font);
        EXPECT_TRUE(read.has.all());
        EXPECT_FALSE(read.imported.has_value());
    }
}

TEST_F(ReadFont, ImportsAnyOtherFileWithTheCharactersItHasAndTheOptions) {
    // By its suffix, and told from its bytes when the suffix names no kind.
    for (const char* name : {"two.bdf", "two.font"}) {
        const formats::FontRead read = formats::readFont(written(name, twoGlyphs()));
        ASSERT_TRUE(read.ok()) << name << ": " << read.detail.toStdString();
        EXPECT_EQ(read.has.count(), 2u) << name;
        EXPECT_TRUE(read.has.test(65) && read.has.test(66)) << name;
        ASSERT_TRUE(read.imported.has_value());
        EXPECT_EQ(read.imported->placed, read.has);
        EXPECT_EQ(read.dots[67], model::GlyphDots{}) << "a character without a glyph is clear";
        int set = 0;
        for (const auto& row : read.dots[65])
            for (const std::uint8_t dot : row)
                set += dot;
        EXPECT_EQ(set, 2) << name;
    }
    // The shift moves every glyph before the cut.
    const QString file = path("two.bdf");
    const formats::FontRead plain = formats::readFont(file);
    formats::ImportOptions right;
    right.fit = {1, 0};
    const formats::FontRead moved = formats::readFont(file, right);
    ASSERT_TRUE(moved.ok());
    for (int r = 0; r < model::kGlyphHeight; ++r) {
        EXPECT_EQ(moved.dots[65][r][0], 0) << r;
        for (int c = 0; c + 1 < model::kGlyphWidth; ++c)
            EXPECT_EQ(moved.dots[65][r][c + 1], plain.dots[65][r][c]) << r << ", " << c;
    }
}

TEST_F(ReadFont, RefusesWithTheReadersStatusAndReason) {
    const struct {
        const char* name;
        QByteArray bytes; // nothing written when empty
        ReadStatus status;
        const char* message;
    } cases[] = {
        {"missing.8xfont", {}, ReadStatus::OpenFailed, formats::messages::kFileOpenError},
        {"missing.bdf", {}, ReadStatus::OpenFailed, formats::messages::kFileOpenError},
        {"text.8xp", "hello", ReadStatus::NotTiFile, formats::messages::kNotTiFile},
        {"text.bdf", "hello", ReadStatus::NotBdf, formats::messages::kNotBdfFont},
    };
    for (const auto& c : cases) {
        const QString file = c.bytes.isEmpty() ? path(c.name) : written(c.name, c.bytes);
        const formats::FontRead read = formats::readFont(file);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_FALSE(read.detail.isEmpty()) << c.name;
        EXPECT_TRUE(read.has.none()) << c.name;
        const QString line = formats::messages::failure(read, formats::messages::Shown::OneLine);
        EXPECT_EQ(line, QLatin1String(c.message) + QLatin1Char(' ') + read.detail) << c.name;
    }
}

} // namespace
