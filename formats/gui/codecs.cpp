/*
 * Passes each call of the picture interface on to the function that does the work; the class has
 * no fields, so one const instance can serve a whole program.
 */
#include "formats/gui/codecs.h"

#include <QImage>

#include "formats/picturegrid.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"

namespace formats {

ReadResult PictureCodecs::decodeSheetBitmap(QByteArrayView bytes) const {
    return sheetbitmap::decode(bytes);
}

QByteArray PictureCodecs::encodeSheetPng(const model::FontDots& dots, int scale) const {
    return sheetpng::encode(dots, scale);
}

QByteArray PictureCodecs::encodeScreen(const model::FontDots& font, const std::vector<int>& codes,
                                       const calcscreen::Options& options) const {
    // The drawn screen goes straight to PNG bytes in memory, without a file.
    return calcscreen::encodePng(calcscreen::render(font, codes, options));
}

SourceResult PictureCodecs::decodeGrid(QByteArrayView bytes, const GridOptions& grid) const {
    return picturegrid::decode(bytes, grid);
}

SourceResult PictureCodecs::decodeSheet(QByteArrayView bytes) const {
    return picturegrid::decodeSheet(bytes);
}

} // namespace formats
