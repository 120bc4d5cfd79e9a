// A run of characters selected on the sheet (a right-button drag, Edit > Select...), what leaves the
// current character alone selected, the frames that mark the run, and the edit commands on every
// glyph of a run, each one undo step.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "formats/fonttext.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/fonts.h"
#include "tests/support/view_checks.h"

namespace {

using model::FontDots;
using model::GlyphDots;
using viewchecks::kBlue;
using viewchecks::kLime;
using viewchecks::kRed;

// A mouse event as the window system sends it to the view under the pointer (or holding the grab).
void mouse(QWidget* view, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // The position is in the view's own coordinates and may lie outside it; the drag tests rely on
    // that when they send moves such as x = -40.
    const QPointF local(at);
    // The mask holds what is down after the event: nothing once the button is released, the button
    // itself for a press or a move. A move names its button only here, because Qt reports NoButton
    // as the cause of a move.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, view->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    // sendEvent delivers at once, so the view has handled the event when this returns and the
    // caller can check the form on its next line.
    QApplication::sendEvent(view, &event);
}

// Press and release fall on the same point with no move between them, so a right click made this
// way never widens into a drag.
void click(QWidget* view, Qt::MouseButton button, QPoint at) {
    mouse(view, QEvent::MouseButtonPress, button, at);
    mouse(view, QEvent::MouseButtonRelease, button, at);
}

// The middle of character n's cell on the sheet at dot size 4: its dot row 3, column 2.
QPoint middle(int n) {
    // The sheet has 16 characters to a row, each 5 dots wide and 7 high, and a dot takes 5 pixels
    // at size 4, so a cell is 25 by 35 pixels. For n = 65 (column 1, row 4) this gives x = (5 + 2)
    // * 5 + 2 = 37 and y = (28 + 3) * 5 + 2 = 157. At another dot size the point falls elsewhere,
    // so tests using it need size 4.
    return {(5 * (n % 16) + 2) * 5 + 2, (7 * (n / 16) + 3) * 5 + 2};
}

// Both ends are inclusive. In the expected values first is at most last whichever way the run was
// made, and current is one of the two ends: a run dragged from 90 back to 65 is {65, 90, 65}.
struct SelRun {
    int first, last, current;
    bool operator==(const SelRun&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows "65..90 at 90"
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const SelRun& run) {
    return out << run.first << ".." << run.last << " at " << run.current;
}

// Taking the three fields together lets one comparison catch a run with the right ends but the
// wrong current character.
SelRun selectionOf(const TForm1& f) {
    return {f.SelFirst, f.SelLast, f.CurrentChar};
}

class Selection : public EditorFixture {
protected:
    // The start-up font is random font 1, which becomes the default font; the working font is
    // random font 2, shown; character 0 is current. The window is active, so keys reach it.
    TForm1& startOnFonts() {
        // The file has to exist before start(), which is when the editor picks up its default
        // font. Its glyphs differ from the working font's, so that the Default command has
        // something to change.
        EXPECT_TRUE(formats::fonttext::write(path("default.8xfont"), testsupport::randomFont(1)).ok());
        TForm1& f = start();
        // The dots are set behind the form's back, so the sheet must be redrawn and a character
        // selected before the views agree with the font.
        model::setDots(f.Glyphs, testsupport::randomFont(2));
        f.DrawSheet();
        f.SelectChar(0);
        // Tests count undo steps and boxes from zero, so what the start-up left on the undo stack
        // goes here and what it left in the seam goes below, after the last wait.
        f.UndoStack->clear();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        seam.clear();
        return f;
    }
};

// ---- Selecting ----

TEST_F(Selection, RightDragSelectsFromThePressedCharacterToThePointerInCodeOrder) {
    // The pointer's end of the run becomes the current character. Points off the sheet are pulled
    // back to the nearest cell: y = 611 in column 5 gives row 15, 15 * 16 + 5 = 245, and x = 400,
    // just past the 16 columns of 25 pixels, still counts as column 15, so 79.
    const struct {
        const char* name;
        int pressed;
        std::vector<QPoint> moves;
        SelRun run;
    } cases[] = {
        {"forward", 65, {middle(70), middle(90)}, {65, 90, 90}},
        {"backward", 90, {middle(80), middle(65)}, {65, 90, 65}},
        {"back past the start", 65, {middle(90), middle(60)}, {60, 65, 60}},
        {"back onto the start", 65, {middle(90), middle(65)}, {65, 65, 65}},
        {"off the left edge", 65, {{-40, middle(64).y()}}, {64, 65, 64}},
        {"off the bottom", 65, {{middle(5).x(), 611}}, {65, 245, 245}},
        {"off the top right", 65, {{501, -100}}, {15, 65, 15}},
        {"onto the last pixel column", 65, {{400, middle(64).y()}}, {65, 79, 79}},
    };
    TForm1& f = startOnFonts();
    // Kept to show at the end that selecting changes no dot and leaves no undo step.
    const FontDots font = model::dotsOf(f.Glyphs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case presses on 200, so the check after the press proves that the press itself moved
        // the current character and dropped the selection left by the case before.
        f.SelectChar(200);
        mouse(f.Image1, QEvent::MouseButtonPress, Qt::RightButton, middle(c.pressed));
        EXPECT_EQ(selectionOf(f), (SelRun{c.pressed, c.pressed, c.pressed}));
        // The moves go out one by one because the run is measured from the pressed character, not
        // from the previous pointer position: 65 to 90 and then to 60 must give 60..65, with
        // nothing left of 66..90.
        for (const QPoint& at : c.moves)
            mouse(f.Image1, QEvent::MouseMove, Qt::RightButton, at);
        mouse(f.Image1, QEvent::MouseButtonRelease, Qt::RightButton, c.moves.back());
        EXPECT_EQ(selectionOf(f), c.run);
        // The label's text starts with the number of the current character, so the part before the
        // first space must follow the pointer as well.
        EXPECT_EQ(f.Label1->caption().section(QLatin1Char(' '), 0, 0), QString::number(c.run.current));
        viewchecks::expectViewsMatch(f);
        // After the release the pointer selects nothing more.
        mouse(f.Image1, QEvent::MouseMove, Qt::RightButton, middle(0));
        // The move just sent still reports the right button as held, so it is the earlier release
        // that must have ended the drag, not the state of the buttons.
        EXPECT_EQ(selectionOf(f), c.run);
    }
    EXPECT_EQ(model::dotsOf(f.Glyphs), font);
    EXPECT_EQ(f.UndoStack->count(), 0);
}

TEST_F(Selection, PressesAndNavigationLeaveTheCurrentCharacterAloneSelected) {
    using Act = std::function<void(TForm1&, ScriptedSeam&)>;
    // A move that is stopped at an edge still drops the run: 95 is the last column of its row (95
    // % 16 = 15), so the right arrow leaves 95 current but 80..95 shrinks to it. A key without a
    // meaning here, such as K, keeps the run.
    const struct {
        const char* name;
        SelRun before; // selected with the drag's anchor at `first` unless current is first
        Act act;
        SelRun after;
    } cases[] = {
        {"left press",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { click(f.Image1, Qt::LeftButton, middle(20)); },
         {20, 20, 20}},
        {"right press",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { click(f.Image1, Qt::RightButton, middle(100)); },
         {100, 100, 100}},
        {"right press inside the run",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { click(f.Image1, Qt::RightButton, middle(70)); },
         {70, 70, 70}},
        {"middle press",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { click(f.Image1, Qt::MiddleButton, middle(3)); },
         {3, 3, 3}},
        {"press in the glyph editor",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) {
             // This press does not choose another character, so 90 stays current and only the rest
             // of the run is dropped.
             click(f.Image2, Qt::LeftButton, {15, 15});
         },
         {90, 90, 90}},
        {"right arrow",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { QTest::keyClick(&f, Qt::Key_Right); },
         {91, 91, 91}},
        {"A key",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { QTest::keyClick(&f, Qt::Key_A); },
         {89, 89, 89}},
        {"right arrow at the sheet's edge",
         {80, 95, 95},
         [](TForm1& f, ScriptedSeam&) { QTest::keyClick(&f, Qt::Key_Right); },
         {95, 95, 95}},
        {"< Prev",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { QTest::mouseClick(f.SpeedButton1, Qt::LeftButton); },
         {89, 89, 89}},
        {"Next > at 255",
         {250, 255, 255},
         [](TForm1& f, ScriptedSeam&) { QTest::mouseClick(f.SpeedButton2, Qt::LeftButton); },
         {255, 255, 255}},
        {"No.",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam& s) {
             // The answer is queued before the click because the box is asked for during it. The
             // "No. cancelled" case queues none and expects the run to stay.
             s.inputAnswers = {QStringLiteral("7")};
             QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);
         },
         {7, 7, 7}},
        {"Go To",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam& s) {
             // A name is accepted as well as a number; theta is character 91.
             s.inputAnswers = {QStringLiteral("theta")};
             f.GoToG1->trigger();
         },
         {91, 91, 91}},
        // What keeps the run.
        {"No. cancelled",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { QTest::mouseClick(f.SpeedButton3, Qt::LeftButton); },
         {65, 90, 90}},
        {"a key that moves nothing",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) { QTest::keyClick(&f, Qt::Key_K); },
         {65, 90, 90}},
        {"dot size", {65, 90, 90}, [](TForm1& f, ScriptedSeam&) { f.N8px1->trigger(); }, {65, 90, 90}},
        {"bitmap mode",
         {65, 90, 65},
         [](TForm1& f, ScriptedSeam&) { f.N1bitbitmap1->trigger(); },
         {65, 90, 65}},
        {"a command and its undo",
         {65, 90, 90},
         [](TForm1& f, ScriptedSeam&) {
             // The command and its undo must each leave the selection alone, or the run would
             // already be narrowed when the second key arrives.
             QTest::keyClick(&f, Qt::Key_R, Qt::ControlModifier);
             QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
         },
         {65, 90, 90}},
    };
    TForm1& f = startOnFonts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One form serves all the cases and the "dot size" case changes its scale, so size 4 is
        // set again for the clicks that use middle().
        f.SetDotSize(4);
        // SelectRun takes the fixed end first and the current character second, so the anchor is
        // whichever end is not current: {65, 90, 90} becomes SelectRun(65, 90) and {65, 90, 65}
        // becomes SelectRun(90, 65).
        f.SelectRun(c.before.current == c.before.first ? c.before.last : c.before.first, c.before.current);
        // Without the run in place, the cases that expect a single character could pass without
        // having dropped anything.
        ASSERT_EQ(selectionOf(f), c.before);
        c.act(f, seam);
        EXPECT_EQ(selectionOf(f), c.after);
        viewchecks::expectViewsMatch(f);
    }
}

