// Moving between characters: Prev and Next, the keys, the jump box; and the help command.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <string>

#include "formats/fonttext.h"
#include "model/charnames.h"
#include "tests/support/editor_fixture.h"
#include "ui/HelpWindow.h"

namespace {

// Opaque green. The alpha byte counts, as the whole 32-bit pixel value is compared.
constexpr QRgb kLime = 0xFF00FF00;

// True when the sheet shows the lime cursor frame around character n (its four corners and the
// middle of each side).
bool frameAround(const TForm1& form, int n) {
    // The pitch of one dot: its pixels plus one for the grid line. At dot size 4 it is 5, so
    // character 17, in column 1 of row 1, spans x from 25 to 50 and y from 35 to 70.
    const int p = form.DotSize + 1;
    const int left = 5 * p * (n % 16), right = left + 5 * p;
    const int top = 7 * p * (n / 16), bottom = top + 7 * p;
    // The right edge of one character is the left edge of the next, so single points can also
    // belong to a neighbour's frame. Only with the middles of all four sides does the frame belong
    // to n alone.
    const QPoint points[] = {{left, top},
                             {right, top},
                             {left, bottom},
                             {right, bottom},
                             {(left + right) / 2, top},
                             {(left + right) / 2, bottom},
                             {left, (top + bottom) / 2},
                             {right, (top + bottom) / 2}};
    for (const QPoint& point : points)
        if (form.Image1->pixel(point.x(), point.y()) != kLime)
            return false;
    return true;
}

QString captionOf(int n) {
    // The number, two spaces and the name, as in "17  inverse power symbol".
    return QString::number(n) + QStringLiteral("  ") + QString::fromLatin1(model::kCharNames[n]);
}

// Checks the number, the label and the drawn frame together, since a move that updates only one of
// them leaves the window at odds with itself. All three are reported even if the first fails.
void expectCurrent(const TForm1& form, int n) {
    EXPECT_EQ(form.CurrentChar, n);
    EXPECT_EQ(form.Label1->caption(), captionOf(n));
    EXPECT_TRUE(frameAround(form, n)) << "no frame around " << n;
}

class Navigation : public EditorFixture {
protected:
    // For the tests that press keys. An ASSERT cannot be used here because it returns without a
    // value, and this method has to return the form.
    TForm1& startActive() {
        TForm1& f = start();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // Comes last, so that whatever was recorded while the form started and became active is
        // not counted against the test.
        seam.clear();
        return f;
    }
};

TEST_F(Navigation, PrevAndNextStepThroughTheIndexWithoutWrapping) {
    struct Case {
        int start;
        bool next;
        int end;
    };
    // The index runs on across rows, from 16 back to 15 and from 15 on to 16, which the arrow keys
    // do not do. Only 0 and 255 stop it.
    const Case cases[] = {
        {0, false, 0}, {1, false, 0},  {16, false, 15},  {255, false, 254},
        {0, true, 1},  {15, true, 16}, {254, true, 255}, {255, true, 255},
    };
    TForm1& f = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.next ? " Next" : " Prev"));
        f.SelectChar(c.start);
        // The click goes straight to the button, so this test needs no active window and uses the
        // plain start.
        QTest::mouseClick(c.next ? f.SpeedButton2 : f.SpeedButton1, Qt::LeftButton);
        expectCurrent(f, c.end);
    }
}

