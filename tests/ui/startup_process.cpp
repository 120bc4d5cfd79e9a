// The whole start-up, one process per case (GoogleTest death tests fork before any application
// object exists): what the command line loads, an exception while the windows are built, no display.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "formats/fonttext.h"
#include "platform/modal.h"
#include "tests/support/fonts.h"
#include "tests/support/scripted_seam.h"
#include "tests/support/signal_at_rename.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/startup.h"

namespace {

// Runs the editor as main() does with these arguments, then ends the process with its status.
[[noreturn]] void runAndExit(std::vector<const char*> arguments, const std::function<void(TForm1&)>& hook) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("fontedit"));
    for (const char* argument : arguments)
        argv.push_back(const_cast<char*>(argument));
    argv.push_back(nullptr);
    const int status = runFontEdit(int(argv.size() - 1), argv.data(), hook);
    std::fflush(stderr);
    std::exit(status);
}

model::FontDots fontWithDot(int r, int c) {
    model::FontDots dots{};
    dots[0][r][c] = 1;
    return dots;
}

// Reports, once the window is up, which dot of glyph 0 is set and how Qt was set up, then quits.
void reportAndQuit(TForm1& form) {
    QTimer::singleShot(0, &form, [&form] {
        int set = -1;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (form.Glyphs[0].Dots[r][c])
                    set = r * 5 + c;
        // The editor's style is a proxy of the platform's: the platform style is the one named.
        const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        std::fprintf(stderr, "dot=%d rtl=%d style=%s\n", set, int(QApplication::isRightToLeft()),
                     qPrintable((proxy ? proxy->baseStyle() : QApplication::style())->name()));
        form.close();
    });
}

class StartUpProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        ASSERT_TRUE(
            formats::fonttext::write(dir.filePath(QStringLiteral("default.8xfont")), fontWithDot(6, 4)).ok());
    }
    void TearDown() override { QDir::setCurrent(previous); }
    QTemporaryDir dir;
    QString previous;
};

// One argument is the font to load, whatever it looks like; Qt takes none of them for itself.
TEST_F(StartUpProcess, TheOneArgumentIsTheFontEvenWhenQtWouldTakeIt) {
    ASSERT_TRUE(formats::fonttext::write(dir.filePath(QStringLiteral("-reverse")), fontWithDot(0, 0)).ok());
    ASSERT_TRUE(formats::fonttext::write(dir.filePath(QStringLiteral("-style")), fontWithDot(1, 0)).ok());
    EXPECT_EXIT(runAndExit({"-reverse"}, reportAndQuit), ::testing::ExitedWithCode(0), "dot=0 rtl=0 ");
    EXPECT_EXIT(runAndExit({"-style"}, reportAndQuit), ::testing::ExitedWithCode(0), "dot=5 rtl=0 ");
    // Two arguments: the default font, and "-style windows" leaves Qt's style alone.
    EXPECT_EXIT(runAndExit({"-style", "windows"}, reportAndQuit), ::testing::ExitedWithCode(0),
                "dot=34 rtl=0 style=(fusion|Fusion)");
}

// The version dialog is built once the main window has painted, not before it.
TEST_F(StartUpProcess, TheVersionDialogIsBuiltAfterTheFirstPaint) {
    const auto watch = [](TForm1& form) {
        static bool painted = false;
        static bool builtBeforePaint = false;
        class PaintWatch : public QObject {
        public:
            using QObject::QObject;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint && !painted) {
                    painted = true;
                    builtBeforePaint = Form2 != nullptr;
                }
                return false;
            }
        };
        form.Image2->installEventFilter(new PaintWatch(&form));
        auto* poll = new QTimer(&form);
        QObject::connect(poll, &QTimer::timeout, &form, [&form] {
            if (!Form2)
                return;
            std::fprintf(stderr, "built painted=%d before=%d\n", int(painted), int(builtBeforePaint));
            form.close();
        });
        poll->start(10);
    };
    EXPECT_EXIT(runAndExit({}, watch), ::testing::ExitedWithCode(0), "built painted=1 before=0");
}

// An exception while the windows are built reaches the standard error box; the program ends with 0.
TEST_F(StartUpProcess, AnExceptionOnTheWayUpIsShownInTheStandardErrorBox) {
    const auto run = [] {
        ScriptedSeam seam;
        std::vector<char*> argv{const_cast<char*>("fontedit"), nullptr};
        const int status = runFontEdit(1, argv.data(), [](TForm1&) { throw std::bad_alloc(); });
        for (const platform::MessageRequest& box : seam.messages())
            std::fprintf(stderr, "box caption=[%s] text=[%s] icon=%d\n", qPrintable(box.caption),
                         qPrintable(box.text), int(box.icon));
        std::fflush(stderr);
        std::exit(status);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "box caption=\\[Kestrali Font Editor v1.40\\] text=\\[std::bad_alloc\\.\\] icon=1\n");
}

