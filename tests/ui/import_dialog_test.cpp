// The Import dialog offscreen: its fields, its live picture of the sheet, and the options it returns
// through the modal seam.
#include <QBuffer>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <string_view>
#include <tuple>
#include <vector>

#include "formats/bdf.h"
#include "formats/freetypefont.h"
#include "formats/importedfile.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "formats/sourcefont.h"
#include "tests/support/fonts.h"
#include "tests/support/scripted_seam.h"
#include "tests/support/temp_folder.h"
#include "ui/ImportDialog.h"

namespace {

// A sprite sheet of 7 x 3 cells of 12 x 16 pixels, each glyph of the font drawn at 2 pixels a dot
// from character 65 on, as PNG bytes.
constexpr int kColumns = 7;
constexpr int kRows = 3;
constexpr int kFirst = 65;

QByteArray spriteSheet(const model::FontDots& font) {
    QImage image(kColumns * 12, kRows * 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int k = 0; k < kColumns * kRows; ++k)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                if (font[kFirst + k][r][c])
                    painter.fillRect(k % kColumns * 12 + 2 * c, k / kColumns * 16 + 2 * r, 2, 2, Qt::black);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What a merge of these glyphs of the font, placed from `first` on, gives.
formats::FitResult placedRun(const model::FontDots& font, int first, int count) {
    formats::FitResult fit;
    for (int n = first; n < first + count; ++n) {
        fit.dots[n] = font[n];
        fit.placed.set(n);
    }
    return fit;
}

// The sheet picture of a merge of these glyphs into every character of the font.
QImage sheetOf(const model::FontDots& font, const formats::FitResult& placed,
               int dotSize = ImportDialog::kDotSize) {
    return ImportDialog::sheetPicture(formats::importInto(font, placed, formats::allCharacters()), dotSize);
}

class ImportDialogTest : public testsupport::TempFolderTest {
protected:
    // Each test starts with no grid of an earlier picture.
    ImportDialogTest() { ImportDialog::forgetLastGrid(); }
    ~ImportDialogTest() override { ImportDialog::forgetLastGrid(); }

    const model::FontDots m_working = testsupport::stripedFont(0);
    const model::FontDots m_file = testsupport::sampleFont();
};

// The picture: the font sheet view at 2 pixels a dot, the file's glyphs black, the working font's
// kept glyphs grey.
TEST_F(ImportDialogTest, TheSheetPictureShowsPlacedAndKeptGlyphs) {
    model::FontDots working{};
    working[0][0][0] = 1;
    working[17][6][4] = 1;
    formats::FitResult placed;
    placed.placed.set(17);
    placed.placed.set(255);
    placed.dots[255][3][2] = 1;
    const QImage picture = sheetOf(working, placed);
    ASSERT_EQ(picture.size(), QSize(241, 337));
    const struct {
        int x, y;
        QRgb colour;
        const char* what;
    } pixels[] = {
        {1, 1, ImportDialog::kKeptDot, "char 0, dot (0, 0), kept"},
        {2, 2, ImportDialog::kKeptDot, "its last pixel"},
        {4, 1, ImportDialog::kClear, "char 0, dot (0, 1)"},
        {(5 + 4) * 3 + 1, (7 + 6) * 3 + 1, ImportDialog::kClear, "char 17, dot (6, 4): the file's clears it"},
        {(75 + 2) * 3 + 2, (105 + 3) * 3 + 2, ImportDialog::kPlacedDot, "char 255, dot (3, 2), placed"},
        {0, 0, ImportDialog::kCharGrid, "corner"},
        {3, 1, ImportDialog::kDotGrid, "dot grid column"},
        {1, 3, ImportDialog::kDotGrid, "dot grid row"},
        {15, 1, ImportDialog::kCharGrid, "character grid column"},
        {3, 21, ImportDialog::kCharGrid, "character grid row over the dot grid"},
        {240, 336, ImportDialog::kCharGrid, "far corner"},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(picture.pixel(p.x, p.y), p.colour) << p.what;
}

// A picture: the fields start from a guess; every change reads the file anew and redraws the sheet;
// a grid that does not fit is refused with its reason and OK disabled.
TEST_F(ImportDialogTest, ThePictureFollowsTheGridFields) {
    const QByteArray png = spriteSheet(m_file);
    ImportDialog dialog(path("sprites.png"), png, m_working);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import"));
    EXPECT_FALSE(dialog.gridBox()->isHidden());
    EXPECT_FALSE(dialog.gridBox()->isCheckable());
    EXPECT_TRUE(dialog.pixelSizeBox()->isHidden());
    EXPECT_TRUE(dialog.dxBox()->isEnabled());
    // The picture's blank columns and rows give the first guess: cells 12 x 16 pixels apart, the
    // glyphs' 10 x 14 pixels read at 2 pixels a dot.
    EXPECT_EQ(dialog.cellWidthBox()->value(), 10);
    EXPECT_EQ(dialog.cellHeightBox()->value(), 14);
    EXPECT_EQ(dialog.gapBox()->value(), 2);
    EXPECT_EQ(dialog.scaleBox()->value(), 2);
    EXPECT_EQ(dialog.result().fit.dots[0], m_file[kFirst]);

    dialog.cellWidthBox()->setValue(12);
    dialog.cellHeightBox()->setValue(16);
    dialog.gapBox()->setValue(0);
    dialog.firstBox()->setValue(kFirst);
    dialog.scaleBox()->setValue(1);
    const QImage atOne = dialog.picture();
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.scaleBox()->setValue(2);
    const formats::FitResult expected = placedRun(m_file, kFirst, kColumns * kRows);
    EXPECT_EQ(dialog.result().fit.dots, expected.dots);
    EXPECT_EQ(dialog.picture(), sheetOf(m_working, expected, dialog.pictureDotSize()));
    EXPECT_NE(dialog.picture(), atOne);
    EXPECT_EQ(dialog.pictureLabel()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              dialog.picture());
    EXPECT_EQ(dialog.summaryLabel()->text(), QStringLiteral("21 characters placed."));

    // The shift and the pixel size reach as far as the reader and fontconv take them, no farther.
    for (const QSpinBox* box : {dialog.dxBox(), dialog.dyBox()}) {
        EXPECT_EQ(box->minimum(), -formats::kMaxShift);
        EXPECT_EQ(box->maximum(), formats::kMaxShift);
    }
    EXPECT_EQ(dialog.pixelSizeBox()->maximum(), formats::freetypefont::kMaxPixelSize);

    // Shifted one dot left: the first column of every glyph falls off.
    dialog.dxBox()->setValue(-1);
    EXPECT_EQ(dialog.result().fit.dots[kFirst][0][0], m_file[kFirst][0][1]);
    EXPECT_TRUE(dialog.summaryLabel()->text().startsWith(QLatin1String("21 characters placed, ")))
        << dialog.summaryLabel()->text().toStdString();

    dialog.cellWidthBox()->setValue(100);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.picture(), sheetOf(m_working, {}, dialog.pictureDotSize()));
    EXPECT_TRUE(dialog.summaryLabel()->text().startsWith(QLatin1String(formats::messages::kBadGrid) +
                                                         QLatin1String(" No whole cell of 100 x 16 pixels")))
        << dialog.summaryLabel()->text().toStdString();
}

// The picture is the sheet view's drawing: at every dot size, a font with no glyph placed looks as the
// sheet view shows it, in grey, and the dialog's picture grows and shrinks with the dialog, a whole
// dot size at a time, from the 2 pixels a dot of its smallest size. It opens at 4 where the screen
// holds it.
TEST_F(ImportDialogTest, ThePictureGrowsWithTheDialog) {
    const QByteArray png = spriteSheet(m_file);
    ImportDialog dialog(path("sprites.png"), png, m_working);
    dialog.cellWidthBox()->setValue(12);
    dialog.cellHeightBox()->setValue(16);
    dialog.gapBox()->setValue(0);
    dialog.firstBox()->setValue(kFirst);
    dialog.scaleBox()->setValue(2);
    const formats::FitResult placed = placedRun(m_file, kFirst, kColumns * kRows);
    EXPECT_EQ(dialog.pictureDotSize(), ImportDialog::kOpeningDotSize);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QSize opened = dialog.size();
    const QSize around = opened - dialog.pictureLabel()->size();
    for (const int d : {5, 8, 3, 2, 7, 4}) {
        SCOPED_TRACE(d);
        // Room for the sheet at d, and a little more: not enough for d + 1.
        const QSize sheet(80 * d + 81, 112 * d + 113);
        dialog.resize(sheet + around + QSize(50, 60));
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog.pictureDotSize(), d);
        EXPECT_EQ(dialog.picture(), sheetOf(m_working, placed, d));
        EXPECT_EQ(dialog.pictureLabel()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  dialog.picture());
    }
    // No smaller than the picture at 2 pixels a dot.
    dialog.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_GE(dialog.pictureLabel()->width(), 241);
    EXPECT_GE(dialog.pictureLabel()->height(), 337);
    EXPECT_EQ(dialog.pictureDotSize(), 2);

    // Every pixel by the sheet view's layout rules, the working font's set dots grey.
    for (int d = 2; d <= 8; ++d) {
        SCOPED_TRACE(d);
        const int p = d + 1;
        const QImage picture = sheetOf(m_working, {}, d);
        ASSERT_EQ(picture.size(), QSize(80 * p + 1, 112 * p + 1));
        int wrong = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const int n = 16 * (y / p / 7) + x / p / 5;
                const QRgb expected = x % (5 * p) == 0 || y % (7 * p) == 0 ? ImportDialog::kCharGrid
                                      : x % p == 0 || y % p == 0           ? ImportDialog::kDotGrid
                                      : m_working[n][y / p % 7][x / p % 5] ? ImportDialog::kKeptDot
                                                                           : ImportDialog::kClear;
                wrong += picture.pixel(x, y) != expected;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// ask() shows the dialog through the seam and returns the fields' options on OK, nothing on Cancel
// or while the file is refused.
TEST_F(ImportDialogTest, AskReturnsTheOptionsOnOk) {
    ScriptedSeam seam;
    const QByteArray png = spriteSheet(m_file);
    int dx = 0;
    int scale = 2;
    seam.whileModal = [&](platform::Form& form) {
        auto& dialog = dynamic_cast<ImportDialog&>(form);
        dialog.cellWidthBox()->setValue(12);
        dialog.cellHeightBox()->setValue(16);
        dialog.xBox()->setValue(0);
        dialog.gapBox()->setValue(0);
        dialog.scaleBox()->setValue(scale);
        dialog.firstBox()->setValue(kFirst);
        dialog.thresholdBox()->setValue(40);
        dialog.dxBox()->setValue(dx);
        dialog.dyBox()->setValue(1);
    };
    seam.modalResults = {1};
    dx = -2;
    std::optional<formats::ImportOptions> options = ImportDialog::ask(nullptr, path("s.png"), png, m_working);
    ASSERT_TRUE(options.has_value());
    ASSERT_EQ(seam.calls.size(), 1u);
    EXPECT_EQ(seam.calls[0].target, QStringLiteral("ImportDialog"));
    EXPECT_EQ(options->fit.dx, -2);
    EXPECT_EQ(options->fit.dy, 1);
    ASSERT_TRUE(options->grid.has_value());
    EXPECT_EQ(options->grid->cellWidth, 12);
    EXPECT_EQ(options->grid->cellHeight, 16);
    EXPECT_EQ(options->grid->scale, 2);
    EXPECT_EQ(options->grid->first, kFirst);
    EXPECT_EQ(options->grid->threshold, 40);
    EXPECT_EQ(options->pixelSize, 0);

    seam.modalResults = {0};
    EXPECT_FALSE(ImportDialog::ask(nullptr, path("s.png"), png, m_working).has_value());
    // Cells of 12 pixels at 13 pixels a dot hold no dot: OK could not have been pressed.
    scale = 13;
    seam.modalResults = {1};
    EXPECT_FALSE(ImportDialog::ask(nullptr, path("s.png"), png, m_working).has_value());
}

// The editor's own sheet bitmap reads whole unless a grid is asked for; a BDF font has no grid.
TEST_F(ImportDialogTest, TheGridIsOfferedForPicturesOnly) {
    const QByteArray sheet = formats::sheetbitmap::encode(m_file, 2, true);
    ImportDialog own(path("sheet.bmp"), sheet, m_working);
    EXPECT_FALSE(own.gridBox()->isHidden());
    EXPECT_TRUE(own.gridBox()->isCheckable());
    EXPECT_FALSE(own.gridBox()->isChecked());
    EXPECT_FALSE(own.options().grid.has_value());
    EXPECT_EQ(own.result().fit.dots, m_file);
    // Read whole, the sheet's glyphs are not fitted: no shift.
    EXPECT_FALSE(own.dxBox()->isEnabled());
    // The guessed grid is the sheet's: checked, it reads the same glyphs.
    own.gridBox()->setChecked(true);
    ASSERT_TRUE(own.options().grid.has_value());
    EXPECT_TRUE(own.dxBox()->isEnabled());
    EXPECT_EQ(own.options().grid->scale, 2);
    EXPECT_EQ(own.result().fit.dots, m_file);
    EXPECT_EQ(own.summaryLabel()->text(), QStringLiteral("256 characters placed."));

    ImportDialog bdf(path("font.bdf"), formats::bdf::encode(m_file), m_working);
    EXPECT_TRUE(bdf.gridBox()->isHidden());
    EXPECT_EQ(bdf.dxBox()->isEnabled(), formats::fileKind(formats::Kind::Bdf).decodeSource != nullptr);
    EXPECT_TRUE(bdf.pixelSizeBox()->isHidden());
    EXPECT_FALSE(bdf.options().grid.has_value());
    EXPECT_TRUE(bdf.acceptable());
}

// Shown, the dialog closes with OK on Enter and with Cancel on Escape.
TEST_F(ImportDialogTest, EnterTakesAndEscapeCancels) {
    const QByteArray sheet = formats::sheetbitmap::encode(m_file, 1, true);
    for (const auto& [key, result] : {std::pair{Qt::Key_Return, 1}, std::pair{Qt::Key_Escape, 0}}) {
        ImportDialog dialog(path("sheet.bmp"), sheet, m_working);
        dialog.ModalResult = -1;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.dxBox(), key);
        EXPECT_EQ(dialog.ModalResult, result);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The line under the picture counts in the right number: one character, glyph and dot, or several.
TEST_F(ImportDialogTest, TheSummaryCountsInTheRightNumber) {
    // A Unicode BDF font, each glyph given as its code, its name and its rows from the top, standing on
    // the cell's bottom row: a glyph of 8 rows loses its first to the cut.
    struct Glyph {
        int code;
        const char* name;
        std::vector<const char*> rows;
    };
    const auto bdf = [](const std::vector<Glyph>& glyphs) {
        QByteArray text = "STARTFONT 2.1\nFONTBOUNDINGBOX 5 8 0 -1\nSTARTPROPERTIES 2\nCHARSET_REGISTRY "
                          "\"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS " +
                          QByteArray::number(qsizetype(glyphs.size())) + "\n";
        for (const Glyph& g : glyphs) {
            text += "STARTCHAR " + QByteArray(g.name) + "\nENCODING " + QByteArray::number(g.code) +
                    "\nBBX 5 " + QByteArray::number(qsizetype(g.rows.size())) + " 0 -1\nBITMAP\n";
            for (const char* row : g.rows)
                text +=
                    QByteArray::number(QByteArray(row).toInt(nullptr, 2) << 3, 16).rightJustified(2, '0') +
                    "\n";
            text += "ENDCHAR\n";
        }
        return text + "ENDFONT\n";
    };
    const std::vector<const char*> tall = {"00100", "00100", "00100", "00100",
                                           "00100", "00100", "00100", "00100"};
    const std::vector<const char*> tallTwice = {"01100", "01100", "00100", "00100",
                                                "00100", "00100", "00100", "00100"};
    const struct {
        std::vector<Glyph> glyphs;
        QString line;
    } cases[] = {
        {{{65, "A", {"10000"}}}, QStringLiteral("1 character placed.")},
        {{{65, "A", tall}, {0x20AC, "euro", {"10000"}}},
         QStringLiteral(
             "1 character placed, 1 glyph cut (1 dot: A), 1 glyph without a place (euro (U+20AC)).")},
        {{{65, "A", tall}, {66, "B", tallTwice}, {0x20AC, "euro", {"1"}}, {0x20AD, "kip", {"1"}}},
         QStringLiteral(
             "2 characters placed, 2 glyphs cut (3 dots: A, B), 2 glyphs without a place (euro (U+20AC), "
             "kip (U+20AD)).")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        ImportDialog dialog(path("font.bdf"), bdf(c.glyphs), m_working);
        EXPECT_EQ(dialog.summaryLabel()->text().toStdString(), c.line.toStdString());
    }
}

// The file's glyphs are read once for each choice of the options that read them (the pixel size,
// the grid) and fitted into the cell again for each change of an option; the dialog's result is the
// one the file gives read anew with the options. A PCF font holds one size: it has no pixel size.
TEST_F(ImportDialogTest, TheGlyphsAreReadAgainOnlyWhenAnOptionBesidesTheShiftChanges) {
    QFile pcf(QStringLiteral("/usr/share/fonts/X11/misc/5x7.pcf.gz"));
    if (!pcf.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "xfonts-base is not installed";
    ImportDialog oneSize(pcf.fileName(), pcf.readAll(), m_working);
    EXPECT_TRUE(oneSize.acceptable());
    EXPECT_TRUE(oneSize.pixelSizeBox()->isHidden());

    QFile font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!font.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    formats::ImportedFile file(font.fileName(), font.readAll());
    ImportDialog dialog(file, m_working);
    ASSERT_FALSE(dialog.pixelSizeBox()->isHidden());
    const struct {
        const char* change;
        std::function<void()> act;
        int readings;
        int fittings;
    } steps[] = {
        {"shown", [] {}, 1, 1},
        {"right", [&] { dialog.dxBox()->setValue(1); }, 1, 2},
        {"down", [&] { dialog.dyBox()->setValue(-1); }, 1, 3},
        {"no shift again",
         [&] {
             dialog.dxBox()->setValue(0);
             dialog.dyBox()->setValue(0);
         },
         1, 5},
        {"a pixel size", [&] { dialog.pixelSizeBox()->setValue(9); }, 2, 6},
        {"right at that size", [&] { dialog.dxBox()->setValue(2); }, 2, 7},
        {"the pixel size chosen by itself again", [&] { dialog.pixelSizeBox()->setValue(0); }, 3, 8},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        step.act();
        EXPECT_EQ(file.readings(), step.readings);
        EXPECT_EQ(file.fittings(), step.fittings);
        const formats::ImportResult anew = formats::importBytes(file.bytes(), file.path(), dialog.options());
        ASSERT_TRUE(dialog.acceptable());
        EXPECT_EQ(dialog.result().fit.dots, anew.fit.dots);
        EXPECT_EQ(dialog.result().fit.placed, anew.fit.placed);
        EXPECT_EQ(dialog.summaryLabel()->text(),
                  formats::messages::importLine(
                      anew.fit, formats::importInto(m_working, anew.fit, formats::allCharacters()),
                      anew.pixelSize));
    }
}

// An outline font: Auto's size is named in the box and the line, the arrows step from it to the
// sizes beside it, and a size that cuts dots names the glyphs that lost them.
TEST_F(ImportDialogTest, ThePixelSizeStepsFromAutosChoice) {
    QFile font(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!font.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ImportDialog dialog(path("DejaVuSans.ttf"), font.readAll(), m_working);
    QSpinBox* box = dialog.pixelSizeBox();
    ASSERT_FALSE(box->isHidden());
    ASSERT_TRUE(dialog.acceptable());
    const int chosen = dialog.result().pixelSize;
    ASSERT_GE(chosen, 5);
    const QString at = QStringLiteral("At %1 pixels: ").arg(chosen);
    EXPECT_TRUE(dialog.summaryLabel()->text().startsWith(at)) << dialog.summaryLabel()->text().toStdString();
    EXPECT_EQ(box->text(), QStringLiteral("Auto (%1)").arg(chosen));
    // Auto keeps every dot of the capitals and digits.
    for (const char letter : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        EXPECT_EQ(dialog.result().fit.cut[std::size_t(letter)], 0) << letter;

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(box->value(), chosen + 1);
    EXPECT_EQ(dialog.result().pixelSize, chosen + 1);
    // One size larger, some capital or digit loses dots, and the line names it.
    const QString line = dialog.summaryLabel()->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("At %1 pixels: ").arg(chosen + 1))) << line.toStdString();
    QStringList lost;
    for (const char letter : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        if (dialog.result().fit.cut[std::size_t(letter)] > 0)
            lost += QString(QLatin1Char(letter));
    ASSERT_FALSE(lost.isEmpty());
    EXPECT_TRUE(line.contains(QStringLiteral(" cut ("))) << line.toStdString();
    box->setValue(0);
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->value(), chosen - 1);
    // Far too large: the first few glyphs that lost dots, then how many more.
    box->setValue(20);
    EXPECT_TRUE(dialog.summaryLabel()->text().contains(
        QRegularExpression(QStringLiteral(R"(glyphs cut \(\d+ dots: .+ and \d+ more\), )"))))
        << dialog.summaryLabel()->text().toStdString();
}

// A sprite sheet of 16 x 6 cells from the space, 14 x 18 pixels apart from (3, 4), its glyphs at 2
// pixels a dot, as PNG bytes; blank, a picture of the same size without a glyph.
QByteArray spritesFromSpace(const model::FontDots& font, bool blank = false) {
    QImage image(3 + 16 * 14 + 2, 4 + 6 * 18 + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int k = 0; k < 96 && !blank; ++k)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                if (font[32 + k][r][c])
                    painter.fillRect(3 + k % 16 * 14 + 2 * c, 4 + k / 16 * 18 + 2 * r, 2, 2, Qt::black);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture grid: the first guess comes from the picture's blank rows and columns and reads every
// glyph; the picture is shown with the grid over it, the cells that will be placed marked; a grid that
// finds no glyph says so and OK stays disabled; the last picture's grid is offered again.
TEST_F(ImportDialogTest, APictureGridIsShownOverThePicture) {
    const model::FontDots sheet = testsupport::randomFont(9u);
    const QString file = written("sprites.png", spritesFromSpace(sheet));
    formats::CharacterSet run;
    for (int n = 65; n <= 90; ++n)
        run.set(std::size_t(n));
    QFile png(file);
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray bytes = png.readAll();
    ImportDialog dialog(file, bytes, m_working, run);
    ASSERT_TRUE(dialog.options().grid.has_value());
    const formats::GridOptions guessed = *dialog.options().grid;
    EXPECT_EQ(std::make_tuple(guessed.x, guessed.y, guessed.cellWidth + guessed.gap,
                              guessed.cellHeight + guessed.gap, guessed.scale, guessed.first),
              std::make_tuple(3, 4, 14, 18, 2, 32));
    ASSERT_TRUE(dialog.acceptable());
    for (int n = 32; n < 128; ++n)
        EXPECT_EQ(dialog.result().fit.dots[std::size_t(n)], sheet[std::size_t(n)]) << n;
    EXPECT_EQ(dialog.result().fit.placed.count(), 96u);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(
        dialog.summaryLabel()->text().startsWith(QStringLiteral("26 characters placed in the 26 selected")))
        << dialog.summaryLabel()->text().toStdString();

    // The picture at one pixel a pixel, the grid over it: a clear dot of "A" (cell 33, at (17, 40)) is
    // marked, one of "0" (cell 16, at (3, 22)) is not; the cells' edges are drawn.
    ASSERT_FALSE(dialog.gridPictureLabel()->isHidden());
    const QImage shown = dialog.gridPictureLabel()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(229, 114));
    const auto clearDot = [](const model::GlyphDots& glyph) {
        for (int r = 1; r < model::kGlyphHeight; ++r)
            for (int c = 1; c < model::kGlyphWidth; ++c)
                if (!glyph[std::size_t(r)][std::size_t(c)])
                    return QPoint(2 * c + 1, 2 * r + 1);
        return QPoint();
    };
    const QPoint inA = QPoint(17, 40) + clearDot(sheet[65]);
    const QPoint inZero = QPoint(3, 22) + clearDot(sheet[48]);
    ASSERT_FALSE(inA.isNull() || inZero.isNull());
    EXPECT_NE(shown.pixel(inA), 0xFFFFFFFFu) << "A's cell is not marked";
    EXPECT_GT(qGreen(shown.pixel(inA)), qRed(shown.pixel(inA)));
    EXPECT_EQ(shown.pixel(inZero), 0xFFFFFFFFu) << "0's cell is marked";
    EXPECT_EQ(shown.pixel(17, 45), ImportDialog::kGridLine);
    EXPECT_EQ(shown.pixel(3 + 14 + 9, 22 + 5), ImportDialog::kGridLine); // the right edge of cell 16

    // A picture without a glyph: the guess finds none, the line says so, OK stays disabled.
    ImportDialog blank(path("blank.png"), spritesFromSpace(sheet, true), m_working);
    EXPECT_FALSE(blank.okButton()->isEnabled());
    EXPECT_TRUE(blank.summaryLabel()->text().startsWith(QStringLiteral("No glyph found")))
        << blank.summaryLabel()->text().toStdString();

    // Taken with OK, the grid as the user left it is offered for the next picture.
    ScriptedSeam seam;
    seam.whileModal = [](platform::Form& form) {
        dynamic_cast<ImportDialog&>(form).thresholdBox()->setValue(40);
    };
    seam.modalResults = {1};
    ASSERT_TRUE(ImportDialog::ask(nullptr, file, bytes, m_working).has_value());
    ASSERT_TRUE(ImportDialog::lastGrid().has_value());
    ImportDialog again(path("again.png"), bytes, m_working);
    EXPECT_EQ(again.thresholdBox()->value(), 40);
    EXPECT_EQ(again.options().grid->cellWidth, guessed.cellWidth);
}

} // namespace
