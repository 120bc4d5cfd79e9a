#pragma once

// A whole, valid PNG picture of any size that stays small: one bit a pixel, every pixel white, the
// rows deflated one at a time with zlib. 20000 x 20000 pixels take about 60 KB, though a reader that
// decodes them to 32 bits a pixel needs 1.6 GB.

#include <QByteArray>
#include <cstdint>
#include <vector>
#include <zlib.h>

namespace testsupport {

inline QByteArray whitePng(std::uint32_t width, std::uint32_t height) {
    const auto be32 = [](QByteArray& to, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            to += char(value >> shift & 0xFF);
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&](const char* type, const QByteArray& data) {
        be32(png, static_cast<std::uint32_t>(data.size()));
        const QByteArray typed = QByteArray(type) + data;
        png += typed;
        be32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                                   static_cast<uInt>(typed.size()))));
    };
    QByteArray header;
    be32(header, width);
    be32(header, height);
    header += QByteArray("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, no filter, not interlaced
    chunk("IHDR", header);

    // Each row: filter type 0, then the bits, all 1 (white).
    std::vector<Bytef> row(1 + (width + 7) / 8, 0xFF);
    row[0] = 0;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray deflated;
    std::vector<Bytef> out(64 * 1024);
    for (std::uint32_t y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int status = Z_OK;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            deflated.append(reinterpret_cast<const char*>(out.data()),
                            static_cast<qsizetype>(out.size() - stream.avail_out));
        } while (stream.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&stream);
    chunk("IDAT", deflated);
    chunk("IEND", {});
    return png;
}

} // namespace testsupport
