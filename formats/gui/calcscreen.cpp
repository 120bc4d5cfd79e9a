// The calculator screen's picture: drawn into a QImage and written by Qt Gui's PNG writer.
#include "formats/calcscreen.h"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "formats/fileio.h"
#include "model/chartable.h"

namespace formats::calcscreen {

// Lays the codes out in cells on a one-byte-per-pixel screen first, then scales that up, so
// wrapping and clipping do not depend on the zoom.
QImage render(const model::FontDots& font, const std::vector<int>& codes, const Options& options) {
    const int zoom = std::clamp(options.zoom, kMinZoom, kMaxZoom);
    // Any height other than 7 counts as 8.
    const int cellHeight = options.cellHeight == 7 ? 7 : 8;
    const int lines = kHeight / cellHeight;

    // The lit screen pixels, one byte each.
    std::array<std::uint8_t, kWidth * kHeight> lit{};
    int line = 0;
    int column = 0;
    for (const int code : codes) {
        if (line >= lines)
            break;
        if (code == model::kNewLine) {
            ++line;
            column = 0;
            continue;
        }
        // Codes outside the font are skipped without using up a cell. This must come before
        // font[code] below; kNotInFont is let through because it draws the hollow box instead.
        if (code != model::kNotInFont && (code < 0 || code >= model::kGlyphCount))
            continue;
        const model::GlyphDots& glyph = code == model::kNotInFont ? kHollowBox : font[code];
        // The wrap waits for the next glyph, so a full line followed by kNewLine moves down one
        // line, not two.
        if (column == kColumns) {
            ++line;
            column = 0;
            if (line >= lines)
                break;
        }
        const int left = column * kCellWidth;
        const int top = line * cellHeight;
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                lit[(top + r) * kWidth + left + c] = glyph[r][c] != 0 ? 1 : 0;
        ++column;
    }

    const QRgb on = options.inverse ? kGround : kInk;
    const QRgb off = options.inverse ? kInk : kGround;
    QImage picture(kWidth * zoom, kHeight * zoom, QImage::Format_RGB32);
    const int width = kWidth * zoom;
    for (int y = 0; y < kHeight; ++y) {
        auto* first = reinterpret_cast<QRgb*>(picture.scanLine(y * zoom));
        for (int x = 0; x < kWidth; ++x)
            std::fill_n(first + x * zoom, zoom, lit[y * kWidth + x] ? on : off);
        for (int copy = 1; copy < zoom; ++copy)
            std::memcpy(picture.scanLine(y * zoom + copy), first, sizeof(QRgb) * std::size_t(width));
    }
    return picture;
}

QByteArray encodePng(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

WriteResult writePng(const QString& path, const QImage& picture) {
    return writeFile(path, encodePng(picture));
}

} // namespace formats::calcscreen
