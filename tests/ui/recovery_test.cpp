// The copy of unsaved work: written a moment after the working font first differs from the font of its
// file, removed when they match again, one per window, offered back at the next start once its editor
// no longer runs, and the user told once, with the reason, when it cannot be written.
#include <QAction>
#include <QApplication>
#include <QLockFile>
#include <QMap>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest-spi.h>

#include "formats/fonttext.h"
#include "formats/messages.h"
#include "platform/application.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/small_disk.h"
#include "ui/RecoveryCopy.h"

namespace {

// A left press and release on a view, as the window system delivers them.
void click(QWidget* view, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
}

// The middle of sheet dot (X, Y) at dot size 4: dot (0, 0) of characters 17, 34 and 51, and dot (2, 1)
// of character 0.
const QPoint kDot17(27, 37);
const QPoint kDot34(52, 72);
const QPoint kDot51(77, 107);
const QPoint kDot0(12, 7);

QString withoutSuffix(const QString& copyPath) {
    return copyPath.chopped(int(QStringLiteral(".8xfont").size()));
}

// Every file in the copies' folder.
QStringList filesOfCopies() {
    return QDir(RecoveryCopy::folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The copies in the folder, by name.
QStringList copies() {
    return QDir(RecoveryCopy::folder()).entryList({QStringLiteral("*.8xfont")}, QDir::Files, QDir::Name);
}

// An information file as its keys and values.
QMap<QString, QString> infoOf(const QString& path) {
    QMap<QString, QString> info;
    for (const QByteArray& line : testsupport::readAll(path).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            info.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return info;
}

// Runs the event loop until the condition holds: the copy is written about a second after a change.
bool waitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

int glyphsDiffering(const model::FontDots& a, const model::FontDots& b) {
    int count = 0;
    for (std::size_t g = 0; g < a.size(); ++g)
        count += a[g] != b[g] ? 1 : 0;
    return count;
}

// A process that has ended: its id names no running editor.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

class Recovery : public EditorFixture {
protected:
    // Starts with every dot clear, the font of no file (the start-up font's box answered).
    TForm1& startClear() {
        start();
        seam.clear();
        return *form;
    }

    // Starts as the next session does, on a clear start-up font: the copies already in the folder stay,
    // and whatever is asked about them once the window is up has been asked when this returns.
    TForm1& restart() {
        form.reset();
        EXPECT_TRUE(formats::fonttext::write(path(QStringLiteral("default.8xfont")), model::FontDots{}).ok());
        seam.clear();
        form = std::make_unique<TForm1>(QStringList());
        Form1 = form.get();
        form->show();
        // Asked from the event loop once the window is up, not while it is shown.
        questionsWhileShown = restoreQuestions().size();
        QTest::qWait(100);
        return *form;
    }

    std::vector<platform::MessageRequest> restoreQuestions() const {
        std::vector<platform::MessageRequest> questions;
        for (const platform::MessageRequest& message : seam.messages())
            if (message.caption == QStringLiteral("Restore"))
                questions.push_back(message);
        return questions;
    }

    // Writes a copy as an editor leaves it, with its information file.
    static void writeCopy(const QString& base, const model::FontDots& dots, const QDateTime& time,
                          const QString& from, int current) {
        ASSERT_TRUE(QDir().mkpath(RecoveryCopy::folder()));
        ASSERT_TRUE(formats::fonttext::write(base + QStringLiteral(".8xfont"), dots).ok());
        const QString info = QStringLiteral("time=%1\nfrom=%2\ncurrent=%3\ndotsize=4\ndiffering=%4\n")
                                 .arg(time.toString(Qt::ISODate), from)
                                 .arg(current)
                                 .arg(glyphsDiffering(dots, {}));
        ASSERT_TRUE(testsupport::writeAll(base + QStringLiteral(".info"), info.toUtf8()));
    }

    // The lock an editor that was killed leaves: as the editor made it, naming a process that has ended.
    static void writeLockOfEndedEditor(const QString& base) {
        const QString path = base + QStringLiteral(".lock");
        QByteArray bytes;
        {
            QLockFile lock(path);
            ASSERT_TRUE(lock.tryLock(0));
            bytes = testsupport::readAll(path);
        }
        ASSERT_TRUE(bytes.contains('\n'));
        bytes = QByteArray::number(endedProcess()) + bytes.mid(bytes.indexOf('\n'));
        ASSERT_TRUE(testsupport::writeAll(path, bytes));
    }

    std::size_t questionsWhileShown = 0;
};

// Every way the working font comes to match a font file again removes the copy, its information file
// and its lock; until then the copy follows the font. After it, the next change makes a new copy that
// names the file the font now matches.
TEST_F(Recovery, CopyFollowsTheFontUntilItMatchesAFileAgain) {
    const QString saved = path(QStringLiteral("saved.8xfont"));
    const QString other = path(QStringLiteral("other.8xfont"));
    const QString compiled = platform::programFolder() + QStringLiteral("RECOVER.8xp");
    const struct {
        const char* way;
        std::function<void(TForm1&)> act;
        QString from; // the file the font matches afterwards, as the information file names it
    } cases[] = {
        {"Undo of both presses",
         [](TForm1& f) {
             f.UndoU1->trigger();
             EXPECT_TRUE(f.Recovery->pending()) << "one press is still unsaved";
             f.UndoU1->trigger();
         },
         QString()},
        {"both dots pressed again",
         [](TForm1& f) {
             click(f.Image1, kDot34);
             click(f.Image1, kDot17);
         },
         QString()},
        {"Save As",
         [&](TForm1& f) {
             seam.fileAnswers = {saved};
             f.SaveS1->trigger();
             EXPECT_EQ(readAll(saved), formats::fonttext::encode(model::dotsOf(f.Glyphs)));
         },
         saved},
        // The program holds the work, but the work still comes from the font it came from: a new font
        // here, the font saved in the next case.
        {"Compile",
         [&](TForm1& f) {
             seam.inputAnswers = {QStringLiteral("RECOVER")};
             f.CombileC1->trigger();
             EXPECT_TRUE(QFile::exists(compiled));
         },
         QString()},
        {"Save As, a change, then Compile To",
         [&](TForm1& f) {
             seam.fileAnswers = {saved};
             f.SaveS1->trigger();
             click(f.Image1, kDot34);
             seam.fileAnswers = {path(QStringLiteral("SAVEDTO.8xp"))};
             f.CompileToT1->trigger();
             EXPECT_TRUE(QFile::exists(path(QStringLiteral("SAVEDTO.8xp"))));
         },
         saved},
        {"Open",
         [&](TForm1& f) {
             seam.fileAnswers = {other};
             f.Open1->trigger();
             EXPECT_TRUE(model::dotsOf(f.Glyphs) == testsupport::randomFont(5));
         },
         other},
    };
    ASSERT_TRUE(formats::fonttext::write(other, testsupport::randomFont(5)).ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        TForm1& f = startClear();
        const QString copy = f.Recovery->copyPath();
        const QString base = withoutSuffix(copy);

        click(f.Image1, kDot17);
        EXPECT_TRUE(f.Recovery->pending());
        EXPECT_TRUE(filesOfCopies().isEmpty()) << "written a moment after the change, not in it";
        ASSERT_TRUE(waitFor([&] { return QFile::exists(copy); }));
        EXPECT_EQ(readAll(copy), formats::fonttext::encode(model::dotsOf(f.Glyphs)));
        EXPECT_EQ(filesOfCopies(), QStringList({QFileInfo(base).fileName() + QStringLiteral(".8xfont"),
                                                QFileInfo(base).fileName() + QStringLiteral(".info"),
                                                QFileInfo(base).fileName() + QStringLiteral(".lock")}));

        click(f.Image1, kDot34);
        const QByteArray twoPresses = formats::fonttext::encode(model::dotsOf(f.Glyphs));
        EXPECT_TRUE(waitFor([&] { return readAll(copy) == twoPresses; }));
        const QMap<QString, QString> info = infoOf(f.Recovery->infoPath());
        EXPECT_EQ(info.value(QStringLiteral("from")), QString());
        EXPECT_EQ(info.value(QStringLiteral("current")), QString::number(f.CurrentChar));
        EXPECT_EQ(info.value(QStringLiteral("dotsize")), QString::number(f.DotSize));
        EXPECT_EQ(info.value(QStringLiteral("differing")), QStringLiteral("2"));
        EXPECT_TRUE(QDateTime::fromString(info.value(QStringLiteral("time")), Qt::ISODate).isValid());

        seam.clear();
        c.act(f);
        EXPECT_FALSE(f.Recovery->pending());
        EXPECT_EQ(filesOfCopies(), QStringList());

        // One change later the font differs from the file it now matches.
        click(f.Image1, kDot51);
        f.Recovery->flush();
        EXPECT_EQ(readAll(copy), formats::fonttext::encode(model::dotsOf(f.Glyphs)));
        const QMap<QString, QString> after = infoOf(f.Recovery->infoPath());
        EXPECT_EQ(after.value(QStringLiteral("from")),
                  c.from.isEmpty() ? QString() : QFileInfo(c.from).absoluteFilePath());
        EXPECT_EQ(after.value(QStringLiteral("differing")), QStringLiteral("1"));
        EXPECT_TRUE(QFile::exists(base + QStringLiteral(".lock")));
    }
    QFile::remove(compiled);
}

// A change taken back before its copy was written leaves nothing, then or later.
TEST_F(Recovery, ChangeTakenBackAtOnceLeavesNoCopy) {
    TForm1& f = startClear();
    click(f.Image1, kDot17);
    click(f.Image1, kDot17);
    EXPECT_FALSE(f.Recovery->pending());
    f.Recovery->flush();
    EXPECT_EQ(filesOfCopies(), QStringList());
}

// Two windows keep two copies, each of its own font; a window that goes with a change not yet written
// brings its copy up to date and lets its lock go, and the other's copy stays as it was.
TEST_F(Recovery, EachWindowKeepsItsOwnCopy) {
    TForm1& a = startClear();
    auto b = std::make_unique<TForm1>(QStringList());
    b->show();
    click(a.Image1, kDot17);
    click(b->Image1, kDot0);
    click(b->Image1, kDot51);
    ASSERT_TRUE(waitFor([] { return copies().size() == 2; }));
    EXPECT_NE(a.Recovery->copyPath(), b->Recovery->copyPath());
    EXPECT_TRUE(waitFor([&] {
        return readAll(b->Recovery->copyPath()) == formats::fonttext::encode(model::dotsOf(b->Glyphs));
    }));
    const QByteArray aCopy = readAll(a.Recovery->copyPath());
    EXPECT_EQ(aCopy, formats::fonttext::encode(model::dotsOf(a.Glyphs)));

    click(b->Image1, kDot34);
    ASSERT_TRUE(b->Recovery->pending());
    const QByteArray bFont = formats::fonttext::encode(model::dotsOf(b->Glyphs));
    const QString bBase = withoutSuffix(b->Recovery->copyPath());
    b.reset();
    EXPECT_EQ(readAll(bBase + QStringLiteral(".8xfont")), bFont);
    EXPECT_EQ(infoOf(bBase + QStringLiteral(".info")).value(QStringLiteral("differing")),
              QStringLiteral("3"));
    EXPECT_FALSE(QFile::exists(bBase + QStringLiteral(".lock")));
    EXPECT_EQ(readAll(a.Recovery->copyPath()), aCopy);
    EXPECT_TRUE(QFile::exists(withoutSuffix(a.Recovery->copyPath()) + QStringLiteral(".lock")));
    EXPECT_TRUE(restoreQuestions().empty()) << "each window's copy is its own, not offered to the other";
}

// At the next start each copy whose editor no longer runs (no lock, or the lock of an ended process) is
// offered, newest first; Yes makes it the working font in one step with its character current,
// Discard deletes it, and Escape or the close button (Cancel) keeps it for the next start. A copy
// restored and then replaced by a later one is kept too. A copy whose editor still runs is neither
// offered nor touched.
TEST_F(Recovery, StaleCopiesAreOfferedNewestFirst) {
    const QDateTime now = QDateTime::currentDateTime();
    struct Copy {
        const char* name;
        model::FontDots dots;
        QDateTime time;
        QString from;
        int current;
    };
    const Copy older{"older", testsupport::randomFont(11), now.addSecs(-3 * 3600), QString(), 65};
    const Copy newer{"newer", testsupport::randomFont(12), now.addSecs(-3600),
                     path(QStringLiteral("b.8xfont")), 200};
    const Copy live{"live", testsupport::randomFont(13), now, QString(), 7};
    using platform::Answer;
    const struct {
        Answer first;         // to the newer copy
        Answer second;        // to the older one
        const Copy* restored; // the working font afterwards
        bool newerKept;
        bool olderKept;
    } cases[] = {
        {Answer::Yes, Answer::Discard, &newer, false, false},
        {Answer::Discard, Answer::Yes, &older, false, false},
        {Answer::Discard, Answer::Discard, nullptr, false, false},
        {Answer::Cancel, Answer::Cancel, nullptr, true, true},
        {Answer::Cancel, Answer::Yes, &older, true, false},
        {Answer::Yes, Answer::Yes, &older, true, false},
    };
    const auto baseOf = [](const Copy& copy) {
        return RecoveryCopy::folder() + QLatin1Char('/') + QString::fromLatin1(copy.name);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.first) << ", " << int(c.second));
        startClear();
        form.reset();
        writeCopy(baseOf(older), older.dots, older.time, older.from, older.current);
        writeCopy(baseOf(newer), newer.dots, newer.time, newer.from, newer.current);
        writeLockOfEndedEditor(baseOf(newer));
        writeCopy(baseOf(live), live.dots, live.time, live.from, live.current);
        QLockFile liveLock(baseOf(live) + QStringLiteral(".lock"));
        ASSERT_TRUE(liveLock.tryLock(0));
        const QByteArray liveCopy = readAll(baseOf(live) + QStringLiteral(".8xfont"));
        const QByteArray liveInfo = readAll(baseOf(live) + QStringLiteral(".info"));

        seam.messageAnswers = {c.first, c.second};
        TForm1& f = restart();

        EXPECT_EQ(questionsWhileShown, 0u);
        const auto questions = restoreQuestions();
        ASSERT_EQ(questions.size(), 2u);
        for (const platform::MessageRequest& question : questions) {
            EXPECT_EQ(question.buttons, platform::Buttons::YesDiscard);
            EXPECT_TRUE(question.defaultYes);
            EXPECT_EQ(question.owner, &f);
            EXPECT_TRUE(question.text.endsWith(QStringLiteral(
                "\n\nYes makes it the working font, as one step that Undo takes back.\n"
                "Discard deletes it.\nEscape or the close button keeps it for the next start.\n\n"
                "Restore it?")))
                << question.text.toStdString();
        }
        // Each names where the work came from, when it was made and how much of it differs.
        const auto says = [](const Copy& copy) {
            const QDateTime made = QDateTime::fromString(copy.time.toString(Qt::ISODate), Qt::ISODate);
            return QStringLiteral("Unsaved work from %1 was kept.\nIt was made on %2; %3 of its glyphs")
                .arg(copy.from.isEmpty()
                         ? QStringLiteral("a new font (no file)")
                         : QLatin1Char('"') + QDir::toNativeSeparators(copy.from) + QLatin1Char('"'),
                     QLocale::system().toString(made, QLocale::ShortFormat))
                .arg(glyphsDiffering(copy.dots, {}));
        };
        EXPECT_TRUE(questions[0].text.startsWith(says(newer))) << questions[0].text.toStdString();
        EXPECT_TRUE(questions[1].text.startsWith(says(older))) << questions[1].text.toStdString();

        const model::FontDots blank{};
        EXPECT_TRUE(model::dotsOf(f.DefaultGlyphs) == blank);
        // Each Yes is one step.
        const int steps = (c.first == Answer::Yes ? 1 : 0) + (c.second == Answer::Yes ? 1 : 0);
        EXPECT_EQ(f.UndoStack->count(), steps);
        if (c.restored) {
            EXPECT_TRUE(model::dotsOf(f.Glyphs) == c.restored->dots);
            EXPECT_EQ(f.CurrentChar, c.restored->current);
        }
        for (int step = 0; step < steps; ++step)
            f.UndoU1->trigger();
        EXPECT_TRUE(model::dotsOf(f.Glyphs) == blank);
        // A copy kept is offered again at the next start; no lock is left.
        for (const auto& [copy, kept] : {std::pair{&newer, c.newerKept}, std::pair{&older, c.olderKept}}) {
            for (const char* suffix : {".8xfont", ".info"})
                EXPECT_EQ(QFile::exists(baseOf(*copy) + QString::fromLatin1(suffix)), kept)
                    << copy->name << suffix;
            EXPECT_FALSE(QFile::exists(baseOf(*copy) + QStringLiteral(".lock")));
        }
        EXPECT_EQ(readAll(baseOf(live) + QStringLiteral(".8xfont")), liveCopy);
        EXPECT_EQ(readAll(baseOf(live) + QStringLiteral(".info")), liveInfo);
        EXPECT_TRUE(liveLock.isLocked());
    }
}

// Nothing is asked when there is nothing to offer.
TEST_F(Recovery, NothingToOfferAsksNothing) {
    const struct {
        const char* folder;
        std::function<void(const QString& base)> make;
    } cases[] = {
        {"no folder", [](const QString&) {}},
        {"an empty folder", [](const QString&) { ASSERT_TRUE(QDir().mkpath(RecoveryCopy::folder())); }},
        {"an information file and a lock without their copy",
         [](const QString& base) {
             ASSERT_TRUE(QDir().mkpath(RecoveryCopy::folder()));
             ASSERT_TRUE(testsupport::writeAll(base + QStringLiteral(".info"), "current=3\n"));
             writeLockOfEndedEditor(base);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        startClear();
        form.reset();
        const QString base = RecoveryCopy::folder() + QStringLiteral("/kept");
        c.make(base);
        const QStringList before = QDir(RecoveryCopy::folder()).exists() ? filesOfCopies() : QStringList();
        TForm1& f = restart();
        EXPECT_TRUE(restoreQuestions().empty());
        EXPECT_TRUE(model::dotsOf(f.Glyphs) == model::FontDots{});
        EXPECT_EQ(QDir(RecoveryCopy::folder()).exists() ? filesOfCopies() : QStringList(), before);
    }
}

// The real question: its buttons read "&Yes" and "Discard(&D)"; Escape and the close button keep the
// copy, which is offered again at the next start, and only Discard deletes it.
TEST_F(Recovery, OnlyDiscardDeletesEscapeAndTheCloseButtonKeep) {
    const struct {
        const char* how;
        std::function<void(QMessageBox&)> answer;
        bool kept;
    } cases[] = {
        {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, true},
        {"the close button", [](QMessageBox& box) { box.close(); }, true},
        {"Discard",
         [](QMessageBox& box) {
             for (QAbstractButton* button : box.buttons())
                 if (button->text() == QStringLiteral("Discard(&D)"))
                     button->click();
         },
         false},
    };
    startClear();
    form.reset();
    const QString base = RecoveryCopy::folder() + QStringLiteral("/kept");
    const model::FontDots kept = testsupport::randomFont(21);
    writeCopy(base, kept, QDateTime::currentDateTime(), QString(), 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(QFile::exists(base + QStringLiteral(".8xfont")));
        QStringList buttons;
        bool answered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (answered || !box || !box->isVisible() || box->windowTitle() != QStringLiteral("Restore"))
                return;
            answered = true;
            for (QAbstractButton* button : box->buttons())
                if (!button->isHidden())
                    buttons += button->text();
            c.answer(*box);
        });
        poll.start(10);
        platform::setModalSeam(nullptr); // the real box
        TForm1& f = restart();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        platform::setModalSeam(&seam);
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({QStringLiteral("&Yes"), QStringLiteral("Discard(&D)")}));
        EXPECT_TRUE(model::dotsOf(f.Glyphs) == model::FontDots{}) << "not restored";
        EXPECT_EQ(readAll(base + QStringLiteral(".8xfont")) == formats::fonttext::encode(kept), c.kept);
        EXPECT_EQ(QFile::exists(base + QStringLiteral(".info")), c.kept);
        EXPECT_FALSE(QFile::exists(base + QStringLiteral(".lock")));
    }
}

// Restored work goes on from the file it came from: the next copy names that file and counts the glyphs
// that differ from its font, and taking the change back makes the work match the file again (the copy
// goes). The question says "1 of its glyphs differs".
TEST_F(Recovery, RestoredWorkGoesOnFromTheFileItCameFrom) {
    const QString origin = path(QStringLiteral("origin.8xfont"));
    const model::FontDots font = testsupport::randomFont(31);
    ASSERT_TRUE(formats::fonttext::write(origin, font).ok());
    TForm1& before = start({origin});
    click(before.Image1, kDot17); // one glyph of the origin's font changed
    const model::FontDots work = model::dotsOf(before.Glyphs);
    form.reset(); // the window goes; its copy stays, its lock goes

    seam.messageAnswers = {platform::Answer::Yes};
    TForm1& f = restart();
    const auto questions = restoreQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].text.contains(QStringLiteral("; 1 of its glyphs differs from that font.")))
        << questions[0].text.toStdString();
    ASSERT_TRUE(model::dotsOf(f.Glyphs) == work);
    EXPECT_EQ(copies().size(), 1u) << "the kept copy is replaced by the window's own";
    const QMap<QString, QString> info = infoOf(f.Recovery->infoPath());
    EXPECT_EQ(info.value(QStringLiteral("from")), QFileInfo(origin).absoluteFilePath());
    EXPECT_EQ(info.value(QStringLiteral("differing")), QStringLiteral("1"));

    click(f.Image1, kDot17); // back to the origin's font
    EXPECT_FALSE(f.Recovery->pending());
    EXPECT_EQ(copies(), QStringList());
}

