#include "formats/kinds.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

#include "formats/bdf.h"
#include "formats/cheader.h"
#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/freetypefont.h"
#include "formats/hexlines.h"
#include "formats/picturegrid.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"

namespace formats {

namespace {

// ---- Recognition from the first bytes ----

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView afterSpace(QByteArrayView head) {
    while (!head.isEmpty() && isSpace(head.front()))
        head = head.sliced(1);
    return head;
}

// White space, then a number.
bool looksLikeFontText(QByteArrayView head) {
    head = afterSpace(head);
    return !head.isEmpty() &&
           ((head.front() >= '0' && head.front() <= '9') || head.front() == '-' || head.front() == '+');
}

bool looksLikeCompiled(QByteArrayView head) {
    return head.startsWith(QByteArrayView("**TI83F*"));
}

bool looksLikeSheetBitmap(QByteArrayView head) {
    return head.startsWith(QByteArrayView("BM"));
}

// Blank lines, then the STARTFONT line.
bool looksLikeBdf(QByteArrayView head) {
    return afterSpace(head).startsWith(QByteArrayView("STARTFONT"));
}

// The PCF signature, "\1fcp". A gzip-compressed PCF is known by its name alone (*.pcf.gz): its
// first bytes are those of any gzip stream.
bool looksLikePcf(QByteArrayView head) {
    return head.startsWith(QByteArrayView("\x01"
                                          "fcp",
                                          4));
}

// A Windows font: an FNT resource of version 2 or 3 (its first word, little-endian), followed by at
// least the 118 bytes of a version 2 header; or an executable (MZ) that FON files are.
bool looksLikeWindowsFont(QByteArrayView head) {
    const bool fnt =
        (head.startsWith(QByteArrayView("\x00\x02", 2)) || head.startsWith(QByteArrayView("\x00\x03", 2))) &&
        head.size() >= 118;
    return fnt || head.startsWith(QByteArrayView("MZ"));
}

// An sfnt: TrueType outlines or bitmaps (version 1.0, or "true" as Apple writes it), CFF outlines
// ("OTTO"), or a collection ("ttcf"). OpenType bitmap fonts are sfnts of bitmaps alone.
bool looksLikeOpenType(QByteArrayView head) {
    return head.startsWith(QByteArrayView("\x00\x01\x00\x00", 4)) ||
           head.startsWith(QByteArrayView("true")) || head.startsWith(QByteArrayView("OTTO")) ||
           head.startsWith(QByteArrayView("ttcf"));
}

// ---- Readers and writers in the table's form ----

ReadResult readFontText(const QString& path, ReadNotes&) {
    return fonttext::read(path);
}

ReadResult decodeFontText(QByteArrayView bytes, ReadNotes&) {
    return fonttext::decodeFile(bytes);
}

ReadResult readCompiled(const QString& path, ReadNotes&) {
    return compiled::read(path);
}

ReadResult decodeCompiled(QByteArrayView bytes, ReadNotes&) {
    return compiled::decode(bytes);
}

ReadResult readSheetBitmap(const QString& path, ReadNotes&) {
    return sheetbitmap::read(path);
}

ReadResult decodeSheetBitmap(QByteArrayView bytes, ReadNotes&) {
    return sheetbitmap::decodeFile(bytes);
}

ReadResult readBdf(const QString& path, ReadNotes&) {
    return bdf::read(path);
}

ReadResult decodeBdf(QByteArrayView bytes, ReadNotes&) {
    return bdf::decode(bytes);
}

SourceResult decodeBdfSource(QByteArrayView bytes, const ImportOptions&) {
    return bdf::decodeSource(bytes);
}

// A picture with no options: the font sheet's layout, unplaced characters clear.
ReadResult decodePicture(QByteArrayView bytes, ReadNotes&) {
    if (bytes.size() > picturegrid::kMaxFileSize)
        return {ReadStatus::NotPicture, {}, QStringLiteral("The file is too large for a picture.")};
    const SourceResult source = picturegrid::decodeSheet(bytes);
    if (!source.ok())
        return {source.status, {}, source.detail};
    return {ReadStatus::Ok, fit(source.font, {}).dots, {}};
}

ReadResult readPicture(const QString& path, ReadNotes& notes) {
    const FileBytes file = readAtMost(path, picturegrid::kMaxFileSize + 1);
    if (!file.ok())
        return {file.status, {}, file.detail};
    return decodePicture(file.bytes, notes);
}

// The grid given, else the font sheet's layout.
SourceResult decodePictureSource(QByteArrayView bytes, const ImportOptions& options) {
    return options.grid ? picturegrid::decode(bytes, *options.grid) : picturegrid::decodeSheet(bytes);
}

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

WriteResult writeBdf(const QString& path, const model::FontDots& dots, const WriteOptions&) {
    return bdf::write(path, dots);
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

// The fonts read through FreeType are never written; whoever takes a kind by its suffix for writing
// (fontconv's OUTPUT) gets this refusal rather than no writer at all.
WriteResult writeNever(const QString&, const model::FontDots&, const WriteOptions&) {
    return {WriteStatus::OpenFailed, QStringLiteral("Fonts of this kind are imported, never written")};
}

constexpr std::array<const char*, 1> kFontTextSuffixes = {"8xfont"};
constexpr std::array<const char*, 1> kCompiledSuffixes = {"8xp"};
constexpr std::array<const char*, 2> kAssemblySuffixes = {"z80", "asm"};
constexpr std::array<const char*, 1> kSheetBitmapSuffixes = {"bmp"};
constexpr std::array<const char*, 1> kBdfSuffixes = {"bdf"};
constexpr std::array<const char*, 1> kCHeaderSuffixes = {"h"};
constexpr std::array<const char*, 1> kHexLinesSuffixes = {"hex"};
constexpr std::array<const char*, 1> kSheetPngSuffixes = {"png"};
constexpr std::array<const char*, 2> kPcfSuffixes = {"pcf", "pcf.gz"};
constexpr std::array<const char*, 2> kWindowsFontSuffixes = {"fnt", "fon"};
constexpr std::array<const char*, 4> kOpenTypeSuffixes = {"ttf", "otf", "otb", "ttc"};

constexpr std::array<const char*, 2> kPictureSuffixes = {"png", "gif"};

// clang-format off
const std::array<FileKind, 12> kKinds = {{
    {Kind::FontText, "Kestrali Font File", kFontTextSuffixes,
     "Kestrali Font File(*.8xfont)|*.8xfont|All Files(*.*)|*.*", false, fonttext::kMaxFileSize,
     looksLikeFontText, readFontText, decodeFontText, writeFontText, nullptr},
    {Kind::Compiled, "Compiled Kestrali Font File", kCompiledSuffixes,
     "Compiled Kestrali Font File(*.8xp)|*.8xp|All Files(*.*)|*.*", false, compiled::kFileSize,
     looksLikeCompiled, readCompiled, decodeCompiled, writeCompiled, nullptr},
    {Kind::Assembly, "Kestrali Font Source", kAssemblySuffixes,
     "Kestrali Font Source(*.z80;*.asm)|*.z80;*.asm|All Files(*.*)|*.*", false, 0,
     nullptr, nullptr, nullptr, writeAssembly, nullptr},
    {Kind::Bdf, "BDF Font File", kBdfSuffixes,
     "BDF Font File(*.bdf)|*.bdf|All Files(*.*)|*.*", true, bdf::kMaxFileSize,
     looksLikeBdf, readBdf, decodeBdf, writeBdf, decodeBdfSource},
    {Kind::SheetBitmap, "Font Sheet Bitmap", kSheetBitmapSuffixes,
     "Bitmap File(*.bmp)|*.bmp|All Files(*.*)|*.*", true, sheetbitmap::kMaxFileSize,
     looksLikeSheetBitmap, readSheetBitmap, decodeSheetBitmap, writeSheetBitmap, nullptr},
    {Kind::CHeader, "C Header", kCHeaderSuffixes,
     "C Header(*.h)|*.h|All Files(*.*)|*.*", false, 0,
     nullptr, nullptr, nullptr, writeCHeader, nullptr},
    {Kind::HexLines, "Hex Lines", kHexLinesSuffixes,
     "Hex Lines(*.hex)|*.hex|All Files(*.*)|*.*", false, 0,
     nullptr, nullptr, nullptr, writeHexLines, nullptr},
    {Kind::SheetPng, "Font Sheet PNG", kSheetPngSuffixes,
     "PNG File(*.png)|*.png|All Files(*.*)|*.*", false, 0,
     nullptr, nullptr, nullptr, writeSheetPng, nullptr},
    {Kind::PcfFont, "PCF Font", kPcfSuffixes,
     "PCF Font(*.pcf;*.pcf.gz)|*.pcf;*.pcf.gz|All Files(*.*)|*.*", true, freetypefont::kMaxFileSize,
     looksLikePcf, nullptr, nullptr, writeNever, freetypefont::decode},
    {Kind::WindowsFont, "Windows Font", kWindowsFontSuffixes,
     "Windows Font(*.fnt;*.fon)|*.fnt;*.fon|All Files(*.*)|*.*", true, freetypefont::kMaxFileSize,
     looksLikeWindowsFont, nullptr, nullptr, writeNever, freetypefont::decode},
    {Kind::OpenTypeFont, "TrueType or OpenType Font", kOpenTypeSuffixes,
     "TrueType or OpenType Font(*.ttf;*.otf;*.otb;*.ttc)|*.ttf;*.otf;*.otb;*.ttc|All Files(*.*)|*.*", true,
     freetypefont::kMaxFileSize, looksLikeOpenType, nullptr, nullptr, writeNever, freetypefont::decode},
    {Kind::Picture, "Picture", kPictureSuffixes,
     "Picture File(*.png;*.gif)|*.png;*.gif|All Files(*.*)|*.*", true, picturegrid::kMaxFileSize,
     picturegrid::looksLikePicture, readPicture, decodePicture, writeNever, decodePictureSource},
}};
// clang-format on

QString patterns(const FileKind& kind) {
    QStringList list;
    for (const char* suffix : kind.suffixes)
        list += QStringLiteral("*.") + QLatin1String(suffix);
    return list.join(QLatin1Char(';'));
}

} // namespace

QString FileKind::nameFilter() const {
    const QString list = patterns(*this);
    return QLatin1String(name) + QLatin1Char('(') + list + QStringLiteral(")|") + list;
}

bool FileKind::supportsSuffix(const QString& path) const {
    const QString fileName = QFileInfo(path).fileName();
    return std::any_of(suffixes.begin(), suffixes.end(), [&fileName](const char* own) {
        const QString suffix = QLatin1Char('.') + QLatin1String(own);
        return fileName.size() > suffix.size() && fileName.endsWith(suffix, Qt::CaseInsensitive);
    });
}

std::span<const FileKind> fileKinds() {
    return kKinds;
}

const FileKind& fileKind(Kind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

const FileKind* kindBySuffix(const QString& path) {
    for (const FileKind& kind : kKinds) {
        if (kind.supportsSuffix(path))
            return &kind;
    }
    return nullptr;
}

const FileKind* readableKindBySuffix(const QString& path) {
    for (const FileKind& kind : kKinds) {
        if (kind.readable() && kind.supportsSuffix(path))
            return &kind;
    }
    return nullptr;
}

QString importFilter() {
    QStringList together;
    QStringList each;
    for (const FileKind& kind : kKinds) {
        if (kind.imported) {
            together += patterns(kind);
            each += kind.nameFilter();
        }
    }
    const QString all = together.join(QLatin1Char(';'));
    return QStringLiteral("Fonts and Pictures(%1)|%1|").arg(all) + each.join(QLatin1Char('|')) +
           QStringLiteral("|All Files(*.*)|*.*");
}

namespace {

// The largest file any imported kind reads, and the first imported kind.
std::pair<qint64, const FileKind*> importLimits() {
    qint64 most = 0;
    const FileKind* first = nullptr;
    for (const FileKind& kind : kKinds) {
        if (kind.imported) {
            most = std::max(most, kind.maxBytes);
            first = first ? first : &kind;
        }
    }
    return {most, first};
}

} // namespace

// The imported kind of the bytes, else of the suffix, else the first imported kind.
const FileKind& importedKind(QByteArrayView bytes, const QString& path) {
    const auto importedWhere = [](const auto& test) -> const FileKind* {
        const auto found = std::find_if(kKinds.begin(), kKinds.end(), [&test](const FileKind& kind) {
            return kind.imported && test(kind);
        });
        return found == kKinds.end() ? nullptr : &*found;
    };
    const FileKind* chosen =
        importedWhere([&bytes](const FileKind& kind) { return kind.supportsFile(bytes); });
    if (!chosen)
        chosen = importedWhere([&path](const FileKind& kind) { return kind.supportsSuffix(path); });
    return chosen ? *chosen : *importLimits().second;
}

qint64 importReadLimit() {
    // One byte more than any reader takes tells a file at the limit from a larger one.
    return importLimits().first + 1;
}

ImportResult importFile(const QString& path, const ImportOptions& options) {
    const FileBytes file = readAtMost(path, importReadLimit());
    if (!file.ok())
        return {file.status, file.detail, {}};
    return importBytes(file.bytes, path, options);
}

SourceResult importSource(QByteArrayView bytes, const QString& path, const ImportOptions& options) {
    const FileKind& told = importedKind(bytes, path);
    // A BMP is the font sheet bitmap, read whole, unless a grid is given: then it is a picture like
    // any other.
    const FileKind& kind = options.grid && told.kind == Kind::SheetBitmap ? fileKind(Kind::Picture) : told;
    SourceResult source;
    if (kind.decodeSource) {
        source = kind.decodeSource(bytes, options);
        if (!source.ok())
            return source;
    } else {
        // A kind read whole has a glyph for every character.
        ReadNotes notes;
        const ReadResult read = kind.decodeFile(bytes, notes);
        if (!read.ok())
            return {read.status, {}, read.detail};
        source.font = cellFont(read.dots);
    }
    if (const QString why = tooLarge(source.font); !why.isEmpty())
        return {ReadStatus::TooLarge, {}, why};
    return source;
}

ImportResult importFit(const SourceResult& source, const FitOptions& shift) {
    if (!source.ok())
        return {source.status, source.detail, {}};
    return {ReadStatus::Ok, {}, fit(source.font, shift)};
}

ImportResult importBytes(QByteArrayView bytes, const QString& path, const ImportOptions& options) {
    return importFit(importSource(bytes, path, options), options.fit);
}

} // namespace formats
