#include "ui/startup.h"

#include <QEvent>
#include <QTimer>
#include <chrono>

#include "formats/fileio.h"
#include "platform/application.h"
#include "platform/controls.h"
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
