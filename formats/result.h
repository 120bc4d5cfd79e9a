#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "model/glyph.h"

namespace formats {

enum class ReadStatus {
    Ok,
    OpenFailed,     // the file cannot be opened for reading
    NotFontText,    // a font text file without 8960 integers before its end
    NotTiFile,      // no TI-83 Plus variable file signature
    NotFontProgram, // a TI-83 Plus file that is no compiled font program
    NotSheetBitmap, // a picture that is no font sheet bitmap as the editor writes it
    NotBdf,         // not a BDF font, or a glyph that does not fit in 5 x 7
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    model::FontDots dots{};
    QString detail; // why, in words, for whoever shows the failure
    bool ok() const { return status == ReadStatus::Ok; }
};

enum class WriteStatus {
    Ok,
    OpenFailed,  // the target (or its temporary file) cannot be created
    WriteFailed, // a write or the final rename failed; the old file is left as it was
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    QString detail;
    bool ok() const { return status == WriteStatus::Ok; }
};

// The first bytes of a file, at most maxBytes of them, read until the end of the file or the limit
// (a pipe may deliver them in pieces). When the file cannot be opened or read, status is OpenFailed
// and detail says why.
struct FileBytes {
    ReadStatus status = ReadStatus::Ok;
    QByteArray bytes;
    QString detail;
    bool ok() const { return status == ReadStatus::Ok; }
};
FileBytes readAtMost(const QString& path, qint64 maxBytes);

// Writes the bytes to a temporary file beside the target and renames it over the target only
// after every write and the close succeeded. On failure the temporary file is removed and an
// existing target is left untouched.
WriteResult writeFile(const QString& path, QByteArrayView bytes);

} // namespace formats
