// The baseline a user compares with: the smallest Qt Widgets program, a window that shows one line
// of text, the size of the editor's window. It stays open until it is ended.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Kestrali Font Editor v1.40"));
    window.setWindowTitle(QStringLiteral("label"));
    window.resize(576, 590);
    window.show();
    return app.exec();
}
