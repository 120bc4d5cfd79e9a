#include "formats/sheetbitmap.h"

#include <algorithm>
#include <vector>

#include "formats/fileio.h"
#include "formats/pictures.h"

namespace formats::sheetbitmap {

namespace {

void put16(char* at, unsigned value) {
    at[0] = char(value & 0xFF);
    at[1] = char(value >> 8 & 0xFF);
}

void put32(char* at, unsigned value) {
    put16(at, value & 0xFFFF);
    put16(at + 2, value >> 16);
}

} // namespace

// Character 16 * (y / 8) + x / 6, and its dot (y % 8 - 1, x % 6 - 1); the first column and row of
// each cell, and the closing ones, are white.
bool isBlack(const model::FontDots& dots, int x, int y) {
    const int column = x % kCellWidth - 1;
    const int row = y % kCellHeight - 1;
    if (column < 0 || row < 0)
        return false;
    return dots[y / kCellHeight * kCellsPerRow + x / kCellWidth][row][column] != 0;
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

ReadResult decodeFile(QByteArrayView bytes) {
    if (bytes.size() > kMaxFileSize)
        return {
            ReadStatus::NotSheetBitmap, {}, QStringLiteral("The file is too large for a font sheet bitmap")};
    // The BMP decoder is Qt Gui's.
    QString why;
    const Pictures* codecs = pictures(&why);
    if (!codecs)
        return noPictures(why);
    return codecs->decodeSheetBitmap(bytes);
}

ReadResult read(const QString& path) {
    const FileBytes file = readAtMost(path, kMaxFileSize + 1);
    if (!file.ok())
        return {file.status, {}, file.detail};
    return decodeFile(file.bytes);
}

} // namespace formats::sheetbitmap
