#include "formats/freetypefont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_BITMAP_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H

#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>
#include <zlib.h>

#include "formats/codepage.h"
#include "formats/messages.h"
#include "model/chartable.h"
#include "model/glyph.h"

namespace formats::freetypefont {

namespace {

// The strike height chosen when none is asked for: the cell's.
constexpr int kCellPixels = model::kGlyphHeight;
// A FON file may hold many fonts; no more than this many are looked at.
constexpr FT_Long kMaxFaces = 64;
// Glyph positions farther than this from the origin are refused.
constexpr FT_Int kMaxOffset = 4096;
// All the bitmaps together; a font over this is refused.
constexpr std::size_t kMaxTotalDots = std::size_t(64) * 1024 * 1024;

SourceResult refuse(const QString& why) {
    return {ReadStatus::NotFont, {}, why};
}

// A font in a gzip stream (a .pcf.gz), inflated here in one pass and held to kMaxInflatedSize.
// FreeType would read it through its own gzip stream, which inflates again from the start on every
// step back: a font whose glyphs lie in reverse order after megabytes of padding took minutes.
struct Inflated {
    QByteArray bytes;
    ReadStatus status = ReadStatus::Ok;
    QString why; // when the stream cannot be inflated
};

bool isGzip(QByteArrayView bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
           static_cast<unsigned char>(bytes[1]) == 0x8B;
}

Inflated notInflated(const QString& why) {
    return {{}, ReadStatus::NotFont, why};
}

Inflated inflateGzip(QByteArrayView bytes) {
    // The last member's trailer gives its inflated size (modulo 4 GiB): the buffer starts at that,
    // within the bound, and grows by doubling up to one byte past the bound.
    qint64 told = 0;
    for (int i = 1; i <= 4 && bytes.size() >= 18; ++i)
        told = told << 8 | static_cast<unsigned char>(bytes[bytes.size() - i]);
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return notInflated(QStringLiteral("zlib cannot start"));
    QByteArray out(qsizetype(std::clamp(told, qint64(4096), kMaxInflatedSize) + 1), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    qint64 size = 0; // inflated so far, over every member
    int status = Z_OK;
    while (status == Z_OK) {
        if (size == out.size()) {
            if (size > kMaxInflatedSize)
                break;
            out.resize(qsizetype(std::min(kMaxInflatedSize + 1, 2 * size)));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data()) + size;
        stream.avail_out = uInt(out.size() - size);
        status = inflate(&stream, Z_NO_FLUSH);
        size = out.size() - qint64(stream.avail_out);
        // Members written one after the other (cat a.gz b.gz) are one file, as gzip reads them;
        // anything else after a member is left, as gzip leaves it.
        if (status == Z_STREAM_END && stream.avail_in >= 2 && stream.next_in[0] == 0x1F &&
            stream.next_in[1] == 0x8B)
            status = inflateReset(&stream);
    }
    const QString message = stream.msg ? QString::fromLatin1(stream.msg) : QString();
    inflateEnd(&stream);
    if (size > kMaxInflatedSize)
        return {{},
                ReadStatus::FileTooLarge,
                QStringLiteral("The compressed font inflates to more than %1 MiB")
                    .arg(kMaxInflatedSize / (1024 * 1024))};
    switch (status) {
    case Z_STREAM_END:
        out.truncate(qsizetype(size));
        return {out, ReadStatus::Ok, {}};
    case Z_BUF_ERROR: // no more input, and the stream not at its end
        return notInflated(QStringLiteral("The compressed font ends early, after %1 inflated")
                               .arg(messages::count(size, "byte", "bytes")));
    case Z_MEM_ERROR:
        return notInflated(QStringLiteral("There is not enough memory to inflate the font"));
    default:
        break;
    }
    return notInflated(QStringLiteral("The compressed font is damaged: %1")
                           .arg(message.isEmpty() ? QStringLiteral("zlib error %1").arg(status) : message));
}

// Why a TrueType or OpenType file (a collection: its first font) cannot hold the tables its table
// directory lists, or empty. FreeType passes over a table that reaches past the end of the file as if
// the font had none, so a font cut short would give every glyph blank.
QString cutTable(QByteArrayView bytes) {
    const auto number = [&bytes](qsizetype at, int size) -> std::optional<quint32> {
        if (at < 0 || at > bytes.size() - size)
            return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    qsizetype directory = 0;
    if (bytes.startsWith("ttcf")) {
        const std::optional<quint32> first = number(12, 4);
        if (!first)
            return QStringLiteral("The font collection ends inside its header");
        directory = qsizetype(*first);
    }
    const std::optional<quint32> tables = number(directory + 4, 2);
    if (!tables)
        return QStringLiteral("The font ends inside its table directory");
    // Of the tables the file cannot hold, the one that begins first: where the file was cut.
    std::optional<qsizetype> cut;
    for (quint32 i = 0; i < *tables; ++i) {
        const qsizetype record = directory + 12 + 16 * qsizetype(i);
        const std::optional<quint32> offset = number(record + 8, 4);
        const std::optional<quint32> length = number(record + 12, 4);
        if (!offset || !length)
            return QStringLiteral("The font ends inside its table directory");
        if (qint64(*offset) + qint64(*length) > bytes.size() && (!cut || *offset < *number(*cut + 8, 4)))
            cut = record;
    }
    if (cut) {
        QString tag;
        for (int c = 0; c < 4; ++c) {
            const char letter = bytes[*cut + c];
            tag += letter >= 0x20 && letter < 0x7F ? QLatin1Char(letter) : QLatin1Char('?');
        }
        const quint32 offset = *number(*cut + 8, 4);
        return QStringLiteral(
                   "The font ends early: its table '%1' lies at bytes %2 to %3, but the file has %4")
            .arg(tag)
            .arg(offset)
            .arg(qint64(offset) + qint64(*number(*cut + 12, 4)))
            .arg(messages::count(bytes.size(), "byte", "bytes"));
    }
    return {};
}

// Whether the face's format is the one named ("PCF", "Windows FNT", "TrueType"...).
bool formatIs(FT_Face face, const char* name) {
    const char* format = FT_Get_Font_Format(face);
    return format != nullptr && std::strcmp(format, name) == 0;
}

// FreeType's text of an error, made from its own list as fterrors.h describes; FT_Error_String
// gives it only when FreeType is built with its texts.
const char* listedError(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s)                                                                                 \
    case v:                                                                                                  \
        return s;
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return nullptr;
}

QString errorText(FT_Error error) {
    if (const char* text = FT_Error_String(error))
        return QString::fromLatin1(text);
    if (const char* text = listedError(error))
        return QString::fromLatin1(text);
    return QStringLiteral("FreeType error 0x%1").arg(error, 2, 16, QLatin1Char('0'));
}

// One FreeType instance per call, so that calls on several threads share nothing.
class Library {
public:
    Library() : m_error(FT_Init_FreeType(&m_library)) {}
    ~Library() {
        if (m_error == 0)
            FT_Done_FreeType(m_library);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    FT_Error error() const { return m_error; }
    FT_Library get() const { return m_library; }

private:
    FT_Library m_library = nullptr;
    FT_Error m_error;
};

class Face {
public:
    Face(FT_Library library, QByteArrayView bytes, FT_Long index)
        : m_error(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                     static_cast<FT_Long>(bytes.size()), index, &m_face)) {}
    ~Face() {
        if (m_error == 0)
            FT_Done_Face(m_face);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    FT_Error error() const { return m_error; }
    FT_Face get() const { return m_face; }
    FT_Face operator->() const { return m_face; }

private:
    FT_Face m_face = nullptr;
    FT_Error m_error;
};

// A bitmap converted to one byte per dot, freed when it goes.
class Bitmap {
public:
    explicit Bitmap(FT_Library library) : m_library(library) { FT_Bitmap_Init(&m_bitmap); }
    ~Bitmap() { FT_Bitmap_Done(m_library, &m_bitmap); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    FT_Bitmap* get() { return &m_bitmap; }

private:
    FT_Library m_library;
    FT_Bitmap m_bitmap;
};

// Whether a height is nearer to `target` than the best so far; of two as near, the smaller.
bool nearer(int height, int best, int target) {
    const int distance = std::abs(height - target);
    const int bestDistance = std::abs(best - target);
    return distance < bestDistance || (distance == bestDistance && height < best);
}

// The strike nearest in pixel height to `target`.
int nearestStrike(FT_Face face, int target) {
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        if (nearer(face->available_sizes[i].height, face->available_sizes[best].height, target))
            best = i;
    }
    return best;
}

// A FON file holds one face per font in it, each of one size: the one nearest to the size asked for.
FT_Long chooseFace(FT_Library library, QByteArrayView bytes, FT_Long faces, int target) {
    FT_Long best = 0;
    std::optional<int> bestHeight;
    for (FT_Long index = 0; index < std::min(faces, kMaxFaces); ++index) {
        const Face face(library, bytes, index);
        if (face.error() != 0 || face->num_fixed_sizes < 1)
            continue;
        const int height = face->available_sizes[0].height;
        if (!bestHeight || nearer(height, *bestHeight, target)) {
            best = index;
            bestHeight = height;
        }
    }
    return best;
}

using codepage::Charset;
using codepage::Lookup;

// A Windows font's character set, by the code page Windows gives it. A font of one byte a code
// takes only the single bytes of the Far East code pages.
Lookup windowsCharset(FT_Byte charset) {
    const char* name = nullptr;
    switch (charset) {
    case FT_WinFNT_ID_SYMBOL:
        return {Charset{Charset::Way::Number, {}}, {}};
    case FT_WinFNT_ID_MAC:
        name = "MACINTOSH";
        break;
    case FT_WinFNT_ID_OEM:
        name = "CP437";
        break;
    case FT_WinFNT_ID_CP1252:
    case FT_WinFNT_ID_DEFAULT: // the system's own; taken as Western
        name = "CP1252";
        break;
    default:
        break;
    }
    const struct {
        FT_Byte charset;
        const char* codePage;
    } known[] = {
        {FT_WinFNT_ID_CP1250, "CP1250"}, {FT_WinFNT_ID_CP1251, "CP1251"}, {FT_WinFNT_ID_CP1253, "CP1253"},
        {FT_WinFNT_ID_CP1254, "CP1254"}, {FT_WinFNT_ID_CP1255, "CP1255"}, {FT_WinFNT_ID_CP1256, "CP1256"},
        {FT_WinFNT_ID_CP1257, "CP1257"}, {FT_WinFNT_ID_CP1258, "CP1258"}, {FT_WinFNT_ID_CP874, "CP874"},
        {FT_WinFNT_ID_CP932, "CP932"},   {FT_WinFNT_ID_CP936, "CP936"},   {FT_WinFNT_ID_CP949, "CP949"},
        {FT_WinFNT_ID_CP950, "CP950"},   {FT_WinFNT_ID_CP1361, "CP1361"},
    };
    for (const auto& entry : known) {
        if (entry.charset == charset)
            name = entry.codePage;
    }
    if (!name)
        return {std::nullopt,
                QStringLiteral("The Windows font has the unknown character set %1").arg(charset)};
    Lookup lookup = codepage::codePage(name, codepage::LongerCharacters::NoCharacter);
    if (!lookup.charset)
        lookup.why = QStringLiteral("The Windows font's character set %1 cannot be read: %2")
                         .arg(charset)
                         .arg(lookup.why);
    return lookup;
}

// The character map to read and how its codes are taken. PCF and Windows fonts have one map of
// their own codes; TrueType and OpenType fonts are read through their Unicode map.
Lookup chooseCharset(FT_Face face) {
    const char* encoding = nullptr;
    const char* registry = nullptr;
    FT_WinFNT_HeaderRec header;
    std::optional<Lookup> own;
    if (FT_Get_BDF_Charset_ID(face, &encoding, &registry) == 0)
        own = codepage::charsetOf(QByteArray(registry ? registry : ""), QByteArray(encoding ? encoding : ""));
    else if (FT_Get_WinFNT_Header(face, &header) == 0)
        own = windowsCharset(header.charset);
    else if (formatIs(face, "PCF"))
        own = Lookup{Charset{Charset::Way::Number, {}}, {}}; // no CHARSET_REGISTRY at all
    if (own) {
        if (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0]) != 0)
            return {std::nullopt, QStringLiteral("The font has no character map")};
        return *own;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0)
        return {Charset{Charset::Way::CodePoint, {}}, {}};
    if (FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0)
        return {Charset{Charset::Way::SymbolNumber, {}}, {}};
    return {std::nullopt, QStringLiteral("The font has no Unicode character map")};
}

// The glyph's bitmap as the cell takes it; false for one too large or too far off.
bool takeBitmap(FT_Library library, FT_GlyphSlot slot, Bitmap& converted, SourceGlyph& glyph, QString& why) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width > unsigned(kMaxBitmapSide) || bitmap.rows > unsigned(kMaxBitmapSide)) {
        why = QStringLiteral("A glyph's bitmap of %1 x %2 dots is larger than %3 x %3")
                  .arg(bitmap.width)
                  .arg(bitmap.rows)
                  .arg(kMaxBitmapSide);
        return false;
    }
    if (slot->bitmap_left < -kMaxOffset || slot->bitmap_left > kMaxOffset || slot->bitmap_top < -kMaxOffset ||
        slot->bitmap_top > kMaxOffset) {
        why = QStringLiteral("A glyph lies %1 dots across and %2 up from its origin")
                  .arg(slot->bitmap_left)
                  .arg(slot->bitmap_top);
        return false;
    }
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.bits.assign(std::size_t(glyph.width) * std::size_t(glyph.height), 0);
    if (glyph.bits.empty())
        return true;
    // Every pixel mode (one bit, grey levels, colour) to one byte per dot, rows from the top.
    const FT_Error error = FT_Bitmap_Convert(library, &bitmap, converted.get(), 1);
    if (error != 0) {
        why = QStringLiteral("A glyph's bitmap cannot be read: %1").arg(errorText(error));
        return false;
    }
    const FT_Bitmap& bytes = *converted.get();
    const unsigned grays = bytes.num_grays > 1 ? bytes.num_grays : 2;
    for (int row = 0; row < glyph.height; ++row) {
        const unsigned char* line = bytes.buffer + std::size_t(row) * std::size_t(bytes.pitch);
        for (int column = 0; column < glyph.width; ++column)
            glyph.bits[std::size_t(row) * std::size_t(glyph.width) + std::size_t(column)] =
                line[column] * 2u >= grays ? 1 : 0;
    }
    return true;
}

