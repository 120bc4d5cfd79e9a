#include "formats/messages.h"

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

QString withReason(const QString& message, const QString& detail) {
    return detail.isEmpty() ? message : message + QLatin1Char(' ') + detail;
}

} // namespace formats::messages
