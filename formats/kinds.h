#pragma once

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <span>
#include <vector>

#include "formats/assembly.h"
#include "formats/result.h"
#include "formats/sourcefont.h"
#include <optional>

// The file kinds, in one table: what each kind can be used for (read whole, imported, written), the
// settings it takes, its extensions and default extension, the filter of its file dialogs, how its
// files are told from their first bytes, its readers and its writer, and the words fontconv's help
// says of it. fontconv, the editor's dialogs and Import all go by it, so they agree on what a file is.
namespace formats {

// In the order of the table, which is the order Import and fontconv's help list the kinds in.
enum class Kind {
    FontText,
    Compiled,
    Assembly,
    Bdf,
    SheetBitmap,
    CHeader,
    HexLines,
    SheetPng,
    CalcScreen,   // the calculator's screen showing a text in the font
    PcfFont,      // read through FreeType, as are the two below
    WindowsFont,  // FNT and FON
    OpenTypeFont, // TrueType and OpenType: outlines, bitmap strikes, OTB
    Picture,      // PNG and GIF: the sheet PNG, or a grid of cells
};

// What a kind's files can be used for.
enum class Capability : unsigned {
    ReadWhole = 1u << 0,  // read and decodeFile give the 256 glyphs of 5 x 7 by character number
    ReadSource = 1u << 1, // decodeSource gives a foreign font's glyphs of any size, which Import fits
    Import = 1u << 2,     // Import offers it: listed in its filter, told apart from its bytes
    Write = 1u << 3,      // write
};
Q_DECLARE_FLAGS(Capabilities, Capability)

// The settings a kind takes besides its bytes or dots: the fields of ImportOptions and WriteOptions
// that mean something for it. Any other is a usage error in fontconv.
enum class Setting : unsigned {
    Grid = 1u << 0,            // a picture, read as a grid of cells (ImportOptions::grid)
    PixelSize = 1u << 1,       // a font of several sizes, or of outlines (ImportOptions::pixelSize)
    Scale = 1u << 2,           // written at a scale from 1 to FileKind::maxScale (WriteOptions::scale)
    Name = 1u << 3,            // the compiled program's variable name (WriteOptions::name)
    Alignment = 1u << 4,       // the assembly rows' alignment (WriteOptions::alignment)
    Colour = 1u << 5,          // two colours or 24-bit colour (WriteOptions::monochrome)
    Screen = 1u << 6,          // the text and the screen's look (WriteOptions::text, cellHeight, inverse)
    CalculatorOrder = 1u << 7, // glyphs by the characters' numbers (WriteOptions::calculatorOrder)
};
Q_DECLARE_FLAGS(Settings, Setting)

// What some writers need besides the dots.
struct WriteOptions {
    QByteArray name; // the compiled font program's variable name, checked by compiled::checkTypedName
    assembly::Alignment alignment = assembly::Alignment::Right;
    int scale = 1; // pixels a dot (a screen pixel), from 1 to the kind's maxScale
    bool monochrome = true;
    // A BDF font's glyphs encoded by the characters' numbers, in a FontSpecific character set, rather
    // than by their Unicode code points.
    bool calculatorOrder = false;
    // The calculator screen: the characters it shows (model::screenCodes), its cells' height (8 or 7)
    // and whether its dots are light on dark.
    std::vector<int> text;
    int cellHeight = 8;
    bool inverse = false;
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

// The capabilities by which fontconv reads a file: read whole, or imported.
constexpr Capabilities kReadable{Capability::ReadWhole, Capability::Import};

struct FileKind {
    Kind kind;
    const char* name;                      // as a dialog lists it: "BDF Font File"
    Capabilities capabilities;             // what its files can be used for
    Settings settings;                     // what it takes besides bytes or dots
    std::span<const char* const> suffixes; // without the dot, in lower case, the default first
    const char* dialogFilter;              // the filter of the kind's own dialogs, "Desc|*.a|All|*.*"
    // What it is, as fontconv's help lists it, and what the help adds where it lists the kind as
    // read and as written (empty when nothing).
    const char* about;
    const char* aboutReading;
    const char* aboutWriting;
    qint64 maxBytes; // the most a reader takes whole (0: written only)
    int maxScale;    // the largest scale it is written at (0: takes none)

    // Whether the first bytes are those of a file of this kind (null for a kind that is not read;
    // a gzip-compressed PCF font is known by its suffix alone).
    bool (*recognises)(QByteArrayView head);
    // With ReadWhole: the reader on a path, and on the bytes of a whole file as read (a file larger
    // than maxBytes is refused).
    ReadResult (*read)(const QString& path);
    ReadResult (*decodeFile)(QByteArrayView bytes);
    // With Write: the writer.
    WriteResult (*write)(const QString& path, const model::FontDots& dots, const WriteOptions& options);
    // With ReadSource: the reader of a foreign font, whose glyphs Import fits into the cell. Like
    // decodeFile, it refuses more than maxBytes itself.
    SourceResult (*decodeSource)(QByteArrayView bytes, const ImportOptions& options);

    bool can(Capability capability) const { return capabilities.testFlag(capability); }
    // Whether it can do any of the capabilities given.
    bool canAny(Capabilities any) const { return (capabilities & any) != 0; }
    bool takes(Setting setting) const { return settings.testFlag(setting); }
    // The extension its dialogs add to a name typed without one: its first suffix.
    QString defaultSuffix() const { return QLatin1String(suffixes.front()); }
    // "BDF Font File(*.bdf)|*.bdf": one entry of a dialog filter.
    QString nameFilter() const;
    // Whether the path ends in one of the kind's suffixes, in any case: "5x7.pcf.gz" in "pcf.gz".
    bool supportsSuffix(const QString& path) const;
    bool supportsFile(QByteArrayView head) const { return recognises != nullptr && recognises(head); }
};

// Every kind, in the order of the Kind values.
std::span<const FileKind> fileKinds();
const FileKind& fileKind(Kind kind);

// The first kind, in the table's order, whose suffix the path has and that can do any of the
// capabilities given, or null: a ".png" file is read as a picture (kReadable), and written as the
// font sheet PNG (Capability::Write).
const FileKind* kindBySuffix(const QString& path,
                             Capabilities any = kReadable | Capabilities(Capability::Write));

// Import's dialog filter: every imported kind together, then each alone, then all files; and the
// extension its dialog adds to a name typed without one (the first imported kind's).
QString importFilter();
QString importDefaultSuffix();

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

Q_DECLARE_OPERATORS_FOR_FLAGS(formats::Capabilities)
Q_DECLARE_OPERATORS_FOR_FLAGS(formats::Settings)