// A copy that does not read as a font is not offered: it is moved, with its information file, into the
// folder "unreadable" beside the copies (under a free name, never over a file there), never deleted,
// and the start says so in one box, with the reason and where it is. The next start says nothing.
TEST_F(Recovery, ACopyThatIsNoFontIsSetAsideAndSaidOnce) {
    startClear();
    form.reset();
    const QString folder = RecoveryCopy::folder();
    const QString unreadable = folder + QStringLiteral("/unreadable");
    const QByteArray junk = "not a font\r\n";
    const QByteArray cut = formats::fonttext::encode(testsupport::randomFont(41)).left(1000);
    writeCopy(folder + QStringLiteral("/junk"), {}, QDateTime::currentDateTime(), QString(), 1);
    ASSERT_TRUE(testsupport::writeAll(folder + QStringLiteral("/junk.8xfont"), junk));
    writeCopy(folder + QStringLiteral("/cut"), {}, QDateTime::currentDateTime(), QString(), 1);
    ASSERT_TRUE(testsupport::writeAll(folder + QStringLiteral("/cut.8xfont"), cut));
    writeCopy(folder + QStringLiteral("/good"), testsupport::randomFont(42), QDateTime::currentDateTime(),
              QString(), 1);
    ASSERT_TRUE(QDir().mkpath(unreadable));
    ASSERT_TRUE(testsupport::writeAll(unreadable + QStringLiteral("/junk.8xfont"), "set aside before"));

    seam.messageAnswers = {platform::Answer::Ok, platform::Answer::Discard};
    restart();
    const auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 2u);
    const platform::MessageRequest& told = messages[0];
    EXPECT_EQ(told.caption, platform::applicationTitle());
    EXPECT_EQ(told.icon, platform::Icon::Warning);
    EXPECT_EQ(told.buttons, platform::Buttons::Ok);
    const QString reason = QString::fromLatin1(formats::messages::kNotFontTextFile);
    EXPECT_TRUE(told.text.startsWith(
        QStringLiteral("2 copies of unsaved work cannot be read as fonts, so they are not offered.\n")))
        << told.text.toStdString();
    for (const QString& name : {QStringLiteral("junk-2"), QStringLiteral("cut")})
        EXPECT_TRUE(told.text.contains(QStringLiteral("It was set aside as \"%1\": %2")
                                           .arg(QDir::toNativeSeparators(unreadable + QLatin1Char('/') +
                                                                         name + QStringLiteral(".8xfont")),
                                                reason)))
            << told.text.toStdString();
    EXPECT_EQ(messages[1].caption, QStringLiteral("Restore")) << "the readable copy is offered";

    EXPECT_EQ(readAll(unreadable + QStringLiteral("/junk-2.8xfont")), junk);
    EXPECT_EQ(readAll(unreadable + QStringLiteral("/cut.8xfont")), cut);
    EXPECT_EQ(readAll(unreadable + QStringLiteral("/junk.8xfont")), QByteArray("set aside before"));
    for (const char* name : {"/junk-2.info", "/cut.info"})
        EXPECT_TRUE(QFile::exists(unreadable + QLatin1String(name))) << name;
    EXPECT_EQ(filesOfCopies(), QStringList());

    restart();
    EXPECT_TRUE(seam.messages().empty());
}

