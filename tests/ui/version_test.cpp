// The version dialog: its layout, its links, how it closes, where it reopens, and how the main
// window shows it.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <functional>
#include <string>

#include "tests/support/editor_fixture.h"

namespace {

// Each test gets its own dialog as a member of the fixture. The main window reaches its dialog
// through Form2, so the tests of the Version command point Form2 at this member or leave it null
// first.
class VersionDialog : public EditorFixture {
protected:
    void TearDown() override {
        // Cleared before the base teardown, so that nothing run there can reach a dialog through
        // Form2. The member itself is destroyed only after TearDown has returned.
        Form2 = nullptr;
        EditorFixture::TearDown();
    }

    // Shows the dialog as the modal showing does, without a modal loop.
    static void show(TForm2& shown) {
        // A dialog shown twice would still hold the result of its last closing. Starting from 0
        // means that a 1 read later comes from this showing.
        shown.ModalResult = 0;
        shown.show();
        shown.activateWindow();
        // Focus and key presses need an active window. A failed ASSERT returns from this helper
        // only: the calling test is marked failed but runs on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
    }
    void showDialog() { show(dialog); }

    TForm2 dialog;
};

TEST_F(VersionDialog, LayoutAsDesigned) {
    struct Case {
        QWidget* control;
        int left, top;
        int width, height; // -1: fits its text
        QString text;
        int pixelSize; // -1: not a label
    };
    // Positions are relative to client(). Labels 3 to 5 take their expected text from their own
    // caption, so for them the text check says only that the caption is what is shown.
    const Case cases[] = {
        {dialog.Image1, 8, 8, 32, 32, {}, -1},
        {dialog.Button1, 360, 112, 65, 25, QStringLiteral("OK"), -1},
        {dialog.Label1, 48, 8, -1, -1, QStringLiteral("Kestrali Font Editor v1.40"), 21},
        {dialog.Label2, 48, 48, -1, -1, QStringLiteral("This program supports to make Kestrali Font File."),
         12},
        {dialog.Label3, 48, 72, -1, -1, dialog.Label3->caption(), 12},
        {dialog.Label4, 48, 88, -1, -1, dialog.Label4->caption(), 12},
        {dialog.Label5, 48, 104, -1, -1, dialog.Label5->caption(), 12},
    };
    showDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Version Info"));
    // The outer size, with any title bar and borders the platform adds, unlike the positions
    // below, which are measured inside the client area.
    EXPECT_EQ(dialog.frameGeometry().size(), QSize(440, 180));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(c.control->parentWidget(), dialog.client());
        EXPECT_EQ(c.control->pos(), QPoint(c.left, c.top));
        if (c.width >= 0) {
            EXPECT_EQ(c.control->size(), QSize(c.width, c.height));
        }
        // The image is neither a label nor a button, so only its parent, position and size are
        // checked.
        if (auto* label = qobject_cast<platform::Label*>(c.control)) {
            EXPECT_EQ(label->text(), c.text);
            EXPECT_EQ(label->font().pixelSize(), c.pixelSize);
            // Fits its text: nothing cut off.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
            EXPECT_TRUE(label->isVisible());
        } else if (auto* button = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_EQ(button->text(), c.text);
        }
    }
    EXPECT_TRUE(dialog.Label1->font().bold());
    // This reads the font asked for, not the one the system found, so it holds on a machine
    // without Georgia too.
    EXPECT_TRUE(dialog.Label1->font().families().contains(QStringLiteral("Georgia")) ||
                dialog.Label1->font().family() == QStringLiteral("Georgia"));
    EXPECT_FALSE(dialog.Label2->font().underline());
}

