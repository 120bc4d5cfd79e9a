#pragma once

#include <QByteArrayView>
#include <QString>
#include <bitset>
#include <optional>

#include "formats/kinds.h"
#include "formats/options.h"
#include "formats/result.h"
#include "formats/sourcefont.h"

// Reading fonts by the file-kind table: Import (a file of any imported kind, its glyphs fitted into the
// cell) and a font of any kind that is read, whole or imported, as fontconv, Compare With and the
// document read one.
namespace formats {

struct ImportResult {
    ReadStatus status = ReadStatus::Ok;
    QString detail;
    FitResult fit;     // the glyphs placed, and what was left out or cut
    int pixelSize = 0; // the size read of a font of several sizes or of outlines (SourceResult's)
    bool ok() const { return status == ReadStatus::Ok; }
};

// The characters an import may change: all of them, or the selected run.
using CharacterSet = std::bitset<model::kGlyphCount>;
CharacterSet allCharacters();

// A font as an import leaves it: each character of the scope that the file has a glyph for takes
// it, every other glyph stays. The Import dialog draws and counts this, and Import lays the same over
// the working font, so the dialog shows what OK does.
struct ImportMerge {
    CharacterSet scope;     // the characters the import may change
    CharacterSet replaced;  // those of them the file gives a glyph
    model::FontDots dots{}; // the font afterwards
};
ImportMerge importInto(const model::FontDots& font, const FitResult& fit, const CharacterSet& scope);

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

// A font file read by readFont.
struct FontRead {
    ReadStatus status = ReadStatus::Ok;
    QString detail;
    model::FontDots dots{};              // clear where the file has no glyph
    std::bitset<model::kGlyphCount> has; // the characters the file has a glyph for
    // For a font read as Import reads it: the glyphs placed, those left without a place, the dots cut.
    std::optional<FitResult> imported;
    bool ok() const { return status == ReadStatus::Ok; }
};

// A font of any kind that is read: a kind read whole and not imported (the font text file, the
// compiled program), known by the path's suffix, by its reader, every character's glyph there; any
// other file as importFile reads it with the options, a character its glyph when the file has one.
// Whoever needs the kind to be known (fontconv) asks kindBySuffix(path, kReadable) first.
FontRead readFont(const QString& path, const ImportOptions& options = {});

} // namespace formats
