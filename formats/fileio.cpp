#include "formats/fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#ifndef Q_OS_UNIX
#include <QSaveFile>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#ifdef Q_OS_UNIX
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace formats {

namespace {

constexpr qint64 kFirstPieceBytes = 64 * 1024;

#ifdef Q_OS_UNIX
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

qint64 monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
#endif

// Why the folder cannot hold a file of this name, or nothing.
QString nameTooLong(const QFileInfo& target) {
#ifdef Q_OS_UNIX
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    const long maxBytes = ::pathconf(folder.constData(), _PC_NAME_MAX);
    if (maxBytes > 0 && QFile::encodeName(target.fileName()).size() > maxBytes)
        return QString::fromLocal8Bit(std::strerror(ENAMETOOLONG));
#else
    Q_UNUSED(target);
#endif
    return {};
}

// Why the target (symbolic links resolved) cannot be written, or nothing: a folder; a FIFO or a
// device, which a regular file would replace and break whatever uses it; a name too long for its
// folder, which must fail here, as the open of the file would, and not at the rename after the write.
QString unfitTarget(const QFileInfo& target, const QString& path) {
    if (target.isDir())
        return QStringLiteral("%1 is a folder").arg(path);
    if (target.exists() && !target.isFile())
        return QStringLiteral("%1 is no regular file").arg(path);
    return nameTooLong(target);
}

} // namespace

InputFile::~InputFile() {
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd);
#endif
}

#ifdef Q_OS_UNIX

bool InputFile::open(const QString& path) {
    if (path.isEmpty()) {
        m_error = QStringLiteral("No file name given");
        return false;
    }
    // Without O_NONBLOCK, opening a FIFO waits until a writer opens it, if ever.
    do
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0) {
        m_error = systemError();
        return false;
    }
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        m_error = systemError();
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        m_error = QString::fromLocal8Bit(std::strerror(EISDIR));
        return false;
    }
    m_stream = !S_ISREG(info.st_mode);
    if (m_stream)
        m_deadline = monotonicMs() + m_deadlineMs;
    return true;
}

qint64 InputFile::read(char* data, qint64 size) {
    for (;;) {
        if (m_stream) {
            // Wait for bytes, or for the end: a writer that came and went. No writer yet is no end.
            const qint64 left = m_deadline - monotonicMs();
            pollfd wanted{m_fd, POLLIN, 0};
            const int ready = left > 0 ? ::poll(&wanted, 1, int(left)) : 0;
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0) {
                m_error = systemError();
                return -1;
            }
            if (ready == 0) {
                m_error =
                    QStringLiteral("This is no regular file, and its bytes did not end within %1 seconds")
                        .arg(m_deadlineMs / 1000.0);
                return -1;
            }
        }
        const ssize_t got = ::read(m_fd, data, size_t(size));
        if (got >= 0)
            return got;
        if (errno != EINTR && errno != EAGAIN) {
            m_error = systemError();
            return -1;
        }
    }
}

#else

bool InputFile::open(const QString& path) {
    if (path.isEmpty()) {
        m_error = QStringLiteral("No file name given");
        return false;
    }
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = m_file->errorString();
        return false;
    }
    return true;
}

qint64 InputFile::read(char* data, qint64 size) {
    const qint64 got = m_file->read(data, size);
    if (got < 0)
        m_error = m_file->errorString();
    return got;
}

#endif

FileBytes readAtMost(const QString& path, qint64 maxBytes, int deadlineMs) {
    InputFile file(deadlineMs);
    if (!file.open(path))
        return {ReadStatus::OpenFailed, {}, file.errorString()};
    QByteArray bytes(qsizetype(std::min<qint64>(maxBytes, kFirstPieceBytes)), Qt::Uninitialized);
    qsizetype size = 0;
    while (size < maxBytes) {
        if (size == bytes.size())
            bytes.resize(qsizetype(std::min<qint64>(maxBytes, 2 * qint64(bytes.size()))));
        const qint64 got = file.read(bytes.data() + size, bytes.size() - size);
        if (got < 0)
            return {ReadStatus::OpenFailed, {}, file.errorString()};
        if (got == 0)
            break; // the end of the file
        size += qsizetype(got);
    }
    bytes.truncate(size);
    return {ReadStatus::Ok, bytes, {}};
}

#ifdef Q_OS_UNIX

namespace {

// ---- The names of the temporary files in folders, for the signal handler ----

// One entry per write in progress (a few threads may write at once; a write that finds every entry
// taken goes on without one). An entry is Free, being Filled by its writer, or Armed: the handler
// reads only armed entries, and a writer changes an entry only while it is not armed.
enum SlotState : int { Free, Filled, Armed };
struct TemporaryName {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");
TemporaryName g_temporaryNames[8];

// Keeps the name of a temporary file that exists in a folder, from arm() to disarm(), for the
// signal handler to remove.
class TemporaryNameRecord {
public:
    TemporaryNameRecord() = default;
    ~TemporaryNameRecord() { disarm(); }
    TemporaryNameRecord(const TemporaryNameRecord&) = delete;
    TemporaryNameRecord& operator=(const TemporaryNameRecord&) = delete;

