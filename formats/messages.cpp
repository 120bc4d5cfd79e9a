#include "formats/messages.h"

#include <QDir>

namespace formats::messages {

QString readMessage(ReadStatus status) {
    switch (status) {
    case ReadStatus::Ok:
        break;
    case ReadStatus::OpenFailed:
        return QString::fromLatin1(kFileOpenError);
    case ReadStatus::NotFontText:
        return QString::fromLatin1(kNotFontTextFile);
    case ReadStatus::NotTiFile:
        return QString::fromLatin1(kNotTiFile);
    case ReadStatus::NotFontProgram:
        return QString::fromLatin1(kNotFontProgram);
    case ReadStatus::NotSheetBitmap:
        return QString::fromLatin1(kNotSheetBitmap);
    case ReadStatus::NotBdf:
        return QString::fromLatin1(kNotBdfFont);
    case ReadStatus::NotFont:
        return QString::fromLatin1(kNotFont);
    case ReadStatus::NotPicture:
        return QString::fromLatin1(kNotPicture);
    case ReadStatus::BadGrid:
        return QString::fromLatin1(kBadGrid);
    }
    return {};
}

QString writeMessage(WriteStatus status) {
    switch (status) {
    case WriteStatus::Ok:
        break;
    case WriteStatus::OpenFailed:
        return QString::fromLatin1(kFileOpenError);
    case WriteStatus::WriteFailed:
        return QString::fromLatin1(kFileWriteError);
    }
    return {};
}

QString withReason(const QString& message, const QString& detail, const QString& separator) {
    return detail.isEmpty() ? message : message + separator + detail;
}

namespace {

QString failure(const QString& message, bool openFailed, const QString& detail, Shown shown) {
    switch (shown) {
    case Shown::OneLine:
        break;
    case Shown::Box:
        return openFailed ? message : withReason(message, detail, QStringLiteral("\n"));
    }
    return withReason(message, detail);
}

} // namespace

QString failure(const ReadResult& result, Shown shown) {
    return failure(readMessage(result.status), result.status == ReadStatus::OpenFailed, result.detail, shown);
}

QString failure(const WriteResult& result, Shown shown) {
    return failure(writeMessage(result.status), result.status == WriteStatus::OpenFailed, result.detail,
                   shown);
}

QString cannotWriteFile(const QString& path, const WriteResult& result) {
    return withReason(QStringLiteral("Cannot write file \"%1\"").arg(QDir::toNativeSeparators(path)),
                      result.detail, QStringLiteral(". "));
}

} // namespace formats::messages
