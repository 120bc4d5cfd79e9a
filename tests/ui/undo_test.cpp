// Undo and redo over every kind of edit, strokes in both views, and the moves by one dot: checked on
// the font tables, the history's menu items and both views' rasters.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "model/charnames.h"
#include "platform/application.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/fonts.h"
#include "tests/support/view_checks.h"

namespace {

using model::FontDots;
using model::GlyphDots;

// A mouse event as the window system sends it to the view under the pointer (or holding the grab).
void mouse(QWidget* view, QEvent::Type type, Qt::MouseButton button, int x, int y) {
    const QPointF local(x, y);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, view->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(view, &event);
}

// A press at the first point, a move to each further point, a release at the last.
void drag(QWidget* view, const std::vector<QPoint>& points, Qt::MouseButton button = Qt::LeftButton) {
    mouse(view, QEvent::MouseButtonPress, button, points.front().x(), points.front().y());
    for (size_t i = 1; i < points.size(); ++i)
        mouse(view, QEvent::MouseMove, button, points[i].x(), points[i].y());
    mouse(view, QEvent::MouseButtonRelease, button, points.back().x(), points.back().y());
}

// The pixel in the middle of sheet dot (X, Y) at dot size 4.
QPoint sheetPixel(int X, int Y) {
    return {5 * X + 2, 5 * Y + 2};
}

// The set dots of the sheet, as (X, Y).
std::set<std::pair<int, int>> setSheetDots(const TForm1& f) {
    std::set<std::pair<int, int>> dots;
    for (int n = 0; n < 256; ++n)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (f.Glyphs[n].Dots[r][c])
                    dots.insert({5 * (n % 16) + c, 7 * (n / 16) + r});
    return dots;
}

struct Fonts {
    FontDots glyphs;
    FontDots defaults;
    bool operator==(const Fonts&) const = default;
};

Fonts fontsOf(const TForm1& f) {
    return {model::dotsOf(f.Glyphs), model::dotsOf(f.DefaultGlyphs)};
}

// The characters whose dots differ between two states of the fonts, in the working and the default table.
std::pair<std::vector<int>, std::vector<int>> changedGlyphs(const Fonts& a, const Fonts& b) {
    std::pair<std::vector<int>, std::vector<int>> changed;
    for (int n = 0; n < 256; ++n) {
        if (a.glyphs[n] != b.glyphs[n])
            changed.first.push_back(n);
        if (a.defaults[n] != b.defaults[n])
            changed.second.push_back(n);
    }
    return changed;
}

class Undo : public EditorFixture {
protected:
    // Starts on font A; font B waits in a font text file for Open, font C in a compiled font
    // program for Decompile.
    TForm1& startOnFontA() {
        EXPECT_TRUE(formats::fonttext::write(path("default.8xfont"), testsupport::randomFont(1)).ok());
        EXPECT_TRUE(formats::fonttext::write(path("b.8xfont"), testsupport::randomFont(2)).ok());
        EXPECT_TRUE(formats::compiled::write(path("c.8xp"), testsupport::randomFont(3), "FONTC").ok());
        TForm1& f = start();
        EXPECT_TRUE(seam.messages().empty());
        seam.clear();
        return f;
    }
    // Starts with every dot clear (no start-up font: its error box is answered).
    TForm1& startClear() {
        TForm1& f = start();
        seam.clear();
        return f;
    }
    TForm1& startActive(TForm1& f) {
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
};

// ---- A table of sequences, undone and redone through every point ----

using Action = std::function<void(TForm1&, ScriptedSeam&, const QString& dir)>;

const std::map<std::string, Action>& actions() {
    static const std::map<std::string, Action> table = {
        {"sheet press",
         [](TForm1& f, ScriptedSeam&, const QString&) {
             drag(f.Image1, {{27, 38}});
         }},
        {"editor press",
         [](TForm1& f, ScriptedSeam&, const QString&) {
             drag(f.Image2, {{45, 100}}, Qt::RightButton);
         }},
        {"slow sheet stroke across glyphs",
         [](TForm1& f, ScriptedSeam&, const QString&) {
             std::vector<QPoint> points;
             for (int x = 27; x <= 92; x += 2)
                 points.push_back({x, 53});
             drag(f.Image1, points);
         }},
        {"fast sheet stroke",
         [](TForm1& f, ScriptedSeam&, const QString&) {
             drag(f.Image1, {{102, 302}, {302, 102}});
         }},
        {"editor stroke",
         [](TForm1& f, ScriptedSeam&, const QString&) {
             drag(f.Image2, {{15, 15}, {75, 105}, {135, 195}});
         }},
        {"Flip H", [](TForm1& f, ScriptedSeam&, const QString&) { f.FlipHorizontal1->trigger(); }},
        {"Move Left", [](TForm1& f, ScriptedSeam&, const QString&) { f.LeftL1->trigger(); }},
        {"Cut on 120",
         [](TForm1& f, ScriptedSeam&, const QString&) {
             f.SelectChar(120);
             f.CutC1->trigger();
         }},
        {"Paste on 99",
         [](TForm1& f, ScriptedSeam&, const QString&) {
             f.CopyC1->trigger();
             f.SelectChar(99);
             f.PasteV1->trigger();
         }},
        {"Inverse all",
         [](TForm1& f, ScriptedSeam& seam, const QString&) {
             seam.messageAnswers = {platform::Answer::Ok};
             f.InverseAll1->trigger();
         }},
        {"Move Down all",
         [](TForm1& f, ScriptedSeam& seam, const QString&) {
             seam.messageAnswers = {platform::Answer::Ok};
             f.MoveDown1->trigger();
         }},
        {"Decompile",
         [](TForm1& f, ScriptedSeam& seam, const QString& dir) {
             seam.fileAnswers = {dir + QStringLiteral("/c.8xp")};
             f.DecompileD1->trigger();
         }},
        {"Open",
         [](TForm1& f, ScriptedSeam& seam, const QString& dir) {
             seam.fileAnswers = {dir + QStringLiteral("/b.8xfont")};
             f.Open1->trigger();
         }},
    };
    return table;
}

struct Sequence {
    const char* name;
    std::vector<std::string> steps;
};

void PrintTo(const Sequence& s, std::ostream* out) {
    *out << s.name;
}

const Sequence kSequences[] = {
    {"EditsThenFiles",
     {"sheet press", "Flip H", "Inverse all", "Paste on 99", "slow sheet stroke across glyphs", "Decompile",
      "Open", "editor stroke"}},
    {"FilesFirst",
     {"Open", "editor press", "Decompile", "fast sheet stroke", "Inverse all", "Move Left", "Cut on 120",
      "Open"}},
    {"MovesAndStrokes",
     {"Move Down all", "slow sheet stroke across glyphs", "editor press", "sheet press", "fast sheet stroke",
      "Move Left", "Decompile", "Paste on 99"}},
};

class UndoSequence : public Undo, public ::testing::WithParamInterface<Sequence> {
protected:
    // After an undo or redo that brought back state `to` from `from`: the fonts are `to`; a step of
    // one working glyph made that glyph current, a larger step kept the current character; the views
    // show the fonts; the items say what can be undone and redone.
    void expectAt(TForm1& f, const std::vector<Fonts>& states, int to, int from, int currentBefore) {
        SCOPED_TRACE(testing::Message() << "at point " << to << " from " << from);
        EXPECT_TRUE(fontsOf(f) == states[to]) << "fonts differ";
        const auto [working, defaults] = changedGlyphs(states[to], states[from]);
        if (working.size() == 1 && defaults.empty())
            EXPECT_EQ(f.CurrentChar, working[0]);
        else
            EXPECT_EQ(f.CurrentChar, currentBefore);
        EXPECT_EQ(f.UndoU1->isEnabled(), to > 0);
        EXPECT_EQ(f.RedoO1->isEnabled(), to < int(states.size()) - 1);
        viewchecks::expectViewsMatch(f);
        for (int n = 0; n < 256; ++n)
            ASSERT_EQ(f.Glyphs[n].Name, f.DefaultGlyphs[n].Name);
    }
};

TEST_P(UndoSequence, UndoAndRedoReachEveryPointRecordedOnTheWay) {
    TForm1& f = startOnFontA();
    f.SelectChar(17);
    std::vector<Fonts> states = {fontsOf(f)};
    for (const std::string& name : GetParam().steps) {
        SCOPED_TRACE(name);
        actions().at(name)(f, seam, dir.path());
        EXPECT_TRUE(seam.fileAnswers.empty() && seam.messageAnswers.empty());
        ASSERT_FALSE(fontsOf(f) == states.back()) << "the step changed nothing";
        states.push_back(fontsOf(f));
        EXPECT_EQ(f.UndoStack->count(), int(states.size()) - 1);
    }
    for (const platform::MessageRequest& box : seam.messages())
        EXPECT_EQ(box.caption, QStringLiteral("Confirmation")) << box.text.toStdString();
    const int last = int(states.size()) - 1;

    // Back to the start, one undo at a time, through the menu item.
    for (int k = last; k > 0; --k) {
        const int current = f.CurrentChar;
        f.UndoU1->trigger();
        expectAt(f, states, k - 1, k, current);
    }
    // Nothing more to undo: the handler itself does nothing.
    const QImage sheet = f.Image1->raster();
    const int current = f.CurrentChar;
    f.UndoU1Click();
    EXPECT_TRUE(fontsOf(f) == states[0]);
    EXPECT_TRUE(f.Image1->raster() == sheet);
    EXPECT_EQ(f.CurrentChar, current);

    // Forward to the end again.
    for (int k = 0; k < last; ++k) {
        const int before = f.CurrentChar;
        f.RedoO1->trigger();
        expectAt(f, states, k + 1, k, before);
    }
    f.RedoO1Click();
    EXPECT_TRUE(fontsOf(f) == states[last]);

    // From every point, a new change clears what could be redone and is undone on its own.
    for (int k = last - 1; k >= 0; --k) {
        SCOPED_TRACE(k);
        while (f.UndoStack->index() > k)
            f.UndoU1->trigger();
        ASSERT_TRUE(fontsOf(f) == states[k]);
        f.SelectChar(200);
        f.InverseR1->trigger();
        EXPECT_FALSE(f.RedoO1->isEnabled());
        EXPECT_EQ(f.UndoStack->count(), k + 1);
        f.RedoO1Click();
        EXPECT_EQ(f.Glyphs[200].Dots[0][0], states[k].glyphs[200][0][0] ^ 1);
        f.UndoU1->trigger();
        EXPECT_TRUE(fontsOf(f) == states[k]);
        EXPECT_TRUE(f.RedoO1->isEnabled());
        // The rest of the old history is gone: redo gives the new change back, not the old step.
        f.RedoO1->trigger();
        EXPECT_EQ(f.Glyphs[200].Dots[0][0], states[k].glyphs[200][0][0] ^ 1);
        f.UndoU1->trigger();
    }
}

std::string sequenceName(const ::testing::TestParamInfo<Sequence>& test) {
    return test.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sequences, UndoSequence, ::testing::ValuesIn(kSequences), sequenceName);

// ---- What makes a step and what does not ----

TEST_F(Undo, OnlyChangesToTheFontsMakeSteps) {
    TForm1& f = startOnFontA();
    EXPECT_FALSE(f.UndoU1->isEnabled());
    EXPECT_FALSE(f.RedoO1->isEnabled());
    EXPECT_EQ(f.UndoStack->count(), 0); // loading the start-up font is no step

    // Cancel in every confirmation and every file dialog, and the commands that change no dot.
    for (QAction* item : {f.DefaultAll1, f.ClearAll1, f.InverseAll1, f.BoldAll1, f.FlipHorizontal2,
                          f.FlipVertical2, f.Rotate1801, f.MoveUp1, f.MoveDown1, f.MoveLeft1, f.MoveRight1}) {
        seam.messageAnswers = {platform::Answer::Cancel};
        item->trigger();
    }
    f.Open1->trigger();       // Cancel
    f.DecompileD1->trigger(); // Cancel
    f.CopyC1->trigger();
    f.SelectChar(40);
    f.SpeedButton2Click();
    f.N8px1->trigger();
    f.N4px1->trigger();
    drag(f.Image1, {{27, 38}, {80, 38}}, Qt::RightButton); // selects 17 only
    seam.fileAnswers = {path("saved.8xfont")};
    f.SaveS1->trigger();
    seam.inputAnswers = {QStringLiteral("UNDOTEST")};
    f.CombileC1->trigger();
    EXPECT_TRUE(QFile::remove(platform::programFolder() + QStringLiteral("UNDOTEST.8xp")));
    seam.fileAnswers = {path("out.z80")};
    f.RightalignedR1->trigger();
    seam.fileAnswers = {path("out.bmp")};
    f.N1001->trigger();
    EXPECT_TRUE(model::dotsOf(f.Glyphs) == testsupport::randomFont(1));
    EXPECT_EQ(f.UndoStack->count(), 0);
    EXPECT_FALSE(f.UndoU1->isEnabled());

    // One step each, the items following.
    f.InverseR1->trigger();
    EXPECT_TRUE(f.UndoU1->isEnabled());
    EXPECT_FALSE(f.RedoO1->isEnabled());
    f.UndoU1->trigger();
    EXPECT_FALSE(f.UndoU1->isEnabled());
    EXPECT_TRUE(f.RedoO1->isEnabled());
    EXPECT_TRUE(model::dotsOf(f.Glyphs) == testsupport::randomFont(1));
}

TEST_F(Undo, ConfirmedAllCommandsThatChangeNoDotMakeNoStep) {
    TForm1& f = startClear(); // both fonts clear
    for (QAction* item : {f.DefaultAll1, f.ClearAll1, f.BoldAll1, f.FlipHorizontal2, f.FlipVertical2,
                          f.Rotate1801, f.MoveUp1, f.MoveDown1, f.MoveLeft1, f.MoveRight1}) {
        seam.messageAnswers = {platform::Answer::Ok};
        item->trigger();
        EXPECT_EQ(f.UndoStack->count(), 0) << item->objectName().toStdString();
    }
    EXPECT_FALSE(f.UndoU1->isEnabled());
    seam.messageAnswers = {platform::Answer::Ok};
    f.InverseAll1->trigger();
    EXPECT_EQ(f.UndoStack->count(), 1);
    EXPECT_TRUE(f.UndoU1->isEnabled());
}

// A press of another button while the left one holds a stroke, wherever the pointer is then, does
// nothing: no dot changes, the stroke goes on, and its release ends it as one step.
TEST_F(Undo, AnotherButtonDuringAStrokeDoesNothingEvenOffTheView) {
    struct Case {
        const char* name;
        bool sheet;
        QPoint press, to, back; // back: into the view again, onto dots the stroke has not set yet
        Qt::MouseButton other;
    };
    const Case cases[] = {
        {"editor, 255 px below its top", false, {15, 15}, {15, 255}, {135, 15}, Qt::RightButton},
        {"editor, far right and above", false, {135, 195}, {900, -400}, {15, 15}, Qt::MiddleButton},
        {"editor, on its frame", false, {15, 15}, {150, 210}, {135, 15}, Qt::RightButton},
        {"sheet, below its last row", true, {2, 2}, {2, 600}, {100, 2}, Qt::RightButton},
        {"sheet, on its last pixel column", true, {2, 2}, {400, 2}, {2, 50}, Qt::MiddleButton},
        {"sheet, left of it", true, {2, 2}, {-30, 2}, {50, 50}, Qt::RightButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& f = startClear();
        QWidget* const view = c.sheet ? static_cast<QWidget*>(f.Image1) : f.Image2;
        mouse(view, QEvent::MouseButtonPress, Qt::LeftButton, c.press.x(), c.press.y());
        mouse(view, QEvent::MouseMove, Qt::LeftButton, c.to.x(), c.to.y());
        const Fonts during = fontsOf(f);
        mouse(view, QEvent::MouseButtonPress, c.other, c.to.x(), c.to.y());
        mouse(view, QEvent::MouseButtonRelease, c.other, c.to.x(), c.to.y());
        EXPECT_TRUE(fontsOf(f) == during);
        // Still the stroke: a move back into the view draws.
        mouse(view, QEvent::MouseMove, Qt::LeftButton, c.back.x(), c.back.y());
        EXPECT_FALSE(fontsOf(f) == during);
        mouse(view, QEvent::MouseButtonRelease, Qt::LeftButton, c.back.x(), c.back.y());
        for (int n = 0; n < 256; ++n)
            ASSERT_EQ(f.Glyphs[n].Name, model::kCharNames[n]);
        EXPECT_EQ(f.UndoStack->count(), 1);
        f.UndoU1->trigger();
        EXPECT_TRUE(setSheetDots(f).empty());
        viewchecks::expectViewsMatch(f);
    }
}

// A press whose point maps to no dot changes nothing, with any button, on either view.
TEST_F(Undo, PressesOffTheDotsWriteNothing) {
    TForm1& f = startClear();
    const QPoint sheetOff[] = {{-1, 5}, {5, -1}, {400, 5}, {5, 560}, {401, 561}, {2000, 2000}};
    const QPoint editorOff[] = {{-1, 5}, {5, -1}, {151, 5}, {5, 211}, {15, 255}, {-300, 900}};
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        for (QPoint p : sheetOff)
            drag(f.Image1, {p}, button);
        for (QPoint p : editorOff)
            drag(f.Image2, {p}, button);
    }
    EXPECT_TRUE(setSheetDots(f).empty());
    EXPECT_EQ(f.UndoStack->count(), 0);
    EXPECT_EQ(f.CurrentChar, 0);
}

TEST_F(Undo, UndoOfOpenBringsBackBothFontsAndDefaultFollows) {
    TForm1& f = startOnFontA();
    f.SelectChar(65);
    seam.fileAnswers = {path("b.8xfont")};
    f.Open1->trigger();
    ASSERT_TRUE(model::dotsOf(f.DefaultGlyphs) == testsupport::randomFont(2));

    f.UndoU1->trigger();
    EXPECT_TRUE(model::dotsOf(f.Glyphs) == testsupport::randomFont(1));
    EXPECT_TRUE(model::dotsOf(f.DefaultGlyphs) == testsupport::randomFont(1));
    EXPECT_EQ(f.CurrentChar, 65);
    // Default restores from the font loaded before the undone Open.
    f.InverseR1->trigger();
    f.DefaultZ1->trigger();
    EXPECT_EQ(f.Glyphs[65].Dots, testsupport::randomFont(1)[65]);
}

TEST_F(Undo, MoreThanAThousandStepsAllComeBack) {
    TForm1& f = startOnFontA();
    f.SelectChar(33);
    const Fonts start = fontsOf(f);
    for (int i = 0; i < 1100; ++i)
        drag(f.Image2, {{30 * (i % 5) + 10, 30 * (i % 7) + 10}}, Qt::RightButton);
    EXPECT_EQ(f.UndoStack->count(), 1100);
    EXPECT_FALSE(fontsOf(f) == start);
    for (int i = 0; i < 1100; ++i)
        f.UndoU1Click();
    EXPECT_TRUE(fontsOf(f) == start);
    EXPECT_FALSE(f.UndoU1->isEnabled());
}

// The entry point for replacing the font as a whole, as Open, Decompile and imports use it.
TEST_F(Undo, ReplaceFontIsOneStepAndRepaintsBothViews) {
    TForm1& f = startOnFontA();
    f.SelectChar(70);
    QSignalSpy changed(&f, &TForm1::FontChanged);
    const FontDots b = testsupport::randomFont(2), c = testsupport::randomFont(3);

    f.ReplaceFont(b);
    EXPECT_TRUE(model::dotsOf(f.Glyphs) == b);
    EXPECT_TRUE(model::dotsOf(f.DefaultGlyphs) == testsupport::randomFont(1));
    viewchecks::expectViewsMatch(f);
    f.ReplaceFont(c, &b);
    EXPECT_TRUE(model::dotsOf(f.Glyphs) == c);
    EXPECT_TRUE(model::dotsOf(f.DefaultGlyphs) == b);
    EXPECT_EQ(f.UndoStack->count(), 2);
    EXPECT_EQ(changed.count(), 2);

    f.UndoU1->trigger();
    EXPECT_TRUE(fontsOf(f) == (Fonts{b, testsupport::randomFont(1)}));
    f.UndoU1->trigger();
    EXPECT_TRUE(fontsOf(f) == (Fonts{testsupport::randomFont(1), testsupport::randomFont(1)}));
    viewchecks::expectViewsMatch(f);
    f.RedoO1->trigger();
    EXPECT_TRUE(fontsOf(f) == (Fonts{b, testsupport::randomFont(1)}));
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(f.CurrentChar, 70);
}

// ---- Keys ----

TEST_F(Undo, UndoAndRedoKeysNeverMoveTheCursor) {
    TForm1& f = startActive(startOnFontA());
    f.SelectChar(17);
    const GlyphDots before = f.Glyphs[17].Dots;
    f.FlipHorizontal1->trigger();
    const GlyphDots flipped = f.Glyphs[17].Dots;
    ASSERT_NE(before, flipped);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const GlyphDots* after;
    } keys[] = {
        {Qt::Key_Z, Qt::ControlModifier, &before},                      // undo
        {Qt::Key_Z, Qt::ControlModifier, &before},                      // nothing left to undo
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, &flipped}, // redo
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, &flipped}, // nothing left to redo
        {Qt::Key_Z, Qt::NoModifier, &flipped},
        {Qt::Key_Z, Qt::ShiftModifier, &flipped},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
        QTest::keyClick(&f, k.key, k.modifiers);
        EXPECT_EQ(f.Glyphs[17].Dots, *k.after);
        EXPECT_EQ(f.CurrentChar, 17);
    }
}

