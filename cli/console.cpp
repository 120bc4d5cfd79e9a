/*
 * Puts fontconv's messages on the standard error and its results on the standard output, so that
 * redirected output holds no messages.
 */
#include "cli/console.h"

#include <QByteArray>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fontconv {

void report(const QString& subject, QString message) {
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "fontconv: %s: %s\n", qPrintable(subject), qPrintable(message));
}

int usageError(const QString& what) {
    std::fprintf(stderr, "fontconv: %s\n%s\nRun \"fontconv --help\" for the file kinds and options.\n",
                 qPrintable(what), qPrintable(QString::fromLatin1(kUsage)));
    return kExitUsage;
}

bool print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Flushing makes a failed write, such as on a full disk, show here while the exit status can
    // still tell it. Empty text counts as printed.
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        report(QStringLiteral("standard output"), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

} // namespace fontconv
