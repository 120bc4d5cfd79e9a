// Copy to Other Programs and Paste from Other Programs in the window: through the application's real
// clipboard, as one undo step, and refusals that change nothing.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUndoStack>

#include "formats/fonttext.h"
#include "formats/glyphclip.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/view_checks.h"

namespace {

using model::FontDots;
using model::GlyphDots;

// Drives the two clipboard commands through their menu actions or keys, then compares the glyphs,
// both views, the undo stack and the messages shown with values worked out from the sample font. A
// test first puts the window on that font and selects a character, then fills or clears the
// application's clipboard, and only then triggers the command. The clipboard and the recorded
// messages outlast a single command, so the tests that loop over cases reset both at the start of
// each case.
class ClipboardCommands : public EditorFixture {
protected:
    // The window on the sample font, with character `current` current and alone selected.
    TForm1& startOnSample(int current) {
        // The file has to exist before start(), since the tests compare the window's glyphs with
        // `font` from then on.
        EXPECT_TRUE(formats::fonttext::write(path(QStringLiteral("default.8xfont")), font).ok());
        TForm1& f = start();
        select(f, current, current);
        return f;
    }
    // The run is written straight into the fields after SelectChar, so that call cannot override
    // it. Nothing here asks for a redraw of the run; the tests that check the views pass one
    // character, which has no blue frames.
    static void select(TForm1& f, int first, int last) {
        f.SelectChar(first);
        f.SelFirst = first;
        f.SelLast = last;
    }
    static QClipboard& clipboard() { return *QGuiApplication::clipboard(); }

    const FontDots font = testsupport::sampleFont();
};

TEST_F(ClipboardCommands, ItemsFollowPasteWithTheirShortcuts) {
    TForm1& f = start();
    const QList<QAction*> items = f.EditE1->actions();
    const qsizetype paste = items.indexOf(f.PasteV1);
    // indexOf gives -1 for an action that is not in the menu; the two assertions end the test
    // before items[] is read out of range.
    ASSERT_GE(paste, 0);
    ASSERT_LT(paste + 3, items.size());
    EXPECT_EQ(items[paste + 1], f.CopytoOtherProgramsE1);
    EXPECT_EQ(items[paste + 2], f.PastefromOtherProgramsI1);
    EXPECT_EQ(items[paste + 3], f.N4);
    EXPECT_EQ(f.CopytoOtherProgramsE1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    EXPECT_EQ(f.PastefromOtherProgramsI1->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+V")));
}

// A run copied and pasted at another character, both by their keys: the glyphs arrive in order as one
// undo step; the glyph clipboard of Copy and Paste is not touched.
TEST_F(ClipboardCommands, RunCopiedAndPastedAtAnotherCharacterAsOneStep) {
    TForm1& f = startOnSample(0);
    f.activateWindow();
    // Shortcuts fire only in the active window, so the key clicks below would do nothing without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    select(f, 65, 67);
    // Emptied first, so that whatever is read below can only come from the copy.
    clipboard().clear();
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);

    const QMimeData* data = clipboard().mimeData();
    ASSERT_NE(data, nullptr);
    // One copy offers the same run in three forms: the glyph data checked byte for byte, text that
    // opens with the code 65 on a line of its own, and an image.
    EXPECT_EQ(data->data(QString::fromLatin1(formats::glyphclip::kGlyphsMimeType)),
              formats::glyphclip::encodeGlyphs({{65, font[65]}, {66, font[66]}, {67, font[67]}}));
    EXPECT_TRUE(data->text().startsWith(QStringLiteral("65\n")));
    EXPECT_TRUE(data->hasImage());
    EXPECT_EQ(f.ClipDots(), GlyphDots{});

    // Only one character is selected as the target, yet three glyphs land, on 200 to 202: the
    // clipboard sets the length, not the selection.
    select(f, 200, 200);
    const int stepsBefore = f.UndoStack->count();
    QTest::keyClick(&f, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(seam.messages().empty());
    FontDots want = font;
    want[200] = font[65];
    want[201] = font[66];
    want[202] = font[67];
    EXPECT_EQ(model::dotsOf(f.Glyphs), want);
    EXPECT_EQ(f.UndoStack->count(), stepsBefore + 1);
    EXPECT_EQ(f.CurrentChar, 200);
    viewchecks::expectViewsMatch(f);

    // A single undo has to take back all three glyphs, and a single redo has to bring them back.
    f.UndoU1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), font);
    viewchecks::expectViewsMatch(f);
    f.RedoO1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), want);
}

