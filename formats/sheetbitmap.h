#pragma once

#include <QByteArray>

#include "formats/result.h"

// Reading back a font sheet bitmap as the editor writes it (see formats/bitmap.h): a BMP file of
// 97 x 129 pixels times a scale of 1 to 4, two-colour or colour. Every pixel is pure black or pure
// white, every dot is an s x s block of one colour, and the gap columns and rows between the cells
// are white. Anything else is refused with NotSheetBitmap and a detail that says why.
namespace formats::sheetbitmap {

// What the editor shows for a refused picture, before the detail.
inline constexpr char kNotSheetBitmap[] = "This file is not a Font Sheet Bitmap(*.bmp)!";

constexpr int kMaxScale = 4;

ReadResult decode(QByteArrayView bytes);
ReadResult read(const QString& path);

} // namespace formats::sheetbitmap