TEST_F(Selection, SelectTakesARunOrOneCharacterAndSaysWhatItTakes) {
    // The same help text ends each refusal; for empty input it is the whole message, with no
    // "Nothing to select" line before it.
    const QString takes = QStringLiteral(
        "Enter the first and the last character of a run joined by \"-\", each as a number (65-90, "
        "0x41-0x5A), the character itself (A-Z) or its name; or one character.");
    // Spaces around the ends are ignored and the ends are put in order, so " Z - A " gives 65..90
    // with the lower end, 65, current. The hyphen that joins a run must be told from one inside a
    // name: "-(sign)--(operator)" splits at its middle hyphen into 26 and 45, while "-(sign)"
    // stays one character.
    const struct {
        std::optional<QString> typed; // nothing: Cancel
        SelRun run;
        QString message; // empty: no box
    } cases[] = {
        {QStringLiteral("65-90"), {65, 90, 65}, {}},
        {QStringLiteral("0x41-0x5A"), {65, 90, 65}, {}},
        {QStringLiteral("A-Z"), {65, 90, 65}, {}},
        {QStringLiteral(" Z - A "), {65, 90, 65}, {}},
        {QStringLiteral("0-255"), {0, 255, 0}, {}},
        {QStringLiteral("integral-theta"), {8, 91, 8}, {}},
        {QStringLiteral("-(sign)--(operator)"), {26, 45, 26}, {}}, // "-" is a character, and in names
        {QStringLiteral("A"), {65, 65, 65}, {}},
        {QStringLiteral("-(sign)"), {26, 26, 26}, {}},
        {QStringLiteral("0x41"), {65, 65, 65}, {}},
        {std::nullopt, {42, 42, 42}, {}},
        {QStringLiteral("65-256"),
         {42, 42, 42},
         QStringLiteral("Nothing to select in \"65-256\".\n\n") + takes},
        {QStringLiteral("A-"), {42, 42, 42}, QStringLiteral("Nothing to select in \"A-\".\n\n") + takes},
        {QStringLiteral("inv-A"),
         {42, 42, 42},
         QStringLiteral("Nothing to select in \"inv-A\".\n\n") + takes},
        {QStringLiteral("A to Z"),
         {42, 42, 42},
         QStringLiteral("Nothing to select in \"A to Z\".\n\n") + takes},
        {QString(), {42, 42, 42}, takes},
    };
    TForm1& f = startOnFonts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed->toStdString() : "(cancel)");
        // No accepted entry gives 42 alone, so finding it afterwards means that a cancelled or
        // refused entry left the selection untouched.
        f.SelectChar(42);
        seam.clear();
        // An empty optional stands for Cancel and an empty string for OK with nothing typed; the
        // first is silent, the second brings up the message.
        seam.inputAnswers = {c.typed};

        QTest::keyClick(&f, Qt::Key_L, Qt::ControlModifier);

        // A refused entry leads to one error box and the input is not asked for again, hence two
        // calls at most. The assertion also guards the indexing below.
        ASSERT_EQ(seam.calls.size(), c.message.isEmpty() ? 1u : 2u);
        EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Input);
        EXPECT_EQ(seam.calls[0].input.owner, &f);
        EXPECT_EQ(seam.calls[0].input.caption, QStringLiteral("Select"));
        EXPECT_EQ(seam.calls[0].input.prompt,
                  QStringLiteral("Enter a run of characters (65-90, 0x41-0x5A or A-Z) or one character"));
        if (!c.message.isEmpty()) {
            const platform::MessageRequest& box = seam.calls[1].message;
            EXPECT_EQ(seam.calls[1].kind, ScriptedSeam::Kind::Message);
            EXPECT_EQ(box.text, c.message);
            EXPECT_EQ(box.caption, QStringLiteral("Error"));
            EXPECT_EQ(box.buttons, platform::Buttons::Ok);
        }
        EXPECT_EQ(selectionOf(f), c.run);
    }
    viewchecks::expectViewsMatch(f);
}

