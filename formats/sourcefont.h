#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/result.h"
#include "model/glyph.h"

// A font as another program's file holds it, before it is fitted into the 5 x 7 cell: glyphs of any
// size, each placed by the baseline and the glyph origin, and each for a character by its Unicode
// code point or by its number. Every reader of a foreign font (BDF, FreeType fonts, picture grids)
// makes one; fit() places it in the cell.
namespace formats {

struct SourceGlyph {
    enum class Key : std::uint8_t {
        CodePoint, // code is a Unicode code point, placed through the character table
        Index,     // code is the character's number; 256 and above have no place
    };
    Key key = Key::CodePoint;
    char32_t code = 0; // kNoCode: the file gives the glyph no code (or none that converts)
    QByteArray name;   // the glyph's own name in the file, for the summary; may be empty
    int width = 0;     // of the bitmap, in dots
    int height = 0;
    int left = 0; // dots from the glyph origin to the bitmap's first column (negative: left of it)
    int top = 0;  // dots from the baseline up to the top of the bitmap's first row (BBX height + yoff)
    std::vector<std::uint8_t> bits; // width x height, row by row from the top; non-zero is set
    QString unreadable; // why the reader could not read the glyph (no bitmap then): counted, never placed

    bool dot(int row, int column) const {
        return bits[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(column)] != 0;
    }
};

// The code of a glyph that the file gives no code, or a code that names no character anywhere.
constexpr char32_t kNoCode = 0xFFFFFFFF;

struct SourceFont {
    std::vector<SourceGlyph> glyphs;
};

struct SourceResult {
    ReadStatus status = ReadStatus::Ok;
    SourceFont font;
    QString detail;
    // A font of several sizes or of outlines: the pixel height of the strike read, or the size the
    // outlines were rendered at; 0 for a font of one size.
    int pixelSize = 0;
    bool ok() const { return status == ReadStatus::Ok; }
};

// The cell's baseline lies between rows 5 and 6: 6 rows stand above it and 1 below, as in the
// default font and the BDF fonts the program writes. A glyph's bitmap row i lands on cell row
// kCellAscent - top + i + dy, its column j on cell column left + j + dx.
constexpr int kCellAscent = 6;

// The farthest a shift moves glyphs, in dots either way: the Import dialog's and fontconv's bound.
constexpr int kMaxShift = 1000;

struct FitOptions {
    int dx = 0; // whole dots right (negative: left)
    int dy = 0; // whole dots down (negative: up)
};

struct FitResult {
    model::FontDots dots{};                    // the placed glyphs, clear elsewhere
    std::bitset<model::kGlyphCount> placed;    // characters a glyph was placed for
    std::array<int, model::kGlyphCount> cut{}; // each character's set dots that fell outside the cell
    int cutDots = 0;                           // set dots that fell outside the cell
    int glyphsCut = 0;                         // placed glyphs that lost dots so
    int withoutPlace = 0;                      // glyphs no character is for
    QStringList firstWithoutPlace;             // their names (or "U+0100", "#300"), the first few
    struct Unreadable {
        int character; // the character the glyph is for
        QString name;  // as firstWithoutPlace names glyphs
        QString why;   // the reader's reason
    };
    std::vector<Unreadable> unreadable; // glyphs with a place that the file holds but cannot be read
};

// How many glyphs without a place firstWithoutPlace lists at most.
constexpr int kListedWithoutPlace = 5;

// The character a glyph is for, by its key, or nothing when it has no place in the font.
std::optional<int> placeOf(const SourceGlyph& glyph);

// Places every glyph for a character in its cell; a second glyph for the same character is left
// out as one without a place, and a glyph that could not be read is listed, never placed.
FitResult fit(const SourceFont& font, const FitOptions& options);

// The 256 glyphs of a font read whole, as a source font: each a 5 x 7 bitmap for its character number,
// its top row 6 dots above the baseline, so that fit() without a shift gives the dots back.
SourceFont cellFont(const model::FontDots& dots);

// A glyph counts as far larger than the cell when its bitmap is wider than kLargestWidth or taller
// than kLargestHeight dots (twice the cell): a size of the font meant for a screen, not for the cell.
constexpr int kLargestWidth = 10;
constexpr int kLargestHeight = 14;

// Why the font is too large to fit, when every glyph with a place is far larger than the cell (and
// there is one); empty when it is not.
QString tooLarge(const SourceFont& font);

} // namespace formats
