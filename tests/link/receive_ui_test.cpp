// Receive from Calculator in the real window (offscreen), its dialogs answered by the scripted seam,
// the simulated TI-83 Plus at the far end of the virtual link (the test hook FONTEDIT_TEST_CABLE=vti)
// holding font programs: a font sent from the editor comes back into the working font as one undoable
// step, and each failure is told with the working font unchanged.
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUndoStack>

#include "document/filecommands.h"
#include "formats/compiled.h"
#include "link/calclink.h"
#include "tests/link/simulated_calculator.h"
#include "tests/support/editor_fixture.h"
#include "ui/ReceiveDialog.h"
#include "ui/SendDialog.h"

namespace {

class ReceiveFromCalculator : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        previousCable = qgetenv("FONTEDIT_TEST_CABLE");
        qputenv("FONTEDIT_TEST_CABLE", "vti");
        start();
        model::setDots(f().Glyphs, working);
        f().Document->undoStack()->clear();
        seam.clear();
    }
    void TearDown() override {
        if (previousCable.isNull())
            qunsetenv("FONTEDIT_TEST_CABLE");
        else
            qputenv("FONTEDIT_TEST_CABLE", previousCable);
        EditorFixture::TearDown();
    }
    TForm1& f() { return *form; }
    model::FontDots glyphs() { return model::dotsOf(f().Glyphs); }

    // A program file for the calculator to hold.
    QString held(const QString& name, const QByteArray& bytes) {
        const QString path = programs.filePath(name);
        EXPECT_TRUE(testsupport::writeAll(path, bytes));
        return path;
    }

    // Answers the dialogs: the cable dialog with its Receive (after `choose`), the progress window by
    // waiting until it closes by itself (or doing `during` once the bar has moved), the list of fonts
    // by choosing the row `row` and Open (none: Cancel).
    void answer(const std::function<void(SendDialog&)>& choose, std::optional<int> row = 0,
                const std::function<void(ReceiveProgress&)>& during = nullptr) {
        seam.whileModal = [this, choose, row, during](platform::Form& shown) {
            if (auto* dialog = qobject_cast<SendDialog*>(&shown)) {
                cableDialogTitle = dialog->windowTitle();
                cableDialogButton = dialog->sendButton()->text();
                memoryShown = dialog->ramButton()->isVisibleTo(dialog);
                choose(*dialog);
                return;
            }
            if (auto* choice = qobject_cast<ReceiveChoice*>(&shown)) {
                offered.clear();
                for (int i = 0; i < choice->list()->count(); ++i)
                    offered << choice->list()->item(i)->text();
                if (row) {
                    choice->list()->setCurrentRow(*row);
                    choice->okButton()->click();
                } else {
                    choice->cancelButton()->click();
                }
                return;
            }
            auto* progress = qobject_cast<ReceiveProgress*>(&shown);
            ASSERT_NE(progress, nullptr);
            progressText = progress->label()->text();
            QElapsedTimer clock;
            clock.start();
            bool done = false;
            while (!progress->finished() && clock.elapsed() < 30000) {
                QCoreApplication::processEvents();
                if (during && !done && progress->bar()->value() > 200) {
                    during(*progress);
                    done = true;
                }
                QThread::msleep(5);
            }
        };
    }
    static void receive(SendDialog& dialog) { dialog.sendButton()->click(); }

    const model::FontDots working = testsupport::randomFont(91u);
    QTemporaryDir programs;
    QByteArray previousCable;
    QString cableDialogTitle;
    QString cableDialogButton;
    bool memoryShown = true;
    QStringList offered;
    QString progressText;
};

TEST_F(ReceiveFromCalculator, TheItemFollowsSendToCalculatorInTheFileMenu) {
    const QList<QAction*> items = f().FileF1->actions();
    const qsizetype at = items.indexOf(f().ReceivefromCalculatorR1);
    ASSERT_GT(at, 0);
    EXPECT_EQ(items[at - 1], f().SendtoCalculatorL1);
    EXPECT_EQ(items.last(), f().Exit1);
    EXPECT_EQ(f().ReceivefromCalculatorR1->text(), QStringLiteral("Receive from Calculator(&R)..."));
}

