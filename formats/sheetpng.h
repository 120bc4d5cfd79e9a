#pragma once

#include <QByteArray>

#include "formats/result.h"

// The font sheet picture of the bitmap export (sheetbitmap::render: the same pixels at the same
// scale), written as a two-colour PNG file. Written only.
namespace formats::sheetpng {

// Empty for a scale outside 1 to sheetbitmap::kMaxScale.
QByteArray encode(const model::FontDots& dots, int scale);
WriteResult write(const QString& path, const model::FontDots& dots, int scale);

} // namespace formats::sheetpng
