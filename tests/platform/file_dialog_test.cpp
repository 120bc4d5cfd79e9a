// The file dialogs as the user meets them: the real Qt dialog and box (offscreen), answered by a
// script that looks at the window on top, as a person would.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "platform/filedialog.h"
#include "platform/modal.h"
#include "tests/support/scripted_seam.h"

namespace {

const char kFontTextFilter[] = "Kestrali Font File(*.8xfont)|*.8xfont|All Files(*.*)|*.*";

// Answers the modal windows one after another: each step runs once on the next modal window that
// is not the one the previous step answered. A step left unanswered fails the test after 10 s.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;
    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps)) {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(20);
        m_clock.start();
    }
    // Counts steps begun, not steps that succeeded: a failed ASSERT inside a step leaves only that
    // lambda, so its window stays open until the time limit and timedOut() tells the two apart.
    bool finished() const { return m_next == m_steps.size(); }
    bool timedOut() const { return m_timedOut; }

private:
    void poll() {
        QWidget* top = QApplication::activeModalWidget();
        // The clock starts with the script and is not restarted between steps, so the limit covers
        // the whole script. Past it, every tick closes the window on top, so that stacked modal
        // windows unwind one by one and Execute can return.
        if (m_clock.elapsed() > 10000) {
            m_timedOut = true;
            if (top)
                top->close();
            return;
        }
        if (!top || top == m_answered || m_next >= m_steps.size() || !top->isVisible())
            return;
        // The window is noted and m_next advanced before the step's body runs, because a step may
        // process events itself, as listed() does; the timer then calls poll() again inside the
        // step, which must not start the next one on the same window.
        m_answered = top;
        m_steps[m_next++](top);
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    // Were this a plain pointer, a new window allocated at the address of a deleted one would be
    // taken for the one already answered.
    QPointer<QWidget> m_answered; // null again once that window is gone
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_timedOut = false;
};

QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// The names the dialog lists in its folder once it has read it.
QStringList listed(QFileDialog* dialog) {
    // This is the model inside Qt's own dialog; without one the result is an empty list.
    auto* model = dialog->findChild<QFileSystemModel*>();
    QStringList names;
    if (!model)
        return names;
    QElapsedTimer clock;
    clock.start();
    // The model reads folders in the background and reports through events, so they are pumped
    // here. The names are collected afresh on each pass, and at least 300 ms go by even when some
    // are present, so that a list from before a filter change has time to settle. An empty list
    // uses up the full 5 s.
    while (clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        const QModelIndex root = model->index(dialog->directory().absolutePath());
        if (model->canFetchMore(root))
            model->fetchMore(root);
        names.clear();
        for (int row = 0; row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        if (!names.isEmpty() && clock.elapsed() > 300)
            break;
    }
    // Sorted so that the expected lists don't depend on the model's row order.
    names.sort();
    return names;
}

class RealFileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        // The tests give the dialog no folder, so the working directory is what brings it to these
        // files.
        QDir::setCurrent(dir.path());
        for (const char* name : {"noext", "a.8xfont", "b.txt"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
        platform::setModalSeam(nullptr); // the real Qt dialogs
    }
    // The old directory is restored before the dir member is destroyed and removes its folder,
    // since some systems refuse to delete the current directory.
    void TearDown() override { QDir::setCurrent(previous); }

    QTemporaryDir dir;
    QString previous;
};

TEST_F(RealFileDialog, ShowsEachFilterAsWrittenAndAllFilesListsEveryFile) {
    QStringList shown;
    QStringList fontFiles;
    QStringList allFiles;
    ModalScript script({[&](QWidget* top) {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        shown = comboItems(combo);
        fontFiles = listed(dialog);
        combo->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand to make the dialog apply the filter.
        emit combo->activated(1);
        allFiles = listed(dialog);
        dialog->reject();
    }});
    platform::FileDialog dialog(nullptr, platform::FileDialog::Kind::Open);
    dialog.Title = QStringLiteral("Open from 8xfont file...");
    dialog.Filter = QString::fromLatin1(kFontTextFilter);
    dialog.DefaultExt = QStringLiteral("8xfont");
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(script.finished());
    EXPECT_FALSE(script.timedOut());
    EXPECT_EQ(shown, QStringList(
                         {QStringLiteral("Kestrali Font File(*.8xfont)"), QStringLiteral("All Files(*.*)")}));
    EXPECT_EQ(fontFiles, QStringList({QStringLiteral("a.8xfont")}));
    EXPECT_EQ(allFiles,
              QStringList({QStringLiteral("a.8xfont"), QStringLiteral("b.txt"), QStringLiteral("noext")}));
}

TEST_F(RealFileDialog, NoToTheReplaceQuestionReturnsToTheDialogWithTheName) {
    QString question;
    QString offeredAgain;
    QString titleAgain;
    ModalScript script({
        [&](QWidget* top) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            ASSERT_NE(dialog, nullptr);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("a"));
            // accept is a protected slot of QFileDialog, hence the call by name.
            QMetaObject::invokeMethod(dialog, "accept");
        },
        [&](QWidget* top) {
            auto* box = qobject_cast<QMessageBox*>(top);
            ASSERT_NE(box, nullptr);
            question = box->text();
            box->button(QMessageBox::No)->click();
        },
        [&](QWidget* top) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            ASSERT_NE(dialog, nullptr);
            titleAgain = dialog->windowTitle();
            offeredAgain = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            dialog->reject();
        },
    });
    platform::FileDialog dialog(nullptr, platform::FileDialog::Kind::Save);
    dialog.Title = QStringLiteral("Save to 8xfont file...");
    dialog.Filter = QString::fromLatin1(kFontTextFilter);
    dialog.DefaultExt = QStringLiteral("8xfont");
    dialog.OverwritePrompt = true;
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(script.finished());
    EXPECT_FALSE(script.timedOut());
    // The typed "a" gained the default extension before the check for an existing file, so the
    // question names a.8xfont, which SetUp created.
    EXPECT_EQ(question, QStringLiteral("a.8xfont already exists.\nDo you want to replace it?"));
    EXPECT_EQ(titleAgain, QStringLiteral("Save to 8xfont file..."));
    EXPECT_EQ(offeredAgain, QStringLiteral("a.8xfont"));
    QFile file(dir.filePath(QStringLiteral("a.8xfont")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The content written by SetUp is still there after the refusal.
    EXPECT_EQ(file.readAll(), QByteArray("old"));
}

TEST(OfferedName, TakesTheExtensionOfTheKindBeingWritten) {
    const QString assembly =
        QStringLiteral("Kestrali Font Source(*.z80;*.asm)|*.z80;*.asm|All Files(*.*)|*.*");
    const QString font = QString::fromLatin1(kFontTextFilter);
    // An extension listed in the filter is kept, whatever its case and even if it isn't the
    // default: .asm and .Z80 stay. Otherwise the last suffix alone is replaced, so my.font.8xp
    // becomes my.font.8xfont. The *.* of All Files doesn't count as a match, or mine.8xfont would
    // stay unchanged for assembly. A name without an extension gets none.
    const struct {
        const char* remembered;
        QString filter;
        const char* ext;
        const char* offered;
    } cases[] = {
        {"/f/mine.8xfont", assembly, "z80", "/f/mine.z80"},
        {"/f/mine.asm", assembly, "z80", "/f/mine.asm"},
        {"/f/mine.Z80", assembly, "z80", "/f/mine.Z80"},
        {"/f/my.font.8xp", font, "8xfont", "/f/my.font.8xfont"},
        {"/f/noext", font, "8xfont", "/f/noext"},
        {"", font, "8xfont", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            platform::offeredName(QString::fromLatin1(c.remembered), c.filter, QString::fromLatin1(c.ext)),
            QString::fromLatin1(c.offered))
            << c.remembered;
}

TEST(QtNameFilters, KeepTheDescriptionAndLetAllFilesMatchNamesWithoutADot) {
    // Qt reads the patterns from the last parentheses, so a second pair follows the description,
    // separated by spaces instead of semicolons. *.* turns into *, since it would demand a dot in
    // the name.
    EXPECT_EQ(platform::qtNameFilters(
                  QStringLiteral("Kestrali Font Source(*.z80;*.asm)|*.z80;*.asm|All Files(*.*)|*.*")),
              QStringList({QStringLiteral("Kestrali Font Source(*.z80;*.asm) (*.z80 *.asm)"),
                           QStringLiteral("All Files(*.*) (*)")}));
}

// Execute through a stand-in seam: what the typed name becomes, and when the replace question comes.
TEST(FileDialogExecute, AppendsTheDefaultExtensionAndAsksBeforeReplacing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.8xfont", "b.txt", "noext"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    using Kind = platform::FileDialog::Kind;
    using platform::Answer;
    // In "dotted folder" the dot belongs to d.v2, not to the name, so the extension is still
    // added. "open never asks" has the prompt switched on and an existing file, yet expects no
    // question.
    const struct {
        const char* what;
        Kind kind;
        bool overwritePrompt;
        const char* defaultExt;
        const char* typed;
        std::vector<Answer> answers; // to the replace questions, in order; then the dialog is cancelled
        bool chosen;
        const char* fileName; // relative to the folder; "" stays unset
        size_t questions;
    } cases[] = {
        {"new name", Kind::Save, true, "8xfont", "new", {}, true, "new.8xfont", 0},
        {"dotted folder", Kind::Save, true, "8xfont", "d.v2/new", {}, true, "d.v2/new.8xfont", 0},
        {"replace: yes", Kind::Save, true, "8xfont", "a", {Answer::Yes}, true, "a.8xfont", 1},
        {"replace: no", Kind::Save, true, "8xfont", "a", {Answer::No}, false, "", 1},
        {"own extension kept", Kind::Save, true, "8xfont", "b.txt", {Answer::Yes}, true, "b.txt", 1},
        {"no default extension", Kind::Save, true, "", "noext", {Answer::Yes}, true, "noext", 1},
        {"no prompt asked for", Kind::Save, false, "8xfont", "a", {}, true, "a.8xfont", 0},
        {"open never asks", Kind::Open, true, "8xfont", "a", {}, true, "a.8xfont", 0},
        {"empty name", Kind::Save, true, "8xfont", "", {}, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSeam seam;
        const QString typed = QString::fromLatin1(c.typed);
        // The second answer, nullopt, cancels the dialog if it is shown again. For "replace: no",
        // "a" leads to the question, No brings the dialog back, and the cancel makes Execute
        // return false with FileName unset. An empty name is passed as it is, because filePath
        // would turn it into the folder's path.
        seam.fileAnswers = {typed.isEmpty() ? typed : dir.filePath(typed), std::nullopt};
        seam.messageAnswers.assign(c.answers.begin(), c.answers.end());
        platform::FileDialog dialog(nullptr, c.kind);
        dialog.Title = QStringLiteral("Save to 8xfont file...");
        dialog.Filter = QString::fromLatin1(kFontTextFilter);
        dialog.DefaultExt = QString::fromLatin1(c.defaultExt);
        dialog.OverwritePrompt = c.overwritePrompt;
        EXPECT_EQ(dialog.Execute(), c.chosen);
        const QString expected = QString::fromLatin1(c.fileName);
        EXPECT_EQ(dialog.FileName, expected.isEmpty() ? expected : dir.filePath(expected));
        const auto messages = seam.messages();
        ASSERT_EQ(messages.size(), c.questions);
        for (const auto& message : messages) {
            EXPECT_EQ(message.buttons, platform::Buttons::YesNo);
            EXPECT_EQ(message.caption, dialog.Title);
            EXPECT_TRUE(
                message.text.endsWith(QStringLiteral(" already exists.\nDo you want to replace it?")));
        }
    }
}

} // namespace