// The editor's font sent to the calculator, the work changed, then received back: the glyphs are the
// ones sent, so Compile under the same name writes the very bytes sent; one step, which Undo takes
// back. Of the calculator's programs only the fonts are offered.
TEST_F(ReceiveFromCalculator, AFontSentComesBackIntoTheWorkingFontAsOneUndoableStep) {
    QByteArray sent;
    {
        SimulatedCalculator taking(QStringLiteral("take"));
        ASSERT_TRUE(taking.ready());
        seam.inputAnswers = {QStringLiteral("MyFont")};
        seam.modalResults = {1, 1};
        seam.whileModal = [](platform::Form& shown) {
            if (auto* dialog = qobject_cast<SendDialog*>(&shown))
                dialog->sendButton()->click();
            else
                while (!static_cast<SendProgress&>(shown).finished())
                    QThread::msleep(5);
        };
        f().SendtoCalculatorL1->trigger();
        ASSERT_EQ(taking.finish(), 0) << taking.errors().toStdString();
        sent = taking.received();
    }
    QByteArray game = formats::compiled::encode(testsupport::patternFont(), "GAME");
    game[78] = 'E'; // "kestrali" no more
    const QStringList holds = {
        held(QStringLiteral("game.8xp"), game),
        held(QStringLiteral("other.8xp"), formats::compiled::encode(testsupport::patternFont(), "OTHER")),
        held(QStringLiteral("myfont.8xp"), heldProgram(sent))};
    const model::FontDots changed = testsupport::stripedFont(6);
    model::setDots(f().Glyphs, changed);
    f().Document->undoStack()->clear();

    SimulatedCalculator calculator(QStringLiteral("hold"), holds);
    ASSERT_TRUE(calculator.ready());
    seam.clear();
    seam.modalResults = {1, 1, 1};
    answer(
        [](SendDialog& dialog) {
            // The user picks a cable; the test hook goes through the virtual link all the same.
            dialog.cableBox()->setCurrentIndex(2);
            dialog.portBox()->setValue(3);
            receive(dialog);
        },
        1);
    f().ReceivefromCalculatorR1->trigger();

    ASSERT_EQ(seam.calls.size(), 3u);
    EXPECT_EQ(seam.calls[0].target, QStringLiteral("ReceiveDialog"));
    EXPECT_EQ(seam.calls[1].target, QStringLiteral("ReceiveProgress"));
    EXPECT_EQ(seam.calls[2].target, QStringLiteral("ReceiveChoice"));
    EXPECT_TRUE(seam.messages().empty());
    EXPECT_EQ(cableDialogTitle, QStringLiteral("Receive from Calculator"));
    EXPECT_EQ(cableDialogButton, QStringLiteral("Receive"));
    EXPECT_FALSE(memoryShown);
    EXPECT_EQ(progressText, QStringLiteral("Receiving the font programs from the calculator through the grey "
                                           "serial cable on port 3..."));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("OTHER (RAM)"), QStringLiteral("MYFONT (RAM)")}));
    EXPECT_EQ(glyphs(), working);
    EXPECT_EQ(document::sendProgram(*f().Document, QStringLiteral("MyFont")).bytes,
              formats::compiled::encode(working, "MYFONT"));
    EXPECT_EQ(sent, expectedReception(formats::compiled::encode(working, "MYFONT"), false));
    ASSERT_EQ(f().Document->undoStack()->count(), 1);
    f().Document->undoStack()->undo();
    EXPECT_EQ(glyphs(), changed);
}