// Outlines are rendered in black and white through FreeType's own hinter, which fits stems and
// heights to the pixels alike in every font: the hints of a font's own program are made for larger
// screen sizes and at 5 to 8 pixels give glyphs spikes and merged bars (DejaVu Sans' M a dot above
// its neighbours at 5). Bitmap strikes are read as they are.
constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT;
// The font's own hints, with their dropout control.
constexpr FT_Int32 kOwnHints = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

// Whether a rendered bitmap has no set pixel.
bool blank(const FT_Bitmap& bitmap) {
    const unsigned rowBytes = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (bitmap.width + 7) / 8 : bitmap.width;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        if (std::any_of(line, line + rowBytes, [](unsigned char byte) { return byte != 0; }))
            return false;
    }
    return true;
}

// Loads and renders a glyph into the face's slot. FreeType's hinter has no dropout control, so a
// glyph it leaves blank (DejaVu Sans' full stop at 5 to 7 pixels) is rendered again with the font's
// own hints, and kept so where that gives it ink.
FT_Error loadGlyph(FT_Face face, FT_UInt index) {
    const FT_Error error = FT_Load_Glyph(face, index, kLoadFlags);
    if (error != 0 || face->glyph->format != FT_GLYPH_FORMAT_BITMAP || !blank(face->glyph->bitmap))
        return error;
    if (FT_Load_Glyph(face, index, kOwnHints) == 0 && face->glyph->format == FT_GLYPH_FORMAT_BITMAP &&
        !blank(face->glyph->bitmap))
        return 0;
    return FT_Load_Glyph(face, index, kLoadFlags);
}

