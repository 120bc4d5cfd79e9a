#pragma once

#include <QByteArray>

#include "formats/result.h"

// The font sheet picture of the bitmap export (sheetbitmap::render: the same pixels at the same
// scale), written as a two-colour PNG file. Written only.
namespace formats::sheetpng {

// Empty for a scale outside 1 to sheetbitmap::kMaxScale (Qt Gui's PNG writer: fontedit_pictures).
QByteArray encode(const model::FontDots& dots, int scale);
// encode through the pictures (pictures.h), and the bytes written.
WriteResult write(const QString& path, const model::FontDots& dots, int scale);

} // namespace formats::sheetpng
