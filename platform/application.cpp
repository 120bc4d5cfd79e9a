#include "platform/application.h"

#include <QDir>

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

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(true);
}

QStringList Application::arguments() const {
    QStringList args = QApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args;
}

int Application::run(Form& mainForm) {
    mainForm.show();
    return exec();
}

QString programFolder() {
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace platform
