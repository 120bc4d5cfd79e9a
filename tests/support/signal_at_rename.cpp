#include "tests/support/signal_at_rename.h"

#include <QFile>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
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
Request g_naming; // raiseAtNaming's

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

// A name given by linkat(2) to a file beside `onto` ("onto.XXXXXX"): first made by somebody else,
// then the signal, then the C library's linkat, which finds the name taken.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    Request asked;
    {
        const std::lock_guard<std::mutex> hold(g_lock);
        asked = g_naming;
    }
    const char* slash = std::strrchr(to, '/');
    const std::string name = slash ? slash + 1 : to;
    if (asked.signalNumber != 0 && name.size() > asked.onto.size() + 1 &&
        name.compare(0, asked.onto.size() + 1, asked.onto + ".") == 0) {
        const int other = ::openat(toFolder, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (other >= 0) {
            const char kOthers[] = "somebody else's file\n";
            [[maybe_unused]] const ssize_t written = ::write(other, kOthers, sizeof kOthers - 1);
            ::close(other);
        }
        std::raise(asked.signalNumber);
    }
    using Link = int (*)(int, const char*, int, const char*, int);
    static const auto next = reinterpret_cast<Link>(::dlsym(RTLD_NEXT, "linkat"));
    return next(fromFolder, from, toFolder, to, flags);
}

namespace testsupport {

void raiseAtNaming(int signalNumber, const QString& fileName) {
    const std::lock_guard<std::mutex> hold(g_lock);
    g_naming = {signalNumber, QFile::encodeName(fileName).toStdString()};
}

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
