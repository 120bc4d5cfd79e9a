#include "platform/application.h"

#include <QDir>
#include <QFileInfo>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#if FONTEDIT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#ifdef Q_OS_UNIX
#include <sys/resource.h>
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

// fontconfig's configuration (every file of /etc/fonts) is read on a helper thread while the main
// thread builds the application object and connects to the display server; the windows, whose first
// text needs it, are built after the helper has ended. fontconfig keeps one configuration for the
// process, made by whichever thread asks first, and guards it for use from any thread; Qt then finds
// it ready. The helper makes no Qt call: Qt takes the first thread that uses it for its main thread.
std::thread& fontConfigurationReader() {
    static std::thread reader;
    return reader;
}

// Test hooks that force either order of the helper and the application object: with
// FONTEDIT_TEST_STARTUP_ORDER=helper-first the main thread waits for the helper to end before it
// builds the application object; with helper-last the helper waits until the object is built.
enum class StartUpOrder { Free, HelperFirst, HelperLast };

StartUpOrder startUpOrder() {
    const QByteArray order = qgetenv("FONTEDIT_TEST_STARTUP_ORDER");
    if (order == "helper-first")
        return StartUpOrder::HelperFirst;
    if (order == "helper-last")
        return StartUpOrder::HelperLast;
    return StartUpOrder::Free;
}

std::mutex applicationMadeMutex;
std::condition_variable applicationMadeChanged;
bool applicationMade = false;

// An icon of the style read only when it is first drawn or measured. A menu bar asks the style for its
// extension button's icon (shown only when the menu bar is too narrow) when it is made, and reading an
// icon's picture makes Qt's image reader load every image format plugin: at start, for nothing.
class IconOnFirstUse : public QIconEngine {
public:
    IconOnFirstUse(QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : m_style(style), m_which(which), m_widget(widget) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new IconOnFirstUse(*this); }

private:
    const QIcon& icon() {
        if (!m_icon)
            m_icon = m_style ? m_style->standardIcon(m_which, nullptr, m_widget.data()) : QIcon();
        return *m_icon;
    }
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<const QWidget> m_widget;
    std::optional<QIcon> m_icon;
};

// The platform's own style, with the menu bar's extension icons read on first use.
class EditorStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return QIcon(new IconOnFirstUse(baseStyle(), which, widget));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

void awaitFontConfiguration() {
    if (fontConfigurationReader().joinable())
        fontConfigurationReader().join();
}

void readFontConfiguration() {
#if FONTEDIT_HAVE_FONTCONFIG
    const StartUpOrder order = startUpOrder();
    try {
        fontConfigurationReader() = std::thread([order] {
            if (order == StartUpOrder::HelperLast) {
                std::unique_lock lock(applicationMadeMutex);
                applicationMadeChanged.wait(lock, [] { return applicationMade; });
            }
            FcInit();
        });
    } catch (const std::system_error&) { // no thread: Qt reads the configuration itself when it needs it
    }
    if (order == StartUpOrder::HelperFirst)
        awaitFontConfiguration();
#endif
}

void sayApplicationMade() {
    {
        const std::lock_guard lock(applicationMadeMutex);
        applicationMade = true;
    }
    applicationMadeChanged.notify_all();
}

// Out of memory: one line on standard error and status 1, written without allocating. Qt is not
// written to go on after a failed allocation (it may dereference the null it got), so the program
// ends at the first one instead of failing somewhere later inside Qt.
char outOfMemoryLine[256] = "fontedit: out of memory\n";

[[noreturn]] void endOutOfMemory() {
    const std::size_t length = std::strlen(outOfMemoryLine);
    std::fwrite(outOfMemoryLine, 1, length, stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

std::terminate_handler previousTerminate = nullptr;

// An allocation failure that Qt reports by throwing std::bad_alloc through code that cannot pass it on.
[[noreturn]] void terminateOnBadAlloc() {
    if (const std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::bad_alloc&) {
            endOutOfMemory();
        } catch (...) {
        }
    }
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

// Below this much address space the libraries that Qt and fontconfig load, and their first
// allocations, do not fit; fontconfig's parser and the display connection then fail in ways that are
// not reported (measured: the editor starts on its default font with 125 MiB, and crashes inside
// fontconfig with 100 to 120 MiB).
constexpr unsigned long long kLeastAddressSpace = 128ull << 20;

void endOnOutOfMemory(const char* program) {
    const QByteArray name = QFileInfo(QString::fromLocal8Bit(program)).fileName().toLocal8Bit();
    std::snprintf(outOfMemoryLine, sizeof outOfMemoryLine, "%s: out of memory\n", name.constData());
    std::set_new_handler(endOutOfMemory);
    previousTerminate = std::set_terminate(terminateOnBadAlloc);
#ifdef Q_OS_UNIX
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<unsigned long long>(limit.rlim_cur) < kLeastAddressSpace) {
        std::snprintf(
            outOfMemoryLine, sizeof outOfMemoryLine,
            "%s: out of memory (the address space is limited to %llu MiB; the editor needs %llu MiB)\n",
            name.constData(), static_cast<unsigned long long>(limit.rlim_cur) >> 20,
            kLeastAddressSpace >> 20);
        endOutOfMemory();
    }
#endif
}

int& qtArguments(char* program) {
    endOnOutOfMemory(program ? program : "fontedit");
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
    sayApplicationMade();
    awaitFontConfiguration();
    // Over the style Qt chose (the platform's, or the one QT_STYLE_OVERRIDE names).
    setStyle(newEditorStyle(style()->name()));
    for (int i = 1; i < argc; ++i)
        m_parameters << QString::fromLocal8Bit(argv[i]);
    setQuitOnLastWindowClosed(true);
}

int Application::run(Form& mainForm) {
    mainForm.show();
    if (m_ending)
        return m_status;
    return exec();
}

void Application::end(int status) {
    const bool first = !m_ending;
    m_ending = true;
    m_status = status;
    if (first)
        emit ending();
    exit(status);
}

Application* application() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool applicationEnding() {
    const Application* app = application();
    return app && app->isEnding();
}

QStyle* newEditorStyle(const QString& base) {
    return new EditorStyle(QStyleFactory::create(base));
}

QString programFolder() {
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace platform
