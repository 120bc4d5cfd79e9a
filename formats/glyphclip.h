#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/glyphforms.h"

// Glyphs in the forms they take on a desktop clipboard, so that other editor windows, text editors
// and picture programs can all take them:
//
// - kGlyphsMimeType, exact and private: byte 0 the layout's version (1), byte 1 the number of glyphs
//   less one (0 to 255), then 8 bytes a glyph: its code, then its rows 0 to 6 as row bytes (column 0
//   in bit 4 down to column 4 in bit 0, bits 7 to 5 clear), as the compiled font program carries them.
// - text: for each glyph its code in decimal on a line, 7 lines of 5 characters ('#' a set dot, '.'
//   a clear one), then an empty line. The code may be followed by a space and the character's name,
//   as fontconv's text art writes it. A paste also takes glyphs without their code lines, as people
//   type them, and lines that end in LF, CR LF or CR alone.
// - a picture: the glyphs side by side, 5 x 7 dots each with one clear dot column between them,
//   black on white, kCopyScale pixels a dot.
//
// A paste takes the first of them that the clipboard holds, in that order, and refuses malformed
// data with its reason; the codes read are informative only. Bytes, text and pictures in and out:
// the clipboard itself is the window's. The forms that are bytes or text, and whole fonts as text art,
// are in glyphforms.h (Qt Core); the picture form and the paste here are Qt Gui's (fontedit_pictures).
namespace formats::glyphclip {

constexpr int kCopyScale = 8;

// The picture form of 1 to kMaxGlyphs glyphs.
QImage encodePicture(const CodedGlyphs& glyphs, int scale = kCopyScale);

// Any whole scale s: width (6n - 1) s and height 7 s for n glyphs; the middle pixel of each dot's
// square decides, set when darker than 50 % lightness (over white where not opaque).
Decoded decodePicture(const QImage& picture);
// A PNG, GIF or BMP picture's bytes, decoded only when it has at most picturegrid::kMaxPixels pixels.
Decoded decodePictureBytes(QByteArrayView bytes);

// ---- A paste: the forms a clipboard offers, read in the order above ----

// One form read from a clipboard. A picture the clipboard holds already decoded (in the same process)
// comes as the image; any other form as its bytes.
struct Fetched {
    enum class Status {
        Ok,
        Missing,      // the form is not there after all
        TooLarge,     // longer than the limit asked for; no bytes
        NoAnswer,     // the clipboard's owner did not answer in time
        StillSending, // it began to answer, in parts, and was still sending when the time was up
    };
    Status status = Status::Missing;
    QByteArray bytes;
    QImage picture;
};

// A clipboard as a paste reads it.
class Source {
public:
    virtual ~Source() = default;
    // The types its owner offers, as MIME types; nullopt when the owner did not answer in time.
    virtual std::optional<QStringList> types() = 0;
    // One offered type's data; the source may stop at `limit` bytes and say TooLarge.
    virtual Fetched fetch(const QString& type, qsizetype limit) = 0;
    // When types() gave nothing: whether the owner had begun to send its list and was still sending
    // it when the time was up, rather than not answering at all.
    virtual bool typesStillSending() const { return false; }
};

// The longest a paste waits for the clipboard's owner, in all.
constexpr int kAnswerSeconds = 3;
// The most bytes of each form a paste reads.
constexpr qsizetype kMaxGlyphBytes = 64 * 1024;
constexpr qsizetype kMaxTextBytes = kMaxTextChars * 4;

// The types taken as text, as the clipboard's owner may name them.
bool isTextType(const QString& type);

struct Pasted {
    std::vector<model::GlyphDots> glyphs;
    QString reason;            // why nothing was pasted, when glyphs is empty
    QStringList offered;       // the types the owner offered, without those of the clipboard protocol itself
    bool answered = true;      // false: the owner did not answer whole in time
    bool stillSending = false; // and it had begun to answer, and was still sending
    bool ok() const { return reason.isEmpty(); }
};

// The private form if the source offers it; else its text if that is glyphs; else its picture;
// else the reason the text was refused, or that nothing usable is there.
Pasted paste(Source& source);

// The message for a paste that took nothing: the reason, what the clipboard holds (the types offered,
// or nothing) and what the paste takes; or, when the owner did not answer, that, told apart from an
// owner that was still sending.
QString refusalMessage(const Pasted& pasted);

} // namespace formats::glyphclip
