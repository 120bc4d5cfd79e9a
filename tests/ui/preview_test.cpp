// The calculator preview window and Import, in the real main window (offscreen).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "formats/bdf.h"
#include "formats/calcscreen.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "model/chartable.h"
#include "platform/controls.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/fonts.h"
#include "ui/PreviewWindow.h"

namespace {

namespace screen = formats::calcscreen;

// Window activation reaches the application after the request: wait for it.
bool activated(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

class CalculatorPreview : public EditorFixture {
protected:
    TForm1& startWithFont() {
        EXPECT_TRUE(formats::fonttext::write(path("default.8xfont"), testsupport::stripedFont(0)).ok());
        TForm1& f = start();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    // Opens the preview with F2, as the user does.
    PreviewWindow& openPreview(TForm1& f) {
        QTest::keyClick(&f, Qt::Key_F2);
        EXPECT_NE(f.Preview, nullptr);
        return *f.Preview;
    }
    // What the preview must show for these character codes in the window's working font now.
    static QImage expected(const TForm1& f, const std::vector<int>& codes, int zoom = 4, int cellHeight = 8,
                           bool inverse = false) {
        return screen::render(model::dotsOf(f.Glyphs), codes, {zoom, cellHeight, inverse});
    }
    // A left press on sheet dot (r, c) of character n at the start-up dot size 4.
    static void pressSheetDot(TForm1& f, int n, int r, int c) {
        const int X = 5 * (n % 16) + c;
        const int Y = 7 * (n / 16) + r;
        QTest::mouseClick(f.Image1, Qt::LeftButton, {}, QPoint(X * 5 + 2, Y * 5 + 2));
    }
};

TEST_F(CalculatorPreview, F2ShowsTheWindowWithTheFocusInItsEmptyTextBox) {
    TForm1& f = startWithFont();
    EXPECT_EQ(f.CalculatorPreviewP1->text(), QStringLiteral("Calculator Preview(&P)..."));
    EXPECT_EQ(f.CalculatorPreviewP1->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(f.Preview, nullptr);
    PreviewWindow& p = openPreview(f);
    ASSERT_TRUE(activated(&p));
    EXPECT_TRUE(p.isVisible());
    EXPECT_TRUE(p.isWindow());
    EXPECT_FALSE(p.isModal());
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Calculator Preview"));
    EXPECT_EQ(QApplication::focusWidget(), p.textBox())
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_TRUE(p.textBox()->toPlainText().isEmpty());
    EXPECT_EQ(p.zoomBox()->value(), 4);
    EXPECT_EQ(p.zoomBox()->minimum(), 2);
    EXPECT_EQ(p.zoomBox()->maximum(), 6);
    EXPECT_EQ(p.saveButton()->text(), QStringLiteral("Save Picture(&S)..."));
    EXPECT_EQ(p.screen(), expected(f, {}));
    EXPECT_TRUE(seam.calls.empty()); // nothing modal

    // Closing only hides it; F2 shows the same window again where it was.
    p.move(p.pos() + QPoint(40, 30));
    const QPoint where = p.pos();
    p.textBox()->setPlainText(QStringLiteral("kept"));
    p.close();
    EXPECT_FALSE(p.isVisible());
    f.activateWindow();
    ASSERT_TRUE(activated(&f));
    EXPECT_EQ(&openPreview(f), &p);
    ASSERT_TRUE(activated(&p));
    EXPECT_EQ(QApplication::focusWidget(), p.textBox());
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(p.pos(), where);
    EXPECT_EQ(p.textBox()->toPlainText(), QStringLiteral("kept"));
}

TEST_F(CalculatorPreview, TypedTextShowsInTheWorkingFontWithTheChosenSettings) {
    TForm1& f = startWithFont();
    PreviewWindow& p = openPreview(f);
    ASSERT_TRUE(activated(&p));
    QTest::keyClicks(p.textBox(), QStringLiteral("A$["));
    QTest::sendKeyEvent(QTest::Click, p.textBox(), Qt::Key_unknown, QStringLiteral("\u03B8"), {});
    QTest::keyClicks(p.textBox(), QStringLiteral("\\065\\\\"));
    QTest::keyClick(p.textBox(), Qt::Key_Return);
    QTest::keyClicks(p.textBox(), QStringLiteral("0123456789abcdefXY"));
    const std::vector<int> codes = {
        65, 242, 193, 91,  65, 92, model::kNewLine, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 97, 98,
        99, 100, 101, 102, 88, 89};
    EXPECT_EQ(p.screen(), expected(f, codes));
    EXPECT_EQ(p.screen().size(), QSize(384, 256));
    // Line 1 holds 16 characters, "XY" wraps to line 2: the top left dot of "X" (if set) stands at y 16.
    p.zoomBox()->setValue(6);
    EXPECT_EQ(p.screen(), expected(f, codes, 6));
    EXPECT_EQ(p.screen().size(), QSize(576, 384));
    p.cellBox()->setCurrentIndex(1);
    EXPECT_EQ(p.screen(), expected(f, codes, 6, 7));
    p.inverseBox()->setChecked(true);
    EXPECT_EQ(p.screen(), expected(f, codes, 6, 7, true));
    p.zoomBox()->setValue(2);
    EXPECT_EQ(p.screen(), expected(f, codes, 2, 7, true));
    EXPECT_EQ(p.findChild<QWidget*>(QStringLiteral("screen"))->size(), QSize(192, 128));
}

// Text with characters that no character of the font stands for shows them as hollow boxes, counted
// beside the text box. The box uses the desktop's own font, in which a backslash is no yen sign.
TEST_F(CalculatorPreview, CharactersNotInTheFontAreHollowBoxesCountedBesideTheText) {
    TForm1& f = startWithFont();
    PreviewWindow& p = openPreview(f);
    EXPECT_EQ(p.textBox()->font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    EXPECT_EQ(p.font(), platform::designFont());
    EXPECT_TRUE(p.notInFontLabel()->text().isEmpty());
    EXPECT_TRUE(p.notInFontLabel()->isVisible());
    const QSize size = p.size();

    const struct {
        QString text;
        std::vector<int> codes;
        QString label;
    } cases[] = {
        {QStringLiteral("A\u20AC\\\U0001F600"),
         {65, model::kNotInFont, 92, model::kNotInFont},
         QStringLiteral("2 characters not in the font")},
        {QStringLiteral("\t\nB"),
         {model::kNotInFont, model::kNewLine, 66},
         QStringLiteral("1 character not in the font")},
        {QStringLiteral("AB"), {65, 66}, QString()},
    };
    for (const auto& c : cases) {
        p.textBox()->setPlainText(c.text);
        EXPECT_EQ(p.notInFontLabel()->text(), c.label) << c.text.toStdString();
        EXPECT_EQ(p.screen(), expected(f, c.codes)) << c.text.toStdString();
        EXPECT_EQ(p.size(), size) << c.text.toStdString();
    }
    // The box: a frame of ink, clear inside, at the first cell (zoom 4).
    p.textBox()->setPlainText(QStringLiteral("\u20AC"));
    const QImage shown = p.screen();
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(shown.pixel(c * 4 + 1, r * 4 + 1),
                      r == 0 || r == 6 || c == 0 || c == 4 ? screen::kInk : screen::kGround)
                << r << " " << c;
}

TEST_F(CalculatorPreview, FollowsEveryChangeToTheWorkingFont) {
    TForm1& f = startWithFont();
    PreviewWindow& p = openPreview(f);
    p.textBox()->setPlainText(QStringLiteral("AB"));
    const QImage before = p.screen();
    ASSERT_EQ(before, expected(f, {65, 66}));

    // A press on the sheet.
    const std::uint8_t old = f.Glyphs[65].Dots[2][3];
    pressSheetDot(f, 65, 2, 3);
    ASSERT_NE(f.Glyphs[65].Dots[2][3], old);
    EXPECT_EQ(p.screen(), expected(f, {65, 66}));
    EXPECT_NE(p.screen(), before);
    const int x = 3 * 4, y = 2 * 4; // the dot's LCD pixel at zoom 4
    EXPECT_EQ(p.screen().pixel(x, y), f.Glyphs[65].Dots[2][3] ? screen::kInk : screen::kGround);

    // A press in the glyph editor view on the current glyph, now 65.
    ASSERT_EQ(f.CurrentChar, 65);
    QTest::mouseClick(f.Image2, Qt::LeftButton, {}, QPoint(30 * 1 + 15, 30 * 6 + 15));
    EXPECT_EQ(p.screen(), expected(f, {65, 66}));

    // An all-glyph command, confirmed.
    seam.messageAnswers = {platform::Answer::Ok};
    const model::FontDots beforeInverse = model::dotsOf(f.Glyphs);
    f.InverseAll1->trigger();
    ASSERT_NE(model::dotsOf(f.Glyphs), beforeInverse);
    EXPECT_EQ(p.screen(), expected(f, {65, 66}));

    // A single-glyph command through its shortcut on the main window.
    f.activateWindow();
    ASSERT_TRUE(activated(&f));
    f.SelectChar(66);
    QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier); // Clear
    ASSERT_EQ(f.Glyphs[66].Dots, model::GlyphDots{});
    EXPECT_EQ(p.screen(), expected(f, {65, 66}));

    // Open reloads the font.
    ASSERT_TRUE(formats::fonttext::write(path("other.8xfont"), model::FontDots{}).ok());
    seam.fileAnswers = {path("other.8xfont")};
    f.Open1->trigger();
    EXPECT_EQ(p.screen(), expected(f, {}));
}

TEST_F(CalculatorPreview, SavePictureWritesTheScreenAsPng) {
    TForm1& f = startWithFont();
    PreviewWindow& p = openPreview(f);
    p.textBox()->setPlainText(QStringLiteral("Save"));
    p.zoomBox()->setValue(3);

    seam.fileAnswers = {path("shot")};
    QTest::mouseClick(p.saveButton(), Qt::LeftButton);
    const std::vector<platform::FileRequest> asked = seam.fileRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].defaultExt, QStringLiteral("png"));
    const QImage written = QImage(path("shot.png")).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(written.size(), QSize(288, 192));
    EXPECT_EQ(written, expected(f, {83, 97, 118, 101}, 3));
    EXPECT_TRUE(seam.messages().empty());

    // Cancel writes nothing; a folder that does not exist is reported and leaves nothing behind.
    seam.clear();
    QTest::mouseClick(p.saveButton(), Qt::LeftButton);
    seam.fileAnswers = {path("no/such/folder/shot.png")};
    QTest::mouseClick(p.saveButton(), Qt::LeftButton);
    ASSERT_EQ(seam.messages().size(), 1u);
    EXPECT_EQ(seam.messages()[0].text, QStringLiteral("File open error!"));
    EXPECT_EQ(seam.messages()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.png")}), QStringList{QStringLiteral("shot.png")});
}

TEST_F(CalculatorPreview, ImportReadsABdfFontOrASheetBitmapIntoTheWorkingFont) {
    TForm1& f = startWithFont();
    const model::FontDots loaded = testsupport::stripedFont(0);
    model::FontDots other{};
    other[242][0][0] = 1; // "$"
    other[91][6][4] = 1;  // theta
    ASSERT_TRUE(formats::bdf::write(path("other.bdf"), other).ok());
    model::FontDots sheet{};
    sheet[7][3][3] = 1;
    ASSERT_TRUE(formats::sheetbitmap::write(path("sheet.bmp"), sheet, 2, false).ok());
    ASSERT_TRUE(formats::sheetbitmap::write(path("sheet.picture"), sheet, 1, true).ok());
    PreviewWindow& p = openPreview(f);
    p.textBox()->setPlainText(QStringLiteral("$\u03B8"));

    // The File menu offers Import after Decompile.
    const QList<QAction*> items = f.FileF1->actions();
    ASSERT_GT(items.indexOf(f.ImportI1), 0);
    EXPECT_EQ(items[items.indexOf(f.ImportI1) - 1], f.DecompileD1);
    EXPECT_EQ(f.ImportI1->text(), QStringLiteral("Import(&I)..."));

    seam.fileAnswers = {path("other.bdf")};
    f.SelectChar(91);
    seam.modalResults = {1}; // OK in the import dialog
    f.ImportI1->trigger();
    const std::vector<platform::FileRequest> asked = seam.fileRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].save);
    EXPECT_TRUE(asked[0].nameFilters.constFirst().contains(QLatin1String("*.bdf *.bmp")));
    // A font with every glyph replaces them all, and says so.
    ASSERT_EQ(seam.messages().size(), 1u);
    EXPECT_EQ(seam.messages()[0].text, QStringLiteral("256 glyphs placed."));
    EXPECT_EQ(seam.messages()[0].caption, QStringLiteral("Import"));
    EXPECT_EQ(seam.messages()[0].icon, platform::Icon::Information);
    EXPECT_EQ(model::dotsOf(f.Glyphs), other);
    EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), loaded); // the font as last loaded from a font text file
    EXPECT_EQ(f.Image1->pixel((5 * 2 + 0) * 5 + 2, (7 * 15 + 0) * 5 + 2),
              0xFF000000u);                                            // "$" dot on the sheet
    EXPECT_EQ(f.Image2->pixel(4 * 30 + 15, 6 * 30 + 15), 0xFF000000u); // 91 in the editor view
    EXPECT_EQ(p.screen(), expected(f, {242, 91}));

    for (const char* name : {"sheet.bmp", "sheet.picture"}) {
        seam.clear();
        seam.fileAnswers = {path(name)};
        seam.modalResults = {1}; // OK in the import dialog
        f.ImportI1->trigger();
        EXPECT_EQ(model::dotsOf(f.Glyphs), sheet) << name;
        ASSERT_EQ(seam.messages().size(), 1u) << name;
        EXPECT_EQ(seam.messages()[0].text, QStringLiteral("256 glyphs placed.")) << name;
    }
}