    void arm(const QByteArray& path) {
        disarm();
        if (path.size() >= qsizetype(sizeof(TemporaryName::path)))
            return; // no system call takes it either
        for (TemporaryName& entry : g_temporaryNames) {
            int expected = Free;
            if (entry.state.compare_exchange_strong(expected, Filled)) {
                std::memcpy(entry.path, path.constData(), size_t(path.size()) + 1);
                entry.state.store(Armed);
                m_entry = &entry;
                return;
            }
        }
    }
    void disarm() {
        if (m_entry)
            m_entry->state.store(Free);
        m_entry = nullptr;
    }

private:
    TemporaryName* m_entry = nullptr;
};

const int kCleanedUpSignals[] = {SIGTERM, SIGINT, SIGHUP};

void removeTemporaryFilesAndEnd(int signalNumber) {
    removeTemporaryFiles();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signalNumber, &byDefault, nullptr);
    // Blocked while this handler runs: delivered, with its default action, when it returns.
    ::raise(signalNumber);
}

// ---- The target and its temporary file ----

// The file a write replaces: the path itself, or where its chain of symbolic links ends (a file
// that need not exist yet). Returns errno's value when the system cannot resolve the chain.
int resolveLinks(QByteArray& path) {
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 && errno == ELOOP)
        return ELOOP; // a loop, or more links than the system follows
    const long maxLinks = std::max(::sysconf(_SC_SYMLOOP_MAX), 40L);
    for (long links = 0; ::lstat(path.constData(), &info) == 0 && S_ISLNK(info.st_mode); ++links) {
        if (links == maxLinks)
            return ELOOP;
        QByteArray to(qsizetype(PATH_MAX), Qt::Uninitialized);
        const ssize_t size = ::readlink(path.constData(), to.data(), size_t(to.size()));
        if (size < 0)
            return errno;
        to.truncate(qsizetype(size));
        if (!to.startsWith('/'))
            to.prepend(path.left(path.lastIndexOf('/') + 1)); // beside the link
        path = to;
    }
    return 0;
}

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A file beside the target that becomes the target by a rename: on Linux an unnamed file
// (O_TMPFILE) that gets a name only once it is complete, so that a write cut short by SIGKILL or a
// power cut leaves nothing behind; elsewhere, and on file systems without unnamed files (FUSE), a
// named one from the start. Its name, while it has one, is known to the signal handler.
class TemporaryFile {
public:
    TemporaryFile(const QByteArray& target, const QByteArray& folder) : m_target(target), m_folder(folder) {}
    ~TemporaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Returns errno's value on failure, else 0.
    int open(mode_t mode) {
#ifdef O_TMPFILE
        if (::access("/proc/self/fd", X_OK) == 0) { // where an unnamed file gets its name from
            m_fd = ::open(m_folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (m_fd >= 0)
                return 0;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return errno;
        }
#endif
        return makeNamed([this, mode](const QByteArray& name) {
            m_fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
            return m_fd >= 0;
        });
    }
    int fd() const {
        return m_fd;
    }

    // Gives an unnamed file its name, closes the file and renames it over the target. Returns
    // errno's value on failure, else 0.
    int replaceTarget() {
        if (m_name.isEmpty()) {
            const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(m_fd);
            if (const int error = makeNamed([&unnamed](const QByteArray& name) {
                    return ::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, name.constData(),
                                    AT_SYMLINK_FOLLOW) == 0;
                }))
                return error;
        }
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0 && errno != EINTR)
            return errno; // a network file system may report a lost write only here
        if (::rename(m_name.constData(), m_target.constData()) != 0)
            return errno;
        m_record.disarm();
        m_name.clear();
        return 0;
    }

