#include "formats/sheetpng.h"

#include <QBuffer>
#include <QImage>

#include "formats/fileio.h"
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

WriteResult write(const QString& path, const model::FontDots& dots, int scale) {
    const QByteArray bytes = encode(dots, scale);
    if (bytes.isEmpty())
        return {WriteStatus::WriteFailed, QStringLiteral("No picture at scale %1").arg(scale)};
    return writeFile(path, bytes);
}

} // namespace formats::sheetpng