// The rows the capital H stands above the baseline at the face's present size, if it has an H.
std::optional<int> capitalRows(FT_Face face) {
    const FT_UInt index = FT_Get_Char_Index(face, 'H');
    if (index == 0 || loadGlyph(face, index) != 0)
        return std::nullopt;
    return face->glyph->bitmap_top;
}

// The height of the capitals in font units: the OS/2 table's, else the outline of H's, else the ascender.
FT_Long capitalUnits(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version >= 2 && os2->sCapHeight > 0)
        return os2->sCapHeight;
    const FT_UInt index = FT_Get_Char_Index(face, 'H');
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&face->glyph->outline, &box);
        if (box.yMax > 0)
            return box.yMax;
    }
    return face->ascender;
}

// The size whose capitals fill the 6 rows above the cell's baseline, as the cell's own capitals do:
// where autoSize begins, and what it takes for a font with neither capitals nor digits. Capitals rather than
// the ascender, which also makes room for accents and would leave capitals a row or two short; the accents of
// capitals and the tallest letters are cut instead, and descenders take the one row below. Worked out from
// the capitals' height in font units, then checked on the hinted H, whose rounding may give a row more or
// less, and moved by one size at a time towards 6 rows.
int capitalSize(FT_Face face) {
    const FT_Long capital = capitalUnits(face);
    int size = kCellPixels - 1;
    if (capital > 0 && face->units_per_EM > 0)
        size = static_cast<int>((std::int64_t(6) * face->units_per_EM * 2 + capital) / (2 * capital));
    size = std::clamp(size, 1, kMaxPixelSize);
    int step = 0;
    for (int tries = 0; tries < 4; ++tries) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0)
            break;
        const std::optional<int> rows = capitalRows(face);
        if (!rows || *rows == kCellPixels - 1)
            break;
        const int towards = *rows > kCellPixels - 1 ? -1 : 1;
        if ((step != 0 && towards != step) || size + towards < 1 || size + towards > kMaxPixelSize)
            break; // between two sizes, neither gives 6 rows: the first stays
        step = towards;
        size += towards;
    }
    return size;
}

