// The font sheet as a PNG file: Qt Gui's PNG writer.
#include "formats/sheetpng.h"

#include <QBuffer>
#include <QImage>

#include "formats/sheetbitmap.h"

namespace formats::sheetpng {

QByteArray encode(const model::FontDots& dots, int scale) {
    if (scale < 1 || scale > sheetbitmap::kMaxScale)
        return {};
    // Pure black and white: one bit a pixel loses nothing.
    const QImage picture =
        sheetbitmap::render(dots, scale).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace formats::sheetpng
