#pragma once

#include <QByteArray>
#include <QString>
#include <span>

#include "formats/assembly.h"
#include "formats/result.h"
#include "formats/sourcefont.h"
#include <optional>

// The file kinds, in one table: each kind's extensions, the filter of its file dialogs, how its files
// are told from their first bytes, its reader and its writer. fontconv, the editor's dialogs and
// Import all go by it, so they agree on what a file is.
namespace formats {

// In the order of the table, which is the order Import lists its kinds in.
enum class Kind {
    FontText,
    Compiled,
    Assembly,
    Bdf,
    SheetBitmap,
    CHeader,
    HexLines,
    SheetPng,
    PcfFont,      // read through FreeType, as are the two below
    WindowsFont,  // FNT and FON
    OpenTypeFont, // TrueType and OpenType: outlines, bitmap strikes, OTB
    Picture,      // PNG and GIF: the sheet PNG, or a grid of cells
};

// What some writers need besides the dots.
struct WriteOptions {
    QByteArray name; // the compiled font program's variable name, checked by compiled::checkTypedName
    assembly::Alignment alignment = assembly::Alignment::Right;
    int scale = 1; // the sheet bitmap's and the sheet PNG's, 1 to 4
    bool monochrome = true;
};

// What a reader tells besides its result.
struct ReadNotes {
    int leftOut = 0; // glyphs of the file that no character is for, where a reader counts them
};

// A picture read as a grid of cells. Sizes, origin and gap are in pixels of the picture; each cell's
// glyph is its top-left 5 x 7 dots of `scale` x `scale` pixels, a dot being set when its pixels are
// darker than `threshold` percent lightness.
struct GridOptions {
    int cellWidth = 6;
    int cellHeight = 8;
    int x = 0; // the first cell's top-left pixel
    int y = 0;
    int gap = 0; // pixels between cells, across and down
    int scale = 1;
    int first = 0; // the character of the first cell; the cells follow row by row
    int threshold = 50;
};

// How Import reads a file besides its bytes.
struct ImportOptions {
    FitOptions fit;                  // moves the whole font before the cut
    std::optional<GridOptions> grid; // a picture as a grid of cells (without: the font sheet's layout)
    int pixelSize = 0;               // FreeType fonts: the strike, or the rendering height; 0 chooses
};

struct ImportResult {
    ReadStatus status = ReadStatus::Ok;
    QString detail;
    FitResult fit; // the glyphs placed, and what was left out or cut
    bool ok() const { return status == ReadStatus::Ok; }
};

struct FileKind {
    Kind kind;
    const char* name;                      // as a dialog lists it: "BDF Font File"
    std::span<const char* const> suffixes; // without the dot, in lower case: "z80", "asm"
    const char* dialogFilter;              // the filter of the kind's own dialogs, "Desc|*.a|All|*.*"
    bool imported;                         // Import offers it
    qint64 maxBytes;                       // the most a reader takes whole (0: written only)

    // Whether the first bytes are those of a file of this kind (false for a kind written only).
    bool (*recognises)(QByteArrayView head);
    // The reader on a path (null for a kind written only).
    ReadResult (*read)(const QString& path, ReadNotes& notes);
    // The reader on the bytes of a whole file as read; a file larger than maxBytes is refused.
    ReadResult (*decodeFile)(QByteArrayView bytes, ReadNotes& notes);
    // The writer; a kind only imported has one that refuses with a reason.
    WriteResult (*write)(const QString& path, const model::FontDots& dots, const WriteOptions& options);
    // The reader of a foreign font, whose glyphs Import fits into the cell (null: Import takes the
    // 256 glyphs decodeFile reads as they are). Like decodeFile, it refuses more than maxBytes itself.
    SourceResult (*decodeSource)(QByteArrayView bytes, const ImportOptions& options);

    // Whether the kind has a reader of the 256 glyphs on a path; a foreign font read only through
    // decodeSource has none, and Import reads it (importFile, importBytes).
    bool readable() const { return read != nullptr; }
    // "BDF Font File(*.bdf)|*.bdf": one entry of a dialog filter.
    QString nameFilter() const;
    // Whether the path ends in one of the kind's suffixes, in any case: "5x7.pcf.gz" in "pcf.gz".
    bool supportsSuffix(const QString& path) const;
    bool supportsFile(QByteArrayView head) const { return recognises != nullptr && recognises(head); }
};

// Every kind, in the order of the Kind values.
std::span<const FileKind> fileKinds();
const FileKind& fileKind(Kind kind);

// The kind whose suffix the path has, or null.
const FileKind* kindBySuffix(const QString& path);
// The first kind with a reader whose suffix the path has, or null: a ".png" file is read as a
// picture, and written as the font sheet PNG.
const FileKind* readableKindBySuffix(const QString& path);

// Import's dialog filter: every imported kind together, then each alone, then all files.
QString importFilter();

// The most bytes Import reads of a file (formats::readAtMost), so that whoever reads the bytes
// once for importBytes (the import dialog) reads what importFile would.
qint64 importReadLimit();

// Import: the file read once (a FIFO within one deadline), its kind told from the bytes read among
// the imported kinds, else by its suffix, else the first imported kind (BDF), whose reader then
// refuses it with a reason; its glyphs fitted into the cell (a kind read whole gives 256 glyphs of
// 5 x 7 by character number, moved by the shift too). A font whose glyphs are all far larger than the
// cell is refused (ReadStatus::TooLarge, sourcefont.h's tooLarge).
ImportResult importFile(const QString& path, const ImportOptions& options);
// The same on bytes already read from the path (the import dialog reads once and tries options).
ImportResult importBytes(QByteArrayView bytes, const QString& path, const ImportOptions& options);
// importBytes in its two parts, for whoever tries several shifts on one reading (ImportedFile): the
// glyphs read with every option but the shift (a font too large refused), then fitted with the shift.
SourceResult importSource(QByteArrayView bytes, const QString& path, const ImportOptions& options);
ImportResult importFit(const SourceResult& source, const FitOptions& shift);
// The kind Import reads the bytes as without options (a BMP read with a grid is a picture).
const FileKind& importedKind(QByteArrayView bytes, const QString& path);

} // namespace formats