// Ended by SIGTERM, SIGINT or SIGHUP while a command writes, when the temporary file is complete and
// named, just before the rename: the editor ends with status 0, the temporary file is gone and the
// old file is byte for byte as it was.
TEST_F(StartUpProcess, ASignalWhileACommandWritesLeavesNoTemporaryFile) {
    const QByteArray old = "the old file";
    const struct {
        int signalNumber;
        const char* file;
        QAction* TForm1::*command;
    } cases[] = {
        {SIGTERM, "saved.8xfont", &TForm1::SaveS1},
        {SIGINT, "sheet.bmp", &TForm1::N1001},
        {SIGHUP, "source.z80", &TForm1::RightalignedR1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString target = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(testsupport::writeAll(target, old));
        // A plain fork, not a death test: the child writes into this very folder.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // As started from a terminal: whatever the test runner ignores, the editor does not.
            for (const int number : {SIGTERM, SIGINT, SIGHUP})
                std::signal(number, SIG_DFL);
            ScriptedSeam seam;
            runAndExit({}, [&](TForm1& form) {
                QTimer::singleShot(0, &form, [&] {
                    seam.fileAnswers = {target};
                    testsupport::raiseAtRename(c.signalNumber, QFileInfo(target).fileName());
                    (form.*c.command)->trigger();
                    form.close(); // not ended by the signal
                });
            });
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Ended as the Exit command ends it; the write was abandoned.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(testsupport::readAll(target), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString(),
                  "default.8xfont " + std::string(c.file));
        QFile::remove(target);
    }
}

// A signal ends the editor at any moment of the start-up too: while the box that says the start-up font
// cannot be opened waits for the user, SIGTERM, SIGINT or SIGHUP ends the box and the editor with it,
// with status 0, and the program's own event loop never starts.
TEST_F(StartUpProcess, ASignalWhileTheStartUpFontsErrorIsShownEndsTheEditor) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (const int number : {SIGTERM, SIGINT, SIGHUP})
                std::signal(number, SIG_DFL);
            platform::setModalSeam(nullptr); // the real box, with its own event loop
            runAndExit({"--version"}, [signalNumber](TForm1&) {
                // Raised once the box is up: the window is shown, and the box with it, after this.
                QTimer::singleShot(300, [signalNumber] {
                    if (!QApplication::activeModalWidget())
                        std::fprintf(stderr, "no box is shown\n");
                    ::raise(signalNumber);
                });
            });
        }
        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; waited < 200 && ended == 0; ++waited) {
            ended = ::waitpid(child, &status, WNOHANG);
            if (ended == 0)
                ::usleep(50 * 1000);
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "still running 10 s after the signal";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

// The window is centred in the screen's available area; on a screen lower than the window its
// top-left corner, frame included, stays in the area, so that the title bar and the menu bar are
// within reach. The screens are the offscreen platform's, as its configuration file sets them.
TEST_F(StartUpProcess, TheWindowStartsCentredWithItsTopLeftCornerOnTheScreen) {
    for (const QRect& screen : {QRect(0, 0, 800, 480), QRect(300, 200, 640, 400), QRect(0, 0, 1920, 1080)}) {
        const QString config = dir.filePath(QStringLiteral("screen.json"));
        ASSERT_TRUE(testsupport::writeAll(
            config,
            QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": %1, \"y\": %2, \"width\": %3, "
                           "\"height\": %4, \"logicalDpi\": 96}]}")
                .arg(screen.x())
                .arg(screen.y())
                .arg(screen.width())
                .arg(screen.height())
                .toUtf8()));
        const auto placed = [&config] {
            setenv("QT_QPA_PLATFORM", qPrintable(QStringLiteral("offscreen:configfile=") + config), 1);
            runAndExit({}, [](TForm1& form) {
                QTimer::singleShot(0, &form, [&form] {
                    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
                    const QRect frame = form.frameGeometry();
                    // Within the few pixels of a frame that is not known before the first show.
                    const auto centred = [](int at, int middle) { return std::abs(at - middle) <= 2; };
                    const bool vertical = frame.height() <= area.height()
                                              ? centred(frame.center().y(), area.center().y())
                                              : frame.top() == area.top();
                    std::fprintf(stderr, "area=%d,%d %dx%d frame=%d,%d %dx%d inside=%d centred=%d\n",
                                 area.x(), area.y(), area.width(), area.height(), frame.x(), frame.y(),
                                 frame.width(), frame.height(), int(area.contains(frame.topLeft())),
                                 int(centred(frame.center().x(), area.center().x()) && vertical));
                    form.close();
                });
            });
        };
        EXPECT_EXIT(placed(), ::testing::ExitedWithCode(0),
                    QStringLiteral("area=%1,%2 %3x%4 [^\n]* inside=1 centred=1\n")
                        .arg(screen.x())
                        .arg(screen.y())
                        .arg(screen.width())
                        .arg(screen.height())
                        .toStdString());
    }
}

// No display at all: one plain sentence on standard error and status 1, not an abort.
TEST_F(StartUpProcess, WithoutADisplayItSaysSoAndEndsWithStatusOne) {
    const auto withoutDisplay = [](const char* platform, const char* display) {
        if (platform)
            setenv("QT_QPA_PLATFORM", platform, 1);
        else
            unsetenv("QT_QPA_PLATFORM");
        if (display)
            setenv("DISPLAY", display, 1);
        else
            unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        runAndExit({}, {});
    };
    EXPECT_EXIT(withoutDisplay(nullptr, nullptr), ::testing::ExitedWithCode(1),
                "^fontedit: no display [^\n]*DISPLAY is not set[^\n]*xvfb-run -a fontedit[^\n]*\n$");
    EXPECT_EXIT(withoutDisplay("xcb", nullptr), ::testing::ExitedWithCode(1),
                "^fontedit: no display [^\n]*\n$");
    // Set, but nothing answers there.
    EXPECT_EXIT(withoutDisplay("xcb", ":987"), ::testing::ExitedWithCode(1),
                "^fontedit: no display [^\n]*cannot connect to display :987[^\n]*xvfb-run[^\n]*\n$");
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    return RUN_ALL_TESTS();
}