TEST_F(Undo, AltArrowsMoveTheGlyphAndTheArrowsStillMoveTheCursor) {
    TForm1& f = startActive(startClear());
    f.SelectChar(17);
    drag(f.Image2, {{75, 105}}); // dot (3, 2)
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row, col; // where the one dot is afterwards; -1: dropped
        int current;
    } keys[] = {
        {Qt::Key_Up, Qt::AltModifier, 2, 2, 17},
        {Qt::Key_Left, Qt::AltModifier, 2, 1, 17},
        {Qt::Key_Left, Qt::AltModifier, 2, 0, 17},
        {Qt::Key_Left, Qt::AltModifier, -1, -1, 17}, // pushed out of the cell
        {Qt::Key_Right, Qt::NoModifier, -1, -1, 18},
        {Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, -1, -1, 17},
        {Qt::Key_Z, Qt::ControlModifier, 2, 0, 17}, // undo brings the dropped dot back
        {Qt::Key_Right, Qt::AltModifier, 2, 1, 17},
        {Qt::Key_Down, Qt::AltModifier, 3, 1, 17},
        {Qt::Key_Down, Qt::ControlModifier, 3, 1, 33},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
        QTest::keyClick(&f, k.key, k.modifiers);
        GlyphDots expected{};
        if (k.row >= 0)
            expected[k.row][k.col] = 1;
        EXPECT_EQ(f.Glyphs[17].Dots, expected);
        EXPECT_EQ(f.CurrentChar, k.current);
        viewchecks::expectViewsMatch(f);
    }
}

