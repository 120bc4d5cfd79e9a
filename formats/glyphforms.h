#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "model/glyph.h"

// The forms of glyphs on a desktop clipboard that are bytes or text (glyphclip.h says what each form
// holds), and whole fonts in the text form: fontconv's text art and its side-by-side comparison.
namespace formats::glyphclip {

inline constexpr char kGlyphsMimeType[] = "application/x-fontedit-glyphs";
inline constexpr std::uint8_t kLayoutVersion = 1;
constexpr int kMaxGlyphs = model::kGlyphCount;
// The most text read: 256 glyphs of 9 lines each, their code lines with names, with room for CR LF
// line ends (the text art of a whole font is about 20000 characters).
constexpr qsizetype kMaxTextChars = 32 * 1024;

struct CodedGlyph {
    int code = 0; // 0 to 255
    model::GlyphDots dots{};
};
using CodedGlyphs = std::vector<CodedGlyph>;

// Whether the text form's code lines carry the characters' names after the codes.
enum class Names { Without, With };

// The private form and the text form of 1 to kMaxGlyphs glyphs.
QByteArray encodeGlyphs(const CodedGlyphs& glyphs);
QString encodeText(const CodedGlyphs& glyphs, Names names = Names::Without);

// What was read: the glyphs in order, or the reason for refusing (then no glyphs).
struct Decoded {
    std::vector<model::GlyphDots> glyphs;
    QString reason;
    bool ok() const { return reason.isEmpty(); }
};

Decoded decodeGlyphs(const QByteArray& bytes);
// Line ends may be LF, CR LF or CR alone; a glyph's code line may be left out; empty lines at the end
// are ignored.
Decoded decodeText(const QString& text);
// The refusal of a text longer than kMaxTextChars.
Decoded textTooLong();

// Every glyph of the font in the text form, with the characters' names.
QString textArt(const model::FontDots& font);
// For each glyph that differs between the fonts, its code and name on a line, then the two glyphs
// side by side, the first font's on the left, and an empty line; nothing when the fonts are the same.
QString sideBySide(const model::FontDots& left, const model::FontDots& right);

} // namespace formats::glyphclip
