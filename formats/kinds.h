#pragma once

#include <QFlags>
#include <QString>
#include <span>

#include "formats/options.h"
#include "formats/result.h"
#include "formats/sourcefont.h"

// The file kinds, in one table: what each kind can be used for (read whole, imported, written), the
// settings it takes, its extensions and default extension, the filter of its file dialogs, how its
// files are told from their first bytes, its readers and its writer, and the words fontconv's help
// says of it. fontconv, the editor's dialogs and Import all go by it, so they agree on what a file is.
// What the settings carry is in options.h; reading a file by the table (Import, any readable font) in
// importing.h.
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

} // namespace formats

Q_DECLARE_OPERATORS_FOR_FLAGS(formats::Capabilities)
Q_DECLARE_OPERATORS_FOR_FLAGS(formats::Settings)
