// Send to Calculator in the real window (offscreen), its dialogs answered by the scripted seam, the
// simulated TI-83 Plus at the far end of the virtual link (the test hook FONTEDIT_TEST_CABLE=vti).
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>

#include "formats/compiled.h"
#include "formats/messages.h"
#include "formats/module.h"
#include "link/backend.h"
#include "link/calclink.h"
#include "tests/link/simulated_calculator.h"
#include "tests/support/editor_fixture.h"
#include "ui/SendDialog.h"

namespace {

// Drives the Send command from the File menu to its closing message box and checks what the
// simulated calculator got. A scenario loads the seam with a typed name, results for the modal
// windows and, through `answer`, a callback that works the real widgets while a window is up.
// Triggering the menu action then runs the whole command, and the seam's recorded calls show which
// windows came and in what order. The script must be in place before the trigger, and the seam is
// cleared between rounds because calls are checked by position from zero. A few tests build the
// dialog or the progress window directly, without the seam.
class SendToCalculator : public EditorFixture {
protected:
    // The old value of the variable is read before it is overwritten, so TearDown can put it back.
    // The seam is cleared last, so nothing recorded while the window starts shifts the call
    // positions the tests check.
    void SetUp() override {
        EditorFixture::SetUp();
        previousCable = qgetenv("FONTEDIT_TEST_CABLE");
        qputenv("FONTEDIT_TEST_CABLE", "vti");
        start();
        model::setDots(f().Glyphs, dots);
        seam.clear();
    }
    void TearDown() override {
        // A null array means the variable was not set at all, so it is removed again instead of
        // being left behind with an empty value.
        if (previousCable.isNull())
            qunsetenv("FONTEDIT_TEST_CABLE");
        else
            qputenv("FONTEDIT_TEST_CABLE", previousCable);
        EditorFixture::TearDown();
    }
    TForm1& f() { return *form; }

    // Answers the dialogs: the send dialog with `choose` applied and Send; the progress window by
    // waiting, as a person would, until it closes by itself (or doing `during` while the bar moves).
    void answer(const std::function<void(SendDialog&)>& choose,
                const std::function<void(SendProgress&)>& during = nullptr) {
        // `choose` and `during` are copied into the callback because it runs later, when the
        // command opens its windows and `answer` has long returned. The lambdas passed in often
        // capture a test's locals by reference, so those locals must live until the trigger is
        // over.
        seam.whileModal = [this, choose, during](platform::Form& shown) {
            if (auto* dialog = qobject_cast<SendDialog*>(&shown)) {
                // Refilled at each showing, so the list describes the latest dialog only and two
                // rounds do not add up to eight entries.
                shownCables.clear();
                for (int i = 0; i < dialog->cableBox()->count(); ++i)
                    shownCables << dialog->cableBox()->itemText(i);
                choose(*dialog);
                return;
            }
            auto* progress = qobject_cast<SendProgress*>(&shown);
            // Any form that is neither the send dialog nor the progress window fails here. The
            // assertion leaves only this callback, not the test that triggered the command.
            ASSERT_NE(progress, nullptr);
            // Read before the loop, since a cancel replaces this label with "Cancelling...".
            progressText = progress->label()->text();
            QElapsedTimer clock;
            clock.start();
            bool done = false;
            // The callback occupies the window's thread, so events have to be pumped here for the
            // bar to move and the window to learn that the send has ended. The 30 second limit
            // keeps a stuck transfer from hanging the test run.
            while (!progress->finished() && clock.elapsed() < 30000) {
                QCoreApplication::processEvents();
                // Waiting for the bar to pass 100 puts `during` in the middle of a transfer that
                // is under way. The bar stays above that mark afterwards, so `done` keeps the
                // action from being repeated on later turns.
                if (during && !done && progress->bar()->value() > 100) {
                    during(*progress);
                    done = true;
                }
                QThread::msleep(5);
            }
        };
    }
    // The dialog's Send, or its Cancel.
    static void send(SendDialog& dialog) { dialog.sendButton()->click(); }