// Where a rendered glyph's ink stands across the cell, the outline's left side bearing dropped:
// centred on the 5 columns, half a column to the left where it cannot be exact. So a glyph of 4
// columns fills columns 0 to 3 and leaves the last as the space before the next character, and the
// narrow ones stand as in the start-up font: '!' and '|' in column 2, 'i', 'l' and '1' in columns 1
// to 3, '.' and ':' in columns 1 and 2. Ink wider than the cell begins in column 0 and loses its
// right columns. A blank glyph stays where it is.
void placeInk(SourceGlyph& glyph) {
    int first = glyph.width;
    int last = -1;
    for (int row = 0; row < glyph.height; ++row)
        for (int column = 0; column < glyph.width; ++column)
            if (glyph.dot(row, column)) {
                first = std::min(first, column);
                last = std::max(last, column);
            }
    if (last < 0)
        return;
    glyph.left = std::max(0, (model::kGlyphWidth - (last - first + 1)) / 2) - first;
}

// The characters whose every dot the size chosen by itself keeps: the capitals and the digits.
constexpr std::u32string_view kKeptWhole = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The dots of these glyphs that fall outside the cell at the face's present size, each rendered and
// placed as it is read; a glyph that does not render counts as none.
int dotsCut(FT_Library library, FT_Face face, const std::vector<FT_UInt>& indices) {
    Bitmap converted(library);
    SourceFont font;
    for (const FT_UInt index : indices) {
        SourceGlyph glyph;
        glyph.key = SourceGlyph::Key::Index;
        glyph.code = char32_t(font.glyphs.size()); // a cell of its own for each
        QString why;
        if (loadGlyph(face, index) != 0 || !takeBitmap(library, face->glyph, converted, glyph, why))
            continue;
        placeInk(glyph);
        font.glyphs.push_back(std::move(glyph));
    }
    return fit(font, {}).cutDots;
}

