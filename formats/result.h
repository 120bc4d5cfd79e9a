#pragma once

// What the readers and writers of formats/ give back: a status, the font read, and why it failed.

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
    NotBdf,         // not a BDF font
    NotFont,        // not a font FreeType reads (PCF, Windows, TrueType or OpenType), or one refused
    NotPicture,     // not a PNG, GIF or BMP picture that can be decoded, or too large a one
    BadGrid,        // a grid of cells that does not fit the picture, or options out of range
    TooLarge,       // a font whose glyphs are all far larger than the 5 x 7 cell
    FileTooLarge,   // a font file (or what it inflates to) larger than its reader takes
    NoPictures,     // a picture to decode, but the picture code cannot be loaded (pictures.h)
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
    NoPictures,  // a picture to encode, but the picture code cannot be loaded (pictures.h); nothing written
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    QString detail;
    bool ok() const { return status == WriteStatus::Ok; }
};

} // namespace formats
