// The baseline: the smallest Qt Widgets program with a window, ending at its first paint.
#include <QApplication>
#include <QLabel>

#include "bench/startup/first_paint.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.resize(576, 569);
    QuitAfterFirstPaint quit({&window});
    window.show();
    return app.exec();
}