// Every copy an editor can leave is offered once its editor no longer runs, whatever name the program
// was started under and whatever its lock holds when no running editor holds it; a copy whose editor
// still runs is not, however old its lock. The copies are in fontedit/recovery/ of the data folder; an
// information file may have CR LF line ends (Yes restores its current character).
TEST_F(Recovery, EveryCopyAnEditorCanLeaveIsOfferedWhenItsEditorIsGone) {
    const auto aged = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadWrite) &&
               f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    };
    const auto lockOf = [](const QString& base) { return base + QStringLiteral(".lock"); };
    std::unique_ptr<QLockFile> held;
    const struct {
        const char* copy;
        std::function<void(const QString& base)> make;
        bool offered;
        int current = -1; // restored with Yes and this character current; -1: discarded
    } cases[] = {
        {"an information file with CR LF line ends and no lock",
         [](const QString& base) {
             ASSERT_TRUE(testsupport::writeAll(base + QStringLiteral(".info"), "from=\r\ncurrent=66\r\n"));
         },
         true, 66},
        {"an empty lock",
         [&](const QString& base) {
             ASSERT_TRUE(testsupport::writeAll(lockOf(base), "") && aged(lockOf(base)));
         },
         true},
        {"a lock that names no process",
         [&](const QString& base) {
             ASSERT_TRUE(testsupport::writeAll(lockOf(base), "?\n") && aged(lockOf(base)));
         },
         true},
        {"the lock of an editor on another machine, or on this one under an earlier name",
         [&](const QString& base) {
             ASSERT_TRUE(testsupport::writeAll(lockOf(base), "4242\nfontedit\nanother-machine\n") &&
                         aged(lockOf(base)));
         },
         true},
        {"the program started under another name",
         [](const QString&) { QCoreApplication::setApplicationName(QStringLiteral("fontedit-renamed")); },
         true},
        {"the lock of a running editor, an hour old",
         [&](const QString& base) {
             held = std::make_unique<QLockFile>(lockOf(base));
             ASSERT_TRUE(held->tryLock(0));
             ASSERT_TRUE(aged(lockOf(base)));
         },
         false},
    };
    const QString programName = QCoreApplication::applicationName();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        startClear();
        form.reset();
        // Where the data folder's documentation says the copies are.
        const QString base = dataHome() + QStringLiteral("/fontedit/recovery/copy");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(base).path()));
        ASSERT_TRUE(
            formats::fonttext::write(base + QStringLiteral(".8xfont"), testsupport::randomFont(51)).ok());
        c.make(base);
        seam.messageAnswers = {c.current >= 0 ? platform::Answer::Yes : platform::Answer::Discard};
        TForm1& f = restart();
        QCoreApplication::setApplicationName(programName);
        EXPECT_EQ(restoreQuestions().size(), c.offered ? 1u : 0u);
        if (c.current >= 0) {
            EXPECT_EQ(f.CurrentChar, c.current);
        }
        EXPECT_EQ(QFile::exists(base + QStringLiteral(".8xfont")), !c.offered);
        held.reset();
    }
}