// ---- The frames ----

TEST_F(Selection, FramesMarkTheRunInBlueAroundTheCurrentCharacterInLime) {
    TForm1& f = startOnFonts();
    // The first argument is the anchor, so the run is 16..18 with its current character at the
    // right end, which leaves 16 and 17 to be framed in blue.
    f.SelectRun(16, 18); // cells 16 to 18 at the start of sheet row 1, 18 current
    // At dot size 4 the frame lines lie at multiples of 25 across and 35 down, and neighbouring
    // cells share them. On a shared line lime wins over blue and blue over red: x = 50 belongs to
    // both 17 and 18 and is lime because 18 is current, and the corner at 0, 35 is blue although
    // it also touches 0.
    const struct {
        int x, y;
        QRgb colour;
    } pixels[] = {
        {0, 40, kBlue},  // the left side of 16, on the sheet's edge
        {25, 40, kBlue}, // between 16 and 17
        {30, 35, kBlue}, // the top of 17
        {10, 70, kBlue}, // the bottom of 16
        {0, 35, kBlue},  // the corner of 0 and 16
        {50, 40, kLime}, // between 17 and 18: the current character's side
        {75, 40, kLime}, // the right side of 18
        {75, 35, kLime}, // the corner of 2, 3, 18 and 19
        {60, 70, kLime}, // the bottom of 18
        {100, 40, kRed}, // the right side of 19
        {80, 35, kRed},  // the top of 19
        {30, 0, kRed},   // the top of 1
        {10, 105, kRed}, // the bottom of 32
    };
    for (const auto& p : pixels)
        EXPECT_EQ(f.Image1->pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;

    // They stay through every dot size, and each change of the run repaints what it must: after
    // every change the sheet is what a repaint from scratch (SetDotSize) draws.
    std::mt19937 rng(7);
    // The fixed seed makes a failing step repeatable. Every fifth step selects a single character,
    // the others a run in either direction, since a may be greater than b.
    for (int step = 0; step < 120; ++step) {
        // Each draw has its own declarator, which fixes their order; as arguments of one call they
        // could be evaluated either way round.
        const int a = static_cast<int>(rng() % 256), b = static_cast<int>(rng() % 256);
        if (step % 5 == 4)
            f.SelectChar(a);
        else
            f.SelectRun(a, b);
        // Six times in the loop the size changes to one of 2 to 8 dots, so the steps that follow
        // exercise partial repaints at that scale.
        if (step % 20 == 19)
            f.SetDotSize(2 + static_cast<int>(rng() % 7));
        // The picture has to be taken before the next line redraws the sheet, or the comparison
        // would set the full repaint against itself.
        const QImage incremental = f.Image1->raster();
        f.SetDotSize(f.DotSize);
        ASSERT_TRUE(f.Image1->raster() == incremental) << "step " << step;
    }
    viewchecks::expectViewsMatch(f);
}

// ---- Commands on a run ----

constexpr int kFirst = 30, kLast = 50; // across three sheet rows

// Pointers to members let the table exist before there is a form; they are applied to the form of
// the running test.
struct RunCommand {
    const char* name;
    QAction* TForm1::*item;
    platform::SpeedButton* TForm1::*button; // nullptr: no button
};

// Copy is left out because it changes no glyph, and the test below requires that a command does.
const RunCommand kRunCommands[] = {
    {"Cut", &TForm1::CutC1, nullptr},
    {"Paste", &TForm1::PasteV1, nullptr},
    {"Default", &TForm1::DefaultZ1, &TForm1::SpeedButton4},
    {"Clear", &TForm1::ClearQ1, &TForm1::SpeedButton5},
    {"Inverse", &TForm1::InverseR1, &TForm1::SpeedButton6},
    {"Bold", &TForm1::BoldB1, nullptr},
    {"FlipH", &TForm1::FlipHorizontal1, &TForm1::SpeedButton7},
    {"FlipV", &TForm1::FlipVertical1, &TForm1::SpeedButton9},
    {"Rotate", &TForm1::Rotate180Y1, &TForm1::SpeedButton8},
    {"MoveUp", &TForm1::UpU1, nullptr},
    {"MoveDown", &TForm1::DownD1, nullptr},
    {"MoveLeft", &TForm1::LeftL1, nullptr},
    {"MoveRight", &TForm1::RightR1, nullptr},
};

// The pointer refers to an element of kRunCommands, which lives as long as the program, so cases
// can be copied freely.
struct RunCase {
    const RunCommand* command;
    bool viaButton;
};

std::vector<RunCase> runCases() {
    std::vector<RunCase> cases;
    // The loop variable must be a reference, because its address is stored in the case; the
    // address of a copy would dangle.
    for (const RunCommand& command : kRunCommands) {
        cases.push_back({&command, false});
        // Commands with a button are tested both ways, which makes 19 cases out of 13 commands and
        // 6 buttons.
        if (command.button)
            cases.push_back({&command, true});
    }
    return cases;
}

// GoogleTest uses this for the parameter in its messages. The test's own name comes from
// runCaseName, since names there may not contain spaces.
void PrintTo(const RunCase& test, std::ostream* out) {
    *out << test.command->name << (test.viaButton ? " by its button" : " by its menu item");
}

class RunCommands : public Selection, public ::testing::WithParamInterface<RunCase> {
protected:
    // Both ways end in the same command, but the button is reached by a real click and so must be
    // visible and enabled.
    void run(TForm1& f) {
        if (GetParam().viaButton)
            QTest::mouseClick(f.*GetParam().command->button, Qt::LeftButton);
        else
            (f.*GetParam().command->item)->trigger();
    }
};

// On a run, a command does to every glyph of it what it does to one glyph alone, as one step.
TEST_P(RunCommands, ActOnEveryGlyphOfTheRunAsOneStep) {
    TForm1& f = startOnFonts();
    const FontDots before = model::dotsOf(f.Glyphs);
    // The first pass applies the command to each glyph alone, and its result is the standard the
    // run is held to.
    for (int g = kFirst; g <= kLast; ++g) {
        f.SelectChar(g);
        run(f);
    }
    const FontDots expected = model::dotsOf(f.Glyphs);
    // A command that did nothing would make the comparison with the run pass without proving
    // anything.
    ASSERT_NE(expected, before);
    while (f.UndoStack->canUndo())
        f.UndoStack->undo();
    ASSERT_EQ(model::dotsOf(f.Glyphs), before);
    // The undone steps are still on the stack for redo; dropping them lets the count below start
    // from nothing.
    f.UndoStack->clear();
    // Cut has filled the clipboard during the first pass, so it is reset before the command acts
    // on the run.
    f.Clipboard = {};

    // The run is made backwards, with 50 as the anchor and 30 current, so a command that used the
    // anchor as the start of the run would be caught.
    f.SelectRun(kLast, kFirst);
    run(f);
    EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
    EXPECT_EQ(f.UndoStack->count(), 1);
    EXPECT_EQ(selectionOf(f), (SelRun{kFirst, kLast, kFirst}));
    viewchecks::expectViewsMatch(f);

    // One undo must bring back all 21 glyphs and keep the run selected, not just its current
    // character.
    f.UndoU1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), before);
    EXPECT_EQ(selectionOf(f), (SelRun{kFirst, kLast, kFirst}));
    viewchecks::expectViewsMatch(f);
    f.RedoO1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
}