private:
    // Tries names beside the target until `make` succeeds with one that did not exist. The name is
    // armed for the signal handler only once `make` has made the file: before, the name may be
    // somebody else's file. The signals the handler serves wait, blocked, from just before the file
    // is made until its name is armed, so that no moment is left uncovered either.
    template <typename Make> int makeNamed(const Make& make) {
        const qsizetype lastSlash = m_target.lastIndexOf('/');
        const long nameMax = ::pathconf(m_folder.constData(), _PC_NAME_MAX);
        const qsizetype room = (nameMax > 0 ? qsizetype(nameMax) : NAME_MAX) - 7; // ".XXXXXX"
        // The target's name and a random suffix, as the old name of a file left by a crash shows
        // whose it was; shortened where the folder allows no longer names.
        const QByteArray stem = m_folder + '/' + m_target.mid(lastSlash + 1).left(room) + '.';
        static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            // From the system's source: the copies of a process made by fork() draw different names.
            quint64 random = QRandomGenerator::system()->generate64();
            QByteArray name = stem;
            for (int i = 0; i < 6; ++i, random /= sizeof(kLetters) - 1)
                name += kLetters[random % (sizeof(kLetters) - 1)];
            sigset_t cleaned;
            sigset_t previous;
            sigemptyset(&cleaned);
            for (const int signalNumber : kCleanedUpSignals)
                sigaddset(&cleaned, signalNumber);
            ::pthread_sigmask(SIG_BLOCK, &cleaned, &previous);
            const bool made = make(name);
            const int error = errno;
            if (made) {
                m_record.arm(name);
                m_name = name;
            }
            ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            if (made)
                return 0;
            if (error != EEXIST)
                return error;
        }
        return EEXIST;
    }

    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_name; // while the file has a name of its own
    int m_fd = -1;
    TemporaryNameRecord m_record;
};

} // namespace

WriteResult writeFile(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty())
        return {WriteStatus::OpenFailed, QStringLiteral("No file name given")};
    QByteArray resolved = QFile::encodeName(path);
    if (const int error = resolveLinks(resolved))
        return {WriteStatus::OpenFailed, reason(error)};
    const QFileInfo target(QFile::decodeName(resolved));
    if (const QString why = unfitTarget(target, path); !why.isEmpty())
        return {WriteStatus::OpenFailed, why};

    // A new file gets the usual mode (less the umask); a replaced one keeps its mode, and is
    // private until then.
    struct stat old {};
    const bool replacing = ::stat(resolved.constData(), &old) == 0;
    if (replacing && ::access(resolved.constData(), W_OK) != 0)
        return {WriteStatus::OpenFailed, QStringLiteral("Existing file %1 is not writable").arg(path)};
    TemporaryFile file(resolved, QFile::encodeName(target.absolutePath()));
    if (const int error = file.open(replacing ? 0600 : 0666))
        return {WriteStatus::OpenFailed, reason(error)};
    if (replacing && ::fchmod(file.fd(), old.st_mode & 07777) != 0)
        return {WriteStatus::OpenFailed, reason(errno)};

    // Unbuffered, and every byte taken: a short write sets no error, and the next one, with no room
    // left, says why.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(file.fd(), bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return {WriteStatus::WriteFailed, reason(written < 0 ? errno : ENOSPC)};
        done += written;
    }
    // A file system that reports a lost write only here (a network file system over its quota) is
    // caught before the rename.
    if (::fsync(file.fd()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return {WriteStatus::WriteFailed, reason(errno)};
    if (const int error = file.replaceTarget())
        return {WriteStatus::WriteFailed, reason(error)};
    return {};
}

void removeTemporaryFiles() noexcept {
    for (TemporaryName& entry : g_temporaryNames) {
        if (entry.state.load() == Armed)
            ::unlink(entry.path);
    }
}

void installSignalCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signalNumber : kCleanedUpSignals) {
            struct sigaction current {};
            if (::sigaction(signalNumber, nullptr, &current) != 0)
                continue;
            if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL)
                continue; // ignored, or somebody else's handler: left as it is
            struct sigaction cleanup {};
            cleanup.sa_handler = removeTemporaryFilesAndEnd;
            sigemptyset(&cleanup.sa_mask);
            for (const int other : kCleanedUpSignals)
                sigaddset(&cleanup.sa_mask, other); // one handler at a time
            cleanup.sa_flags = SA_RESTART;
            ::sigaction(signalNumber, &cleanup, nullptr);
        }
    });
}

#else

WriteResult writeFile(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty())
        return {WriteStatus::OpenFailed, QStringLiteral("No file name given")};
    const QFileInfo target(path); // after any symbolic links, as QSaveFile writes
    if (const QString why = unfitTarget(target, path); !why.isEmpty())
        return {WriteStatus::OpenFailed, why};

    // QSaveFile writes a temporary file in the target's folder and renames it over the target on
    // commit; until then the old file stays as it was. Its direct-write fallback stays off.
    // Unbuffered on purpose: a buffered write of less than the buffer (16 KiB) only reaches the
    // system inside commit(), which ignores a failure there and renames a short file over the target.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {WriteStatus::OpenFailed, file.errorString()};
    const auto fail = [&file](const QString& why) {
        file.cancelWriting();
        return WriteResult{WriteStatus::WriteFailed, why};
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return fail(file.errorString());
        done += written;
    }
    if (!file.commit())
        return {WriteStatus::WriteFailed, file.errorString()};
    return {};
}

void removeTemporaryFiles() noexcept {}

void installSignalCleanup() {}

#endif

} // namespace formats
