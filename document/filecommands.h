#pragma once

#include <QByteArray>
#include <QString>
#include <bitset>
#include <optional>

#include "document/fontname.h"
#include "document/selection.h"
#include "formats/assembly.h"
#include "formats/importedfile.h"
#include "formats/importing.h"
#include "formats/kinds.h"
#include "model/glyph.h"

class FontDocument;

// The file commands on a font document: each reads or writes through formats/, changes the fonts as one
// step of the history where it reads, and gives back what came of it for the window to show. None
// shows anything itself.
namespace document {

// What a command gives back. A failure is a message and, where the system said why, its reason for the
// line under it; a command that succeeded may have a report to show (Compile's, Import's summary).
struct Outcome {
    bool ok = true;
    QString message;
    QString reason;
    // The box's text: the message, with the reason on the next line when there is one.
    QString text() const;
    static Outcome failed(const QString& message, const QString& reason = {}) {
        return {false, message, reason};
    }
    static Outcome report(const QString& message) { return {true, message, {}}; }
};

// ---- The font text file (.8xfont) ----
// Open: both fonts replaced by the file's as one step; the work is then the file's.
Outcome openFontText(FontDocument& document, const QString& path);
// Save As.
Outcome saveFontText(FontDocument& document, const QString& path);
// At start-up: a new work with a blank font of no file, then the file opened, the history starting at
// the font it gave.
Outcome openStartFont(FontDocument& document, const QString& path);

// ---- The compiled font program (.8xp) ----
// The report after a program was written.
inline constexpr char kCompileCompleted[] = "Complie completed!"; // the tests pin this text
// Compile: the typed name checked, then the program written as NAME.8xp in the folder (ending in '/').
Outcome compile(FontDocument& document, const QString& folder, const QString& typedName);
// Compile To: the program written to the path, under the file's base name, checked as a typed one.
Outcome compileTo(FontDocument& document, const QString& path);
// Decompile: the working font replaced by the program's glyphs as one step; the default font stays.
Outcome decompile(FontDocument& document, const QString& path);
// The bytes a send takes: the program exactly as Compile writes it, under the typed name once checked.
struct SendProgram {
    FontName name;
    QByteArray bytes; // empty when the name did not pass
};
SendProgram sendProgram(const FontDocument& document, const QString& typedName);
// Receive from Calculator: the working font replaced by the glyphs of a program brought back from the
// calculator (its .8xp bytes) as one step, as Decompile does; the default font and the file the work
// came from stay, so the work is told as changed. Bytes that are no font program change nothing.
Outcome receiveFont(FontDocument& document, const QByteArray& program);

// ---- Writing the working font in other kinds ----
Outcome saveAssembly(FontDocument& document, const QString& path, formats::assembly::Alignment alignment);
// A failure's message is the whole "Cannot write file ..." text, raised by the window as an error.
Outcome saveBitmap(FontDocument& document, const QString& path, int scale, bool monochrome);
// Export: a kind of the table written with the options.
Outcome exportFont(FontDocument& document, formats::Kind kind, const QString& path,
                   const formats::WriteOptions& options);

// ---- Import ----
// The file chosen for Import, read once: its bytes to try the options on, or the failure to show (a
// file none of the options can make readable is refused at once).
struct ImportSource {
    std::optional<formats::ImportedFile> file;
    Outcome refused;
    // Whether the options should be asked: a picture, read as a grid, and a font readable by itself or
    // too large at the one size chosen by itself.
    bool ok() const { return file.has_value(); }
};
ImportSource readImport(const QString& path);
// The characters an import may change: the selected run, or every character when none is selected.
formats::CharacterSet importScope(const Selection& selection);
// Lays the glyphs of an import over the working font as one step, as formats::importInto gives them
// for importScope: each character the file has a glyph for takes it (only the selected ones when a run
// is selected), every other glyph stays. The report is the summary of what was placed, kept, left out
// and cut; a refusal changes nothing.
Outcome mergeImport(FontDocument& document, const QString& path, const formats::ImportResult& result);

// ---- Compare With ----
// The font the working font is compared with.
struct ComparedFont {
    model::FontDots dots{};
    std::bitset<model::kGlyphCount> has; // the characters the file has a glyph for
    QString fileName;
};
struct ComparedRead {
    std::optional<ComparedFont> font;
    Outcome outcome;
};
// The editor's own files read whole; any other font or picture as Import reads it, the characters it
// has no glyph for clear, as fontconv --diff takes them; then the outcome reports what became of the
// file's glyphs in fontconv's words (how many were placed, how many characters have no glyph in the
// file and are clear, ...), unless it gave every character its glyph whole. A file that cannot be read
// is refused with the message of its kind, the file and the reason.
ComparedRead readComparedFont(const QString& path);
// The dialog's filter: every kind the editor reads whole or imports, together, then each alone.
QString comparedFilter();
// The glyphs of the font that differ from the compared font's, every character compared.
std::bitset<model::kGlyphCount> differingGlyphs(const model::Font& font, const ComparedFont& compared);

} // namespace document
