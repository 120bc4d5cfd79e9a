// The window on the screen it runs on (an offscreen screen of the size FONTEDIT_TEST_SCREEN names, one
// CTest run per screen): at every dot size it fits the screen's available area. Where the window laid
// out for the dot size fits, the layout is exactly the one of every other screen; where it does not,
// the sheet scrolls beside the glyph editor and the buttons, and follows the current character.
#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "formats/sheetbitmap.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/view_checks.h"
#include "ui/ImportDialog.h"

namespace {

// The sheet's and the window's sizes at a dot size, as the layout gives them where the window fits.
QSize sheetSize(int d) {
    return {80 * d + 81, 112 * d + 113};
}
QSize clientSize(int d) {
    return sheetSize(d) + QSize(151 + 24, 8);
}

class AnyScreen : public EditorFixture {
protected:
    TForm1& startOnThisScreen() {
        TForm1& f = start();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
        return f;
    }

    TForm1& startAtTheLargestDotSize() {
        TForm1& f = startOnThisScreen();
        f.N8px1->trigger();
        QCoreApplication::processEvents();
        return f;
    }

    // Whether the window laid out for dot size d, its menu bar and frame included, fits the screen.
    static bool layoutFits(const TForm1& f, int d) {
        const QSize frame = f.frameGeometry().size() - f.geometry().size();
        const int menu = f.height() - f.clientHeight();
        return (clientSize(d) + frame + QSize(0, menu)).boundedTo(f.screen()->availableGeometry().size()) ==
               clientSize(d) + frame + QSize(0, menu);
    }

    static QScrollArea* scrollArea(const TForm1& f) {
        return f.findChild<QScrollArea*>(QStringLiteral("SheetScroll"));
    }
    static bool scrolls(const TForm1& f) {
        const QScrollArea* area = scrollArea(f);
        return area && area->isVisible() && area->widget() == f.Image1;
    }

    // Whether the whole cell of character n shows in the sheet's view.
    static bool cellShown(const TForm1& f, int n) {
        const int p = f.DotSize + 1;
        const QRect cell(QPoint(5 * p * (n % 16), 7 * p * (n / 16)), QSize(5 * p + 1, 7 * p + 1));
        const QWidget* view = scrolls(f) ? scrollArea(f)->viewport() : f.client();
        const QRect shown = QRect(f.Image1->mapTo(view, cell.topLeft()), cell.size());
        return view->rect().contains(shown);
    }