// A FIFO gives its bytes once: Import reads them in one go and tells the kind from them, whatever
// the name says.
TEST_F(CalculatorPreview, ImportReadsAFifoOnceAndTellsItsKindFromTheBytes) {
    TForm1& f = startWithFont();
    model::FontDots font{};
    font[242][0][0] = 1; // "$"
    font[7][3][3] = 1;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"sheet.fifo", formats::sheetbitmap::encode(font, 2, true)},
        {"font.fifo", formats::bdf::encode(font)},
        {"font-as.bmp", formats::bdf::encode(font)},
    };
    for (const auto& c : cases) {
        const QByteArray fifo = QFile::encodeName(path(QString::fromLatin1(c.name)));
        ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0) << std::strerror(errno);
        // The writer waits for Import to open the FIFO, writes everything and closes it.
        std::thread writer([&fifo, &c] {
            const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            for (qsizetype done = 0; done < c.bytes.size();) {
                const ssize_t written =
                    ::write(fd, c.bytes.constData() + done, size_t(c.bytes.size() - done));
                if (written <= 0)
                    break;
                done += written;
            }
            ::close(fd);
        });
        f.ReplaceFont(model::FontDots{});
        seam.clear();
        seam.fileAnswers = {QFile::decodeName(fifo)};
        seam.modalResults = {1}; // OK in the import dialog
        f.ImportI1->trigger();
        // Should Import never have opened the FIFO, a reader of our own lets the writer end.
        const int release = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        if (release >= 0)
            ::close(release);
        ASSERT_EQ(seam.messages().size(), 1u) << c.name;
        EXPECT_EQ(seam.messages()[0].caption, QStringLiteral("Import"))
            << c.name << ": " << seam.messages()[0].text.toStdString();
        EXPECT_EQ(model::dotsOf(f.Glyphs), font) << c.name;
    }
}

