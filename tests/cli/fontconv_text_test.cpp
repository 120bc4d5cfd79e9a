// fontconv --text run as a process: the calculator screen picture of a text in a font.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "formats/calcscreen.h"
#include "formats/fonttext.h"
#include "model/chartable.h"
#include "tests/cli/fontconv_run.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

using fontconvtest::Outcome;

// Each test gets its own folder with the sample font in in.8xfont, runs the program there, and
// compares the picture it wrote with one that render() draws in the test from the same dots.
class FontconvText : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        QFile font(path(QStringLiteral("in.8xfont")));
        ASSERT_TRUE(font.open(QIODevice::WriteOnly));
        // The local QFile closes as SetUp returns, which flushes the font to disk before a test
        // starts the program.
        font.write(formats::fonttext::encode(m_dots));
    }
    Outcome fontconv(const QStringList& arguments) const {
        return fontconvtest::fontconv(m_dir.path(), arguments);
    }
    // Plain files only, sorted by name, so the result can be compared directly with an expected
    // list; folders do not appear in it.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    const model::FontDots m_dots = testsupport::sampleFont();
};

TEST_F(FontconvText, WritesTheScreenPictureWithTheOptionsGiven) {
    const std::u32string text = U"Hello \u03B8$[\\nline 2\\065\\\\";
    const struct {
        QStringList options;
        // Zoom, cell height and inverse. The first case fixes the defaults at 1, 8 and false, and
        // the others change some of them, with values given both as "--zoom 3" and as "--zoom=8".
        formats::calcscreen::Options expected;
    } cases[] = {
        {{}, {1, 8, false}},
        {{"--zoom", "3"}, {3, 8, false}},
        {{"--zoom=8", "--cell", "6x7", "--inverse"}, {8, 7, true}},
        {{"--cell=6x8", "--inverse"}, {1, 8, true}},
    };
    for (const auto& c : cases) {
        // Without this, a run that wrote nothing could pass on the picture left by the case
        // before.
        QFile::remove(path(QStringLiteral("out.png")));
        QStringList arguments = {QStringLiteral("in.8xfont"), QStringLiteral("out.png"),
                                 QStringLiteral("--text"), QString::fromStdU32String(text)};
        const Outcome run = fontconv(arguments + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(run.err, QByteArray());
        // QImage equality also compares the pixel format, so the loaded picture is brought to
        // RGB32 whatever format the PNG reader chose.
        const QImage written = QImage(path(QStringLiteral("out.png"))).convertToFormat(QImage::Format_RGB32);
        // The screen is 96 x 64 pixels before zoom, so zoom 3 gives 288 x 192 and zoom 8 gives 768
        // x 512.
        EXPECT_EQ(written.size(), QSize(96 * c.expected.zoom, 64 * c.expected.zoom));
        EXPECT_EQ(written, formats::calcscreen::render(m_dots, model::screenCodes(text, true), c.expected))
            << c.options.join(QLatin1Char(' ')).toStdString();
    }
    // Character 255 of the sample font is all set: "\255" at the top left fills 5 x 7 pixels.
    ASSERT_EQ(fontconv({QStringLiteral("in.8xfont"), QStringLiteral("one.png"), QStringLiteral("--text"),
                        QStringLiteral("\\255")})
                  .exitCode,
              0);
    // No conversion is needed here, as pixel() returns a QRgb for any image format.
    const QImage one(path(QStringLiteral("one.png")));
    EXPECT_EQ(one.pixel(0, 0), formats::calcscreen::kInk);
    EXPECT_EQ(one.pixel(4, 6), formats::calcscreen::kInk);
    // Column 5 and row 7 are the first pixels outside the 5 x 7 dots, the spacing of a 6 x 8 cell,
    // and stay ground even for a full glyph.
    EXPECT_EQ(one.pixel(5, 0), formats::calcscreen::kGround);
    EXPECT_EQ(one.pixel(0, 7), formats::calcscreen::kGround);
}

// Characters that no character of the font stands for are hollow boxes in their cells, counted on the
// standard error; the run still succeeds.
TEST_F(FontconvText, CharactersNotInTheFontAreHollowBoxes) {
    const struct {
        std::u32string text;
        QByteArray says; // on the standard error
    } cases[] = {
        {U"\u20AC1\\n\U0001F600\t",
         "fontconv: out.png: 3 characters not in the font, drawn as hollow boxes\n"},
        {U"\u20ACA", "fontconv: out.png: 1 character not in the font, drawn as hollow boxes\n"},
        {U"AB", ""},
    };
    for (const auto& c : cases) {
        QFile::remove(path(QStringLiteral("out.png")));
        const Outcome run = fontconv({QStringLiteral("in.8xfont"), QStringLiteral("out.png"),
                                      QStringLiteral("--text"), QString::fromStdU32String(c.text)});
        EXPECT_EQ(run.exitCode, 0);
        // The whole output is compared, so "AB" must leave the standard error empty and one
        // missing character must be reported in the singular.
        EXPECT_EQ(run.err, c.says);
        const QImage written = QImage(path(QStringLiteral("out.png"))).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(written, formats::calcscreen::render(
                               m_dots, model::screenCodes(c.text, true, model::Unmapped::Mark), {}));
    }
    // The box: a frame of ink around ground.
    ASSERT_EQ(fontconv({QStringLiteral("in.8xfont"), QStringLiteral("box.png"), QStringLiteral("--text"),
                        QStringLiteral("\u20AC")})
                  .exitCode,
              0);
    const QImage box(path(QStringLiteral("box.png")));
    // Of the 35 pixels, the 20 on the edge are ink and the 3 x 5 inside are ground.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(box.pixel(x, y), x == 0 || x == 4 || y == 0 || y == 6 ? formats::calcscreen::kInk
                                                                            : formats::calcscreen::kGround)
                << x << " " << y;
}

TEST_F(FontconvText, UsageErrorsAndRefusalsWriteNothing) {
    // Appended to the cases that need a text; the two "needs --text" cases go without it.
    const QStringList text = {QStringLiteral("--text"), QStringLiteral("A")};
    const struct {
        QStringList arguments;
        // 2 for a command line the program rejects, 1 for a file that cannot be opened.
        int exitCode;
        const char* says;
    } cases[] = {
        {QStringList{"in.8xfont", "out.png", "--zoom", "0"} + text, 2, "--zoom takes 1 to 8"},
        {QStringList{"in.8xfont", "out.png", "--zoom", "9"} + text, 2, "--zoom takes 1 to 8"},
        {QStringList{"in.8xfont", "out.png", "--cell", "6x9"} + text, 2, "--cell takes 6x8 or 6x7"},
        {QStringList{"in.8xfont", "out.bmp"} + text, 2, "does not end in .png"},
        {QStringList{"in.8xfont", "out.png", "--scale", "2"} + text, 2, "--scale does not apply"},
        {{"in.8xfont", "out.bmp", "--zoom", "2"}, 2, "--zoom needs --text"},
        {{"in.8xfont", "out.bmp", "--inverse"}, 2, "--inverse needs --text"},
        {QStringList{"missing.8xfont", "out.png"} + text, 1, "missing.8xfont: File open error!"},
        {QStringList{"in.8xfont", "no/such/folder/out.png"} + text, 1, "File open error!"},
    };
    for (const auto& c : cases) {
        const Outcome run = fontconv(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.says;
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
        // The cases share one folder, so a file left behind by one of them would fail this check
        // for the later ones too.
        EXPECT_EQ(files(), QStringList{QStringLiteral("in.8xfont")}) << c.says;
    }
}

} // namespace
