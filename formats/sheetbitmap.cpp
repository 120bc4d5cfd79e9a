#include "formats/sheetbitmap.h"

#include <QImage>
#include <cstdint>
#include <optional>

#include "formats/bitmap.h"

namespace formats::sheetbitmap {

namespace {

constexpr int kCellWidth = model::kGlyphWidth + 1;   // 5 dots and a white column
constexpr int kCellHeight = model::kGlyphHeight + 1; // 7 dots and a white row
constexpr int kCellsPerRow = 16;

// The largest sheet bitmap: 388 x 516 pixels of 32 bits, with headers to spare.
constexpr qint64 kMaxFileSize =
    qint64(bitmap::kBaseWidth) * kMaxScale * bitmap::kBaseHeight * kMaxScale * 4 + 64 * 1024;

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
    constexpr int kFileHeaderSize = 14;
    if (bytes.size() < kFileHeaderSize + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        return std::nullopt;
    const std::int64_t infoSize = littleEndian(bytes, kFileHeaderSize, 4);
    if (infoSize == 12) // the old OS/2 header: 16-bit width and height
        return Size{littleEndian(bytes, 18, 2), littleEndian(bytes, 20, 2)};
    if (infoSize < 40 || bytes.size() < kFileHeaderSize + 40)
        return std::nullopt;
    const std::int64_t height = littleEndian(bytes, 22, 4);
    return Size{littleEndian(bytes, 18, 4), height < 0 ? -height : height};
}

bool isGap(int x, int y, int scale) {
    return x / scale % kCellWidth == 0 || y / scale % kCellHeight == 0;
}

} // namespace

ReadResult decode(QByteArrayView bytes) {
    const std::optional<Size> size = headerSize(bytes);
    if (!size)
        return refuse(QStringLiteral("The file is not a BMP picture"));
    const std::int64_t scale = size->width / bitmap::kBaseWidth;
    if (scale < 1 || scale > kMaxScale || size->width != bitmap::kBaseWidth * scale ||
        size->height != bitmap::kBaseHeight * scale)
        return refuse(QStringLiteral("The picture is %1 x %2 pixels, not 97 x 129 times 1 to 4")
                          .arg(size->width)
                          .arg(size->height));

    const QImage decoded = QImage::fromData(bytes, "BMP");
    if (decoded.isNull())
        return refuse(QStringLiteral("The file is not a BMP picture that can be decoded"));
    const int s = static_cast<int>(scale);
    if (decoded.width() != bitmap::kBaseWidth * s || decoded.height() != bitmap::kBaseHeight * s)
        return refuse(QStringLiteral("The picture is %1 x %2 pixels, not 97 x 129 times 1 to 4")
                          .arg(decoded.width())
                          .arg(decoded.height()));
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

ReadResult read(const QString& path) {
    const FileBytes file = readAtMost(path, kMaxFileSize + 1);
    if (!file.ok())
        return {file.status, {}, file.detail};
    if (file.bytes.size() > kMaxFileSize)
        return refuse(QStringLiteral("The file is too large for a font sheet bitmap"));
    return decode(file.bytes);
}

} // namespace formats::sheetbitmap