TEST_F(CalculatorPreview, ImportRefusalsAreShownAndChangeNothing) {
    TForm1& f = startWithFont();
    ASSERT_TRUE(
        formats::writeFile(path("empty.bdf"), "STARTFONT 2.1\nFONTBOUNDINGBOX 5 7 0 -1\nCHARS 0\nENDFONT\n")
            .ok());
    ASSERT_TRUE(
        formats::writeFile(path("unencoded.bdf"),
                           "STARTFONT 2.1\nFONTBOUNDINGBOX 5 7 0 -1\nCHARS 1\nSTARTCHAR a\nENCODING -1\n"
                           "BBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n")
            .ok());
    ASSERT_TRUE(formats::writeFile(path("text.bmp"), "hello").ok());
    const QString notBdf = QString::fromLatin1(formats::messages::kNotBdfFont) + QLatin1Char('\n');
    const QString notSheet = QString::fromLatin1(formats::messages::kNotSheetBitmap) + QLatin1Char('\n');
    const struct {
        const char* name;
        QString message; // its start
    } cases[] = {
        {"empty.bdf", notBdf + QStringLiteral("No glyph")},
        {"unencoded.bdf", notBdf + QStringLiteral("No glyph")},
        {"text.bmp", notSheet},
        {"missing.bdf", QStringLiteral("File open error!")},
    };
    const model::FontDots before = model::dotsOf(f.Glyphs);
    const QImage sheet = f.Image1->raster();
    for (const auto& c : cases) {
        seam.clear();
        seam.fileAnswers = {path(c.name)};
        f.ImportI1->trigger();
        const std::vector<platform::MessageRequest> shown = seam.messages();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_TRUE(shown[0].text.startsWith(c.message)) << c.name << ": " << shown[0].text.toStdString();
        EXPECT_EQ(shown[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(model::dotsOf(f.Glyphs), before) << c.name;
        EXPECT_EQ(f.Image1->raster(), sheet) << c.name;
    }
    // Cancel: nothing asked beyond the dialog, nothing changed.
    seam.clear();
    f.ImportI1->trigger();
    EXPECT_TRUE(seam.messages().empty());
    EXPECT_EQ(model::dotsOf(f.Glyphs), before);
}

} // namespace