// GoogleTest accepts only letters, digits and underscores here and the names must differ, hence
// suffixes such as "ClearButton" and "ClearItem".
std::string runCaseName(const ::testing::TestParamInfo<RunCase>& test) {
    return std::string(test.param.command->name) + (test.param.viaButton ? "Button" : "Item");
}

INSTANTIATE_TEST_SUITE_P(Commands, RunCommands, ::testing::ValuesIn(runCases()), runCaseName);

TEST_F(Selection, CopyAndCutKeepTheWholeRunOnTheClipboard) {
    TForm1& f = startOnFonts();
    const FontDots before = model::dotsOf(f.Glyphs);
    // The end iterator is exclusive, so this takes the ten glyphs 48 to 57.
    const std::vector<GlyphDots> digits(before.begin() + 48, before.begin() + 58);

    f.SelectRun(48, 57);
    f.CopyC1->trigger();
    EXPECT_EQ(f.Clipboard.glyphs(), digits);
    // ClipDots gives the first glyph of the copied run, 48, although 57 was the current character.
    EXPECT_EQ(f.ClipDots(), before[48]);
    EXPECT_EQ(f.UndoStack->count(), 0);

    // Onto the small digits, 128 to 137: a right press there, then Paste.
    click(f.Image1, Qt::RightButton, middle(128));
    // Only 128 is selected, yet all ten glyphs are written, to 128..137, and they make a single
    // undo step.
    f.PasteV1->trigger();
    FontDots expected = before;
    std::copy(digits.begin(), digits.end(), expected.begin() + 128);
    EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
    EXPECT_EQ(f.UndoStack->count(), 1);
    viewchecks::expectViewsMatch(f);

    f.SelectRun(100, 102);
    f.CutC1->trigger();
    // The paste touched only 128..137, so the glyphs at 100..102 were still those of the original
    // font when they were cut.
    EXPECT_EQ(f.Clipboard.glyphs(), std::vector<GlyphDots>(before.begin() + 100, before.begin() + 103));
    for (int g = 100; g <= 102; ++g)
        EXPECT_EQ(f.Glyphs[g].Dots, GlyphDots{}) << g;
    EXPECT_EQ(f.UndoStack->count(), 2);

    // Two steps are on the stack, so the first undo takes back the cut and the second the paste.
    f.UndoU1->trigger();
    f.UndoU1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), before);
    EXPECT_EQ(f.Clipboard.glyphs().size(), 3u); // undo leaves the clipboard as it is

    // Copy of one glyph makes the clipboard that glyph alone again.
    f.SelectChar(7);
    f.CopyC1->trigger();
    EXPECT_EQ(f.Clipboard.glyphs(), std::vector<GlyphDots>{before[7]});
    f.SelectChar(9);
    // Had the three glyphs of the cut still been on the clipboard, this would also have
    // overwritten 10 and 11.
    f.PasteV1->trigger();
    EXPECT_EQ(f.Glyphs[9].Dots, before[7]);
    EXPECT_EQ(f.Glyphs[10].Dots, before[10]);
}

