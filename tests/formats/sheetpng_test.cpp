// The font sheet as PNG: the pixels of the bitmap export, at every scale.
#include "formats/sheetpng.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include "formats/sheetbitmap.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

class SheetPng : public testsupport::TempFolderTest {};

TEST_F(SheetPng, HasThePixelsOfTheBitmapAtEachScale) {
    const model::FontDots dots = testsupport::randomFont(7);
    for (int scale = 1; scale <= formats::sheetbitmap::kMaxScale; ++scale) {
        SCOPED_TRACE(scale);
        const QString file = path(QStringLiteral("sheet%1.png").arg(scale));
        ASSERT_TRUE(formats::sheetpng::write(file, dots, scale).ok());
        QImage png;
        ASSERT_TRUE(png.load(file, "PNG"));
        // The expected pixels come from the BMP export, decoded by Qt, so the two exports are held
        // to each other.
        const QImage bmp = QImage::fromData(formats::sheetbitmap::encode(dots, scale, true), "BMP");
        ASSERT_FALSE(bmp.isNull());
        // QImage equality also depends on the pixel format, and the two files may load in
        // different ones. Converting both leaves only the colours to compare.
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), bmp.convertToFormat(QImage::Format_RGB32));
    }
    // The scales just outside the range, 0 and one past the largest, must be refused without
    // leaving a file behind.
    for (const int scale : {0, formats::sheetbitmap::kMaxScale + 1}) {
        const QString file = path(QStringLiteral("bad%1.png").arg(scale));
        EXPECT_FALSE(formats::sheetpng::write(file, dots, scale).ok()) << scale;
        EXPECT_FALSE(QFile::exists(file)) << scale;
    }
}

} // namespace
