#include "formats/result.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace formats {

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {WriteStatus::OpenFailed, file.errorString()};
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {WriteStatus::WriteFailed, why};
    }
    if (!file.commit())
        return {WriteStatus::WriteFailed, file.errorString()};
    return {};
}

} // namespace formats