// A copy whose information file is missing (a disk that filled up, a file removed by hand) is offered as
// of unknown origin, with no count of differing glyphs: never as new work that differs from nothing.
TEST_F(Recovery, ACopyWithoutItsInformationIsOfferedAsOfUnknownOrigin) {
    startClear();
    form.reset();
    const QString base = RecoveryCopy::folder() + QStringLiteral("/alone");
    const model::FontDots kept = testsupport::randomFont(61);
    writeCopy(base, kept, QDateTime::currentDateTime(), path(QStringLiteral("origin.8xfont")), 3);
    ASSERT_TRUE(QFile::remove(base + QStringLiteral(".info")));
    seam.messageAnswers = {platform::Answer::Yes};
    TForm1& f = restart();
    const std::vector<platform::MessageRequest> questions = restoreQuestions();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].text.startsWith(QStringLiteral(
        "Unsaved work was kept, but not where it came from: its information file is missing.")))
        << questions[0].text.toStdString();
    EXPECT_FALSE(questions[0].text.contains(QStringLiteral("glyphs"))) << questions[0].text.toStdString();
    EXPECT_FALSE(questions[0].text.contains(QStringLiteral("origin.8xfont")));
    EXPECT_EQ(questions[0].buttons, platform::Buttons::YesDiscard);
    EXPECT_TRUE(model::dotsOf(f.Glyphs) == kept);
}

