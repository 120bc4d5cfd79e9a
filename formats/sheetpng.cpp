/*
 * Encodes the font sheet through the linked picture implementation before the target is touched,
 * so that missing picture code or an empty encoding returns a failure and leaves the file alone.
 */
#include "formats/sheetpng.h"

#include "formats/fileio.h"
#include "formats/pictures.h"

namespace formats::sheetpng {

WriteResult write(const QString& path, const model::FontDots& dots, int scale) {
    QString why;
    const Pictures* codecs = pictures(&why);
    if (!codecs)
        return noPicturesWritten(why);
    const QByteArray bytes = codecs->encodeSheetPng(dots, scale);
    if (bytes.isEmpty())
        return {WriteStatus::WriteFailed, QStringLiteral("No picture at scale %1").arg(scale)};
    return writeFile(path, bytes);
}

} // namespace formats::sheetpng
