#pragma once

#include <QString>
#include <bitset>

#include "formats/importing.h"
#include "formats/result.h"
#include "formats/sourcefont.h"

// The texts the editor shows for file failures and name checks; fontconv prints the same, followed by
// the reason the result carries.
namespace formats::messages {

inline constexpr char kFileOpenError[] = "File open error!";
inline constexpr char kFileWriteError[] = "File write error!";
inline constexpr char kNotFontTextFile[] = "This file is not a Font File(*.8xfont)!";
inline constexpr char kNotTiFile[] = "This file is not a TI-83 Plus File(*.8xp)!";
inline constexpr char kNotFontProgram[] = "This file is not a Font File(*.8xp)!";
// A refused import, before the detail that says why.
inline constexpr char kNotSheetBitmap[] = "This file is not a Font Sheet Bitmap(*.bmp)!";
inline constexpr char kNotBdfFont[] = "This file is not a BDF Font File(*.bdf)!";
inline constexpr char kNotFont[] = "This file is not a PCF, Windows, TrueType or OpenType Font!";
inline constexpr char kNotPicture[] = "This file is not a Picture File(*.png;*.gif;*.bmp)!";
inline constexpr char kBadGrid[] = "The grid of cells does not fit this picture!";
inline constexpr char kFontTooLarge[] = "This font is too large for the 5 x 7 cell!";
inline constexpr char kFontFileTooLarge[] = "This font file is too large to read!";
// A picture to read or write without the picture module, before the reason that names its file.
inline constexpr char kNoPictures[] = "The picture module cannot be loaded!";
inline constexpr char kNameLength[] = "Please enter 1 to 8 characters.";
inline constexpr char kNameInvalid[] = "Including invalid character(s).\nPlease use [A-Za-z0-9].";
inline constexpr char kNameFirstDigit[] = "The first character must be an alphabet.";
// fontconv's words for a file whose extension names no kind it reads, or writes.
inline constexpr char kCannotReadKind[] = "cannot read this kind of file.";
inline constexpr char kCannotWriteKind[] = "cannot write this kind of file.";
// fontconv's hint after a failed name check when the name came from the output file (%1).
inline constexpr char kNameFromOutput[] = "The name comes from %1; give one with --name.";

// "1 glyph", "2 glyphs": a number and its noun, singular for 1 and plural for any other. Every text that
// counts something says it through here.
QString count(qint64 n, const char* one, const char* many);

// The message for a reader's status (empty for Ok); the reason in the result's detail is not part of it.
QString readMessage(ReadStatus status);

// The message for a writer's status (empty for Ok).
QString writeMessage(WriteStatus status);

// The message followed by the reason, when there is one, after the separator: "File write error! No
// space left on device". Every message shown with its reason is put together here.
QString withReason(const QString& message, const QString& detail,
                   const QString& separator = QStringLiteral(" "));

// Where a failure is shown, which says how its message and reason go together.
enum class Shown {
    OneLine, // fontconv's line: "message reason"
    Box,     // a message box: the reason on the next line; a file that cannot be opened, the message alone
};
QString failure(const ReadResult& result, Shown shown);
QString failure(const WriteResult& result, Shown shown);
QString failure(const ImportResult& result, Shown shown);
QString failure(const FontRead& result, Shown shown);

// A failure in a sentence of its own: "what failed: the reason." or, without a reason, "what failed.".
QString sentence(const QString& what, const QString& reason);

// The error raised when the font sheet bitmap cannot be written: "Cannot write file "path". reason".
QString cannotWriteFile(const QString& path, const WriteResult& result);

// What became of the characters in an import's reach that the file has no glyph for.
enum class Others {
    Kept,    // the font imported into keeps them
    Cleared, // they are clear
};

// What an import did, in sentences: how many of the file's glyphs were placed in `scope` (the
// characters the import may change: all, or the selected ones), how many characters of the scope the
// file has no glyph for (kept or clear), how many glyphs it holds for the scope that cannot be read
// (never placed; the first few named, with the first one's reason), how many of its glyphs are for
// characters outside the scope,
// how many have no place in the font (the first few named) and how many set dots fell outside the
// cell, from how many placed glyphs. A box puts each sentence on a line of its own, fontconv's line
// all on one.
QString importSummary(const FitResult& fit, const std::bitset<model::kGlyphCount>& scope, Others others,
                      Shown shown);

// "2 characters not in the font": text with characters that no glyph is for (drawn as hollow boxes).
QString notInFont(int count);

// The import dialog's line under its picture, one clause for each of what the merge places, cuts
// (the glyphs that lose dots named, the first few), leaves out of the selection and leaves without a
// place: "21 characters placed, 2 glyphs cut (3 dots: W, M), 3 glyphs without a place (U+0100,
// U+0101, U+0102)."; with a run selected, "26 characters placed in the 26 selected, 180 glyphs for
// characters outside the selection left out."; for a font read at a size of its own (pixelSize not
// 0), "At 6 pixels: " first.
QString importLine(const FitResult& fit, const ImportMerge& merge, int pixelSize = 0);

} // namespace formats::messages
