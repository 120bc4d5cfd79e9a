// Drawing without a mouse: Enter shows a dot cursor in the glyph editor; while it is shown the keys
// that move the current character move it over the cells instead and Space inverts the dot under it,
// one step of the history each; Enter or Escape takes it away, and every key then does what it did.
#include <QTest>
#include <string>

#include "formats/fonttext.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/view_checks.h"

namespace {

constexpr QRgb kCursor = GlyphEditorView::kCursorColour, kCursorInner = GlyphEditorView::kCursorInnerColour;

// How far a pixel of cell (c, r)'s inside lies from the inside's edge (0 on the edge), -1 off it.
int ringOf(QPoint cell, int x, int y) {
    const QRect inside = GlyphEditorView::dotRect(cell.x(), cell.y());
    if (!inside.contains(x, y))
        return -1;
    return std::min({x - inside.left(), inside.right() - x, y - inside.top(), inside.bottom() - y});
}

// Every pixel of the glyph editor: as the layout rules give it, with the dot cursor's two rings over
// its cell (none: no cursor).
void expectEditor(const TForm1& f, std::optional<QPoint> cursor) {
    int failures = 0;
    for (int y = 0; y < GlyphEditorView::kHeight && failures < 5; ++y)
        for (int x = 0; x < GlyphEditorView::kWidth && failures < 5; ++x) {
            const int ring = cursor ? ringOf(*cursor, x, y) : -1;
            QRgb expected = viewchecks::expectedEditorPixel(f, x, y);
            if (ring >= 0 && ring < 2 * GlyphEditorView::kCursorRing)
                expected = ring < GlyphEditorView::kCursorRing ? kCursor : kCursorInner;
            if (f.Image2->pixel(x, y) != expected) {
                ADD_FAILURE() << "editor pixel (" << x << ", " << y << ") is " << std::hex
                              << f.Image2->pixel(x, y) << ", expected " << expected;
                ++failures;
            }
        }
}

class DotCursor : public EditorFixture {
protected:
    // The window on the sample font, active, character 17 current.
    TForm1& startActive() {
        EXPECT_TRUE(formats::fonttext::write(path("default.8xfont"), testsupport::sampleFont()).ok());
        TForm1& f = start();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        f.SelectChar(17);
        seam.clear();
        return f;
    }
};

// Enter shows the cursor on the top-left cell; Enter, the keypad's Enter or Escape takes it away and
// leaves the views exactly as before, and the keys move the current character again.
TEST_F(DotCursor, EnterShowsItAndEnterOrEscapeTakesItAway) {
    TForm1& f = startActive();
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(QKeySequence(leave).toString().toStdString());
        QTest::keyClick(&f, Qt::Key_Return);
        ASSERT_TRUE(f.DotCursorShown());
        EXPECT_EQ(f.Image2->dotCursor(), QPoint(0, 0));
        EXPECT_EQ(f.CurrentChar, 17);
        expectEditor(f, QPoint(0, 0));
        viewchecks::expectSheetMatches(f);

        QTest::keyClick(&f, leave);
        EXPECT_FALSE(f.DotCursorShown());
        EXPECT_EQ(f.CurrentChar, 17);
        viewchecks::expectViewsMatch(f);
        QTest::keyClick(&f, Qt::Key_Right);
        EXPECT_EQ(f.CurrentChar, 18);
        f.SelectChar(17);
    }
    EXPECT_TRUE(seam.calls.empty());
}

