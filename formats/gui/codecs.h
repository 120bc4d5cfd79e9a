#pragma once

#include "formats/pictures.h"

namespace formats {

// The picture code of fontedit_pictures behind the interface: what pictures() gives in a program
// linked with it, and what the module fontedit-pictures holds.
class PictureCodecs : public Pictures {
public:
    ReadResult decodeSheetBitmap(QByteArrayView bytes) const override;
    QByteArray encodeSheetPng(const model::FontDots& dots, int scale) const override;
    QByteArray encodeScreen(const model::FontDots& font, const std::vector<int>& codes,
                            const calcscreen::Options& options) const override;
    SourceResult decodeGrid(QByteArrayView bytes, const GridOptions& grid) const override;
    SourceResult decodeSheet(QByteArrayView bytes) const override;
};

} // namespace formats
