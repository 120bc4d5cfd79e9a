#pragma once

// platform/: the small window layer ui/ is written against, on Qt 6 Widgets: forms whose client area
// has a size in pixels, image controls with a persistent raster, labels, speed buttons, the main menu,
// dialogs, file dialogs and the modal seam. This is its main header: the application object and the
// handler boundary.
//
// Names: the layer uses the project's modern style (types PascalCase, functions and variables
// camelCase, members m_name, constants kName, namespace platform) except for the names ui/ speaks and
// the tests pin: the classes Form, Image, Label, LinkLabel, SpeedButton, Button, MainMenu, FileDialog
// and Application, the public fields Form::ModalResult and FileDialog's Title, Filter, DefaultExt,
// FileName, FilterIndex and OverwritePrompt, and FileDialog::Execute().

#include <QApplication>
#include <QString>
#include <stdexcept>
#include <type_traits>
#include <utility>

class QStyle;

namespace platform {

class Form;

// The error a library call raises when it cannot do its work (a file that cannot be written...).
// It travels up to the handler boundary, where the standard error box shows its message.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The application title: the caption of the standard error box.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// The standard error box: the message, with a full stop added when it has none, under the
// application title, with the error icon and an OK button.
void showException(const std::exception& error);

// Runs one event handler to its end; an exception that escapes it is shown in the standard error
// box and the program goes on. Every handler the controls call goes through here.
template <class Handler> void runHandler(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showException(error);
    }
}

// Connects a control's signal to a handler that runs through runHandler. The handler takes the
// signal's arguments, or none.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectHandler(Sender* sender, Signal signal, QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)](const auto&... arguments) {
                                runHandler([&] {
                                    if constexpr (std::is_invocable_v<const Handler&, decltype(arguments)...>)
                                        handler(arguments...);
                                    else
                                        handler();
                                });
                            });
}

// The application object: title, the windows it creates, the event loop.
class Application : public QApplication {
    Q_OBJECT
public:
    // Qt is handed the program's name only, so that no argument is taken for a Qt option
    // ("-reverse", "-style"...); what Qt reads from the environment still applies.
    Application(int argc, char** argv);

    void setTitle(const QString& title) { setApplicationTitle(title); }

    // The command-line parameters after the program's name, as the platform split them. Named so as
    // not to hide QCoreApplication::arguments(), which holds only the program's name here.
    QStringList parameters() const { return m_parameters; }

    // Shows the main form (raising its show handler first) and dispatches events until it closes.
    int run(Form& mainForm);

    // Ends every event loop running, a modal box's too, and the program's with them: also one asked for
    // while the main form's show handler runs (a box shown on the way up), before the program's own
    // loop has started, which then does not start.
    void end(int status);
    // Whether end() was called: the program is on its way out, and nothing waits for the user again.
    bool isEnding() const { return m_ending; }

signals:
    // Raised by end() before it ends the event loops, so that work under way (a send to a calculator
    // on its helper thread) is asked to stop, and the program ends once it has.
    void ending();

private:
    QStringList m_parameters;
    bool m_ending = false;
    int m_status = 0;
};

// The application object when it is an Application (the program's, not a test's plain one); null
// otherwise.
Application* application();

// Whether the program is on its way out (Application::end was called).
bool applicationEnding();

// Whether a window can be shown at all: false, after one plain sentence on standard error that says
// what is missing and how to start the program under Xvfb, when no display is set. Call before the
// application object exists. A display that is set but cannot be opened ends the program with the
// same sentence and status 1 while the application object is built.
bool displayAvailable(const char* program);

// The folder that holds the program's executable, with a trailing separator.
QString programFolder();

// The style the application is given: the style named `base` (the one Qt chose), except that the menu
// bar's extension icons are read when first drawn, not when a menu bar is made (reading one loads every
// image format plugin).
QStyle* newEditorStyle(const QString& base);

} // namespace platform
