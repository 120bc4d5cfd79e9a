#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

#include "model/glyph.h"

class QMimeData;

// Glyphs on the desktop clipboard, in three forms at once, so that other editor windows, text
// editors and picture programs can all take them:
//
// - kGlyphsMimeType, exact and private: byte 0 the layout's version (1), byte 1 the number of glyphs
//   less one (0 to 255), then 8 bytes a glyph: its code, then its rows 0 to 6 as row bytes (column 0
//   in bit 4 down to column 4 in bit 0, bits 7 to 5 clear), as the compiled font program carries them.
// - text/plain: for each glyph its code in decimal on a line, 7 lines of 5 characters ('#' a set dot,
//   '.' a clear one), then an empty line.
// - a picture: the glyphs side by side, 5 x 7 dots each with one clear dot column between them,
//   black on white, kCopyScale pixels a dot.
//
// Decoding takes the first of them that the clipboard holds, in that order, and refuses malformed
// data with its reason; the codes read are informative only. No widgets here: it is tested without a
// window.
namespace desktopclipboard {

inline constexpr char kGlyphsMimeType[] = "application/x-fontedit-glyphs";
inline constexpr std::uint8_t kLayoutVersion = 1;
constexpr int kMaxGlyphs = model::kGlyphCount;
constexpr int kCopyScale = 8;
// The most text read: 256 glyphs of 48 characters each, with room for CR LF line ends.
constexpr qsizetype kMaxTextChars = 16 * 1024;

struct CodedGlyph {
    int code = 0; // 0 to 255
    model::GlyphDots dots{};
};
using CodedGlyphs = std::vector<CodedGlyph>;

// The forms of 1 to kMaxGlyphs glyphs.
QByteArray encodeGlyphs(const CodedGlyphs& glyphs);
QString encodeText(const CodedGlyphs& glyphs);
QImage encodePicture(const CodedGlyphs& glyphs, int scale = kCopyScale);
// All three forms in one QMimeData, for QClipboard::setMimeData.
std::unique_ptr<QMimeData> encode(const CodedGlyphs& glyphs);

// What was read: the glyphs in order, or the reason for refusing (then no glyphs).
struct Decoded {
    std::vector<model::GlyphDots> glyphs;
    QString reason;
    bool ok() const { return reason.isEmpty(); }
};

Decoded decodeGlyphs(const QByteArray& bytes);
// Line ends may be LF or CR LF; empty lines at the end are ignored.
Decoded decodeText(const QString& text);
// Any whole scale s: width (6n - 1) s and height 7 s for n glyphs; the middle pixel of each dot's
// square decides, set when darker than 50 % lightness (over white where not opaque).
Decoded decodePicture(const QImage& picture);
// The private form if the clipboard holds it; else its text if that is glyphs; else its picture;
// else the reason the text was refused, or that nothing usable is there. Null data is empty.
Decoded decode(const QMimeData* data);

// The message for a refusal: the reason, what the clipboard holds (its MIME types, or nothing) and
// what the paste takes.
QString refusalMessage(const QMimeData* data, const QString& reason);

} // namespace desktopclipboard