// While the cursor is shown the arrow keys and W, A, S, D (with Shift or Ctrl too, as they move the
// current character) move it one cell, stopping at the glyph's edges; the current character stays.
TEST_F(DotCursor, TheMovingKeysMoveItOverTheCells) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const struct {
        QPoint from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint to;
    } cases[] = {
        {{2, 3}, Qt::Key_Left, none, {1, 3}},
        {{2, 3}, Qt::Key_A, none, {1, 3}},
        {{2, 3}, Qt::Key_Up, none, {2, 2}},
        {{2, 3}, Qt::Key_W, none, {2, 2}},
        {{2, 3}, Qt::Key_Right, none, {3, 3}},
        {{2, 3}, Qt::Key_D, none, {3, 3}},
        {{2, 3}, Qt::Key_Down, none, {2, 4}},
        {{2, 3}, Qt::Key_S, none, {2, 4}},
        {{2, 3}, Qt::Key_S, Qt::ControlModifier, {2, 4}},
        {{2, 3}, Qt::Key_W, Qt::ShiftModifier, {2, 2}},
        {{2, 3}, Qt::Key_A, Qt::ControlModifier, {1, 3}},
        {{0, 0}, Qt::Key_Left, none, {0, 0}},
        {{0, 0}, Qt::Key_Up, none, {0, 0}},
        {{4, 6}, Qt::Key_Right, none, {4, 6}},
        {{4, 6}, Qt::Key_S, none, {4, 6}},
        {{0, 6}, Qt::Key_A, none, {0, 6}},
        {{4, 0}, Qt::Key_W, none, {4, 0}},
    };
    TForm1& f = startActive();
    for (const auto& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString() + " from " +
                     std::to_string(c.from.x()) + "," + std::to_string(c.from.y()));
        f.Image2->setDotCursor(c.from);
        QTest::keyClick(&f, c.key, c.modifiers);
        EXPECT_EQ(f.Image2->dotCursor(), c.to);
        EXPECT_EQ(f.CurrentChar, 17);
        expectEditor(f, c.to);
    }
    // The cursor stays on its cell as the current character changes by other means, and comes back
    // where it was after it was taken away.
    f.Image2->setDotCursor(QPoint(3, 5));
    QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(f.CurrentChar, 18);
    expectEditor(f, QPoint(3, 5));
    QTest::keyClick(&f, Qt::Key_Escape);
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(f.Image2->dotCursor(), QPoint(3, 5));
    EXPECT_TRUE(seam.calls.empty());
}

// Space inverts the dot under the cursor in both views, through the edit path: each Space is one
// step that one Undo takes back. Outside the cursor Space does nothing.
TEST_F(DotCursor, SpaceInvertsTheDotOneStepEach) {
    TForm1& f = startActive();
    const model::GlyphDots before = f.Glyphs[17].Dots;
    QTest::keyClick(&f, Qt::Key_Space);
    EXPECT_EQ(f.Glyphs[17].Dots, before);
    EXPECT_FALSE(f.UndoU1->isEnabled());

    QTest::keyClick(&f, Qt::Key_Return);
    const QPoint cells[] = {{0, 0}, {1, 0}, {1, 1}};
    std::vector<model::GlyphDots> steps{before};
    for (const QPoint cell : cells) {
        f.Image2->setDotCursor(cell);
        QTest::keyClick(&f, Qt::Key_Space);
        model::GlyphDots expected = steps.back();
        expected[cell.y()][cell.x()] ^= 1;
        EXPECT_EQ(f.Glyphs[17].Dots, expected);
        steps.push_back(expected);
        expectEditor(f, cell); // the cell repainted with its new value, the cursor over it
        viewchecks::expectSheetMatches(f);
    }
    // A second Space on the same dot inverts it back, as a second press does.
    QTest::keyClick(&f, Qt::Key_Space);
    EXPECT_EQ(f.Glyphs[17].Dots, steps[2]);
    f.UndoU1->trigger();
    for (std::size_t k = steps.size() - 1; k-- > 0;) {
        f.UndoU1->trigger();
        EXPECT_EQ(f.Glyphs[17].Dots, steps[k]) << "after undoing to step " << k;
    }
    EXPECT_FALSE(f.UndoU1->isEnabled());
    EXPECT_TRUE(f.DotCursorShown());
    expectEditor(f, QPoint(1, 1));

    // With a run selected, Space edits the current character alone and selects it alone, as a press.
    f.SelectRun(20, 17); // 17 to 20, 17 current
    QTest::keyClick(&f, Qt::Key_Space);
    EXPECT_FALSE(f.RunSelected());
    EXPECT_EQ(f.Glyphs[17].Dots[1][1], before[1][1] ^ 1);
    EXPECT_EQ(f.Glyphs[18].Dots, testsupport::sampleFont()[18]);
}

} // namespace
