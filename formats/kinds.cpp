/*
 * Holds the constant table of file kinds and answers lookups in it: by path suffix, by Kind value,
 * and as filter text for file dialogs. A row joins plain data with function pointers, so a caller
 * picks a row, tests its capabilities and calls through it. The small functions ahead of the table
 * recognise first bytes or adapt a format's reader or writer to the pointer's signature, passing
 * on just the options that format uses. Row order carries meaning: it must follow the Kind values,
 * and a search by suffix returns the first match.
 */
#include "formats/kinds.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

#include "formats/bdf.h"
#include "formats/calcscreen.h"
#include "formats/cheader.h"
#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/freetypefont.h"
#include "formats/hexlines.h"
#include "formats/picturegrid.h"
#include "formats/pictures.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"

namespace formats {

namespace {

// ---- Recognition from the first bytes ----

bool isSpace(char c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    // Comparing characters directly keeps the answer independent of the locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView afterSpace(QByteArrayView head) {
    // The empty test must come first, since front needs at least one byte. Input of nothing but
    // white space ends as an empty view, which the callers then find no match in.
    while (!head.isEmpty() && isSpace(head.front()))
        head = head.sliced(1);
    return head;
}

// White space, then a number.
bool looksLikeFontText(QByteArrayView head) {
    head = afterSpace(head);
    // One character decides: "12", "-5" and even "+x" pass, while an empty or blank head does not.
    // Whether the rest is well formed is left to the reader.
    return !head.isEmpty() &&
           ((head.front() >= '0' && head.front() <= '9') || head.front() == '-' || head.front() == '+');
}

bool looksLikeCompiled(QByteArrayView head) {
    // The view made from a literal leaves out its closing zero, so exactly these eight characters
    // are compared; a shorter head does not match.
    return head.startsWith(QByteArrayView("**TI83F*"));
}

bool looksLikeSheetBitmap(QByteArrayView head) {
    return head.startsWith(QByteArrayView("BM"));
}

// Blank lines, then the STARTFONT line.
bool looksLikeBdf(QByteArrayView head) {
    // The match is case-sensitive and tests a prefix, so whatever follows the keyword on its line
    // plays no part.
    return afterSpace(head).startsWith(QByteArrayView("STARTFONT"));
}

// The PCF signature, "\1fcp". A gzip-compressed PCF is known by its name alone (*.pcf.gz): its
// first bytes are those of any gzip stream.
bool looksLikePcf(QByteArrayView head) {
    // The literal is split because a hex escape takes every hex digit after it: unsplit, the f and
    // c of "fcp" would become part of the number.
    return head.startsWith(QByteArrayView("\x01"
                                          "fcp",
                                          4));
}

// A Windows font: an FNT resource of version 2 or 3 (its first word, little-endian), followed by at
// least the 118 bytes of a version 2 header; or an executable (MZ) that FON files are.
bool looksLikeWindowsFont(QByteArrayView head) {
    // The length 2 is needed because the literals begin with a zero byte. Without it the view
    // would end at that zero and be empty, and every head starts with an empty view.
    const bool fnt =
        (head.startsWith(QByteArrayView("\x00\x02", 2)) || head.startsWith(QByteArrayView("\x00\x03", 2))) &&
        head.size() >= 118;
    // The size condition belongs to the FNT test alone; two bytes are enough for an executable.
    return fnt || head.startsWith(QByteArrayView("MZ"));
}

// An sfnt: TrueType outlines or bitmaps (version 1.0, or "true" as Apple writes it), CFF outlines
// ("OTTO"), or a collection ("ttcf"). OpenType bitmap fonts are sfnts of bitmaps alone.
bool looksLikeOpenType(QByteArrayView head) {
    // The length 4 keeps the zero bytes of the version number in the comparison, as with the FNT
    // signatures above.
    return head.startsWith(QByteArrayView("\x00\x01\x00\x00", 4)) ||
           head.startsWith(QByteArrayView("true")) || head.startsWith(QByteArrayView("OTTO")) ||
           head.startsWith(QByteArrayView("ttcf"));
}

// ---- Readers and writers in the table's form ----

// A picture with no options: the font sheet's layout, unplaced characters clear.
ReadResult decodePicture(QByteArrayView bytes) {
    // Tested before the codecs are asked for, so an oversized file gets this answer even where
    // pictures cannot be decoded. A file of exactly the limit passes.
    if (bytes.size() > picturegrid::kMaxFileSize)
        return {ReadStatus::NotPicture, {}, QStringLiteral("The file is too large for a picture.")};
    QString why;
    // A null result means no picture support is available, and why then carries the reason on to
    // the caller.
    const Pictures* codecs = pictures(&why);
    if (!codecs)
        return noPictures(why);
    const SourceResult source = codecs->decodeSheet(bytes);
    if (!source.ok())
        return {source.status, {}, source.detail};
    // The default shift is used and only the dots are kept. Which characters had a glyph is lost
    // here; Import learns that through decodePictureSource instead.
    return {ReadStatus::Ok, fit(source.font, {}).dots, {}};
}

ReadResult readPicture(const QString& path) {
    // The extra byte lets a file over the limit arrive as limit + 1 bytes, which decodePicture
    // refuses by size. Reading just the limit would make it look like a shorter, cut-off file.
    const FileBytes file = readAtMost(path, picturegrid::kMaxFileSize + 1);
    if (!file.ok())
        return {file.status, {}, file.detail};
    return decodePicture(file.bytes);
}

// The grid given, else the font sheet's layout.
SourceResult decodePictureSource(QByteArrayView bytes, const ImportOptions& options) {
    // Same codec test as in decodePicture, but the failure is returned as a SourceResult, whose
    // second field is the font and third the reason.
    QString why;
    const Pictures* codecs = pictures(&why);
    if (!codecs)
        return {ReadStatus::NoPictures, {}, why};
    return options.grid ? codecs->decodeGrid(bytes, *options.grid) : codecs->decodeSheet(bytes);
}

// The options go unused: the parameter is there because all decodeSource pointers share one
// signature.
SourceResult decodeBdfSource(QByteArrayView bytes, const ImportOptions&) {
    return bdf::decodeSource(bytes);
}

// The writers from here to the table fit each format's own write function to FileKind::write. A
// setting a format has no use for is dropped here without an error, so checking for unwanted
// settings has to happen earlier, by FileKind::takes.
WriteResult writeFontText(const QString& path, const model::FontDots& dots, const WriteOptions&) {
    return fonttext::write(path, dots);
}

WriteResult writeCompiled(const QString& path, const model::FontDots& dots, const WriteOptions& options) {
    return compiled::write(path, dots, options.name);
}

WriteResult writeAssembly(const QString& path, const model::FontDots& dots, const WriteOptions& options) {
    return assembly::write(path, dots, options.alignment);
}

WriteResult writeSheetBitmap(const QString& path, const model::FontDots& dots, const WriteOptions& options) {
    return sheetbitmap::write(path, dots, options.scale, options.monochrome);
}

WriteResult writeBdf(const QString& path, const model::FontDots& dots, const WriteOptions& options) {
    // The flag chooses between the two orders, so leaving it false gives the Unicode one.
    return bdf::write(path, dots, options.calculatorOrder ? bdf::Order::Calculator : bdf::Order::Unicode);
}

WriteResult writeCHeader(const QString& path, const model::FontDots& dots, const WriteOptions&) {
    return cheader::write(path, dots);
}

WriteResult writeHexLines(const QString& path, const model::FontDots& dots, const WriteOptions&) {
    return hexlines::write(path, dots);
}

WriteResult writeSheetPng(const QString& path, const model::FontDots& dots, const WriteOptions& options) {
    return sheetpng::write(path, dots, options.scale);
}

WriteResult writeCalcScreen(const QString& path, const model::FontDots& dots, const WriteOptions& options) {
    // The braces fill the look by position: scale, cell height, then inverse. Reordering the
    // fields of the type they build would change their meaning here.
    return calcscreen::writeScreen(path, dots, options.text,
                                   {options.scale, options.cellHeight, options.inverse});
}

// The table's suffix spans point into these arrays and copy nothing, so the arrays must live as
// long as the table. The first entry of each is what defaultSuffix returns, and none may be empty.
constexpr std::array<const char*, 1> kFontTextSuffixes = {"8xfont"};
constexpr std::array<const char*, 1> kCompiledSuffixes = {"8xp"};
constexpr std::array<const char*, 2> kAssemblySuffixes = {"z80", "asm"};
constexpr std::array<const char*, 1> kSheetBitmapSuffixes = {"bmp"};
constexpr std::array<const char*, 1> kBdfSuffixes = {"bdf"};
constexpr std::array<const char*, 1> kCHeaderSuffixes = {"h"};
constexpr std::array<const char*, 1> kHexLinesSuffixes = {"hex"};
constexpr std::array<const char*, 1> kPngSuffixes = {"png"};
// "pcf.gz" needs its own entry because suffixes are compared at the end of the name: "5x7.pcf.gz"
// does not end in ".pcf".
constexpr std::array<const char*, 2> kPcfSuffixes = {"pcf", "pcf.gz"};
constexpr std::array<const char*, 2> kWindowsFontSuffixes = {"fnt", "fon"};
constexpr std::array<const char*, 4> kOpenTypeSuffixes = {"ttf", "otf", "otb", "ttc"};
// "png" also belongs to two written kinds; the capabilities asked of kindBySuffix decide which row
// is found.
constexpr std::array<const char*, 2> kPictureSuffixes = {"png", "gif"};

using enum Capability;
using enum Setting;
// These sets promise which pointers a row fills: ReadWhole needs read and decodeFile, ReadSource
// needs decodeSource, Write needs write. Import and readFont test the capability and then call
// without a null test, so a row claiming more than it fills would crash them.
constexpr Capabilities kWrittenOnly{Write};
constexpr Capabilities kOwn{ReadWhole, Write};
constexpr Capabilities kForeign{ReadSource, Import};

// clang-format off
const std::array<FileKind, 13> kKinds = {{
    {Kind::FontText, "Kestrali Font File", kOwn, {}, kFontTextSuffixes,
     "Kestrali Font File(*.8xfont)|*.8xfont|All Files(*.*)|*.*",
     "font text file", "", "",
     fonttext::kMaxFileSize, 0,
     looksLikeFontText, fonttext::read, fonttext::decodeFile, writeFontText, nullptr},
    {Kind::Compiled, "Compiled Kestrali Font File", kOwn, {Name}, kCompiledSuffixes,
     "Compiled Kestrali Font File(*.8xp)|*.8xp|All Files(*.*)|*.*",
     "compiled font program", "", "",
     compiled::kFileSize, 0,
     looksLikeCompiled, compiled::read, compiled::decode, writeCompiled, nullptr},
    {Kind::Assembly, "Kestrali Font Source", kWrittenOnly, {Alignment}, kAssemblySuffixes,
     "Kestrali Font Source(*.z80;*.asm)|*.z80;*.asm|All Files(*.*)|*.*",
     "assembly source", "", "",
     0, 0,
     nullptr, nullptr, nullptr, writeAssembly, nullptr},
    {Kind::Bdf, "BDF Font File", {ReadWhole, ReadSource, Import, Write}, {CalculatorOrder}, kBdfSuffixes,
     "BDF Font File(*.bdf)|*.bdf|All Files(*.*)|*.*",
     "BDF font",
     "placed by Unicode code point in ISO10646 and ISO8859-1 fonts, by the code page's characters in "
     "ISO8859-2 to -16, KOI8-R, CP1251 and other 8-bit code pages, else by encodings 0 to 255",
     "written in ISO10646, or in the calculator's order: FontSpecific, encodings 0 to 255",
     bdf::kMaxFileSize, 0,
     looksLikeBdf, bdf::read, bdf::decode, writeBdf, decodeBdfSource},
    {Kind::SheetBitmap, "Font Sheet Bitmap", {ReadWhole, Import, Write}, {Grid, Scale, Colour},
     kSheetBitmapSuffixes,
     "Bitmap File(*.bmp)|*.bmp|All Files(*.*)|*.*",
     "font sheet bitmap as the editor writes it", "or any BMP picture as a grid of cells", "",
     sheetbitmap::kMaxFileSize, sheetbitmap::kMaxScale,
     looksLikeSheetBitmap, sheetbitmap::read, sheetbitmap::decodeFile, writeSheetBitmap, nullptr},
    {Kind::CHeader, "C Header", kWrittenOnly, {}, kCHeaderSuffixes,
     "C Header(*.h)|*.h|All Files(*.*)|*.*",
     "C header", "",
     "an array static const unsigned char NAME[256][7] of the .8xp row bytes, NAME the file's base "
     "name made a C identifier after font_ (int.h gives font_int)",
     0, 0,
     nullptr, nullptr, nullptr, writeCHeader, nullptr},
    {Kind::HexLines, "Hex Lines", kWrittenOnly, {}, kHexLinesSuffixes,
     "Hex Lines(*.hex)|*.hex|All Files(*.*)|*.*",
     "hex lines", "", "256 of them, glyph k's 7 row bytes as 14 hex digits on line k",
     0, 0,
     nullptr, nullptr, nullptr, writeHexLines, nullptr},
    {Kind::SheetPng, "Font Sheet PNG", kWrittenOnly, {Scale}, kPngSuffixes,
     "PNG File(*.png)|*.png|All Files(*.*)|*.*",
     "font sheet picture", "", "the pixels of the .bmp",
     0, sheetbitmap::kMaxScale,
     nullptr, nullptr, nullptr, writeSheetPng, nullptr},
    {Kind::CalcScreen, "Calculator Screen PNG", kWrittenOnly, {Scale, Screen}, kPngSuffixes,
     "PNG Picture(*.png)|*.png|All Files(*.*)|*.*",
     "calculator screen picture", "", "the 96 x 64 screen showing a text in the font",
     0, calcscreen::kMaxZoom,
     nullptr, nullptr, nullptr, writeCalcScreen, nullptr},
    {Kind::PcfFont, "PCF Font", kForeign, {}, kPcfSuffixes,
     "PCF Font(*.pcf;*.pcf.gz)|*.pcf;*.pcf.gz|All Files(*.*)|*.*",
     "X11 PCF font", "read through FreeType", "",
     freetypefont::kMaxFileSize, 0,
     looksLikePcf, nullptr, nullptr, nullptr, freetypefont::decode},
    {Kind::WindowsFont, "Windows Font", kForeign, {PixelSize}, kWindowsFontSuffixes,
     "Windows Font(*.fnt;*.fon)|*.fnt;*.fon|All Files(*.*)|*.*",
     "Windows FNT or FON font",
     "read through FreeType; of the fonts of a FON, the one of the pixel size or nearest to it", "",
     freetypefont::kMaxFileSize, 0,
     looksLikeWindowsFont, nullptr, nullptr, nullptr, freetypefont::decode},
    {Kind::OpenTypeFont, "TrueType or OpenType Font", kForeign, {PixelSize}, kOpenTypeSuffixes,
     "TrueType or OpenType Font(*.ttf;*.otf;*.otb;*.ttc)|*.ttf;*.otf;*.otb;*.ttc|All Files(*.*)|*.*",
     "TrueType or OpenType font",
     "the first of a .ttc, read through FreeType: the bitmap strike of the pixel size or nearest to it, "
     "else the outlines drawn at the pixel size, by default the largest size at which the capitals and digits keep every dot",
     "",
     freetypefont::kMaxFileSize, 0,
     looksLikeOpenType, nullptr, nullptr, nullptr, freetypefont::decode},
    {Kind::Picture, "Picture", {ReadWhole, ReadSource, Import}, {Grid}, kPictureSuffixes,
     "Picture File(*.png;*.gif)|*.png;*.gif|All Files(*.*)|*.*",
     "PNG or GIF picture (a GIF's first frame)",
     "the font sheet PNG as the editor writes it or any as a grid of cells", "",
     picturegrid::kMaxFileSize, 0,
     picturegrid::looksLikePicture, readPicture, decodePicture, nullptr, decodePictureSource},
}};
// clang-format on

// The first imported kind, in the table's order: the one whose extension Import's dialog adds.
const FileKind& firstImported() {
    // The result is dereferenced without comparing it to the end, so the table must keep at least
    // one imported kind. As it stands the search passes FontText, Compiled and Assembly and stops
    // at Bdf.
    return *std::find_if(kKinds.begin(), kKinds.end(),
                         [](const FileKind& kind) { return kind.can(Capability::Import); });
}

// Joins the suffixes in the form dialogs use: the Picture kind gives "*.png;*.gif".
QString patterns(const FileKind& kind) {
    QStringList list;
    for (const char* suffix : kind.suffixes)
        list += QStringLiteral("*.") + QLatin1String(suffix);
    return list.join(QLatin1Char(';'));
}

} // namespace

QString FileKind::nameFilter() const {
    const QString list = patterns(*this);
    // The pattern list appears twice, first as text for the user and then, after the bar, as the
    // part that filters. Picture gives "Picture(*.png;*.gif)|*.png;*.gif".
    return QLatin1String(name) + QLatin1Char('(') + list + QStringLiteral(")|") + list;
}

bool FileKind::supportsSuffix(const QString& path) const {
    // Only the last part of the path is compared, so a dot in a directory's name cannot match.
    const QString fileName = QFileInfo(path).fileName();
    return std::any_of(suffixes.begin(), suffixes.end(), [&fileName](const char* own) {
        const QString suffix = QLatin1Char('.') + QLatin1String(own);
        // The name must be longer than the suffix with its dot: "a.BDF" has 5 characters against 4
        // and matches, while a file called just ".bdf" does not.
        return fileName.size() > suffix.size() && fileName.endsWith(suffix, Qt::CaseInsensitive);
    });
}

std::span<const FileKind> fileKinds() {
    return kKinds;
}

const FileKind& fileKind(Kind kind) {
    // The value is used directly as an index with no range test. A new Kind therefore needs its
    // row at the same position, or every later value would return its neighbour's row.
    return kKinds[static_cast<std::size_t>(kind)];
}

// Several kinds may share a suffix, so the capabilities narrow the search before the order settles
// it. For "a.png", kReadable passes over SheetPng and CalcScreen and finds Picture; Write, or the
// default set, stops at SheetPng. CalcScreen is thus never found by suffix and has to be asked for
// by its Kind.
const FileKind* kindBySuffix(const QString& path, Capabilities any) {
    for (const FileKind& kind : kKinds) {
        if (kind.canAny(any) && kind.supportsSuffix(path))
            return &kind;
    }
    return nullptr;
}

// One pass collects the bare patterns for the combined entry and the complete entries for the
// single kinds, so both lists keep the table's order.
QString importFilter() {
    QStringList together;
    QStringList each;
    for (const FileKind& kind : kKinds) {
        if (kind.can(Capability::Import)) {
            together += patterns(kind);
            each += kind.nameFilter();
        }
    }
    const QString all = together.join(QLatin1Char(';'));
    // Both %1 markers are replaced by the one arg call, giving the shown list and the working list
    // the same text. The single entries are appended afterwards, so they are not searched for
    // markers.
    return QStringLiteral("Fonts and Pictures(%1)|%1|").arg(all) + each.join(QLatin1Char('|')) +
           QStringLiteral("|All Files(*.*)|*.*");
}

// With the present table this is "bdf", the first suffix of the first imported row; putting
// another imported kind ahead of Bdf would change it.
QString importDefaultSuffix() {
    return firstImported().defaultSuffix();
}

} // namespace formats