    // The fixed seed gives the same glyphs on every run. They are const because the expected bytes
    // are encoded from them again after the send.
    const model::FontDots dots = testsupport::randomFont(77u);
    QByteArray previousCable;
    QStringList shownCables;
    QString progressText;
};

TEST_F(SendToCalculator, TheItemFollowsExportInTheFileMenu) {
    const QList<QAction*> items = f().FileF1->actions();
    const qsizetype at = items.indexOf(f().SendtoCalculatorL1);
    // indexOf gives -1 for a missing action, and 0 would leave no item before it, so both must
    // stop the test before `items[at - 1]` is read.
    ASSERT_GT(at, 0);
    // Export is a submenu, and the File menu lists it through its menuAction, so that is the
    // action to compare with.
    EXPECT_EQ(items[at - 1], f().ExportE1->menuAction());
    EXPECT_EQ(items.last(), f().Exit1);
    EXPECT_EQ(f().SendtoCalculatorL1->text(), QStringLiteral("Send to Calculator(&L)..."));
    EXPECT_EQ(f().ExportE1->actions().last(), f().CompileToT1);
}

TEST_F(SendToCalculator, TheCalculatorReceivesTheProgramCompileWritesByteForByte) {
    const struct {
        const char* typed;
        bool archive;
        const char* told;
    } cases[] = {
        {"MyFont", false, "The calculator took the font program MYFONT into RAM."},
        {"F8", true, "The calculator took the font program F8 into Archive."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        seam.clear();
        SimulatedCalculator calculator(QStringLiteral("take"));
        ASSERT_TRUE(calculator.ready());
        seam.inputAnswers = {QString::fromLatin1(c.typed)};
        // One result for each modal window in the order shown, the send dialog and then the
        // progress window. The name prompt takes its answer from `inputAnswers` instead.
        seam.modalResults = {1, 1};
        answer([&](SendDialog& dialog) {
            // The user picks a cable; the test hook sends through the virtual link all the same.
            dialog.cableBox()->setCurrentIndex(2);
            dialog.portBox()->setValue(2);
            (c.archive ? dialog.archiveButton() : dialog.ramButton())->click();
            send(dialog);
        });
        f().SendtoCalculatorL1->trigger();

        // The prompt, the dialog, the progress window and the closing box make four. The check
        // guards the fixed positions read below, and the box itself is counted through
        // `messages()`.
        ASSERT_GE(seam.calls.size(), 4u);
        EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Input);
        EXPECT_EQ(seam.calls[0].input.caption, QStringLiteral("Send to Calculator"));
        EXPECT_EQ(seam.calls[0].input.prompt, QStringLiteral("Enter the font name(1 to 8 characters)."));
        EXPECT_EQ(seam.calls[1].target, QStringLiteral("SendDialog"));
        EXPECT_EQ(seam.calls[2].target, QStringLiteral("SendProgress"));
        // The text names the cable and port picked in the dialog, not the virtual link that
        // carries the data, and the name in capitals: "MyFont" typed is shown as MYFONT.
        EXPECT_EQ(progressText,
                  QStringLiteral("Sending the font program %1 to the calculator's %2 through the grey "
                                 "serial cable on port 2...")
                      .arg(QString::fromLatin1(c.typed).toUpper(),
                           c.archive ? QStringLiteral("Archive") : QStringLiteral("RAM")));
        const auto messages = seam.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromLatin1(c.told));
        EXPECT_EQ(messages[0].caption, QStringLiteral("Send to Calculator"));
        EXPECT_EQ(messages[0].icon, platform::Icon::Information);
        EXPECT_EQ(calculator.finish(), 0) << calculator.errors().toStdString();
        // The expected bytes are encoded afresh from the glyphs and the typed name, with the
        // archive flag of the case, so a change to the data or to the target memory on the way
        // would show.
        EXPECT_EQ(calculator.received(),
                  expectedReception(formats::compiled::encode(dots, c.typed), c.archive));
    }
}

