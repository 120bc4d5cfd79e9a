/*
 * Checks that the sheet of 256 characters (Image1) and the enlarged current character (Image2)
 * show what the glyph data holds, and that mouse presses on them change the right dots. Tests
 * first call start() for the main window, then change the dot size, selection or dots through its
 * methods, menu actions or synthetic mouse events. expectViewsMatch then compares the pictures
 * with the window's state. The press tests also copy Glyphs beforehand, invert the one dot
 * expected to change in the copy, and compare it with the result through diffDots.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "model/charnames.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/view_checks.h"

namespace {

using namespace viewchecks;

// A press at a widget pixel, (0, 0) included (QTest takes a null point for the widget's centre).
void press(QWidget* widget, Qt::MouseButton button, int x, int y) {
    const QPointF local(x, y);
    QMouseEvent down(QEvent::MouseButtonPress, local, widget->mapToGlobal(local), button, button,
                     Qt::NoModifier);
    // sendEvent delivers at once, so the handler has finished when this returns and the event can
    // live on the stack.
    QApplication::sendEvent(widget, &down);
    // The held buttons are those still down after the event, hence none for a release.
    QMouseEvent up(QEvent::MouseButtonRelease, local, widget->mapToGlobal(local), button, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(widget, &up);
}

// The dots where two fonts differ, as "n(r,c)" items; empty when they agree.
std::string diffDots(const model::Font& a, const model::Font& b) {
    std::string out;
    // Compares dots only, not names, over the whole font, so a stray change in another character
    // shows up too.
    for (int n = 0; n < 256; ++n)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (a[n].Dots[r][c] != b[n].Dots[r][c])
                    out += std::to_string(n) + "(" + std::to_string(r) + "," + std::to_string(c) + ") ";
    return out;
}

// A font where every character differs: dot (r, c) of n is set when bit (r * 5 + c) % 8 of n is.
void fillPattern(TForm1& f) {
    // The first eight dots, (0,0) to (1,2), hold the bits of n, which makes every character
    // unique. For 17, bits 0 and 4 set (0,0) and (0,4), and the pattern repeats from (1,3).
    // Nothing is redrawn here; the caller has to do that.
    for (int n = 0; n < 256; ++n)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                f.Glyphs[n].Dots[r][c] = static_cast<std::uint8_t>((n >> ((r * 5 + c) % 8)) & 1);
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Views : public EditorFixture {};

TEST_F(Views, BothRastersFollowTheLayoutAtEverySize) {
    TForm1& f = start();
    fillPattern(f);
    for (int d : {2, 4, 8}) {
        SCOPED_TRACE(d);
        f.SetDotSize(d);
        // The selection goes 255, 17, 255, so the frame moves at each size and an old one left
        // behind would be found.
        f.SelectChar(d == 4 ? 17 : 255);
        expectViewsMatch(f);
    }
    // The raster made at the first drawing (dot size 8) serves every size.
    EXPECT_EQ(f.Image1->raster().size(), QSize(721, 1009));
    // Five columns and seven rows of 30 pixels, plus one closing line: 5 * 30 + 1 = 151 and 7 * 30
    // + 1 = 211.
    EXPECT_EQ(f.Image2->raster().size(), QSize(151, 211));
}

TEST_F(Views, WorkedExampleAtDotSizeFour) {
    TForm1& f = start();
    // The window starts at dot size 4. A dot with its line takes 5 pixels, so a cell is 25 by 35,
    // and 17 lies in column 17 % 16 = 1 and row 17 / 16 = 1.
    f.SelectChar(17);
    // The cell of 17 is bounded by the columns 25 and 50 and the rows 35 and 70, lime while current.
    for (int y = 35; y <= 70; ++y) {
        EXPECT_EQ(f.Image1->pixel(25, y), kLime);
        EXPECT_EQ(f.Image1->pixel(50, y), kLime);
    }
    // These two lie one pixel outside the frame, on the grid lines that continue its top and
    // bottom edges.
    EXPECT_EQ(f.Image1->pixel(24, 35), kRed);
    EXPECT_EQ(f.Image1->pixel(51, 70), kRed);
    // The last grid column and row are red.
    EXPECT_EQ(f.Image1->pixel(400, 3), kRed);
    EXPECT_EQ(f.Image1->pixel(3, 560), kRed);
    // Its dot (0, 0) is painted at x 26 to 29, y 36 to 39.
    f.Glyphs[17].Dots[0][0] = 1;
    // The arguments are the dot's column and row over the whole sheet: 1 * 5 + 0 = 5 and 1 * 7 + 0
    // = 7. Its first pixel is then 5 * 5 + 1 = 26 across and 7 * 5 + 1 = 36 down.
    f.DrawSheetDot(5, 7, 1);
    for (int y = 35; y <= 40; ++y)
        for (int x = 25; x <= 30; ++x) {
            // The loop reaches one pixel beyond the dot on each side, so paint spilling onto the
            // grid lines fails.
            const bool inside = x >= 26 && x <= 29 && y >= 36 && y <= 39;
            if (inside)
                EXPECT_EQ(f.Image1->pixel(x, y), kBlack) << x << "," << y;
            else
                EXPECT_NE(f.Image1->pixel(x, y), kBlack) << x << "," << y;
        }
}

TEST_F(Views, SelectCharMovesTheFrameAndLeavesNoTrace) {
    TForm1& f = start();
    f.SelectChar(0);
    f.SelectChar(255);
    expectViewsMatch(f);
    EXPECT_EQ(f.Image1->pixel(0, 0), kRed);
    EXPECT_EQ(f.Image1->pixel(375, 525), kLime); // top-left corner of 255's cell
}

TEST_F(Views, LayoutForEveryDotSize) {
    TForm1& f = start();
    // W is 16 * 5 * (d + 1) + 1 and H is 16 * 7 * (d + 1) + 1. The rest follows: clientW = W +
    // 175, clientH = H + 8, L = W + 16, col2 = L + 57, col3 = L + 106. For d = 2, W is 241 and L
    // is 257.
    const struct {
        int d, W, H, clientW, clientH, L, col2, col3;
    } rows[] = {{2, 241, 337, 416, 345, 257, 314, 363},  {3, 321, 449, 496, 457, 337, 394, 443},
                {4, 401, 561, 576, 569, 417, 474, 523},  {5, 481, 673, 656, 681, 497, 554, 603},
                {6, 561, 785, 736, 793, 577, 634, 683},  {7, 641, 897, 816, 905, 657, 714, 763},
                {8, 721, 1009, 896, 1017, 737, 794, 843}};
    // In order of size from 2 up, so the action for size d is at index d - 2.
    QAction* const items[] = {f.N2px1, f.N3px1, f.N4px1, f.N5px1, f.N6px1, f.N7px1, f.N8px1};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.d);
        // Selected before the size changes, to show that the change keeps the current character.
        f.SelectChar(100);
        items[row.d - 2]->trigger();
        EXPECT_EQ(f.DotSize, row.d);
        EXPECT_EQ(f.CurrentChar, 100);
        EXPECT_EQ(f.Image1->geometry(), QRect(8, 0, row.W, row.H));
        EXPECT_EQ(f.clientWidth(), row.clientW);
        EXPECT_EQ(f.clientHeight(), row.clientH);
        EXPECT_EQ(f.client()->size(), QSize(row.clientW, row.clientH));
        EXPECT_EQ(f.Label1->geometry().topLeft(), QPoint(row.L, 0));
        EXPECT_EQ(f.Image2->geometry(), QRect(row.L, 24, 151, 211));
        const struct {
            platform::SpeedButton* button;
            int left, top, width;
        } buttons[] = {{f.SpeedButton1, row.L, 240, 49},    {f.SpeedButton3, row.col2, 240, 41},
                       {f.SpeedButton2, row.col3, 240, 49}, {f.SpeedButton4, row.L, 282, 49},
                       {f.SpeedButton5, row.col2, 282, 41}, {f.SpeedButton6, row.col3, 282, 49},
                       {f.SpeedButton7, row.L, 314, 49},    {f.SpeedButton8, row.col2, 314, 41},
                       {f.SpeedButton9, row.col3, 314, 49}};
        for (const auto& b : buttons)
            EXPECT_EQ(b.button->geometry(), QRect(b.left, b.top, b.width, 22))
                << b.button->objectName().toStdString();
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(items[i]->isChecked(), i == row.d - 2);
        expectViewsMatch(f);
    }
}

TEST_F(Views, SheetPresses) {
    TForm1& f = start();
    // At 25 by 35 pixels a cell, (399, 559) falls in column 15 and row 15, character 255, with dot
    // column 24 / 5 = 4 and dot row 34 / 5 = 6. Pixels 400 and 560 are the closing lines and
    // belong to no cell.
    const struct {
        int button, x, y;
        int dotChar, dotRow, dotCol; // -1: no dot changes
        int current;                 // -1: selection unchanged
    } cases[] = {
        {platform::Image::Left, 27, 38, 17, 0, 0, 17},  // inside dot (0, 0) of 17
        {platform::Image::Left, 25, 35, 17, 0, 0, 17},  // on the red corner of that cell
        {platform::Image::Right, 27, 38, -1, 0, 0, 17}, // right: select only
        {platform::Image::Middle, 380, 550, -1, 0, 0, 255},
        {platform::Image::Left, 400, 100, -1, 0, 0, -1}, // last pixel column
        {platform::Image::Left, 100, 560, -1, 0, 0, -1}, // last pixel row
        {platform::Image::Left, 399, 559, 255, 6, 4, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // No case selects 3, so finding it afterwards proves that the press left the selection
        // alone.
        f.SelectChar(3);
        const model::Font before = f.Glyphs;
        press(f.Image1,
              c.button == 0   ? Qt::LeftButton
              : c.button == 1 ? Qt::RightButton
                              : Qt::MiddleButton,
              c.x, c.y);
        model::Font expected = before;
        if (c.dotChar >= 0)
            expected[c.dotChar].Dots[c.dotRow][c.dotCol] ^= 1;
        EXPECT_EQ(diffDots(f.Glyphs, expected), "");
        EXPECT_EQ(f.CurrentChar, c.current >= 0 ? c.current : 3);
        expectViewsMatch(f);
    }
}

// A double click as Qt delivers it: press, release, then the second press as a double-click event
// (X11 with Qt 6.4), or as a press followed by a double-click event with its time stamp (elsewhere).
void doubleClick(QWidget* widget, int x, int y, bool secondPressToo) {
    const QPointF local(x, y);
    const QPointF global = widget->mapToGlobal(local);
    // Static, so that stamps keep rising from call to call and no later press repeats an earlier
    // stamp.
    static quint64 time = 1000;
    const auto send = [&](QEvent::Type type, quint64 stamp) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(stamp);
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, ++time);
    send(QEvent::MouseButtonRelease, ++time);
    // One stamp for the second press. When it arrives as two events, the shared stamp marks them
    // as one press, which must invert the dot only once.
    ++time;
    if (secondPressToo)
        send(QEvent::MouseButtonPress, time);
    send(QEvent::MouseButtonDblClick, time);
    send(QEvent::MouseButtonRelease, ++time);
}

TEST_F(Views, DoubleClickInvertsTheSameDotTwice) {
    TForm1& f = start();
    for (bool secondPressToo : {false, true}) {
        SCOPED_TRACE(secondPressToo);
        // The dot goes from 0 to 1 and back to 0. Either a missed second press or a third
        // inversion would leave 1.
        doubleClick(f.Image1, 27, 38, secondPressToo);
        EXPECT_EQ(f.Glyphs[17].Dots[0][0], 0);
        EXPECT_EQ(f.CurrentChar, 17);
        // 45 / 30 = 1 on both axes, hence dot (1, 1) of 17, which the click on the sheet made
        // current.
        doubleClick(f.Image2, 45, 45, secondPressToo);
        EXPECT_EQ(f.Glyphs[17].Dots[1][1], 0);
        press(f.Image2, Qt::LeftButton, 45, 45);
        EXPECT_EQ(f.Glyphs[17].Dots[1][1], 1);
        // Back to 0, the value the next round starts from.
        press(f.Image2, Qt::LeftButton, 45, 45);
        expectViewsMatch(f);
    }
}

TEST_F(Views, EditorPressesInvertTheCellDrawnUnderThePointer) {
    TForm1& f = start();
    // Coordinates divide by 30, so 179 is row 5 and 180 is row 6. The closing lines at 150 and 210
    // would give 5 and 7 but count as the last column, 4, and the last row, 6.
    const struct {
        int x, y, col, row;
    } cases[] = {
        {0, 0, 0, 0},   {29, 5, 0, 0},  {30, 5, 1, 0},  {60, 5, 2, 0},    {91, 5, 3, 0},
        {92, 5, 3, 0},  {93, 5, 3, 0},  {150, 5, 4, 0}, {5, 181, 0, 6},   {5, 185, 0, 6},
        {5, 180, 0, 6}, {5, 179, 0, 5}, {5, 210, 0, 6}, {150, 210, 4, 6}, {5, 60, 0, 2},
    };
    f.SelectChar(40);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        const model::Font before = f.Glyphs;
        // The right button inverts here, while on the sheet it only selects.
        press(f.Image2, Qt::RightButton, c.x, c.y);
        model::Font expected = before;
        expected[40].Dots[c.row][c.col] ^= 1;
        EXPECT_EQ(diffDots(f.Glyphs, expected), "");
        EXPECT_EQ(f.CurrentChar, 40);
        expectViewsMatch(f);
    }
    EXPECT_EQ(f.Label1->text(), QStringLiteral("40  ("));
}

TEST_F(Views, CaptionShowsNumberTwoSpacesAndName) {
    TForm1& f = start();
    EXPECT_EQ(f.Label1->text(), QStringLiteral("0  (None)"));
    // 38 and 229 contain an ampersand, which label text can treat as a shortcut mark; it must come
    // through unchanged.
    const struct {
        int n;
        const char* shown;
    } cases[] = {{65, "65  A"}, {38, "38  &"}, {229, "229  \"2nd\" & insert lock"}, {255, "255  (None)"}};
    for (const auto& c : cases) {
        f.SelectChar(c.n);
        EXPECT_EQ(f.Label1->text(), QString::fromLatin1(c.shown));
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(f.Glyphs[i].Name, model::kCharNames[i]);
        EXPECT_EQ(f.DefaultGlyphs[i].Name, f.Glyphs[i].Name);
    }
}

} // namespace
