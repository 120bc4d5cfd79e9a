#include "ui/startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "formats/fileio.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "ui/RecoveryCopy.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/title.h"

namespace {

// Builds the version dialog half a second after the main window's first paint: nothing shows it
// before the user asks, and the user sees the main window sooner. Not at once after the paint: the
// display server is still putting the window on the screen then, and on a machine with few cores the
// dialog's fonts and picture would compete with it. The Version command builds the dialog itself
// when asked before then.
constexpr std::chrono::milliseconds kVersionDialogDelay(500);

class BuildVersionDialogAfterFirstPaint : public QObject {
public:
    explicit BuildVersionDialogAfterFirstPaint(QWidget* watched) : QObject(watched) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(kVersionDialogDelay, this, [this] {
                platform::runHandler([] {
                    if (!Form2)
                        Form2 = new TForm2();
                });
                deleteLater();
            });
        }
        return false;
    }
};

#ifdef Q_OS_UNIX
// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C in the terminal) end the editor as its Exit
// command does, with status 0, after the copy of unsaved work is brought up to date. The handler
// itself only removes the temporary file of a write in progress (that write then fails and its
// target stays as it was) and wakes the event loop through a pipe; the rest runs there.
int signalPipe[2] = {-1, -1};

extern "C" void onEndingSignal(int) {
    const int saved = errno;
    formats::removeTemporaryFiles();
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void endOnSignals(platform::Application* application) {
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep ending the program at once, the temporary files removed
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [application] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        platform::runHandler([] {
            if (Form1 && Form1->Recovery)
                Form1->Recovery->flush();
        });
        // Every event loop, a modal box's too; a box on the way up ends the start-up with it.
        application->end(0);
    });
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action = {};
        if (::sigaction(number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue; // ignored when the program started (nohup, a background job): it stays so
        action = {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}
#endif

} // namespace

int runFontEdit(int argc, char* argv[], const std::function<void(TForm1&)>& beforeRun) {
    if (!platform::displayAvailable(argc > 0 ? argv[0] : nullptr))
        return 1;
    // Ended by a signal while a command writes, the editor leaves no temporary file beside the target.
    formats::installSignalCleanup();
    // The application object outlives the handler below: its standard error box needs it.
    platform::Application Application(argc, argv);
    try {
        Application.setTitle(programTitle());
        // One icon for every window of the program, from raw pixels: no image plugin is loaded
        // before the main window's first paint.
        Application.setWindowIcon(platform::rgbaIcon(QStringLiteral(":/icons/fontedit-16.rgba"), 16, 16));
        Form1 = new TForm1(Application.parameters());
#ifdef Q_OS_UNIX
        endOnSignals(&Application);
#endif
        new BuildVersionDialogAfterFirstPaint(Form1->Image2);
        if (beforeRun)
            beforeRun(*Form1);
        Application.run(*Form1);
    } catch (const std::exception& error) {
        platform::showException(error);
    }
    // The windows go in the reverse order of their creation.
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
    return 0;
}