// A folder that cannot be written: the user is told once, with the reason, and the copy is written
// after a later change once the disk takes it again. The warning is told once per process, so each
// case runs in a process of its own.
class RecoveryFault : public Recovery {
protected:
    enum class Disk { Full, RoomForTheLockOnly, ReadOnly };

    // Runs the checks in the case's own process and ends it with status 0 when every one passed; its
    // failures are kept and written to the standard error, which the test that started the process shows.
    [[noreturn]] static void runChecked(const std::function<void()>& checks) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            checks();
        }
        int failed = 0;
        for (int i = 0; i < results.size(); ++i) {
            const ::testing::TestPartResult& result = results.GetTestPartResult(i);
            if (result.failed()) {
                ++failed;
                std::fprintf(stderr, "%s:%d: %s\n", result.file_name(), result.line_number(),
                             result.message());
            }
        }
        std::exit(failed == 0 ? 0 : 1);
    }

    // Runs in the case's own process: ends it with status 0 when every check passed.
    [[noreturn]] void runCase(Disk kind, int reason) {
        runChecked([&] {
            TForm1& f = startClear();
            EXPECT_TRUE(QDir().mkpath(dataHome()));
            SmallDisk disk(dataHome(), 256);
            EXPECT_TRUE(disk.mounted()) << disk.why();
            EXPECT_TRUE(kind == Disk::ReadOnly ? disk.makeReadOnly()
                                               : disk.fill(kind == Disk::Full ? 0 : SmallDisk::kPageBytes));
            click(f.Image1, kDot17);
            ASSERT_TRUE(waitFor([&] { return !seam.messages().empty(); })) << "not told";
            const platform::MessageRequest told = seam.messages()[0];
            EXPECT_EQ(told.caption, platform::applicationTitle());
            EXPECT_EQ(told.icon, platform::Icon::Warning);
            EXPECT_EQ(told.buttons, platform::Buttons::Ok);
            EXPECT_TRUE(told.text.startsWith(QStringLiteral("Unsaved work is not being kept: ")))
                << told.text.toStdString();
            EXPECT_TRUE(told.text.contains(QString::fromLocal8Bit(std::strerror(reason))))
                << told.text.toStdString();
            EXPECT_TRUE(copies().isEmpty());

            click(f.Image1, kDot34);
            f.Recovery->flush();
            EXPECT_EQ(seam.messages().size(), 1u) << "told once";

            if (kind == Disk::ReadOnly)
                EXPECT_TRUE(disk.makeWritable());
            else
                disk.drain();
            click(f.Image1, kDot51);
            f.Recovery->flush();
            EXPECT_EQ(readAll(f.Recovery->copyPath()), formats::fonttext::encode(model::dotsOf(f.Glyphs)));
            EXPECT_EQ(seam.messages().size(), 1u);
            form.reset(); // before the disk goes
        });
    }
};

