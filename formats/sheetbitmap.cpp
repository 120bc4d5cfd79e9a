#include "formats/sheetbitmap.h"

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/fileio.h"
#include "formats/messages.h"

namespace formats::sheetbitmap {

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40; // the Windows information header; the old OS/2 one has 12
constexpr int kDotsPerMeter = 3780;  // 96 dots per inch

// ---- Writing ----

// Whether base pixel (x, y) shows a set dot: character 16 * (y / 8) + x / 6, and its dot
// (y % 8 - 1, x % 6 - 1); the first column and row of each cell, and the closing ones, are white.
bool isBlack(const model::FontDots& dots, int x, int y) {
    const int column = x % kCellWidth - 1;
    const int row = y % kCellHeight - 1;
    if (column < 0 || row < 0)
        return false;
    return dots[y / kCellHeight * kCellsPerRow + x / kCellWidth][row][column] != 0;
}

void put16(char* at, unsigned value) {
    at[0] = char(value & 0xFF);
    at[1] = char(value >> 8 & 0xFF);
}

void put32(char* at, unsigned value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

// ---- Reading ----

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

ReadResult refuse(const QString& detail) {
    return {ReadStatus::NotSheetBitmap, {}, detail};
}

std::int64_t littleEndian(QByteArrayView bytes, qsizetype offset, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[offset + i]);
    // Widths and heights are signed: a negative height marks rows stored top-down.
    if (width == 2)
        return static_cast<std::int16_t>(value);
    return static_cast<std::int32_t>(value);
}

struct Size {
    std::int64_t width;
    std::int64_t height;
};

// The picture size from the BMP headers, read before anything is decoded.
std::optional<Size> headerSize(QByteArrayView bytes) {
    if (bytes.size() < kFileHeaderBytes + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::int64_t infoSize = littleEndian(bytes, kFileHeaderBytes, 4);
    if (infoSize == 12) // the old OS/2 header: 16-bit width and height
        return Size{littleEndian(bytes, 18, 2), littleEndian(bytes, 20, 2)};
    if (infoSize < kInfoHeaderBytes || bytes.size() < kFileHeaderBytes + kInfoHeaderBytes)
        return std::nullopt;
    const std::int64_t height = littleEndian(bytes, 22, 4);
    return Size{littleEndian(bytes, 18, 4), height < 0 ? -height : height};
}

// Why the colour table of a picture of 8 bits per pixel or fewer does not fit between the headers
// and the pixels, or nothing. A picture without one has no colours for its pixel values: a decoder
// takes the first pixel bytes for the table, and an all-white sheet would read as an all-clear font.
QString colourTableMissing(QByteArrayView bytes) {
    const std::int64_t infoSize = littleEndian(bytes, kFileHeaderBytes, 4);
    const bool os2 = infoSize == 12;
    const std::int64_t bitsPerPixel = littleEndian(bytes, os2 ? 24 : 28, 2);
    if (bitsPerPixel < 1 || bitsPerPixel > 8)
        return {};
    // The OS/2 header always has 2^bits entries of 3 bytes; the Windows one says how many it uses
    // (0 for 2^bits), 4 bytes each.
    const std::int64_t used = os2 ? 0 : littleEndian(bytes, 46, 4);
    const std::int64_t entries = used > 0 ? used : std::int64_t(1) << bitsPerPixel;
    const std::int64_t tableStart = kFileHeaderBytes + infoSize;
    const std::int64_t pixelOffset = static_cast<std::uint32_t>(littleEndian(bytes, 10, 4));
    if (pixelOffset - tableStart >= entries * (os2 ? 3 : 4))
        return {};
    return QStringLiteral("The picture has %1 per pixel but no colour table for them")
        .arg(messages::count(bitsPerPixel, "bit", "bits"));
}

ReadResult wrongSize(std::int64_t width, std::int64_t height) {
    return refuse(QStringLiteral("The picture is %1 x %2 pixels, not %3 x %4 times 1 to %5")
                      .arg(width)
                      .arg(height)
                      .arg(kBaseWidth)
                      .arg(kBaseHeight)
                      .arg(kMaxScale));
}

bool isGap(int x, int y, int scale) {
    return x / scale % kCellWidth == 0 || y / scale % kCellHeight == 0;
}

} // namespace

QImage render(const model::FontDots& dots, int scale) {
    if (scale < 1)
        return {};
    QImage image(kBaseWidth * scale, kBaseHeight * scale, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = isBlack(dots, x / scale, y / scale) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}

// A Windows bitmap with the 40-byte information header, uncompressed, rows bottom-up and padded
// with zero bytes to a multiple of 4. One bit per pixel indexes the colour table black, white;
// 24 bits per pixel hold blue, green, red.
QByteArray encode(const model::FontDots& dots, int scale, bool monochrome) {
    if (scale < 1)
        return {};
    const int width = kBaseWidth * scale;
    const int height = kBaseHeight * scale;
    const int bitsPerPixel = monochrome ? 1 : 24;
    const int stride = (width * bitsPerPixel + 31) / 32 * 4;
    const int tableBytes = monochrome ? 2 * 4 : 0;
    const int pixelOffset = kFileHeaderBytes + kInfoHeaderBytes + tableBytes;
    const int fileSize = pixelOffset + stride * height;

    QByteArray out(fileSize, '\0');
    char* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, fileSize);
    put32(h + 10, pixelOffset);
    put32(h + 14, kInfoHeaderBytes);
    put32(h + 18, width);
    put32(h + 22, height); // positive: the bottom row comes first
    put16(h + 26, 1);      // planes
    put16(h + 28, bitsPerPixel);
    put32(h + 34, stride * height); // compression (offset 30) stays 0: none
    put32(h + 38, kDotsPerMeter);
    put32(h + 42, kDotsPerMeter);
    if (monochrome) {
        put32(h + 46, 2);          // colours used
        put32(h + 58, 0x00FFFFFF); // entry 0 black (all zero), entry 1 white
    }

    // Each base row becomes scale identical rows, and each base pixel scale pixels: build the row
    // once from the base row's pixels, then copy it.
    std::vector<char> line(stride, '\0');
    bool black[kBaseWidth];
    char* row = out.data() + pixelOffset;
    for (int baseY = kBaseHeight - 1; baseY >= 0; --baseY) {
        for (int baseX = 0; baseX < kBaseWidth; ++baseX)
            black[baseX] = isBlack(dots, baseX, baseY);
        std::fill(line.begin(), line.end(), '\0');
        int x = 0;
        for (int baseX = 0; baseX < kBaseWidth; ++baseX) {
            for (int k = 0; k < scale; ++k, ++x) {
                if (black[baseX])
                    continue; // black: bit 0 (entry 0), or three zero bytes
                if (monochrome)
                    line[x / 8] = char(line[x / 8] | 0x80 >> x % 8);
                else
                    std::fill_n(line.begin() + 3 * x, 3, char(0xFF));
            }
        }
        for (int copy = 0; copy < scale; ++copy, row += stride)
            std::copy(line.begin(), line.end(), row);
    }
    return out;
}

WriteResult write(const QString& path, const model::FontDots& dots, int scale, bool monochrome) {
    const QByteArray bytes = encode(dots, scale, monochrome);
    if (bytes.isEmpty())
        return {WriteStatus::WriteFailed, QStringLiteral("No picture at scale %1").arg(scale)};
    return writeFile(path, bytes);
}

ReadResult decode(QByteArrayView bytes) {
    const std::optional<Size> size = headerSize(bytes);
    if (!size)
        return refuse(QStringLiteral("The file is not a BMP picture"));
    const std::int64_t scale = size->width / kBaseWidth;
    if (scale < 1 || scale > kMaxScale || size->width != kBaseWidth * scale ||
        size->height != kBaseHeight * scale)
        return wrongSize(size->width, size->height);
    if (const QString missing = colourTableMissing(bytes); !missing.isEmpty())
        return refuse(missing);

    const QImage decoded = QImage::fromData(bytes, "BMP");
    if (decoded.isNull())
        return refuse(QStringLiteral("The file is not a BMP picture that can be decoded"));
    const int s = static_cast<int>(scale);
    if (decoded.width() != kBaseWidth * s || decoded.height() != kBaseHeight * s)
        return wrongSize(decoded.width(), decoded.height());
    const QImage image = decoded.convertToFormat(QImage::Format_ARGB32);

    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != kBlack && line[x] != kWhite)
                return refuse(
                    QStringLiteral("Pixel (%1, %2) is neither pure black nor pure white").arg(x).arg(y));
        }
    }

    ReadResult result;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const auto* blockTop = reinterpret_cast<const QRgb*>(image.constScanLine(y - y % s));
        for (int x = 0; x < image.width(); ++x) {
            const bool black = line[x] == kBlack;
            if (isGap(x, y, s)) {
                if (black)
                    return refuse(QStringLiteral("Pixel (%1, %2) of the gap between characters is not white")
                                      .arg(x)
                                      .arg(y));
                continue;
            }
            const int baseX = x / s;
            const int baseY = y / s;
            const int character = baseY / kCellHeight * kCellsPerRow + baseX / kCellWidth;
            const int row = baseY % kCellHeight - 1;
            const int column = baseX % kCellWidth - 1;
            if (black != (blockTop[baseX * s] == kBlack))
                return refuse(
                    QStringLiteral("The %1 x %1 block of dot (%2, %3) of character %4 is not of one "
                                   "colour")
                        .arg(s)
                        .arg(row)
                        .arg(column)
                        .arg(character));
            result.dots[character][row][column] = black ? 1 : 0;
        }
    }
    return result;
}

ReadResult decodeFile(QByteArrayView bytes) {
    if (bytes.size() > kMaxFileSize)
        return refuse(QStringLiteral("The file is too large for a font sheet bitmap"));
    return decode(bytes);
}

ReadResult read(const QString& path) {
    const FileBytes file = readAtMost(path, kMaxFileSize + 1);
    if (!file.ok())
        return {file.status, {}, file.detail};
    return decodeFile(file.bytes);
}

} // namespace formats::sheetbitmap
