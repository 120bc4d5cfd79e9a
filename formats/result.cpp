#include "formats/result.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace formats {

namespace {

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

} // namespace

FileBytes readAtMost(const QString& path, qint64 maxBytes) {
    if (path.isEmpty())
        return {ReadStatus::OpenFailed, {}, QStringLiteral("No file name given")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {ReadStatus::OpenFailed, {}, file.errorString()};
    QByteArray bytes;
    while (bytes.size() < maxBytes) {
        const QByteArray piece = file.read(maxBytes - bytes.size());
        if (piece.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return {ReadStatus::OpenFailed, {}, file.errorString()};
            break; // the end of the file
        }
        bytes += piece;
    }
    return {ReadStatus::Ok, bytes, {}};
}

WriteResult writeFile(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty())
        return {WriteStatus::OpenFailed, QStringLiteral("No file name given")};
    if (QFileInfo(path).isDir())
        return {WriteStatus::OpenFailed, QStringLiteral("%1 is a folder").arg(path)};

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
