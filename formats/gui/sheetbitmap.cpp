// The font sheet bitmap's pictures: rendered as a QImage, and a BMP file decoded by Qt's reader.
#include "formats/sheetbitmap.h"

#include <QImage>
#include <cstdint>
#include <optional>

#include "formats/messages.h"

namespace formats::sheetbitmap {

namespace {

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

} // namespace formats::sheetbitmap