TEST_F(Selection, PasteWritesTheRunAsFarAs255OrFillsASelectedRun) {
    // With one character selected the clipboard is written from there until it ends or 255 is
    // reached: ten glyphs from 250 leave room for six. With a run selected exactly that run is
    // filled, cutting the clipboard short or repeating it, and the run starts at its lower end
    // even when the anchor is the higher one.
    const struct {
        const char* name;
        int clipFirst, clipLast; // what was copied
        int anchor, current;     // then selected
        int writtenFirst, writtenLast;
    } cases[] = {
        {"ten from 246", 48, 57, 246, 246, 246, 255},
        {"ten from 250", 48, 57, 250, 250, 250, 255},
        {"ten from 255", 48, 57, 255, 255, 255, 255},
        {"ten onto a run of four", 48, 57, 103, 100, 100, 103},
        {"three onto a run of seven", 48, 50, 100, 106, 100, 106},
        {"one onto a run of five", 65, 65, 104, 100, 100, 104},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is set up anew for each case, so the undo count and the clipboard do not carry
        // over.
        TForm1& f = startOnFonts();
        const FontDots before = model::dotsOf(f.Glyphs);
        f.SelectRun(c.clipFirst, c.clipLast);
        f.CopyC1->trigger();
        f.SelectRun(c.anchor, c.current);
        f.PasteV1->trigger();

        FontDots expected = before;
        const int clipSize = c.clipLast - c.clipFirst + 1;
        // The remainder repeats the clipboard from its start. Three glyphs 48..50 over 100..106
        // give 48, 49, 50, 48, 49, 50, 48; for g = 104 it is (104 - 100) % 3 = 1, so glyph 49.
        for (int g = c.writtenFirst; g <= c.writtenLast; ++g)
            expected[g] = before[c.clipFirst + (g - c.writtenFirst) % clipSize];
        EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
        EXPECT_EQ(f.UndoStack->count(), 1);
        viewchecks::expectViewsMatch(f);
        f.UndoU1->trigger();
        EXPECT_EQ(model::dotsOf(f.Glyphs), before);
    }
}

} // namespace