// Nothing received, or nothing chosen: the working font and its history as they were; a failure is
// one box in its own words.
TEST_F(ReceiveFromCalculator, EachFailureIsToldAndTheWorkingFontIsUnchanged) {
    const QString font =
        held(QStringLiteral("font.8xp"), formats::compiled::encode(testsupport::sampleFont(), "FONT"));
    QByteArray game = formats::compiled::encode(testsupport::patternFont(), "GAME");
    game[78] = 'E';
    const QString notAFont = held(QStringLiteral("game.8xp"), game);
    const QString unchanged = QStringLiteral("\nThe working font is unchanged.");
    const struct {
        const char* behaviour; // empty: no calculator
        QStringList holds;
        bool cancel;  // Cancel pressed while the data comes
        QString told; // empty: no box
        bool chooseNone = false;
    } cases[] = {
        {"",
         {},
         false,
         "No calculator answers on the SilverLink cable. Check that the calculator is on, shows the home "
         "screen, and that the cable is pushed fully into it. Nothing was received." +
             unchanged},
        {"hold-refuse",
         {font},
         false,
         "The calculator refused to send its programs. Nothing was received." + unchanged},
        {"hold", {notAFont}, false, "The calculator holds no font program." + unchanged},
        {"hold-break",
         {font},
         false,
         "The transfer on the SilverLink cable broke off (timeout occurred while reading from the device). "
         "Nothing was received." +
             unchanged},
        {"hold-slow", {font}, true, "Receiving was cancelled. Nothing was received." + unchanged},
        {"hold", {font}, false, QString(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        seam.clear();
        std::unique_ptr<SimulatedCalculator> calculator;
        if (*c.behaviour) {
            calculator = std::make_unique<SimulatedCalculator>(QString::fromLatin1(c.behaviour), c.holds);
            ASSERT_TRUE(calculator->ready());
        }
        seam.modalResults = {1, 1, 0};
        bool cancelled = false;
        answer(receive, c.chooseNone ? std::nullopt : std::optional<int>(0), [&](ReceiveProgress& progress) {
            if (!c.cancel)
                return;
            progress.cancelButton()->click();
            cancelled = true;
            EXPECT_FALSE(progress.cancelButton()->isEnabled());
            EXPECT_EQ(progress.label()->text(), QStringLiteral("Cancelling..."));
        });
        f().ReceivefromCalculatorR1->trigger();
        EXPECT_EQ(cancelled, c.cancel);
        const auto messages = seam.messages();
        if (c.told.isEmpty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.told);
            EXPECT_EQ(messages[0].caption, QStringLiteral("Receive from Calculator"));
            EXPECT_EQ(messages[0].icon, platform::Icon::Error);
        }
        EXPECT_EQ(glyphs(), working);
        EXPECT_EQ(f().Document->undoStack()->count(), 0);
    }
    // Cancelled at the cable: nothing asked of the calculator.
    seam.clear();
    answer([](SendDialog& dialog) { dialog.cancelButton()->click(); });
    f().ReceivefromCalculatorR1->trigger();
    ASSERT_EQ(seam.calls.size(), 1u);
    EXPECT_EQ(seam.calls[0].target, QStringLiteral("ReceiveDialog"));
    EXPECT_EQ(glyphs(), working);
}

// Escape and the close button ask the reception to stop, and the window stays until it has.
TEST_F(ReceiveFromCalculator, EscapeOrClosingTheProgressWindowCancelsTheReception) {
    const QString font =
        held(QStringLiteral("font.8xp"), formats::compiled::encode(testsupport::sampleFont(), "FONT"));
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        SimulatedCalculator calculator(QStringLiteral("hold-slow"), {font});
        ASSERT_TRUE(calculator.ready());
        calclink::ReceiveRequest request;
        request.cable = calclink::Cable::Virtual;
        ReceiveProgress progress(request);
        progress.show();
        progress.start();
        QElapsedTimer clock;
        clock.start();
        while (progress.bar()->value() < 200 && clock.elapsed() < 20000)
            QTest::qWait(5);
        if (escape)
            QTest::keyClick(&progress, Qt::Key_Escape);
        else
            EXPECT_FALSE(progress.close());
        EXPECT_TRUE(progress.isVisible());
        EXPECT_EQ(progress.label()->text(), QStringLiteral("Cancelling..."));
        while (progress.isVisible() && clock.elapsed() < 30000)
            QTest::qWait(5);
        EXPECT_FALSE(progress.isVisible());
        EXPECT_EQ(progress.wait().outcome, calclink::ReceiveOutcome::Cancelled);
    }
}

} // namespace