TEST_F(Navigation, KeysMoveTheCursorWithinTheSheet) {
    struct Case {
        int start;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int end;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The sheet is 16 characters wide: left and right change the number by 1, up and down by 16,
    // as in 17 to 1 and 239 to 255. It is a vector because the edge cases are added below.
    std::vector<Case> cases = {
        {17, Qt::Key_Left, none, 16},
        {17, Qt::Key_A, none, 16},
        {17, Qt::Key_Up, none, 1},
        {17, Qt::Key_W, none, 1},
        {17, Qt::Key_Right, none, 18},
        {17, Qt::Key_D, none, 18},
        {17, Qt::Key_Down, none, 33},
        {17, Qt::Key_S, none, 33},
        {16, Qt::Key_Up, none, 0},
        {239, Qt::Key_Down, none, 255},
        {14, Qt::Key_Right, none, 15},
        {241, Qt::Key_A, none, 240},
        // Shift and Ctrl are not looked at, except where a combination is a menu shortcut.
        {17, Qt::Key_A, Qt::ControlModifier, 16},
        {17, Qt::Key_W, Qt::ShiftModifier, 1},
        {17, Qt::Key_W, Qt::ControlModifier, 1},
        {17, Qt::Key_S, Qt::ControlModifier, 33},
        {17, Qt::Key_S, Qt::ShiftModifier, 33},
        {17, Qt::Key_D, Qt::ShiftModifier, 18},
        {17, Qt::Key_Right, Qt::ControlModifier, 18},
        {17, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 16},
        {17, Qt::Key_D, Qt::ControlModifier, 17}, // Default, not a move
        // Other keys do nothing.
        {17, Qt::Key_X, none, 17},
        {17, Qt::Key_Space, none, 17},
        {17, Qt::Key_Home, none, 17},
        {17, Qt::Key_Backspace, none, 17},
        {17, Qt::Key_F3, none, 17}, // the next difference, only while comparing
    };
    // The edges: no passing into the neighbouring row and no wrapping.
    for (int k = 0; k < 16; ++k) {
        // The last column of row k. For k = 3 this is 63, and moving right must not lead to 64.
        cases.push_back({16 * k + 15, Qt::Key_Right, none, 16 * k + 15});
        cases.push_back({16 * k + 15, Qt::Key_D, none, 16 * k + 15});
        // The first column of row k: for k = 3, moving left from 48 must not lead to 47.
        cases.push_back({16 * k, Qt::Key_Left, none, 16 * k});
        cases.push_back({16 * k, Qt::Key_A, none, 16 * k});
        // Here k is a column: the top row is 0 to 15, and the bottom row further down is 240 to
        // 255.
        cases.push_back({k, Qt::Key_Up, none, k});
        cases.push_back({k, Qt::Key_W, none, k});
        cases.push_back({240 + k, Qt::Key_Down, none, 240 + k});
        cases.push_back({240 + k, Qt::Key_S, none, 240 + k});
    }

    TForm1& f = startActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " +
                     QKeySequence(c.key | c.modifiers).toString().toStdString());
        // Sets the start for every case, so a failed move does not upset the ones after it.
        f.SelectChar(c.start);
        QTest::keyClick(&f, c.key, c.modifiers);
        expectCurrent(f, c.end);
    }
    // The record was last cleared before the loop, so this covers every key pressed in it: none
    // may open a dialog.
    EXPECT_TRUE(seam.calls.empty());
}

TEST_F(Navigation, CtrlDRunsDefaultInsteadOfMovingRight) {
    model::FontDots font{};
    // Character 17, row 3, column 2: a default that can be told from an empty glyph.
    font[17][3][2] = 1;
    ASSERT_TRUE(formats::fonttext::write(path("default.8xfont"), font).ok());
    TForm1& f = startActive();
    f.SelectChar(17);
    // Moves the glyph away from its default first. Otherwise Ctrl+D would have nothing to change
    // and the test would pass without it; the assertion that follows makes sure of this.
    f.InverseR1Click();
    ASSERT_NE(f.Glyphs[17].Dots, font[17]);

    QTest::keyClick(&f, Qt::Key_D, Qt::ControlModifier);

    EXPECT_EQ(f.Glyphs[17].Dots, font[17]);
    // A plain D would have moved on to 18, so staying on 17 shows that the menu shortcut took the
    // key.
    expectCurrent(f, 17);
}

TEST_F(Navigation, JumpBoxSelectsANumberOrSaysWhatItWants) {
    struct Case {
        std::optional<QString> typed; // nothing: Cancel
        int end;                      // -1: the error box
    };
    // An empty answer is not the same as Cancel: the first brings the error box, the second ends
    // quietly and keeps 42. "1x" shows that a number followed by other text is refused as a whole.
    const Case cases[] = {
        {QStringLiteral("255"), 255}, {QStringLiteral("0"), 0},   {QStringLiteral("100"), 100},
        {QStringLiteral("256"), -1},  {QStringLiteral("-1"), -1}, {QStringLiteral("abc"), -1},
        {QStringLiteral(""), -1},     {QStringLiteral("1x"), -1}, {std::nullopt, 42},
    };
    TForm1& f = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed->toStdString() : "(cancel)");
        // 42 is the result of no accepted number in the table, so an answer that is ignored cannot
        // look like a jump.
        f.SelectChar(42);
        seam.clear();
        seam.inputAnswers = {c.typed};

        QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);

        // Guards the access to the first call. The exact count depends on the case and is checked
        // further down.
        ASSERT_GE(seam.calls.size(), 1u);
        EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Input);
        EXPECT_EQ(seam.calls[0].input.owner, &f);
        EXPECT_EQ(seam.calls[0].input.caption, QStringLiteral("Jump"));
        EXPECT_EQ(seam.calls[0].input.prompt, QStringLiteral("Enter the character number"));
        EXPECT_EQ(seam.calls[0].input.text, QString());
        if (c.end >= 0) {
            EXPECT_EQ(seam.calls.size(), 1u);
            expectCurrent(f, c.end);
        } else {
            ASSERT_EQ(seam.calls.size(), 2u); // the box does not ask again
            const platform::MessageRequest& box = seam.calls[1].message;
            EXPECT_EQ(seam.calls[1].kind, ScriptedSeam::Kind::Message);
            EXPECT_EQ(box.owner, &f);
            EXPECT_EQ(box.text, QStringLiteral("Please enter 0 to 255."));
            EXPECT_EQ(box.caption, QStringLiteral("Error"));
            EXPECT_EQ(box.buttons, platform::Buttons::Ok);
            EXPECT_EQ(box.icon, platform::Icon::None);
            // A refused answer leaves the selection, the label and the frame where they were.
            expectCurrent(f, 42);
        }
    }
}