// The size an outline font is rendered at when none is asked for: the largest at which the capitals
// and the digits the font has keep every dot, placed as they are read; from a size whose capitals
// are a row taller than the 6 rows above the baseline (capitalSize) down to kLeastSize. Where none
// keeps them all, the one that cuts the fewest dots (the larger of two). A font with neither
// capitals nor digits takes capitalSize.
int autoSize(FT_Library library, FT_Face face) {
    const int capitals = capitalSize(face);
    std::vector<FT_UInt> indices;
    for (const char32_t letter : kKeptWhole)
        if (const FT_UInt index = FT_Get_Char_Index(face, letter); index != 0)
            indices.push_back(index);
    if (indices.empty())
        return capitals;
    constexpr int kLeastSize = 5;
    std::optional<std::pair<int, int>> best; // the size, and its dots cut
    for (int size = std::min(capitals + 2, kMaxPixelSize); size >= std::min(kLeastSize, capitals); --size) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0)
            continue;
        const int cut = dotsCut(library, face, indices);
        if (cut == 0)
            return size;
        if (!best || cut < best->second)
            best = {size, cut};
    }
    return best ? best->first : capitals;
}

// How a font's glyphs are drawn: from a bitmap strike, or rendered from its outlines.
struct Drawing {
    QString why;    // empty when the size is set, else why not
    int pixels = 0; // the strike's height, or the rendering size
    bool rendered = false;
};