// The name is asked and checked as Compile does: a wrong one is told and nothing else happens.
TEST_F(SendToCalculator, TheNameIsCheckedAsCompileChecksIt) {
    // Lengths 0 and 9 fall just outside the allowed 1 to 8. In the last case the two bytes C3 A9
    // are one character in UTF-8, so the name has 7 + 1 = 8 characters, passes the length check
    // and is turned down for the character itself.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", formats::messages::kNameLength},
        {"ABCDEFGHI", formats::messages::kNameLength},
        {"1ABC", formats::messages::kNameFirstDigit},
        {"AB_C", formats::messages::kNameInvalid},
        {"ABCDEFG\xc3\xa9", formats::messages::kNameInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        seam.clear();
        seam.inputAnswers = {QString::fromUtf8(c.typed)};
        f().SendtoCalculatorL1->trigger();
        // Just the prompt and the error box: the send dialog must not open for a name that was
        // turned down.
        ASSERT_EQ(seam.calls.size(), 2u);
        EXPECT_EQ(seam.calls[1].kind, ScriptedSeam::Kind::Message);
        EXPECT_EQ(seam.calls[1].message.text, QString::fromUtf8(c.message));
        EXPECT_EQ(seam.calls[1].message.caption, QStringLiteral("Error"));
    }
    // Cancelled at the name, or at the dialog: nothing is sent and nothing told.
    seam.clear();
    // The cleared seam holds no input answer, which stands for Cancel at the prompt, so the prompt
    // is the only call.
    f().SendtoCalculatorL1->trigger();
    EXPECT_EQ(seam.calls.size(), 1u);
    seam.clear();
    seam.inputAnswers = {QStringLiteral("FONT")};
    seam.modalResults = {0};
    answer([](SendDialog& dialog) { dialog.cancelButton()->click(); });
    f().SendtoCalculatorL1->trigger();
    // The prompt and the dialog, with no progress window and no box after them.
    ASSERT_EQ(seam.calls.size(), 2u);
    EXPECT_EQ(seam.calls[1].target, QStringLiteral("SendDialog"));
}

// The dialog lists the real cables only, starts from RAM, and remembers nothing.
TEST_F(SendToCalculator, TheDialogOffersTheRealCablesAndRemembersNothing) {
    SendDialog dialog({calclink::Cable::DirectLink});
    QStringList labels;
    for (int i = 0; i < dialog.cableBox()->count(); ++i)
        labels << dialog.cableBox()->itemText(i);
    // The virtual link is absent from the list, and only a cable named in the constructor's
    // argument carries the "found" ending.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("SilverLink (TI-GRAPH LINK USB)"),
                                   QStringLiteral("DirectLink USB cable (TI-84 Plus) - found"),
                                   QStringLiteral("Grey TI-GRAPH LINK (serial)"),
                                   QStringLiteral("Black TI-GRAPH LINK (serial)")}));
    // The cable found is the one chosen.
    EXPECT_EQ(dialog.choice().cable, calclink::Cable::DirectLink);
    EXPECT_EQ(dialog.choice().memory, calclink::Memory::Ram);
    EXPECT_EQ(dialog.choice().port, 1);
    EXPECT_TRUE(dialog.ramButton()->isChecked());
    dialog.archiveButton()->click();
    dialog.cableBox()->setCurrentIndex(3);
    dialog.portBox()->setValue(4);
    EXPECT_EQ(dialog.choice().cable, calclink::Cable::BlackSerial);
    EXPECT_EQ(dialog.choice().memory, calclink::Memory::Archive);
    EXPECT_EQ(dialog.choice().port, 4);
    EXPECT_EQ(dialog.portBox()->minimum(), 1);
    EXPECT_EQ(dialog.portBox()->maximum(), 4);

    // Through the command, twice: the second showing starts from the same choices as the first.
    for (int round = 0; round < 2; ++round) {
        // Each round switches to Archive and the fourth cable before it cancels, so the second
        // round would see those choices if the dialog kept them.
        seam.clear();
        seam.inputAnswers = {QStringLiteral("FONT")};
        seam.modalResults = {0};
        std::optional<SendDialog::Choice> seen;
        answer([&](SendDialog& shown) {
            // Taken before the clicks below, so it holds what the dialog opened with. It stays
            // empty if the dialog never appeared, which the has_value check catches.
            seen = shown.choice();
            shown.archiveButton()->click();
            shown.cableBox()->setCurrentIndex(3);
            shown.cancelButton()->click();
        });
        f().SendtoCalculatorL1->trigger();
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->memory, calclink::Memory::Ram);
        EXPECT_EQ(seen->port, 1);
        // This machine has no USB cable plugged in: the first cable is chosen, and none is marked found.
        if (calclink::probeCables().empty()) {
            EXPECT_EQ(seen->cable, calclink::Cable::SilverLink);
            EXPECT_EQ(shownCables.filter(QStringLiteral("found")).size(), 0);
        }
        EXPECT_EQ(shownCables.size(), 4);
    }
}