// Ctrl+G asks for a character and makes it current; what fits none, or several, is said in a box
// that tells what the question takes, and the current character stays.
TEST_F(Navigation, GoToTakesANumberTheCharacterOrItsName) {
    const QString takes =
        QStringLiteral("Enter a character number (0 to 255, or 0x00 to 0xFF), the character "
                       "itself, or its name or the start of its name.");
    // The same character is reached as 0x41 and as "A", both 65. "Integ" is the start of a single
    // name, while "inv" starts two and is refused with both listed. " zzz " is quoted without its
    // spaces. An empty answer gets only the help sentence. "(None)" fits 12 characters, of which 8
    // are listed and the rest counted as "and 4 more".
    const struct {
        std::optional<QString> typed; // nothing: Cancel
        int end;
        QString message; // empty: no box
    } cases[] = {
        {QStringLiteral("200"), 200, {}},
        {QStringLiteral("0x41"), 65, {}},
        {QStringLiteral("A"), 65, {}},
        {QString(QChar(0x03B8)), 91, {}}, // theta
        {QStringLiteral("Integ"), 8, {}},
        {QStringLiteral("\"2nd\" & insert lock"), 229, {}},
        {std::nullopt, 42, {}},
        {QStringLiteral("256"), 42, QStringLiteral("No character fits \"256\".\n\n") + takes},
        {QStringLiteral(" zzz "), 42, QStringLiteral("No character fits \"zzz\".\n\n") + takes},
        {QString(), 42, takes},
        {QStringLiteral("inv"), 42,
         QStringLiteral("\"inv\" fits more than one character:\n17  inverse power symbol\n127  inversed "
                        "equal\n\n") +
             takes},
        {QStringLiteral("(None)"), 42,
         QStringLiteral("\"(None)\" fits more than one character:\n0  (None)\n245  (None)\n246  (None)\n"
                        "247  (None)\n248  (None)\n249  (None)\n250  (None)\n251  (None)\nand 4 more\n\n") +
             takes},
    };
    // The question is opened by a shortcut, which needs the window to be active.
    TForm1& f = startActive();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed->toStdString() : "(cancel)");
        f.SelectChar(42);
        seam.clear();
        seam.inputAnswers = {c.typed};

        QTest::keyClick(&f, Qt::Key_G, Qt::ControlModifier);

        // Every case asks once, and the error box is the only other call allowed. A refused answer
        // must not bring the question up a second time.
        ASSERT_EQ(seam.calls.size(), c.message.isEmpty() ? 1u : 2u);
        EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Input);
        EXPECT_EQ(seam.calls[0].input.owner, &f);
        EXPECT_EQ(seam.calls[0].input.caption, QStringLiteral("Go To"));
        EXPECT_EQ(seam.calls[0].input.prompt,
                  QStringLiteral("Enter a character number, the character or its name"));
        EXPECT_EQ(seam.calls[0].input.text, QString());
        if (!c.message.isEmpty()) {
            const platform::MessageRequest& box = seam.calls[1].message;
            EXPECT_EQ(seam.calls[1].kind, ScriptedSeam::Kind::Message);
            EXPECT_EQ(box.owner, &f);
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.caption, QStringLiteral("Error"));
            EXPECT_EQ(box.buttons, platform::Buttons::Ok);
            EXPECT_EQ(box.icon, platform::Icon::None);
        }
        // For refused and cancelled answers the expected end is 42, the character selected above.
        expectCurrent(f, c.end);
    }
}

