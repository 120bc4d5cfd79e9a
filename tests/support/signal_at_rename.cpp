#include "tests/support/signal_at_rename.h"

#include <QFile>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

struct Request {
    int signalNumber = 0;
    std::string onto; // the file name a rename must give
};

std::mutex g_lock;
Request g_request;

Request request() {
    static std::once_flag fromEnvironment;
    std::call_once(fromEnvironment, [] {
        const char* number = std::getenv("FONTEDIT_SIGNAL_AT_RENAME");
        const char* onto = std::getenv("FONTEDIT_SIGNAL_AT_RENAME_ONTO");
        const std::lock_guard<std::mutex> hold(g_lock);
        if (number && onto)
            g_request = {std::atoi(number), onto};
    });
    const std::lock_guard<std::mutex> hold(g_lock);
    return g_request;
}

} // namespace

extern "C" int rename(const char* from, const char* to) {
    const Request asked = request();
    if (asked.signalNumber != 0 && ::access(from, F_OK) == 0) {
        const char* slash = std::strrchr(to, '/');
        if (asked.onto == (slash ? slash + 1 : to))
            std::raise(asked.signalNumber);
    }
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    return next(from, to);
}

namespace testsupport {

void raiseAtRename(int signalNumber, const QString& fileName) {
    request(); // the environment is read first, so that it cannot overwrite this later
    const std::lock_guard<std::mutex> hold(g_lock);
    g_request = {signalNumber, QFile::encodeName(fileName).toStdString()};
}

QProcessEnvironment signalAtRenameEnvironment(QProcessEnvironment environment, int signalNumber,
                                              const QString& fileName) {
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FONTEDIT_SIGNAL_AT_RENAME_LIBRARY));
    environment.insert(QStringLiteral("FONTEDIT_SIGNAL_AT_RENAME"), QString::number(signalNumber));
    environment.insert(QStringLiteral("FONTEDIT_SIGNAL_AT_RENAME_ONTO"), fileName);
    // A program built with AddressSanitizer wants its run time first in the list of libraries; the
    // preloaded one is harmless in front of it.
    const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), asan + QLatin1String(asan.isEmpty() ? "" : ":") +
                                                           QStringLiteral("verify_asan_link_order=0"));
    return environment;
}

} // namespace testsupport