// Text and pictures from other programs land from the current character on; what would pass 255 is
// left out, and the user is told.
TEST_F(ClipboardCommands, TextAndPicturesFromOtherProgramsAndTheEndOfTheFont) {
    TForm1& f = startOnSample(0);
    struct Case {
        const char* name;
        int current;
        int count;
        bool asPicture;
        int leftOut;
    };
    // The last field is what does not fit: from 254 there is room for 256 - 254 = 2 glyphs, so 2
    // of 4 are left out; from 255 there is room for 1, so 255 of 256 are. Three from 253 end
    // exactly on 255.
    const Case cases[] = {
        {"text of two at 10", 10, 2, false, 0},
        {"a picture of three at 253", 253, 3, true, 0},
        {"text of four at 254", 254, 4, false, 2},
        {"a picture of 256 at 255", 255, 256, true, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The glyphs are put back without a command, so the sheet has to be redrawn by hand to
        // drop the previous case's paste.
        model::setDots(f.Glyphs, font);
        f.DrawSheet();
        select(f, c.current, c.current);
        seam.clear();
        formats::glyphclip::CodedGlyphs glyphs;
        // Codes count up from 0 while the dots come from 255 downwards. At 254 the glyph coded 0
        // brings the dots of 255, so a paste placed by code, or one that did nothing, would show.
        for (int i = 0; i < c.count; ++i)
            glyphs.push_back({i, font[static_cast<std::size_t>(255 - i)]});
        auto* data = new QMimeData;
        if (c.asPicture)
            data->setImageData(formats::glyphclip::encodePicture(glyphs, 3));
        else
            data->setText(formats::glyphclip::encodeText(glyphs));
        // The clipboard takes ownership of the data, so each case needs a new object and none is
        // deleted here.
        clipboard().setMimeData(data);

        f.PastefromOtherProgramsI1->trigger();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        FontDots want = font;
        for (int i = 0; i < c.count && c.current + i < 256; ++i)
            want[static_cast<std::size_t>(c.current + i)] = glyphs[static_cast<std::size_t>(i)].dots;
        EXPECT_EQ(model::dotsOf(f.Glyphs), want);
        viewchecks::expectViewsMatch(f);
        const auto messages = seam.messages();
        if (c.leftOut == 0) {
            EXPECT_TRUE(messages.empty());
        } else {
            // An assertion rather than an expectation, because messages[0] is read next.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QStringLiteral("%1 of the %2 glyphs pasted would pass character 255 "
                                                       "and were left out.")
                                            .arg(c.leftOut)
                                            .arg(c.count));
            EXPECT_EQ(messages[0].icon, platform::Icon::Warning);
        }
    }
}

// What is not glyphs is refused with a message naming what the clipboard holds; nothing changes, and
// no step is recorded.
TEST_F(ClipboardCommands, RefusalChangesNothing) {
    TForm1& f = startOnSample(40);
    struct Case {
        const char* name;
        QMimeData* data;
        const char* held;
        const char* reason;
    };
    // Each object is handed to the clipboard once, in its own case, and belongs to it from then
    // on; the null entry stands for clearing the clipboard.
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<p>hi</p>"));
    auto* word = new QMimeData;
    word->setText(QStringLiteral("hello"));
    auto* broken = new QMimeData;
    broken->setData(QString::fromLatin1(formats::glyphclip::kGlyphsMimeType), QByteArray::fromHex("0100"));
    const Case cases[] = {
        {"empty", nullptr, "The clipboard holds nothing.", "the clipboard is empty"},
        {"html", html, "The clipboard holds: text/html.", "nothing this command takes"},
        {"a word", word, "The clipboard holds: text/plain.", "line 1 of the text"},
        {"broken glyph data", broken, "application/x-fontedit-glyphs.", "2 bytes long, not 10 for 1 glyph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.data)
            clipboard().setMimeData(c.data);
        else
            clipboard().clear();
        seam.clear();
        // Taken after the clipboard is filled and just before the paste, so any difference comes
        // from the command. The QImage copies keep their pixels even if the window paints later.
        const QImage sheet = f.Image1->raster();
        const QImage editor = f.Image2->raster();
        const bool undoEnabled = f.UndoU1->isEnabled();
        const int steps = f.UndoStack->count();

        f.PastefromOtherProgramsI1->trigger();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr); // the busy cursor is gone
        const auto messages = seam.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(messages[0].icon, platform::Icon::Error);
        EXPECT_EQ(messages[0].buttons, platform::Buttons::Ok);
        EXPECT_TRUE(messages[0].text.contains(QLatin1String(c.held))) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(QLatin1String(c.reason))) << messages[0].text.toStdString();
        // No case may alter the font, so this loop needs no reset between cases, and a change made
        // by one would also fail those after it.
        EXPECT_EQ(model::dotsOf(f.Glyphs), font);
        EXPECT_EQ(f.UndoStack->count(), steps);
        EXPECT_EQ(f.UndoU1->isEnabled(), undoEnabled);
        EXPECT_EQ(f.Image1->raster(), sheet);
        EXPECT_EQ(f.Image2->raster(), editor);
        EXPECT_EQ(f.CurrentChar, 40);
    }
}

} // namespace
