// The dialog base: OK, Cancel, Enter, Escape and the frame's close button, through the real modal
// showing, and an exception of a handler shown in the standard error box.
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/modal.h"
#include "tests/support/scripted_seam.h"

namespace {

// A dialog with OK and Cancel (either left out on request), whose OK may fail.
class TestDialog : public platform::Dialog {
public:
    explicit TestDialog(bool withOk = true, bool withCancel = true) {
        setObjectName(QStringLiteral("TestDialog"));
        setClientSize(200, 80);
        auto* ok = new QPushButton(QStringLiteral("OK"), client());
        ok->setGeometry(10, 40, 80, 25);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), client());
        cancel->setGeometry(100, 40, 80, 25);
        setButtons(withOk ? ok : nullptr, withCancel ? cancel : nullptr);
    }
    void accept() override {
        ++accepted;
        if (failOk)
            throw platform::Exception(QStringLiteral("Cannot send"));
        platform::Dialog::accept();
    }
    bool failOk = false;
    int accepted = 0;
};

// Shows the dialog modally through the real seam; once it is up, does what the user does.
int showAndDo(platform::Dialog& dialog, const std::function<void()>& action) {
    QTimer::singleShot(0, &dialog, action);
    // A showing that is never ended fails the test instead of hanging it.
    QTimer::singleShot(5000, &dialog, [&dialog] {
        ADD_FAILURE() << "the dialog stayed open";
        dialog.hide();
    });
    return platform::modal().showModal(dialog);
}

TEST(Dialog, EnterAndOkTakeItEscapeCancelAndTheCloseButtonLeaveIt) {
    const struct {
        const char* what;
        std::function<void(TestDialog&)> action;
        int result;
    } cases[] = {
        {"Enter", [](TestDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }, 1},
        {"keypad Enter", [](TestDialog& d) { QTest::keyClick(&d, Qt::Key_Enter); }, 1},
        {"OK", [](TestDialog& d) { d.okButton()->click(); }, 1},
        {"Escape", [](TestDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
        {"Cancel", [](TestDialog& d) { d.cancelButton()->click(); }, 0},
        {"the close button", [](TestDialog& d) { d.close(); }, 0},
    };
    for (const auto& c : cases) {
        TestDialog dialog;
        // Each showing starts afresh: an earlier OK does not carry over to a close.
        EXPECT_EQ(showAndDo(dialog, [&] { dialog.okButton()->click(); }), 1) << c.what;
        EXPECT_EQ(showAndDo(dialog, [&] { c.action(dialog); }), c.result) << c.what;
        EXPECT_FALSE(dialog.isVisible()) << c.what;
    }
}

TEST(Dialog, EnterDoesNothingWhileOkIsDisabledAndKeysWithoutTheirButtonPassOn) {
    TestDialog dialog;
    dialog.show();
    dialog.okButton()->setEnabled(false);
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.accepted, 0);

    TestDialog noCancel(true, false);
    noCancel.show();
    QTest::keyClick(&noCancel, Qt::Key_Escape);
    EXPECT_TRUE(noCancel.isVisible());
    TestDialog noOk(false, true);
    noOk.show();
    QTest::keyClick(&noOk, Qt::Key_Return);
    EXPECT_TRUE(noOk.isVisible());
    EXPECT_FALSE(noOk.cancelButton()->isDefault());
}

// OK's handler raises: the standard error box shows the message, the dialog stays open and untaken,
// and OK can be tried again.
TEST(Dialog, AnExceptionOfAHandlerIsShownInTheStandardErrorBox) {
    ScriptedSeam seam;
    platform::setApplicationTitle(QStringLiteral("Title"));
    TestDialog dialog;
    dialog.failOk = true;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Return);
    dialog.okButton()->click();
    EXPECT_EQ(dialog.accepted, 2);
    const auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const platform::MessageRequest& message : messages) {
        EXPECT_EQ(message.text, QStringLiteral("Cannot send."));
        EXPECT_EQ(message.caption, QStringLiteral("Title"));
        EXPECT_EQ(message.icon, platform::Icon::Error);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ModalResult, 0);
    dialog.failOk = false;
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.ModalResult, 1);
}

// Any control's signal connected through connectHandler runs through the handler boundary too.
TEST(Dialog, ConnectHandlerRunsTheHandlerThroughTheBoundary) {
    ScriptedSeam seam;
    QPushButton button;
    int clicks = 0;
    platform::connectHandler(&button, &QPushButton::clicked, &button, [&](bool) {
        if (++clicks == 1)
            throw std::runtime_error("Not now");
    });
    button.click();
    button.click();
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(seam.messages().size(), 1u);
    EXPECT_EQ(seam.messages()[0].text, QStringLiteral("Not now."));
}

} // namespace
