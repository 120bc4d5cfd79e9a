// fontconv --grid run as a process: a picture of glyph cells, drawn here and saved as PNG and BMP
// files, converted to the editor's files.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include "formats/fonttext.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "tests/cli/fontconv_run.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

using fontconvtest::Outcome;

// 10 x 4 cells of 12 x 16 pixels from pixel (2, 2), 4 pixels apart, each glyph of the font from
// character 32 on drawn at 2 x 2 pixels a dot; the gaps black, so that a wrong grid shows.
constexpr int kColumns = 10;
// Ten columns by four rows give 40 cells. The summary text expected below spells out 40 and the
// remaining 216 of 256 characters as literals, so it has to follow a change here.
constexpr int kRows = 4;
// The cells fill row by row from this character, so they hold characters 32 to 71; the --first 32
// in the runs has to agree.
constexpr int kFirst = 32;

QImage sprites(const model::FontDots& font) {
    // The last column and row have no gap after them, hence the minus 4: 2 + 160 - 4 = 158 wide
    // and 2 + 80 - 4 = 78 high. One refusal below quotes this size.
    QImage image(2 + kColumns * 16 - 4, 2 + kRows * 20 - 4, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the margin and the gaps are defined only by this
    // fill.
    image.fill(Qt::black);
    QPainter painter(&image);
    for (int k = 0; k < kColumns * kRows; ++k) {
        // The remainder picks the column and the quotient the row; a step is the cell plus its
        // gap, 12 + 4 across and 16 + 4 down. Cell 13 is column 3 of row 1, so its corner is (2 +
        // 48, 2 + 20) = (50, 22).
        const int left = 2 + k % kColumns * 16;
        const int top = 2 + k / kColumns * 20;
        painter.fillRect(left, top, 12, 16, Qt::white);
        // A set dot becomes a black 2 x 2 block measured from the cell's corner: row 3, column 4
        // starts at (left + 8, top + 6).
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                if (font[kFirst + k][r][c])
                    painter.fillRect(left + 2 * c, top + 2 * r, 2, 2, Qt::black);
    }
    return image;
}

// Gives each test the same font as two pictures and as a font text file, plus the font a correct
// conversion of the pictures must give.
class FontconvGrid : public testsupport::TempFolderTest {
protected:
    // A failed ASSERT here keeps the test body from running, so no test converts a picture that
    // was not saved.
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(sprites(m_dots).save(path("sprites.png"), "PNG"));
        ASSERT_TRUE(sprites(m_dots).save(path("sprites.bmp"), "BMP"));
        ASSERT_TRUE(testsupport::writeAll(path("in.8xfont"), formats::fonttext::encode(m_dots)));
        // Only characters 32 to 71 are copied; the rest stay clear, as the pictures have no cells
        // for them.
        for (int n = kFirst; n < kFirst + kColumns * kRows; ++n)
            m_expected[n] = m_dots[n];
    }
    Outcome fontconv(const QStringList& arguments) const {
        return fontconvtest::fontconv(m_dir.path(), arguments);
    }
    // Sorted by name, so that two listings compare equal whatever order the file system gives.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }

    const model::FontDots m_dots = testsupport::sampleFont();
    model::FontDots m_expected{}; // the glyphs of the cells, the other characters clear
};

// The first two cases must give the same font although one spells options with a space and the
// other with an equals sign, a threshold and a closing "--": the drawing is pure black and white.
// The third uses scale 2 both to read the cells and to write the sheet.
TEST_F(FontconvGrid, ReadsThePictureAsAGridOfCells) {
    const struct {
        QStringList arguments;
        const char* output;
        QByteArray expected;
    } cases[] = {
        {{"--grid", "12x16+2+2,4", "--scale", "2", "--first", "32", "sprites.png", "out.8xfont"},
         "out.8xfont",
         formats::fonttext::encode(m_expected)},
        {{"--grid=12x16+2+2,4", "--scale=2", "--first=32", "--threshold=60", "--", "sprites.bmp",
          "out.8xfont"},
         "out.8xfont",
         formats::fonttext::encode(m_expected)},
        // --scale is the sheet's too.
        {{"--grid", "12x16+2+2,4", "--scale", "2", "--first", "32", "sprites.png", "out.bmp"},
         "out.bmp",
         formats::sheetbitmap::encode(m_expected, 2, true)},
    };
    for (const auto& c : cases) {
        const QString joined = c.arguments.join(QLatin1Char(' '));
        const Outcome run = fontconv(c.arguments);
        EXPECT_EQ(run.exitCode, 0) << joined.toStdString() << ": " << run.err.constData();
        // The import's summary: the 40 cells placed, the other characters clear.
        EXPECT_TRUE(
            run.err.endsWith(": 40 glyphs placed. 216 characters have no glyph in the file and are clear.\n"))
            << run.err.constData();
        EXPECT_TRUE(testsupport::readAll(path(c.output)) == c.expected) << joined.toStdString();
        // The first two cases share an output name; without the removal, a run that wrote nothing
        // would be compared with the file of the run before.
        QFile::remove(path(c.output));
    }
}

