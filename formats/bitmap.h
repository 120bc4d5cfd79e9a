#pragma once

#include <QByteArray>
#include <QImage>

#include "formats/result.h"

// The font sheet bitmap: 16 x 16 cells of 6 x 8 pixels (5 x 7 dots and a white gap), plus a closing
// white column and row: 97 x 129 pixels, scaled by a whole number 1 to 4.
namespace formats::bitmap {

constexpr int kBaseWidth = 97;
constexpr int kBaseHeight = 129;

// The picture at the given scale, pure black and white.
QImage render(const model::FontDots& dots, int scale);

// BMP bytes: 1 bit per pixel with a two-entry colour table when monochrome, else 24 bits per pixel.
QByteArray encode(const model::FontDots& dots, int scale, bool monochrome);

WriteResult write(const QString& path, const model::FontDots& dots, int scale, bool monochrome);

} // namespace formats::bitmap
