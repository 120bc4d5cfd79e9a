#include "platform/application.h"

#include <QBackingStore>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#if FONTEDIT_HAVE_FONTCONFIG
#include <QImageReader>
#include <fontconfig/fontconfig.h>
#endif

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "platform/form.h"
#include "platform/modal.h"

namespace platform {
namespace {
QString& title() {
    static QString value;
    return value;
}
} // namespace

void setApplicationTitle(const QString& value) {
    title() = value;
}

QString applicationTitle() {
    return title();
}

void showException(const std::exception& error) {
    QString message = QString::fromUtf8(error.what());
    if (!message.endsWith(QLatin1Char('.')))
        message += QLatin1Char('.');
    modal().messageBox({nullptr, message, applicationTitle(), Buttons::Ok, Icon::Error});
}

namespace {

// What Qt is given: the program's name alone. QApplication keeps references to both for its life.
int qtArgc = 1;
char* qtArgv[] = {nullptr, nullptr};
QByteArray programName;
QtMessageHandler previousHandler = nullptr;

QByteArray displayName() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("wayland"))
        return qgetenv("WAYLAND_DISPLAY");
    return qgetenv("DISPLAY");
}

void sayNoDisplay(const char* program) {
    const QByteArray name = QFileInfo(QString::fromLocal8Bit(program)).fileName().toLocal8Bit();
    const QByteArray display = displayName();
    const QByteArray what = display.isEmpty() ? QByteArrayLiteral("DISPLAY is not set")
                                              : QByteArrayLiteral("cannot connect to display ") + display;
    std::fprintf(stderr,
                 "%s: no display to show its window on (%s); start it in a desktop session, or under "
                 "a virtual X server with: xvfb-run -a %s [FONT]\n",
                 name.constData(), what.constData(), name.constData());
    std::fflush(stderr);
}

// While the platform is set up, Qt's messages wait here: a display that cannot be opened ends the
// program with one plain sentence instead of Qt's messages and abort; otherwise they are passed on.
struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};
std::vector<HeldMessage>& heldMessages() {
    static std::vector<HeldMessage> messages;
    return messages;
}

void platformSetUpHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg && message.contains(QLatin1String("platform plugin"))) {
        sayNoDisplay(programName.constData());
        std::_Exit(1);
    }
    if (type == QtFatalMsg) { // any other: said now, Qt ends the program after it
        if (previousHandler)
            previousHandler(type, context, message);
        return;
    }
    heldMessages().push_back({type, context.file, context.function, context.category, context.line, message});
}

void passOnHeldMessages() {
    for (const HeldMessage& held : heldMessages()) {
        const QMessageLogContext context(held.file.isNull() ? nullptr : held.file.constData(), held.line,
                                         held.function.isNull() ? nullptr : held.function.constData(),
                                         held.category.isNull() ? nullptr : held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
    heldMessages().clear();
}

// The program's helper thread at start-up. It runs one piece of work at a time; whoever gives it
// work first waits for the last to end. Joined at the latest when the program ends.
std::jthread& startUpHelper() {
    static std::jthread helper;
    return helper;
}

void awaitStartUpHelper() {
    if (startUpHelper().joinable())
        startUpHelper().join();
}

// Work that only makes start-up faster: without a thread, it is not done (Qt does it itself where
// it is needed). The helper runs at the lowest priority, so that it takes only a core that neither
// the main thread nor the display server needs.
template <class Work> void startOnStartUpHelper(Work work) {
    awaitStartUpHelper();
    try {
        startUpHelper() = std::jthread([work = std::move(work)] {
#ifdef Q_OS_LINUX
            setpriority(PRIO_PROCESS, id_t(gettid()), 19); // on Linux, the nice value is per thread
#endif
            work();
        });
    } catch (const std::system_error&) {
    }
}

// Qt finds its fonts through fontconfig, which first reads its configuration: every file of
// /etc/fonts, a good part of the work before the first paint. That needs no display, so it is read
// on the helper thread while the main thread connects to the display server, and the windows (whose
// first text needs it) are built once it is done. fontconfig keeps one configuration for the
// process, made by whichever thread asks first; Qt then finds it ready.
// The same thread then has Qt find its image format plugins (it opens each plugin file on disk), as
// the first image read does: the menu bar's constructor reads the icons of its overflow button,
// which this program's windows never show, before the first paint.
void readFontConfiguration() {
#if FONTEDIT_HAVE_FONTCONFIG
    startOnStartUpHelper([] {
        FcInit();
        QImageReader::supportedImageFormats();
    });
#endif
}

int& qtArguments(char* program) {
    readFontConfiguration();
    programName = program ? QByteArray(program) : QByteArrayLiteral("fontedit");
    qtArgv[0] = programName.data();
    qtArgc = 1;
    previousHandler = qInstallMessageHandler(platformSetUpHandler);
    return qtArgc;
}

} // namespace

bool displayAvailable(const char* program) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Platforms that need no display server (offscreen, minimal, vnc, eglfs...) always start.
    const bool needsServer =
        platform.isEmpty() || platform.startsWith("xcb") || platform.startsWith("wayland");
    if (needsServer && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        sayNoDisplay(program ? program : "fontedit");
        return false;
    }
    return true;
}

Application::Application(int argc, char** argv)
    : QApplication(qtArguments(argc > 0 ? argv[0] : nullptr), qtArgv) {
    qInstallMessageHandler(previousHandler);
    passOnHeldMessages();
    awaitStartUpHelper();
    for (int i = 1; i < argc; ++i)
        m_parameters << QString::fromLocal8Bit(argv[i]);
    setQuitOnLastWindowClosed(true);
}

int Application::run(Form& mainForm) {
    mainForm.show();
    prepareBackingStore(mainForm);
    const int status = exec();
    awaitStartUpHelper();
    return status;
}

// Qt makes a window's backing store at its first paint, and the first write to each of its fresh
// pages costs a page fault (a 576 x 587 window spans 330 pages of 4 KB). Making a page changes
// nothing in it, so the first paint may run beside the helper.
void prepareBackingStore(QWidget& window) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    QBackingStore* const store = window.backingStore();
    if (!store || store->size() == window.size())
        return;
    store->resize(window.size());
    window.update();
    const QPaintDevice* const device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto* const image = static_cast<const QImage*>(device);
    const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = first & ~(pageSize - 1);
    const std::size_t length = std::size_t(image->sizeInBytes()) + (first - start);
    startOnStartUpHelper([start, length] {
        // Populates the page tables as writes would, without writing (Linux 5.14 and later; an older
        // kernel refuses it and the paint makes the pages as usual).
        madvise(reinterpret_cast<void*>(start), length, MADV_POPULATE_WRITE);
    });
#else
    Q_UNUSED(window);
#endif
}

QString programFolder() {
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace platform