TEST_F(VersionDialog, LinksLookAlikeAndOpenTheirTargets) {
    showDialog();
    struct Case {
        platform::Label* label;
        QStringList schemes;
    };
    const Case cases[] = {
        {dialog.Label3, {QStringLiteral("mailto:")}},
        {dialog.Label4, {QStringLiteral("http://"), QStringLiteral("https://")}},
        {dialog.Label5, {QStringLiteral("http://"), QStringLiteral("https://")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        const QString target = c.label->caption();
        EXPECT_TRUE(std::any_of(c.schemes.begin(), c.schemes.end(), [&](const QString& s) {
            return target.startsWith(s) && target.size() > s.size();
        })) << target.toStdString();
        EXPECT_EQ(c.label->text(), target);
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(c.label->font().underline());
        EXPECT_EQ(c.label->cursor().shape(), Qt::PointingHandCursor);

        // Drops whatever was recorded before, so that the count of 1 below belongs to this click
        // alone. That count is asserted because calls[0] is read next.
        seam.clear();
        QTest::mouseClick(c.label, Qt::LeftButton);
        ASSERT_EQ(seam.calls.size(), 1u);
        EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Open);
        EXPECT_EQ(seam.calls[0].target, target);
        EXPECT_TRUE(dialog.isVisible());
    }
    // The three targets differ.
    EXPECT_NE(dialog.Label4->caption(), dialog.Label5->caption());
}

TEST_F(VersionDialog, EscapeLeavesItOpenEnterAndOkCloseItWithOk) {
    struct Case {
        const char* what;
        std::function<void(TForm2&)> act;
        bool closes;
    };
    // Key_Return is the main key and Key_Enter the one on the keypad; both must press the button.
    const Case cases[] = {
        {"Escape", [](TForm2& d) { QTest::keyClick(d.Button1, Qt::Key_Escape); }, false},
        {"Enter", [](TForm2& d) { QTest::keyClick(d.Button1, Qt::Key_Enter); }, true},
        {"Return", [](TForm2& d) { QTest::keyClick(d.Button1, Qt::Key_Return); }, true},
        {"OK click", [](TForm2& d) { QTest::mouseClick(d.Button1, Qt::LeftButton); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new dialog for each case, so that one closed by an earlier case cannot affect the
        // next.
        TForm2 shown;
        show(shown);
        ASSERT_TRUE(shown.Button1->hasFocus()); // the one control that takes the focus
        c.act(shown);
        EXPECT_EQ(shown.isVisible(), !c.closes);
        // 1 is the result of OK. The 0 expected after Escape is the value show() set, so that key
        // must leave the result untouched.
        EXPECT_EQ(shown.ModalResult, c.closes ? 1 : 0);
    }
}

TEST_F(VersionDialog, CentredFirstAndReopensWhereItWasMoved) {
    showDialog();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::center() rounds to whole pixels, so one pixel of difference on each axis, 2 in all,
    // still counts as centred.
    const QPoint offset = dialog.frameGeometry().center() - screen.center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << ", " << offset.y();

    const QPoint moved = dialog.pos() + QPoint(-60, 45);
    // For a window, pos() and move() both include the frame, so the point can be compared directly
    // with the position after reopening.
    dialog.move(moved);
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    ASSERT_FALSE(dialog.isVisible());

    showDialog();
    EXPECT_EQ(dialog.pos(), moved);
    EXPECT_EQ(dialog.Label1->pos(), QPoint(48, 8));
    EXPECT_EQ(dialog.Button1->geometry(), QRect(360, 112, 65, 25));
}

TEST_F(VersionDialog, VersionCommandShowsTheDialogModally) {
    TForm1& f = start();
    // Set after start(), so that the command finds this dialog whatever start() left in Form2.
    Form2 = &dialog;
    seam.clear();

    f.Version1->trigger();

    ASSERT_EQ(seam.calls.size(), 1u);
    // The seam records the modal request, and trigger() returns although nothing here closes the
    // dialog.
    EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Modal);
    EXPECT_EQ(seam.calls[0].target, QStringLiteral("Form2"));
}

// The dialog is built right after the main window's first paint; asked for sooner, the command
// builds it itself.
TEST_F(VersionDialog, VersionCommandBuildsTheDialogWhenItIsNotBuiltYet) {
    TForm1& f = start();
    Form2 = nullptr;
    seam.clear();

    f.Version1->trigger();

    // Asserted, not just expected, because the next line reads through the pointer.
    ASSERT_NE(Form2, nullptr);
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Version Info"));
    ASSERT_EQ(seam.calls.size(), 1u);
    EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Modal);
    EXPECT_EQ(seam.calls[0].target, QStringLiteral("Form2"));
    // The command built this dialog on the heap. It is deleted here, while Form2 still points to
    // it, since TearDown only clears the pointer.
    delete Form2;
}

} // namespace
