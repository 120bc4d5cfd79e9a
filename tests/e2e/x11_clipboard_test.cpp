// Paste from Other Programs in the window on a real X server (run by x11_test.sh under Xvfb, Qt's xcb
// platform), another program owning the clipboard: x_clipboard_owner, answering as each case tells it,
// in parts (INCR) or whole, or never. A paste waits kAnswerWait at most in all, with the busy cursor
// restored before any box, and names only the types the owner offered.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QUndoStack>

#include "formats/fonttext.h"
#include "formats/glyphclip.h"
#include "tests/support/coded_glyphs.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/large_png.h"
#include "ui/DesktopClipboard.h"

namespace {

namespace glyphclip = formats::glyphclip;
using model::FontDots;
using model::GlyphDots;

// The seam, noting whether the busy cursor was still up when a box was shown.
class CursorNotingSeam : public ScriptedSeam {
public:
    platform::Answer messageBox(const platform::MessageRequest& request) override {
        cursorAtBox = QGuiApplication::overrideCursor() != nullptr;
        return ScriptedSeam::messageBox(request);
    }
    bool cursorAtBox = false;
};

class X11Clipboard : public EditorFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under X: x11_test.sh";
        EditorFixture::SetUp();
        platform::setModalSeam(&boxes);
    }
    void TearDown() override {
        platform::setModalSeam(&seam);
        stopOwner();
        EditorFixture::TearDown();
    }

    // The other program, owning the clipboard once it says so.
    void startOwner(const QStringList& arguments) {
        owner.setProgram(QStringLiteral(FONTEDIT_X_CLIPBOARD_OWNER));
        owner.setArguments(arguments);
        owner.start();
        ASSERT_TRUE(owner.waitForStarted());
        ASSERT_TRUE(owner.waitForReadyRead(10000)) << owner.readAllStandardError().toStdString();
        ASSERT_EQ(owner.readLine().trimmed(), "ready") << owner.readAllStandardError().toStdString();
    }
    void stopOwner() {
        if (owner.state() != QProcess::NotRunning) {
            owner.kill();
            owner.waitForFinished();
        }
    }
    QString file(const QString& name, const QByteArray& bytes) {
        QFile out(path(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }

    CursorNotingSeam boxes;
    QProcess owner;
    const FontDots font = testsupport::sampleFont();
};

// Each kind of owner, from a paste at character 200: what lands there, or the box and its text.
TEST_F(X11Clipboard, PasteFromAnotherProgram) {
    const glyphclip::CodedGlyphs two = {{65, font[65]}, {66, font[66]}};
    const QString text = file(QStringLiteral("two.txt"), glyphclip::encodeText(two).toUtf8());
    const QString latin1 = file(QStringLiteral("latin1.txt"), glyphclip::encodeText(two).toLatin1());
    const QString glyphs = file(QStringLiteral("two.bin"), glyphclip::encodeGlyphs(two));
    const QString picture =
        file(QStringLiteral("two.png"), testsupport::pictureBytes(glyphclip::encodePicture(two), "PNG"));
    const QString huge = file(QStringLiteral("huge.png"), testsupport::whitePng(20000, 20000));
    const QString html = file(QStringLiteral("page.html"), "<b>bold</b>");
    const QString noAnswer = QStringLiteral(
        "No glyphs to paste: the program that holds the clipboard did not answer within 3 seconds.\n\n"
        "It may be busy or no longer working. Try again in a moment, or copy the glyphs again in that "
        "program.");
    const QString stillSending = QStringLiteral(
        "No glyphs to paste: the program that holds the clipboard was still sending after 3 seconds.\n\n"
        "It began to answer but had not finished; it may be slow or busy. Try again in a moment, or copy "
        "fewer glyphs in that program.");
    const QString takes = QStringLiteral("\n\nPaste from Other Programs takes glyphs copied by this editor");

    struct Case {
        const char* name;
        QStringList owner;
        bool pasted;       // the two glyphs land at 200 and 201
        QString message;   // else the box's text begins so
        const char* holds; // and names these types
    };
    const Case cases[] = {
        {"never answers", {QStringLiteral("silent")}, false, noAnswer, nullptr},
        {"answers the list of types, never the text",
         {QStringLiteral("--no-data"), QStringLiteral("UTF8_STRING=") + text},
         false,
         noAnswer,
         nullptr},
        // It answers at once, in parts of 16 bytes a second apart: still sending when the 3 seconds
        // are up, which is not "did not answer".
        {"text in parts that come slowly",
         {QStringLiteral("--incr"), QStringLiteral("16"), QStringLiteral("--pause"), QStringLiteral("1000"),
          QStringLiteral("UTF8_STRING=") + text},
         false,
         stillSending,
         nullptr},
        {"the private form", {QStringLiteral("application/x-fontedit-glyphs=") + glyphs}, true, {}, nullptr},
        {"UTF-8 text",
         {QStringLiteral("UTF8_STRING=") + text, QStringLiteral("text/html=") + html},
         true,
         {},
         nullptr},
        {"Latin-1 text", {QStringLiteral("STRING=") + latin1}, true, {}, nullptr},
        {"text in parts",
         {QStringLiteral("--incr"), QStringLiteral("16"), QStringLiteral("UTF8_STRING=") + text},
         true,
         {},
         nullptr},
        {"a picture in parts",
         {QStringLiteral("--incr"), QStringLiteral("100"), QStringLiteral("image/png=") + picture},
         true,
         {},
         nullptr},
        {"a PNG of 20000 x 20000 pixels",
         {QStringLiteral("image/png=") + huge},
         false,
         QStringLiteral(
             "No glyphs to paste: the picture of 20000 x 20000 pixels is larger than the 16777216 pixels "
             "a paste reads.\n\nThe clipboard holds: image/png.") +
             takes,
         "image/png"},
        {"nothing it takes",
         {QStringLiteral("text/html=") + html},
         false,
         QStringLiteral("No glyphs to paste: the clipboard holds nothing this command takes.\n\n"
                        "The clipboard holds: text/html.") +
             takes,
         "text/html"},
    };

    ASSERT_TRUE(formats::fonttext::write(path(QStringLiteral("default.8xfont")), font).ok());
    TForm1& f = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOwner(c.owner);
        model::setDots(f.Glyphs, font);
        f.DrawSheet();
        f.SelectChar(200);
        f.SelFirst = f.SelLast = 200;
        boxes.clear();
        const int steps = f.UndoStack->count();

        QElapsedTimer waited;
        waited.start();
        f.PastefromOtherProgramsI1->trigger();
        const qint64 ms = waited.elapsed();
        std::printf("%s: %lld ms\n", c.name, static_cast<long long>(ms));
        // The bound is 3 seconds in all; QClipboard waits 5 for each thing it asks.
        EXPECT_LT(ms, 4500);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        FontDots want = font;
        if (c.pasted) {
            want[200] = font[65];
            want[201] = font[66];
        }
        EXPECT_EQ(model::dotsOf(f.Glyphs), want);
        EXPECT_EQ(f.UndoStack->count(), steps + (c.pasted ? 1 : 0));
        const auto messages = boxes.messages();
        if (c.pasted) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_FALSE(boxes.cursorAtBox);
            EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
            EXPECT_TRUE(messages[0].text.startsWith(c.message)) << messages[0].text.toStdString();
        }
        stopOwner();
    }
}