TEST_F(Navigation, HelpWithoutReadmeShowsTheBuiltInText) {
    // Compared as a whole further down, so spacing and line breaks in the box have to match
    // exactly.
    const QString expected = QStringLiteral("    Mouse:\n"
                                            "        Left click - Edit the pixel\n"
                                            "        Right click:\n"
                                            "            In left area - Set the cursor\n"
                                            "            In right area - Edit a pixel\n\n"
                                            "    Keys:\n"
                                            "        Allow keys - Move the cursor\n"
                                            "        A,S,D,W key - Move the cursor\n"
                                            "        Ctrl+X - Cut\n"
                                            "        Ctrl+C - Copy\n"
                                            "        Ctrl+V - Paste\n"
                                            "        Ctrl+D - Default\n"
                                            "        Ctrl+R - Inverse\n"
                                            "        Ctrl+Q - Clear\n"
                                            "        Ctrl+H - Flip Horizontal\n"
                                            "        Ctrl+T - Flip Vertical\n"
                                            "        Ctrl+Y - Rotate 180\n");
    TForm1& f = start();
    // Drops the calls made during the start, so that the help box is expected as the only one.
    seam.clear();

    f.Help1->trigger();

    ASSERT_EQ(seam.calls.size(), 1u);
    EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Message);
    const platform::MessageRequest& box = seam.calls[0].message;
    EXPECT_EQ(box.owner, &f);
    EXPECT_EQ(box.caption, QStringLiteral("Help"));
    EXPECT_EQ(box.text, expected);
    EXPECT_EQ(box.buttons, platform::Buttons::Ok);
    EXPECT_EQ(box.icon, platform::Icon::None);
}

TEST_F(Navigation, HelpOpensReadmeWhenTheFileExists) {
    enum class Readme { None, File, Folder };
    // The readme, whether the desktop has a viewer for it, whether it is handed to the desktop,
    // whether the built-in help box follows and whether the editor's own help window shows it.
    const struct {
        Readme readme;
        bool viewer;
        bool handed;
        bool box;
        bool window;
    } cases[] = {
        {Readme::None, true, false, true, false},
        {Readme::File, true, true, false, false},
        {Readme::Folder, true, false, true, false},
        {Readme::File, false, true, false, true}, // no viewer installed: the document itself, in a window
    };
    TForm1& f = start();
    for (const auto& c : cases) {
        // Gives each case its own number in a failure: 1, 3, 5 and 2 in the order of the table.
        SCOPED_TRACE(int(c.readme) * 2 + int(c.viewer));
        // Clears what the previous case left. Only one of the two calls can apply, as rmdir takes
        // folders and remove takes files; the other fails without effect, so the results are not
        // looked at. A leftover file would make the mkdir below fail.
        QDir(dir.path()).rmdir(QStringLiteral("readme.html"));
        QFile::remove(path("readme.html"));
        if (c.readme == Readme::File) {
            // Closed when this block ends, so the text is on disk before Help is triggered.
            QFile file(path("readme.html"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<html><body><h1>The help of this folder</h1></body></html>");
        } else if (c.readme == Readme::Folder) {
            // A folder of that name exists but is no document, so Help has to treat it like a
            // missing readme.
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("readme.html")));
        }
        seam.clear();
        // The scripted answer to the request to open a document: false stands for a desktop
        // without a viewer.
        seam.openAnswer = c.viewer;
        // A window shown by an earlier case would still be visible and be taken for the result of
        // this one. The pointer can be null, so it is tested here and again after the trigger.
        if (f.HelpWindow1)
            f.HelpWindow1->hide();

        f.Help1->trigger();

        const bool shown = f.HelpWindow1 && f.HelpWindow1->isVisible();
        EXPECT_EQ(shown, c.window);
        if (c.window) {
            // Plain text without tags shows that the page was read as HTML and came from the file
            // written above.
            EXPECT_EQ(f.HelpWindow1->browser()->toPlainText(), QStringLiteral("The help of this folder"));
        }

        // The flags count as 0 or 1, and in every row they add up to one call. Without a viewer
        // the request to open is still made and recorded, and the window then appears without a
        // message box.
        ASSERT_EQ(seam.calls.size(), size_t(c.handed) + size_t(c.box));
        if (c.handed) {
            EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Open);
            EXPECT_EQ(seam.calls[0].target, QStringLiteral("readme.html"));
        }
        if (c.box) {
            EXPECT_EQ(seam.calls.back().kind, ScriptedSeam::Kind::Message);
            EXPECT_EQ(seam.calls.back().message.caption, QStringLiteral("Help"));
            // One phrase is enough to know the built-in text, which the test before this one
            // compares in full.
            EXPECT_TRUE(seam.calls.back().message.text.contains(QStringLiteral("Allow keys")));
        }
    }
}

} // namespace