// ---- Strokes ----

TEST_F(Undo, SlowSheetStrokeCrossesGlyphsAndSelectsEachAsItEnters) {
    TForm1& f = startClear();
    f.SelectChar(200);
    // Along dot row 10 (row 3 of sheet row 1) from dot column 3 to 17, one pixel at a time.
    mouse(f.Image1, QEvent::MouseButtonPress, Qt::LeftButton, 17, 52);
    EXPECT_EQ(f.CurrentChar, 16);
    for (int x = 18; x <= 87; ++x) {
        mouse(f.Image1, QEvent::MouseMove, Qt::LeftButton, x, 52);
        EXPECT_EQ(f.CurrentChar, 16 + x / 25) << x; // the character under the pointer
    }
    mouse(f.Image1, QEvent::MouseButtonRelease, Qt::LeftButton, 87, 52);

    std::set<std::pair<int, int>> expected;
    for (int X = 3; X <= 17; ++X)
        expected.insert({X, 10});
    EXPECT_EQ(setSheetDots(f), expected);
    EXPECT_EQ(f.CurrentChar, 19);
    viewchecks::expectViewsMatch(f);
    EXPECT_EQ(f.UndoStack->count(), 1);

    f.UndoU1->trigger();
    EXPECT_TRUE(setSheetDots(f).empty());
    EXPECT_EQ(f.CurrentChar, 19); // four glyphs came back: the current character stays
    viewchecks::expectViewsMatch(f);
    f.RedoO1->trigger();
    EXPECT_EQ(setSheetDots(f), expected);
    viewchecks::expectViewsMatch(f);
}