// Copies in a folder that cannot be written are still offered: Yes restores the work, the copy stays
// where it is, and the question says so and why, with Yes and No (nothing it could delete).
TEST_F(RecoveryFault, ACopyInAFolderThatCannotBeWrittenIsOfferedAndStays) {
    {
        QTemporaryDir probeFolder;
        SmallDisk probe(probeFolder.path(), 64);
        if (!probe.mounted())
            GTEST_SKIP() << probe.why();
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runChecked([&] {
                    startClear();
                    form.reset();
                    ASSERT_TRUE(QDir().mkpath(dataHome()));
                    SmallDisk disk(dataHome(), 256);
                    ASSERT_TRUE(disk.mounted()) << disk.why();
                    const QString base = RecoveryCopy::folder() + QStringLiteral("/kept");
                    const model::FontDots kept = testsupport::randomFont(62);
                    writeCopy(base, kept, QDateTime::currentDateTime(), QString(), 5);
                    writeLockOfEndedEditor(base);
                    ASSERT_TRUE(disk.makeReadOnly());
                    seam.messageAnswers = {platform::Answer::Yes};
                    TForm1& f = restart();
                    const std::vector<platform::MessageRequest> questions = restoreQuestions();
                    ASSERT_EQ(questions.size(), 1u);
                    const QString text = questions[0].text;
                    EXPECT_TRUE(text.contains(
                        QStringLiteral("It cannot be deleted: its folder \"%1\" cannot be written (%2).")
                            .arg(QDir::toNativeSeparators(RecoveryCopy::folder()),
                                 QString::fromLocal8Bit(std::strerror(EROFS)))))
                        << text.toStdString();
                    EXPECT_FALSE(text.contains(QStringLiteral("Discard"))) << text.toStdString();
                    EXPECT_EQ(questions[0].buttons, platform::Buttons::YesNo);
                    EXPECT_TRUE(model::dotsOf(f.Glyphs) == kept);
                    EXPECT_EQ(f.CurrentChar, 5);
                    EXPECT_TRUE(QFile::exists(base + QStringLiteral(".8xfont")));
                    form.reset(); // before the disk goes
                }),
                ::testing::ExitedWithCode(0), "");
}

TEST_F(RecoveryFault, ToldOnceWithTheReasonAndWrittenOnceTheDiskTakesItAgain) {
    {
        QTemporaryDir probeFolder;
        SmallDisk probe(probeFolder.path(), 64);
        if (!probe.mounted())
            GTEST_SKIP() << probe.why();
    }
    const struct {
        const char* disk;
        Disk kind;
        int reason; // the system's error, in its words in the warning
    } cases[] = {
        {"full: not even the lock fits", Disk::Full, ENOSPC},
        {"room for the lock, not the copy", Disk::RoomForTheLockOnly, ENOSPC},
        {"read-only: the folder cannot be made", Disk::ReadOnly, EROFS},
    };
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.disk);
        EXPECT_EXIT(runCase(c.kind, c.reason), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
