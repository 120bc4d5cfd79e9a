#include "formats/fileio.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <ctime>
#include <fcntl.h>
#include <poll.h>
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

// commit() syncs the file but ignores a failure; a file system that reports a lost write only
// here (a network file system over its quota) is caught before the rename. Returns why it failed,
// or nothing.
QString syncToDisk(QSaveFile& file) {
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return QString::fromLocal8Bit(std::strerror(errno));
#else
    Q_UNUSED(file);
#endif
    return {};
}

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

WriteResult writeFile(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty())
        return {WriteStatus::OpenFailed, QStringLiteral("No file name given")};
    const QFileInfo target(path); // after any symbolic links, as QSaveFile writes
    if (target.isDir())
        return {WriteStatus::OpenFailed, QStringLiteral("%1 is a folder").arg(path)};
    // Replacing a FIFO or a device with a regular file would break whatever uses it.
    if (target.exists() && !target.isFile())
        return {WriteStatus::OpenFailed, QStringLiteral("%1 is no regular file").arg(path)};
    // The temporary file is renamed to the target's name only at the end: a name too long for the
    // folder must fail here, as the open of the file would, not after the write.
    if (const QString why = nameTooLong(target); !why.isEmpty())
        return {WriteStatus::OpenFailed, why};

    // QSaveFile writes a temporary file in the target's folder and renames it over the target on
    // commit; until then the old file stays as it was. Its direct-write fallback stays off, so a
    // folder where no temporary file can be made fails the open instead of writing in place.
    // Unbuffered on purpose: a buffered write of less than the buffer (16 KiB) only reaches the
    // system inside commit(), which ignores a failure there and renames a short file over the target.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {WriteStatus::OpenFailed, file.errorString()};
    const auto fail = [&file](const QString& why) {
        file.cancelWriting();
        return WriteResult{WriteStatus::WriteFailed, why};
    };
    // A short write sets no error; the next write, with no room left, fails and says why.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return fail(file.errorString());
        done += written;
    }
    if (const QString why = syncToDisk(file); !why.isEmpty())
        return fail(why);
    if (!file.commit())
        return {WriteStatus::WriteFailed, file.errorString()};
    return {};
}

} // namespace formats