// Sets the strike or the rendering size.
Drawing chooseSize(FT_Library library, FT_Face face, int asked) {
    const bool strikes = face->num_fixed_sizes > 0;
    const bool outlines = FT_IS_SCALABLE(face);
    if (!strikes && !outlines)
        return {QStringLiteral("The font has neither bitmaps nor outlines")};
    if (strikes) {
        const int strike = nearestStrike(face, asked > 0 ? asked : kCellPixels);
        // An outline font renders a size that none of its strikes has.
        if (!outlines || asked == 0 || face->available_sizes[strike].height == asked) {
            const FT_Error error = FT_Select_Size(face, strike);
            if (error != 0)
                return {QStringLiteral("The font's bitmaps cannot be read: %1").arg(errorText(error))};
            return {{}, face->available_sizes[strike].height, false};
        }
    }
    if (face->units_per_EM == 0)
        return {QStringLiteral("The font's outlines have no size")};
    const int size = asked > 0 ? asked : autoSize(library, face);
    const FT_Error error = FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    if (error != 0)
        return {QStringLiteral("The font cannot be rendered at %1: %2")
                    .arg(messages::count(size, "pixel", "pixels"))
                    .arg(errorText(error))};
    return {{}, size, true};
}

SourceResult readGlyphs(FT_Library library, FT_Face face, const Charset& charset, const Drawing& drawing) {
    SourceResult result;
    Bitmap converted(library);
    std::size_t dots = 0;
    int readable = 0;        // glyphs with a place that FreeType loaded
    QString firstUnreadable; // why the first it could not load failed
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
         code = FT_Get_Next_Char(face, code, &index)) {
        if (result.font.glyphs.size() >= std::size_t(kMaxCharacters))
            return refuse(QStringLiteral("The font has more than %1 characters").arg(kMaxCharacters));
        SourceGlyph glyph = codepage::glyphFor(charset, std::int64_t(code));
        if (FT_HAS_GLYPH_NAMES(face)) {
            char name[64] = {};
            if (FT_Get_Glyph_Name(face, index, name, sizeof name) == 0)
                glyph.name = QByteArray(name);
        }
        // A code that no character is for is named by itself.
        if (glyph.code == kNoCode && glyph.name.isEmpty())
            glyph.name = "code " + QByteArray::number(static_cast<qulonglong>(code));
        // A glyph for no code point of the 256 characters is only counted: it goes without its bitmap,
        // and a font of thousands of characters reads in a moment.
        if (glyph.key == SourceGlyph::Key::CodePoint && !model::charForCodePoint(glyph.code)) {
            result.font.glyphs.push_back(std::move(glyph));
            continue;
        }
        // A glyph FreeType cannot load is counted and named, never placed.
        if (const FT_Error error = loadGlyph(face, index); error != 0) {
            glyph.unreadable = errorText(error);
            firstUnreadable = firstUnreadable.isEmpty() ? glyph.unreadable : firstUnreadable;
            result.font.glyphs.push_back(std::move(glyph));
            continue;
        }
        ++readable;
        QString why;
        if (!takeBitmap(library, face->glyph, converted, glyph, why))
            return refuse(why);
        if (drawing.rendered)
            placeInk(glyph);
        dots += glyph.bits.size();
        if (dots > kMaxTotalDots)
            return refuse(
                QStringLiteral("The font's bitmaps are larger than %1 dots in all").arg(kMaxTotalDots));
        result.font.glyphs.push_back(std::move(glyph));
    }
    if (result.font.glyphs.empty())
        return refuse(QStringLiteral("The font's character map lists no characters"));
    if (readable == 0 && !firstUnreadable.isEmpty())
        return refuse(QStringLiteral("No glyph of the font can be read: %1").arg(firstUnreadable));
    result.pixelSize = drawing.pixels;
    return result;
}

} // namespace