// The command's dialog starts on the first cable the probe finds plugged in, marked found; with none
// found, on the first cable. The probe is the test's here: this machine has no cable to find.
TEST_F(SendToCalculator, TheDialogStartsOnACableFoundPluggedIn) {
    // With two cables found the first in the list wins. With none found the box falls back to its
    // first entry, without the "found" ending.
    const struct {
        std::vector<calclink::Cable> found;
        calclink::Cable chosen;
        const char* shown; // the cable box's current text
    } cases[] = {
        {{calclink::Cable::DirectLink},
         calclink::Cable::DirectLink,
         "DirectLink USB cable (TI-84 Plus) - found"},
        {{calclink::Cable::SilverLink, calclink::Cable::DirectLink},
         calclink::Cable::SilverLink,
         "SilverLink (TI-GRAPH LINK USB) - found"},
        {{}, calclink::Cable::SilverLink, "SilverLink (TI-GRAPH LINK USB)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        int probed = 0;
        SendDialog::setCableProbe([&] {
            ++probed;
            return c.found;
        });
        seam.clear();
        seam.inputAnswers = {QStringLiteral("FONT")};
        seam.modalResults = {0};
        std::optional<SendDialog::Choice> seen;
        QString shown;
        answer([&](SendDialog& dialog) {
            seen = dialog.choice();
            shown = dialog.cableBox()->currentText();
            dialog.cancelButton()->click();
        });
        f().SendtoCalculatorL1->trigger();
        // The probe is put back before the checks because it refers to this round's locals, and a
        // failed ASSERT would leave the test with it still installed.
        SendDialog::setCableProbe({});
        EXPECT_EQ(probed, 1);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->cable, c.chosen);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    }

    // The real probe, on this machine: the dialog comes at once.
    seam.clear();
    seam.inputAnswers = {QStringLiteral("FONT")};
    seam.modalResults = {0};
    QElapsedTimer clock;
    answer([&](SendDialog& dialog) { dialog.cancelButton()->click(); });
    clock.start();
    f().SendtoCalculatorL1->trigger();
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(SendToCalculator, EachFailureIsToldAndNothingIsReportedSent) {
    // The messages name the SilverLink cable because `send` leaves the dialog on its opening
    // choice. The transfer itself runs over the virtual link.
    const struct {
        const char* behaviour; // empty: no calculator
        bool cancel;           // the user presses Cancel while the data goes out
        const char* told;
    } cases[] = {
        {"", false,
         "No calculator answers on the SilverLink cable. Check that the calculator is on, shows the home "
         "screen, "
         "and that the cable is pushed fully into it. The calculator did not take the font program FAIL."},
        {"memory", false, "The calculator has not enough free memory in RAM for the font program FAIL."},
        {"slow", true, "Sending was cancelled. The calculator did not take the font program FAIL."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        seam.clear();
        std::unique_ptr<SimulatedCalculator> calculator;
        if (*c.behaviour) {
            calculator = std::make_unique<SimulatedCalculator>(QString::fromLatin1(c.behaviour));
            ASSERT_TRUE(calculator->ready());
        }
        seam.inputAnswers = {QStringLiteral("Fail")};
        seam.modalResults = {1, 1};
        bool cancelled = false;
        answer(send, [&](SendProgress& progress) {
            if (!c.cancel)
                return;
            progress.cancelButton()->click();
            cancelled = true;
            EXPECT_FALSE(progress.cancelButton()->isEnabled());
            EXPECT_EQ(progress.label()->text(), QStringLiteral("Cancelling..."));
        });
        QElapsedTimer clock;
        clock.start();
        f().SendtoCalculatorL1->trigger();
        std::printf("[ timing ] %s in the editor: told after %lld ms\n",
                    *c.behaviour ? c.behaviour : "no calculator", static_cast<long long>(clock.elapsed()));
        // Shows that the Cancel branch really ran: a send that ended before the bar passed 100
        // would never reach it.
        EXPECT_EQ(cancelled, c.cancel);
        const auto messages = seam.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromLatin1(c.told));
        EXPECT_EQ(messages[0].caption, QStringLiteral("Send to Calculator"));
        EXPECT_EQ(messages[0].icon, platform::Icon::Error);
        if (calculator) {
            // A send that is turned down or cancelled ends the simulator with 3, where a completed
            // one gives 0.
            EXPECT_EQ(calculator->finish(), 3);
            EXPECT_TRUE(calculator->received().isEmpty());
        }
    }
}

// Without the calculator link module (none beside this test program once the test's own backend is
// taken away) Send tells which file is missing and that nothing was sent.
TEST_F(SendToCalculator, WithoutTheCalculatorLinkModuleTheSendIsToldWhy) {
    calclink::useBackend(nullptr);
    seam.inputAnswers = {QStringLiteral("Fail")};
    seam.modalResults = {1};
    answer(send);
    f().SendtoCalculatorL1->trigger();
    // Restored before any assertion can leave the test, since later tests need the backend to send
    // at all.
    calclink::useBackend(&calclink::tiBackend());
    const auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    // Only the start, with the full path of the module, and the end are compared, which leaves the
    // wording between them free.
    const QString expected = QStringLiteral("The calculator link could not be loaded (%1 is missing). ")
                                 .arg(QDir(formats::programFolder()).filePath(QStringLiteral(LINK_MODULE)));
    EXPECT_TRUE(messages[0].text.startsWith(expected)) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith(QStringLiteral(" Nothing was sent.")))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].caption, QStringLiteral("Send to Calculator"));
    EXPECT_EQ(messages[0].icon, platform::Icon::Error);
}

