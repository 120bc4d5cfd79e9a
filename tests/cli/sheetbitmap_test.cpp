/*
 * Checks that the sheet reader takes back the pictures the bitmap writer makes and refuses ones
 * that depart from their layout. Sample dots go through encode() and decode() in memory, then
 * through a file with write() and read(). The refusals start from one good sheet at scale 2 and
 * spoil a single property per case, such as size, colour, gaps, evenness of a block or file
 * format. The expected detail text tells these cases apart, because they share one status.
 */
#include "formats/sheetbitmap.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "formats/bitmap.h"
#include "samplefont.h"

namespace {

using formats::ReadStatus;

// Encodes the image in memory; the buffer writes straight into `bytes`. The format can be changed
// to make a valid picture of a kind the reader must refuse.
QByteArray save(const QImage& image, const char* format = "BMP") {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(SheetBitmapRoundTrip, EveryScaleInBothModesReadsBackToTheSameDots) {
    const model::FontDots dots = testfont::sample();
    for (int scale = 1; scale <= formats::sheetbitmap::kMaxScale; ++scale) {
        for (const bool monochrome : {true, false}) {
            const formats::ReadResult result =
                formats::sheetbitmap::decode(formats::bitmap::encode(dots, scale, monochrome));
            ASSERT_TRUE(result.ok()) << scale << " " << monochrome << ": " << result.detail.toStdString();
            EXPECT_EQ(result.dots, dots) << scale << " " << monochrome;
        }
    }
}

TEST(SheetBitmapRead, ReadsAFileAndRefusesAMissingOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("sheet.bmp"));
    const model::FontDots dots = testfont::sample();
    ASSERT_TRUE(formats::bitmap::write(path, dots, 3, false).ok());
    const formats::ReadResult result = formats::sheetbitmap::read(path);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(result.dots, dots);
    // A file that cannot be opened has its own status, distinct from the one for a file whose
    // content is refused.
    EXPECT_EQ(formats::sheetbitmap::read(dir.filePath(QStringLiteral("missing.bmp"))).status,
              ReadStatus::OpenFailed);
}

TEST(SheetBitmapDecode, RefusesPicturesTheEditorDoesNotWrite) {
    // Each case changes the 200 % picture of the sample font. Dot (0, 0) of character 17 is base pixel
    // (7, 9), the block from (14, 18) to (15, 19); base column 6 and base row 128 are gaps.
    const QImage sheet = formats::bitmap::render(testfont::sample(), 2);
    // Every change is made on a fresh copy, so the cases do not add up and `sheet` stays good.
    const auto changed = [&sheet](const std::function<void(QImage&)>& change) {
        QImage image = sheet.copy();
        change(image);
        return save(image);
    };
    // Flipping the pixel, rather than setting a fixed colour, makes it differ from the other three
    // of its 2 x 2 block whether the dot is set or clear.
    const auto invert = [](QImage& image, int x, int y) {
        image.setPixel(x, y, image.pixel(x, y) == qRgb(0, 0, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    };
    const QByteArray good = save(sheet);
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* detail; // a part of the refusal's detail
    };
    // At scale 2 a pixel's base position is half its coordinates, rounded down: (12, 40) is base
    // (6, 20), in a gap column, and (100, 257) is base (50, 128), in the closing row. A picture of
    // 194 x 129 would be scale 2 across but 1 down.
    const std::vector<Case> cases = {
        {"one column too many", save(QImage(98 * 2, 129 * 2, QImage::Format_RGB32)), "not 97 x 129"},
        {"scale 5", formats::bitmap::encode(testfont::sample(), 5, true), "not 97 x 129"},
        {"not the same scale across and down", save(QImage(97 * 2, 129, QImage::Format_Mono)),
         "not 97 x 129"},
        {"a grey pixel", changed([](QImage& i) { i.setPixel(14, 18, qRgb(128, 128, 128)); }), "neither"},
        {"an almost white pixel", changed([](QImage& i) { i.setPixel(0, 0, qRgb(255, 255, 254)); }),
         "neither"},
        {"a black gap pixel", changed([](QImage& i) { i.setPixel(12, 40, qRgb(0, 0, 0)); }), "gap"},
        {"the closing row black", changed([](QImage& i) { i.setPixel(100, 257, qRgb(0, 0, 0)); }), "gap"},
        {"a block of two colours", changed([&invert](QImage& i) { invert(i, 15, 19); }),
         "dot (0, 0) of character 17"},
        {"a PNG picture", save(sheet, "PNG"), "not a BMP"},
        {"text", "hello, world", "not a BMP"},
        {"a BMP header alone", good.first(54), "not a BMP"},
    };
    for (const Case& c : cases) {
        const formats::ReadResult result = formats::sheetbitmap::decode(c.bytes);
        // The status alone would let a case pass when refused for the wrong reason, so the detail
        // is checked as well.
        EXPECT_EQ(result.status, ReadStatus::NotSheetBitmap) << c.what;
        EXPECT_TRUE(result.detail.contains(QLatin1String(c.detail)))
            << c.what << ": " << result.detail.toStdString();
    }
}

} // namespace