// The owner's list of types and nothing more: no name Qt would add for a picture, and the
// clipboard protocol's own targets left out; a long list is read as far as its first 1024.
TEST_F(X11Clipboard, TypesAsOffered) {
    const QString png = file(QStringLiteral("junk.png"), "not a picture");
    QStringList arguments = {QStringLiteral("--no-data"), QStringLiteral("image/png=") + png,
                             QStringLiteral("image/bmp=") + png};
    startOwner(arguments);
    const std::optional<glyphclip::Pasted> pasted =
        desktopclipboard::pasteFromX({}, desktopclipboard::kAnswerWait);
    ASSERT_TRUE(pasted);
    EXPECT_FALSE(pasted->answered); // the picture itself never came
    QStringList offered = pasted->offered;
    offered.sort();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("image/bmp"), QStringLiteral("image/png")}));
    stopOwner();

    arguments = {QStringLiteral("--no-data")};
    for (int i = 0; i < 1100; ++i)
        arguments.append(QStringLiteral("application/x-type-%1=").arg(i, 4, 10, QLatin1Char('0')) + png);
    startOwner(arguments);
    const std::optional<glyphclip::Pasted> many =
        desktopclipboard::pasteFromX({}, desktopclipboard::kAnswerWait);
    ASSERT_TRUE(many);
    EXPECT_TRUE(many->answered);
    EXPECT_EQ(many->offered.size(), 1023); // TARGETS first, then 1023 of the types
    EXPECT_EQ(many->reason, QStringLiteral("the clipboard holds nothing this command takes"));
}

} // namespace