TEST_F(Undo, FastSheetStrokesLeaveNoGaps) {
    const struct {
        const char* name;
        std::vector<QPoint> dots; // the dots under the press and the moves
        std::set<std::pair<int, int>> set;
    } cases[] = {
        {"diagonal", {{0, 0}, {40, 40}}, {}},
        {"across a row", {{2, 50}, {70, 50}}, {}},
        {"down a column", {{60, 1}, {60, 100}}, {}},
        {"there and back", {{10, 5}, {30, 5}, {10, 5}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1& f = startClear();
        std::vector<QPoint> pixels;
        for (const QPoint& dot : c.dots)
            pixels.push_back(sheetPixel(dot.x(), dot.y()));
        drag(f.Image1, pixels);
        std::set<std::pair<int, int>> expected;
        for (size_t i = 1; i < c.dots.size(); ++i) {
            const QPoint a = c.dots[i - 1], b = c.dots[i];
            const int steps = std::max(std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
            // These lines run along a row, a column or at 45 degrees: every dot between is passed.
            for (int s = 0; s <= steps; ++s)
                expected.insert({a.x() + (b.x() - a.x()) * s / steps, a.y() + (b.y() - a.y()) * s / steps});
        }
        EXPECT_EQ(setSheetDots(f), expected);
        EXPECT_EQ(f.CurrentChar, 16 * (c.dots.back().y() / 7) + c.dots.back().x() / 5);
        EXPECT_EQ(f.UndoStack->count(), 1);
        viewchecks::expectViewsMatch(f);
    }
}

TEST_F(Undo, AStrokeGivesEveryDotTheValueOfTheFirstOnceAndStaysInsideTheSheet) {
    TForm1& f = startClear();
    // Some set dots along dot row 2, then a stroke that starts on a set dot: it clears.
    for (int X : {0, 3, 4, 9})
        drag(f.Image1, {sheetPixel(X, 2)});
    const int steps = f.UndoStack->count();
    // From (0, 2) out of the sheet to the left, back in at (0, 4), right along row 4 and back along
    // row 2 over the first dot, then over the last pixel column (x = 400), which maps to no dot.
    drag(f.Image1, {sheetPixel(0, 2),
                    {-30, 12},
                    {-30, 22},
                    sheetPixel(0, 4),
                    sheetPixel(3, 4),
                    sheetPixel(3, 2),
                    sheetPixel(0, 2),
                    sheetPixel(6, 2)});
    EXPECT_EQ(setSheetDots(f), (std::set<std::pair<int, int>>{{9, 2}}));
    EXPECT_EQ(f.UndoStack->count(), steps + 1);

    // A setting stroke along the right edge: the last pixel column paints nothing.
    drag(f.Image1, {sheetPixel(79, 0), {400, 2}, {400, 300}});
    EXPECT_EQ(setSheetDots(f), (std::set<std::pair<int, int>>{{9, 2}, {79, 0}}));
    EXPECT_EQ(f.CurrentChar, 15);
    viewchecks::expectViewsMatch(f);

    f.UndoU1->trigger();
    f.UndoU1->trigger();
    EXPECT_EQ(setSheetDots(f), (std::set<std::pair<int, int>>{{0, 2}, {3, 2}, {4, 2}, {9, 2}}));
}

TEST_F(Undo, RightAndMiddleDragsOnTheSheetOnlySelect) {
    TForm1& f = startClear();
    const struct {
        Qt::MouseButton button;
        int first, last; // the selected run; the current character is where the drag ends or began
        int current;
    } cases[] = {{Qt::RightButton, 17, 238, 238}, {Qt::MiddleButton, 17, 17, 17}};
    for (const auto& c : cases) {
        drag(f.Image1, {sheetPixel(5, 7), sheetPixel(40, 40), sheetPixel(70, 100)}, c.button);
        EXPECT_TRUE(setSheetDots(f).empty());
        EXPECT_EQ(f.CurrentChar, c.current);
        EXPECT_EQ(f.SelFirst, c.first);
        EXPECT_EQ(f.SelLast, c.last);
        EXPECT_EQ(f.UndoStack->count(), 0);
    }
}

TEST_F(Undo, EditorStrokesStayInTheCurrentGlyph) {
    TForm1& f = startClear();
    f.SelectChar(40);
    // Slow down column 0, then out of the view above and to the left, where nothing is painted.
    std::vector<QPoint> points;
    for (int y = 15; y <= 205; y += 10)
        points.push_back({15, y});
    points.insert(points.end(), {{-40, 205}, {-40, -40}, {140, -40}});
    drag(f.Image2, points);
    GlyphDots column{};
    for (int r = 0; r < 7; ++r)
        column[r][0] = 1;
    EXPECT_EQ(f.Glyphs[40].Dots, column);
    EXPECT_EQ(f.CurrentChar, 40);
    viewchecks::expectViewsMatch(f);

    // Fast: from cell (4, 0) to cell (1, 6) in one move: one dot in every row, no gaps.
    drag(f.Image2, {{135, 15}, {45, 195}});
    const GlyphDots& g = f.Glyphs[40].Dots;
    int previous = 4;
    for (int r = 0; r < 7; ++r) {
        int inRow = 0, col = -1;
        for (int c = 1; c < 5; ++c)
            if (g[r][c]) {
                ++inRow;
                col = c;
            }
        EXPECT_EQ(inRow, 1) << r;
        EXPECT_LE(previous - col, 1) << r;
        EXPECT_LE(col, previous) << r;
        previous = col;
    }
    EXPECT_EQ(g[0][4], 1);
    EXPECT_EQ(g[6][1], 1);
    EXPECT_EQ(setSheetDots(f).size(), 14u); // no dot outside character 40
    viewchecks::expectViewsMatch(f);
    EXPECT_EQ(f.UndoStack->count(), 2);

    // Undo of a stroke in one glyph makes that glyph current again.
    f.SelectChar(0);
    f.UndoU1->trigger();
    EXPECT_EQ(f.Glyphs[40].Dots, column);
    EXPECT_EQ(f.CurrentChar, 40);
    viewchecks::expectViewsMatch(f);
}

TEST_F(Undo, EditorRightPressInvertsOnceAndItsDragDoesNothingMore) {
    TForm1& f = startClear();
    f.SelectChar(40);
    drag(f.Image2, {{15, 15}, {15, 100}, {140, 200}}, Qt::RightButton);
    GlyphDots one{};
    one[0][0] = 1;
    EXPECT_EQ(f.Glyphs[40].Dots, one);
    EXPECT_EQ(f.UndoStack->count(), 1);
}

TEST_F(Undo, UndoDuringAStrokeEndsItAndTakesItBack) {
    TForm1& f = startActive(startClear());
    mouse(f.Image1, QEvent::MouseButtonPress, Qt::LeftButton, 2, 2);
    mouse(f.Image1, QEvent::MouseMove, Qt::LeftButton, 40, 2);
    ASSERT_EQ(setSheetDots(f).size(), 9u);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(setSheetDots(f).empty());
    // The button is still down, but the stroke is over.
    mouse(f.Image1, QEvent::MouseMove, Qt::LeftButton, 40, 40);
    mouse(f.Image1, QEvent::MouseButtonRelease, Qt::LeftButton, 40, 40);
    EXPECT_TRUE(setSheetDots(f).empty());
    EXPECT_EQ(f.UndoStack->count(), 1);
    f.RedoO1->trigger();
    EXPECT_EQ(setSheetDots(f).size(), 9u);
}

} // namespace