// Exit 1 is for a grid that does not suit this picture, exit 2 for a command line that is wrong in
// itself. An origin x of 200 is a valid option but lies beyond the 158 pixels, so it gives 1,
// while 9999 is out of the option's range and gives 2.
TEST_F(FontconvGrid, RefusalsAndUsageErrors) {
    const QString badGrid = QString::fromLatin1(formats::messages::kBadGrid);
    const struct {
        QStringList arguments;
        int exitCode;
        QString line; // the start of the standard error
    } cases[] = {
        {{"--grid", "12x16+2+2,4", "--scale", "13", "sprites.png", "out.8xfont"},
         1,
         "fontconv: sprites.png: " + badGrid + " A cell of 12 x 16 pixels holds no dot of 13 x 13 pixels."},
        {{"--grid", "12x16+200+2", "sprites.png", "out.8xfont"},
         1,
         "fontconv: sprites.png: " + badGrid + " No whole cell of 12 x 16 pixels from (200, 2)"},
        {{"sprites.png", "out.8xfont"},
         1,
         "fontconv: sprites.png: " + badGrid + " The picture of 158 x 78 pixels"},
        {{"--grid", "12x16", "in.8xfont", "out.8xp"},
         2,
         "fontconv: --grid reads a picture (.bmp .png .gif), not in.8xfont."},
        {{"--grid", "12", "sprites.png", "out.8xfont"}, 2, "fontconv: --grid takes CWxCH[+X+Y][,GAP]"},
        {{"--grid", "12x16+2", "sprites.png", "out.8xfont"}, 2, "fontconv: --grid takes"},
        {{"--grid", "12x16,-1", "sprites.png", "out.8xfont"}, 2, "fontconv: --grid takes"},
        {{"--grid", " 12x16", "sprites.png", "out.8xfont"}, 2, "fontconv: --grid takes"},
        {{"--grid", "0x16", "sprites.png", "out.8xfont"}, 2, "fontconv: --grid 0x16: The cell width is 0"},
        {{"--grid", "12x16+9999+0", "sprites.png", "out.8xfont"},
         2,
         "fontconv: --grid 12x16+9999+0: The origin x"},
        {{"--grid", "12x16", "--scale", "65", "sprites.png", "out.8xfont"},
         2,
         "fontconv: --scale takes 1 to 64"},
        {{"--grid", "12x16", "--scale", "+2", "sprites.png", "out.8xfont"},
         2,
         "fontconv: --scale takes 1 to 64"},
        {{"--grid", "12x16", "--first", "256", "sprites.png", "out.8xfont"},
         2,
         "fontconv: --first takes 0 to 255"},
        {{"--grid", "12x16", "--threshold", "0", "sprites.png", "out.8xfont"},
         2,
         "fontconv: --threshold takes"},
        {{"--grid", "12x16", "--scale", "5", "sprites.png", "out.bmp"},
         2,
         "fontconv: --scale takes 1 to 4 for out.bmp"},
        {{"--first", "32", "sprites.png", "out.8xfont"}, 2, "fontconv: --first needs --grid."},
        {{"--threshold", "40", "sprites.png", "out.8xfont"}, 2, "fontconv: --threshold needs --grid."},
        {{"--scale", "2", "sprites.png", "out.8xfont"}, 2, "fontconv: --scale does not apply to out.8xfont"},
        {{"--grid", "12x16", "--text", "A", "sprites.png", "out.png"}, 2, "fontconv: --grid does not apply"},
    };
    // Taken once the fixture's inputs exist, so any additional name after the runs is an output
    // that a refused command left behind.
    const QStringList before = files();
    for (const auto& c : cases) {
        const QString joined = c.arguments.join(QLatin1Char(' '));
        const Outcome run = fontconv(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << joined.toStdString();
        EXPECT_TRUE(QString::fromLocal8Bit(run.err).startsWith(c.line))
            << joined.toStdString() << ": " << run.err.constData();
        // A refusal is one line; a usage error goes on with the usage.
        EXPECT_EQ(run.err.count('\n') == 1, c.exitCode == 1) << run.err.constData();
    }
    EXPECT_EQ(files(), before);
}

// The example printed by the help is run as it stands, so its picture name, grid, scale and first
// character must match what the fixture draws; change them together.
TEST_F(FontconvGrid, TheHelpDescribesTheGridAndItsExampleRuns) {
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(QStringLiteral(FONTCONV_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
    for (const char* option : {"--grid <CWxCH[+X+Y][,GAP]>", "--first <0-255>", "--threshold <1-100>"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    const qsizetype at = help.indexOf(QLatin1String("  fontconv --grid "));
    ASSERT_GE(at, 0) << help.toStdString();
    // Keeps the one line of the example and strips its indentation, which would otherwise give
    // empty arguments when split.
    const QString example = help.mid(at).section(QLatin1Char('\n'), 0, 0).trimmed();
    // Splitting at single spaces means the example can hold no quoted argument; mid(1) drops the
    // program's name.
    const Outcome run = fontconv(example.split(QLatin1Char(' ')).mid(1));
    EXPECT_EQ(run.exitCode, 0) << example.toStdString() << ": " << run.err.constData();
    EXPECT_TRUE(testsupport::readAll(path("myfont.8xfont")) == formats::fonttext::encode(m_expected));
}

} // namespace