    static void key(TForm1& f, Qt::Key key) { QTest::keyClick(&f, key); }
};

TEST_F(AnyScreen, RunsOnTheScreenItWasGiven) {
    const QStringList size = qEnvironmentVariable("FONTEDIT_TEST_SCREEN").split(QLatin1Char('x'));
    ASSERT_EQ(size.size(), 2);
    EXPECT_EQ(QGuiApplication::primaryScreen()->size(), QSize(size[0].toInt(), size[1].toInt()));
}

TEST_F(AnyScreen, TheWindowFitsTheScreenAtEveryDotSize) {
    TForm1& f = startOnThisScreen();
    const QRect area = f.screen()->availableGeometry();
    QAction* const items[] = {f.N2px1, f.N3px1, f.N4px1, f.N5px1, f.N6px1, f.N7px1, f.N8px1};
    int scrolled = 0;
    for (const int d : {2, 3, 4, 5, 6, 7, 8, 4}) {
        SCOPED_TRACE(testing::Message() << "dot size " << d);
        f.SelectChar(100);
        items[d - 2]->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(f.DotSize, d);
        EXPECT_EQ(f.CurrentChar, 100);
        EXPECT_TRUE(area.contains(f.frameGeometry())) << "the window leaves the screen";
        EXPECT_EQ(f.Image1->size(), sheetSize(d));
        // The glyph editor and the buttons keep their places beside the sheet's view, inside the window.
        const int L = f.clientWidth() - 151 - 8;
        EXPECT_EQ(f.Label1->geometry().topLeft(), QPoint(L, 0));
        EXPECT_EQ(f.Image2->geometry(), QRect(L, 24, 151, 211));
        for (const platform::SpeedButton* button :
             {f.SpeedButton1, f.SpeedButton2, f.SpeedButton3, f.SpeedButton4, f.SpeedButton5, f.SpeedButton6,
              f.SpeedButton7, f.SpeedButton8, f.SpeedButton9}) {
            EXPECT_TRUE(f.client()->rect().contains(button->geometry()))
                << button->objectName().toStdString();
            EXPECT_TRUE(button->isVisible());
        }
        EXPECT_EQ(f.SpeedButton1->geometry(), QRect(L, 240, 49, 22));
        EXPECT_EQ(f.SpeedButton9->geometry(), QRect(L + 106, 314, 49, 22));
        if (layoutFits(f, d)) {
            // Exactly as on any other screen where it fits.
            EXPECT_FALSE(scrolls(f));
            EXPECT_EQ(f.Image1->parentWidget(), f.client());
            EXPECT_EQ(f.Image1->geometry(), QRect(QPoint(8, 0), sheetSize(d)));
            EXPECT_EQ(f.client()->size(), clientSize(d));
            EXPECT_EQ(L, sheetSize(d).width() + 16);
        } else {
            ++scrolled;
            ASSERT_TRUE(scrolls(f));
            const QScrollArea* view = scrollArea(f);
            EXPECT_EQ(view->geometry().topLeft(), QPoint(8, 0));
            EXPECT_EQ(f.client()->size(), view->size() + QSize(151 + 24, 8));
            EXPECT_EQ(L, view->width() + 16);
            // Every screen here is wide enough for the sheet: it scrolls down only, the whole of its
            // width in view beside the vertical scroll bar.
            EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
            EXPECT_EQ(view->viewport()->width(), sheetSize(d).width());
            EXPECT_EQ(view->verticalScrollBar()->maximum(),
                      sheetSize(d).height() - view->viewport()->height());
        }
        EXPECT_TRUE(cellShown(f, 100));
        viewchecks::expectViewsMatch(f);
    }
    // The largest window, 1017 pixels high inside, fits no screen lower than that.
    if (area.height() < 1017) {
        EXPECT_GT(scrolled, 0);
    }
    EXPECT_EQ(f.Image1->raster().size(), QSize(721, 1009));
}

TEST_F(AnyScreen, TheSheetFollowsTheCurrentCharacter) {
    TForm1& f = startAtTheLargestDotSize();
    if (!scrolls(f))
        GTEST_SKIP() << "the window fits this screen at every dot size";
    QScrollBar* bar = scrollArea(f)->verticalScrollBar();

    // Go To, to the last character and back to the first.
    for (const int n : {255, 0}) {
        seam.inputAnswers = {QString::number(n)};
        f.GoToG1->trigger();
        EXPECT_EQ(f.CurrentChar, n);
        EXPECT_TRUE(cellShown(f, n)) << n;
    }
    EXPECT_EQ(bar->value(), 0);
    // The keys, down the first column and up again.
    for (int n = 16; n <= 240; n += 16) {
        key(f, Qt::Key_Down);
        ASSERT_EQ(f.CurrentChar, n);
        EXPECT_TRUE(cellShown(f, n)) << n;
    }
    EXPECT_EQ(bar->value(), bar->maximum());
    for (int n = 224; n >= 0; n -= 16) {
        key(f, Qt::Key_W);
        ASSERT_EQ(f.CurrentChar, n);
        EXPECT_TRUE(cellShown(f, n)) << n;
    }
    // The Next and Prev buttons, through every character.
    for (int n = 1; n <= 255; ++n) {
        f.SpeedButton2Click();
        ASSERT_EQ(f.CurrentChar, n);
        EXPECT_TRUE(cellShown(f, n)) << n;
    }
    for (int n = 254; n >= 200; --n) {
        f.SpeedButton1Click();
        EXPECT_TRUE(cellShown(f, n)) << n;
    }
    // A run selected in the Select box: its first character is current.
    seam.inputAnswers = {QStringLiteral("0-20")};
    f.SelectL1->trigger();
    EXPECT_EQ(f.CurrentChar, 0);
    EXPECT_TRUE(cellShown(f, 0));
    // Changing the dot size keeps the current character in view.
    f.SelectChar(250);
    f.N7px1->trigger();
    f.N8px1->trigger();
    EXPECT_TRUE(cellShown(f, 250));
}

// A press picks the character under the pointer, and the sheet stays where it is under it, even on a
// cell that shows only in part: a second press of a double click finds the same dot.
TEST_F(AnyScreen, APressOnTheSheetDoesNotScrollIt) {
    TForm1& f = startAtTheLargestDotSize();
    if (!scrolls(f))
        GTEST_SKIP() << "the window fits this screen at every dot size";
    QScrollBar* bar = scrollArea(f)->verticalScrollBar();
    bar->setValue(0);
    // The character row cut by the view's lower edge: a press on its top dot row.
    const int p = 9;
    const int visible = scrollArea(f)->viewport()->height();
    const int row = visible / (7 * p);
    ASSERT_GT(7 * p * (row + 1), visible);
    const QPointF at(2 * p + 3, 7 * p * row + 3);
    ASSERT_LT(at.y(), visible);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, f.Image1->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.Image1, &event);
    }
    EXPECT_EQ(f.CurrentChar, 16 * row);
    EXPECT_EQ(f.Glyphs[16 * row].Dots[0][2], 1);
    EXPECT_EQ(bar->value(), 0);
}

// The Import dialog opens inside the screen, its picture as large as that allows up to 4 pixels a dot.
TEST_F(AnyScreen, TheImportDialogOpensInsideTheScreen) {
    TForm1& f = startOnThisScreen();
    const QRect area = f.screen()->availableGeometry();
    ImportDialog dialog(path(QStringLiteral("sheet.bmp")),
                        formats::sheetbitmap::encode(testsupport::sampleFont(), 1, true),
                        model::dotsOf(f.Glyphs), &f);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    const int d = dialog.pictureDotSize();
    EXPECT_GE(d, 2);
    EXPECT_LE(d, ImportDialog::kOpeningDotSize);
    EXPECT_GE(dialog.pictureLabel()->width(), 80 * d + 81);
    EXPECT_GE(dialog.pictureLabel()->height(), 112 * d + 113);
    // One dot size more would not have fitted.
    if (d < ImportDialog::kOpeningDotSize) {
        EXPECT_GT(dialog.frameGeometry().height() + 112, area.height());
    }
}

} // namespace
