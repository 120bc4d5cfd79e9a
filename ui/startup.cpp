#include "ui/startup.h"

#include "platform/application.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

int runFontEdit(int argc, char* argv[], const std::function<void(TForm1&)>& beforeRun) {
    if (!platform::displayAvailable(argc > 0 ? argv[0] : nullptr))
        return 1;
    // The application object outlives the handler below: its standard error box needs it.
    platform::Application Application(argc, argv);
    try {
        Application.setTitle(QStringLiteral("Kestrali Font Editor v1.40"));
        Form1 = new TForm1(Application.arguments());
        Form2 = new TForm2();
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