// Another program holds the cable's lock (its lock file names a running process, here this one): the
// box tells so at once, and the calculator at the far end hears nothing.
TEST_F(SendToCalculator, ACableInUseByAnotherProgramIsToldAndLeftAlone) {
    // The lock belongs to the virtual link on port 1, the cable really used, although the box
    // names the SilverLink cable chosen in the dialog. A lock already there stops the test before
    // it could overwrite it.
    const QString lock = calclink::lockPath(calclink::Cable::Virtual, 1);
    ASSERT_FALSE(QFile::exists(lock));
    {
        // The inner scope closes the file, so its content is on disk before the send looks for it.
        QFile file(lock);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The process number is padded on the left to ten characters and followed by a newline:
        // 4321 becomes six spaces, the four digits and the line end.
        file.write(QByteArray::number(QCoreApplication::applicationPid()).rightJustified(10, ' ') + '\n');
    }
    SimulatedCalculator calculator(QStringLiteral("take"));
    ASSERT_TRUE(calculator.ready());
    seam.inputAnswers = {QStringLiteral("Busy")};
    seam.modalResults = {1, 1};
    answer(send);
    QElapsedTimer clock;
    clock.start();
    f().SendtoCalculatorL1->trigger();
    EXPECT_LT(clock.elapsed(), 1000);
    const auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("The SilverLink cable is in use by another program (its lock %1 names "
                             "process %2). The calculator did not take the font program BUSY.")
                  .arg(lock)
                  .arg(QCoreApplication::applicationPid()));
    EXPECT_EQ(messages[0].icon, platform::Icon::Error);
    // Here -1 is expected, neither the 0 of a completed transfer nor the 3 of one broken off,
    // because no transfer ever began.
    EXPECT_EQ(calculator.finish(500), -1) << "the calculator heard the send";
    EXPECT_TRUE(calculator.received().isEmpty());
    // A send that finds the cable taken must leave the other program's lock in place. The test
    // then removes it itself, or later tests would find the virtual link in use.
    EXPECT_TRUE(QFile::exists(lock));
    QFile::remove(lock);
}

// Escape and the close button ask the send to stop, and the window stays until it has.
TEST_F(SendToCalculator, EscapeOrClosingTheProgressWindowCancelsTheSend) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        SimulatedCalculator calculator(QStringLiteral("slow"));
        ASSERT_TRUE(calculator.ready());
        calclink::Request request;
        request.program = formats::compiled::encode(dots, "ESC");
        request.cable = calclink::Cable::Virtual;
        SendProgress progress(request, QStringLiteral("ESC"));
        progress.show();
        progress.start();
        QElapsedTimer clock;
        clock.start();
        // Cancelling waits until data is moving, so the stop is tested in mid-transfer and not
        // before the first byte.
        while (progress.bar()->value() < 100 && clock.elapsed() < 20000)
            QTest::qWait(5);
        if (escape)
            QTest::keyClick(&progress, Qt::Key_Escape);
        else
            EXPECT_FALSE(progress.close());
        EXPECT_TRUE(progress.isVisible());
        EXPECT_EQ(progress.label()->text(), QStringLiteral("Cancelling..."));
        // The clock has run since the start, so the 30 seconds cover the whole transfer, including
        // the wait above.
        while (progress.isVisible() && clock.elapsed() < 30000)
            QTest::qWait(5);
        EXPECT_FALSE(progress.isVisible());
        EXPECT_EQ(progress.wait().outcome, calclink::Outcome::Cancelled);
        EXPECT_EQ(calculator.finish(), 3);
    }
}

} // namespace
