#include "formats/kinds.h"

#include <QFileInfo>
#include <algorithm>
#include <array>

#include "formats/bdf.h"
#include "formats/cheader.h"
#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/hexlines.h"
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

constexpr std::array<const char*, 1> kFontTextSuffixes = {"8xfont"};
constexpr std::array<const char*, 1> kCompiledSuffixes = {"8xp"};
constexpr std::array<const char*, 2> kAssemblySuffixes = {"z80", "asm"};
constexpr std::array<const char*, 1> kSheetBitmapSuffixes = {"bmp"};
constexpr std::array<const char*, 1> kBdfSuffixes = {"bdf"};
constexpr std::array<const char*, 1> kCHeaderSuffixes = {"h"};
constexpr std::array<const char*, 1> kHexLinesSuffixes = {"hex"};
constexpr std::array<const char*, 1> kSheetPngSuffixes = {"png"};

// clang-format off
const std::array<FileKind, 8> kKinds = {{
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
    const QString suffix = QFileInfo(path).suffix();
    return std::any_of(suffixes.begin(), suffixes.end(), [&suffix](const char* own) {
        return suffix.compare(QLatin1String(own), Qt::CaseInsensitive) == 0;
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
    return QStringLiteral("BDF Font or Font Sheet Bitmap(%1)|%1|").arg(all) + each.join(QLatin1Char('|')) +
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

} // namespace

ImportResult importFile(const QString& path, const ImportOptions& options) {
    const FileBytes file = readAtMost(path, importLimits().first + 1);
    if (!file.ok())
        return {file.status, file.detail, {}};
    return importBytes(file.bytes, path, options);
}

ImportResult importBytes(QByteArrayView bytes, const QString& path, const ImportOptions& options) {
    const FileKind& kind = importedKind(bytes, path);
    SourceFont font;
    int leftOut = 0;
    if (kind.decodeSource) {
        SourceResult source = kind.decodeSource(bytes, options);
        if (!source.ok())
            return {source.status, source.detail, {}};
        font = std::move(source.font);
    } else {
        // A kind read whole has a glyph for every character.
        ReadNotes notes;
        const ReadResult read = kind.decodeFile(bytes, notes);
        if (!read.ok())
            return {read.status, read.detail, {}};
        font = cellFont(read.dots);
        leftOut = notes.leftOut;
    }
    if (const QString why = tooLarge(font); !why.isEmpty())
        return {ReadStatus::TooLarge, why, {}};
    ImportResult result{ReadStatus::Ok, {}, fit(font, options.fit)};
    result.fit.withoutPlace += leftOut;
    return result;
}

} // namespace formats