SourceResult decode(QByteArrayView bytes, const ImportOptions& options) {
    if (bytes.isEmpty())
        return refuse(QStringLiteral("The file is empty"));
    if (bytes.size() > kMaxFileSize)
        return {ReadStatus::FileTooLarge,
                {},
                QStringLiteral("The file is larger than %1 MiB").arg(kMaxFileSize / (1024 * 1024))};
    if (options.pixelSize < 0 || options.pixelSize > kMaxPixelSize)
        return refuse(QStringLiteral("A size of %1 pixels is not one from 1 to %2")
                          .arg(options.pixelSize)
                          .arg(kMaxPixelSize));
    // FreeType reads the bytes where they are: an inflated font must live as long as the faces.
    QByteArray inflated;
    if (isGzip(bytes)) {
        Inflated font = inflateGzip(bytes);
        if (font.status != ReadStatus::Ok)
            return {font.status, {}, font.why};
        if (font.bytes.isEmpty())
            return refuse(QStringLiteral("The compressed font is empty"));
        inflated = std::move(font.bytes);
        bytes = inflated;
    }
    const Library library;
    if (library.error() != 0)
        return refuse(QStringLiteral("FreeType cannot start: %1").arg(errorText(library.error())));
    FT_Long faceIndex = 0;
    {
        const Face first(library.get(), bytes, 0);
        if (first.error() != 0)
            return refuse(QStringLiteral("FreeType cannot read the font: %1").arg(errorText(first.error())));
        if (first->num_faces > 1 && formatIs(first.get(), "Windows FNT"))
            faceIndex = chooseFace(library.get(), bytes, first->num_faces,
                                   options.pixelSize > 0 ? options.pixelSize : kCellPixels);
    }
    const Face face(library.get(), bytes, faceIndex);
    if (face.error() != 0)
        return refuse(QStringLiteral("FreeType cannot read the font: %1").arg(errorText(face.error())));
    // A file of tables (not one FreeType unpacks first, as WOFF) must hold every table it lists.
    if (FT_IS_SFNT(face.get()) &&
        (bytes.startsWith("ttcf") || bytes.startsWith("OTTO") || bytes.startsWith("true") ||
         bytes.startsWith(QByteArrayView("\0\1\0\0", 4)))) {
        if (const QString why = cutTable(bytes); !why.isEmpty())
            return refuse(why);
    }
    const Lookup charset = chooseCharset(face.get());
    if (!charset.charset)
        return refuse(charset.why);
    const Drawing drawing = chooseSize(library.get(), face.get(), options.pixelSize);
    if (!drawing.why.isEmpty())
        return refuse(drawing.why);
    return readGlyphs(library.get(), face.get(), *charset.charset, drawing);
}

} // namespace formats::freetypefont
