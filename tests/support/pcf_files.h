#pragma once

// PCF fonts for the tests and the benchmarks, made from an installed one: gzip streams, and the font
// laid out as a hostile file would be.

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace testsupport {

// The bytes of a gzip stream inflated, or empty when they are none.
inline QByteArray gunzip(const QByteArray& bytes) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    int status = Z_OK;
    while (status == Z_OK) {
        char piece[65536];
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(piece, qsizetype(sizeof piece - stream.avail_out));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

// The bytes as a gzip stream.
inline QByteArray gzip(const QByteArray& bytes) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

namespace pcf {

// A PCF file's table of contents and its tables' words: the contents little-endian, each table in
// the byte order its format word gives (bit 2: most significant byte first).
inline std::uint32_t word(const QByteArray& bytes, qsizetype at, bool bigEndian = false) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = std::uint32_t(static_cast<unsigned char>(bytes[at + (bigEndian ? i : 3 - i)]));
        value = value << 8 | byte;
    }
    return value;
}

inline void putWord(QByteArray& bytes, qsizetype at, std::uint32_t value, bool bigEndian = false) {
    for (int i = 0; i < 4; ++i)
        bytes[at + (bigEndian ? 3 - i : i)] = char(value >> (8 * i) & 0xFF);
}

constexpr std::uint32_t kBitmaps = 8; // the type of the bitmap table

} // namespace pcf

// The PCF font (uncompressed) with `padding` zero bytes before its bitmap table, and its glyphs'
// bitmaps stored in reverse order within it, so that a reader that streams the file steps back once
// for every glyph. Empty when the bytes are no PCF font this can rewrite.
inline QByteArray reversedAfterPadding(const QByteArray& font, qint64 padding) {
    if (font.size() < 8 || !font.startsWith(QByteArrayLiteral("\x01"
                                                              "fcp")))
        return {};
    const qsizetype tables = qsizetype(pcf::word(font, 4));
    for (qsizetype entry = 8; entry < 8 + 16 * tables && entry + 16 <= font.size(); entry += 16) {
        if (pcf::word(font, entry) != pcf::kBitmaps)
            continue;
        const qsizetype offset = qsizetype(pcf::word(font, entry + 12));
        const qsizetype size = qsizetype(pcf::word(font, entry + 8));
        const QByteArray table = font.mid(offset, size);
        const std::uint32_t format = pcf::word(table, 0);
        const bool big = (format & 4) != 0;
        const qsizetype count = qsizetype(pcf::word(table, 4, big));
        const qsizetype sizes = 8 + 4 * count; // four sizes, one for each padding
        const qsizetype data = sizes + 16;
        const qsizetype dataSize = qsizetype(pcf::word(table, sizes + 4 * qsizetype(format & 3), big));
        std::vector<qsizetype> starts;
        for (qsizetype glyph = 0; glyph < count; ++glyph)
            starts.push_back(qsizetype(pcf::word(table, 8 + 4 * glyph, big)));
        std::vector<qsizetype> sorted = starts;
        std::sort(sorted.begin(), sorted.end());
        sorted.push_back(dataSize);
        QByteArray reversed = table.left(data);
        for (qsizetype glyph = count - 1; glyph >= 0; --glyph) {
            const auto next = std::upper_bound(sorted.begin(), sorted.end(), starts[std::size_t(glyph)]);
            const qsizetype length = *next - starts[std::size_t(glyph)];
            pcf::putWord(reversed, 8 + 4 * glyph, std::uint32_t(reversed.size() - data), big);
            reversed += table.mid(data + starts[std::size_t(glyph)], length);
        }
        pcf::putWord(reversed, sizes + 4 * qsizetype(format & 3), std::uint32_t(reversed.size() - data), big);
        // The tables from the bitmaps on move back by the padding (FreeType reads them in the order
        // of their types, only ever forwards).
        QByteArray out = font.left(offset) + QByteArray(padding, '\0') + reversed + font.mid(offset + size);
        for (qsizetype other = 8; other < 8 + 16 * tables; other += 16) {
            if (const std::uint32_t at = pcf::word(font, other + 12); at >= std::uint32_t(offset))
                pcf::putWord(out, other + 12, at + std::uint32_t(padding));
        }
        return out;
    }
    return {};
}

} // namespace testsupport
