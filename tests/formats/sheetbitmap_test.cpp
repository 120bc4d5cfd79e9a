// The font sheet bitmap: the picture and the BMP bytes written, and the reader that takes back only
// what the writer makes.
#include "formats/sheetbitmap.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <functional>
#include <vector>

#include "tests/support/fonts.h"
#include "tests/support/kind_samples.h"
#include "tests/support/temp_folder.h"

namespace {

namespace sheetbitmap = formats::sheetbitmap;
using formats::ReadStatus;

// Whether pixel (x, y) at the scale shows a set dot, worked out from the cell geometry alone.
bool expectBlack(const model::FontDots& dots, int scale, int x, int y) {
    // Integer division folds each scale x scale block onto one base pixel. At scale 3, x = 285 to
    // 287 all give bx 95.
    const int bx = x / scale, by = y / scale;
    // A cell is 6 base pixels wide and 8 high: one gap column and one gap row, then the 5 x 7
    // dots.
    const int cc = bx / 6, cr = by / 8;
    // The gap comes first in each cell, on the left and on top, so there c or r is -1. Base pixel
    // (95, 127) gives cc = cr = 15, c = 95 - 90 - 1 = 4 and r = 127 - 120 - 1 = 6, the last dot of
    // character 255.
    const int c = bx - 6 * cc - 1, r = by - 8 * cr - 1;
    // The closing column 96 and row 128 belong to a seventeenth cell that does not exist. This
    // test has to come before the lookup, which would otherwise index outside the font.
    if (cc > 15 || cr > 15 || c < 0 || r < 0)
        return false;
    // Characters run left to right, 16 to a row, and a dot is addressed by row before column.
    return dots[16 * cr + cc][r][c] != 0;
}

// Every pixel of a QImage or of a decoded BMP file, against the geometry.
template <typename Picture>
void expectPixels(const Picture& picture, const model::FontDots& dots, int scale) {
    // The assertion ends only this function at the first wrong pixel. A caller that must stop as
    // well wraps the call in ASSERT_NO_FATAL_FAILURE.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y),
                      expectBlack(dots, scale, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y << " at scale " << scale;
}

// The size is checked first because expectPixels walks the picture's own width and height: an
// empty picture would pass it without one comparison.
void expectPicture(const QImage& image, const model::FontDots& dots, int scale) {
    // 16 cells of 6 columns and the closing gap make 97; 16 cells of 8 rows and the closing gap
    // make 129.
    ASSERT_EQ(image.width(), 97 * scale);
    ASSERT_EQ(image.height(), 129 * scale);
    expectPixels(image, dots, scale);
}

TEST(SheetBitmap, SizesForEachScale) {
    // The sizes are written out rather than multiplied, so they do not repeat the arithmetic under
    // test.
    const struct {
        int scale, width, height;
    } cases[] = {{1, 97, 129}, {2, 194, 258}, {3, 291, 387}, {4, 388, 516}};
    for (const auto& c : cases) {
        const QImage image = sheetbitmap::render({}, c.scale);
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.scale;
    }
}

TEST(SheetBitmap, AnAllClearFontIsAllWhite) {
    for (int scale = 1; scale <= 4; ++scale) {
        const QImage image = sheetbitmap::render({}, scale);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
    }
}

TEST(SheetBitmap, CornerDots) {
    // The braces clear the dots; the two set below are the first dot of the first character and
    // the last dot of the last one.
    model::FontDots dots{};
    dots[0][0][0] = 1;
    dots[255][6][4] = 1;
    const QImage one = sheetbitmap::render(dots, 1);
    EXPECT_EQ(one.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(one.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(one.pixel(95, 127), qRgb(0, 0, 0));
    // The last dot, at (95, 127), touches the closing row and column, so a picture moved by one
    // pixel would blacken one of them.
    for (int i = 0; i < 97; ++i)
        EXPECT_EQ(one.pixel(i, 128), qRgb(255, 255, 255));
    for (int i = 0; i < 129; ++i)
        EXPECT_EQ(one.pixel(96, i), qRgb(255, 255, 255));

    // At scale 4 base pixel (1, 1) becomes the block from 4 to 7 both ways. The 12 x 12 window
    // also takes in the gap before it and the clear dots after it, so a block of the wrong size
    // shows.
    const QImage four = sheetbitmap::render(dots, 4);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(four.pixel(x, y) == qRgb(0, 0, 0), x >= 4 && x <= 7 && y >= 4 && y <= 7)
                << x << "," << y;

    // The same check at the far corner: at scale 2 base pixel (95, 127) covers x 190 to 191 and y
    // 254 to 255, and the window ends at the picture's last pixel, (193, 257).
    const QImage two = sheetbitmap::render(dots, 2);
    for (int y = 250; y < 258; ++y)
        for (int x = 186; x < 194; ++x)
            EXPECT_EQ(two.pixel(x, y) == qRgb(0, 0, 0), x >= 190 && x <= 191 && y >= 254 && y <= 255)
                << x << "," << y;
}

TEST(SheetBitmap, EveryDotSetLeavesTheGapsWhite) {
    const model::FontDots full = testsupport::filledFont(1);
    for (int scale = 1; scale <= 4; ++scale)
        expectPicture(sheetbitmap::render(full, scale), full, scale);
    const QImage one = sheetbitmap::render(full, 1);
    // 17 gap lines run each way, the closing ones included: rows 0, 8 up to 128 and columns 0, 6
    // up to 96.
    for (int k = 0; k <= 16; ++k) {
        for (int i = 0; i < 97; ++i)
            EXPECT_EQ(one.pixel(i, 8 * k), qRgb(255, 255, 255));
        for (int i = 0; i < 129; ++i)
            EXPECT_EQ(one.pixel(6 * k, i), qRgb(255, 255, 255));
    }
}

TEST(SheetBitmap, RandomFontsAtEveryScale) {
    // The font is made twice from one seed, which works only because equal seeds give equal fonts.
    // Each scale has a seed of its own, 31 to 34.
    for (int scale = 1; scale <= 4; ++scale)
        expectPicture(sheetbitmap::render(testsupport::randomFont(30 + scale), scale),
                      testsupport::randomFont(30 + scale), scale);
}

TEST(SheetBitmap, AnyNonZeroDotIsBlack) {
    model::FontDots dots{};
    // Character 17 stands in cell column 1 and cell row 1, so row 2, column 3 lands on pixel (10,
    // 11). The value 200 shows that a dot is tested against zero, not against 1.
    dots[17][2][3] = 200;
    EXPECT_EQ(sheetbitmap::render(dots, 1).pixel(6 * 1 + 3 + 1, 8 * 1 + 2 + 1), qRgb(0, 0, 0));
}

// The BMP file read by hand: the headers, the colour table, bottom-up rows padded to 4 bytes.
struct Bmp {
    explicit Bmp(const QByteArray& b) : bytes(b) {}
    // BMP numbers are little-endian. The shift binds tighter than the bitwise or, so the second
    // byte is moved up before the two are joined.
    unsigned u16(int offset) const { return u8(offset) | u8(offset + 1) << 8; }
    unsigned u32(int offset) const { return u16(offset) | u16(offset + 2) << 16; }
    // QByteArray holds char, which may be signed; without the cast a byte of 0xFF could widen to a
    // huge unsigned value and spoil the numbers built from it.
    unsigned u8(int offset) const { return static_cast<unsigned char>(bytes[offset]); }
    int width() const { return int(u32(18)); }
    int height() const { return int(u32(22)); }
    int bitsPerPixel() const { return int(u16(28)); }
    // Rows are padded to whole groups of 32 bits. 97 pixels take (97 + 31) / 32 * 4 = 16 bytes at
    // one bit each, and 292 bytes at 24 bits, one more than the 291 used.
    int stride() const { return (width() * bitsPerPixel() + 31) / 32 * 4; }
    // The table follows the 14 and 40 byte headers, at 54, with four bytes to a colour in the
    // order blue, green, red, unused.
    QRgb colour(int index) const {
        return qRgb(int(u8(54 + 4 * index + 2)), int(u8(54 + 4 * index + 1)), int(u8(54 + 4 * index)));
    }
    QRgb pixel(int x, int y) const {
        // The pixel data starts where the header field at 10 says. The bottom row is stored first,
        // so y = height - 1 is at offset 0 from there.
        const int row = int(u32(10)) + (height() - 1 - y) * stride();
        // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1, shifted down by
        // 5. The bit is an index into the colour table, not a colour.
        if (bitsPerPixel() == 1)
            return colour((u8(row + x / 8) >> (7 - x % 8)) & 1);
        const int at = row + 3 * x;
        return qRgb(int(u8(at + 2)), int(u8(at + 1)), int(u8(at)));
    }
    QByteArray bytes;
};

TEST(SheetBitmap, MonochromeFilesHoldOneBitPerPixelAndTwoColours) {
    for (int scale = 1; scale <= 4; ++scale) {
        const model::FontDots dots = testsupport::randomFont(40 + scale);
        const Bmp bmp(sheetbitmap::encode(dots, scale, true));
        ASSERT_EQ(bmp.bytes.left(2), "BM");
        EXPECT_EQ(bmp.u32(2), unsigned(bmp.bytes.size()));
        EXPECT_EQ(bmp.u32(14), 40u);
        EXPECT_EQ(bmp.width(), 97 * scale);
        EXPECT_EQ(bmp.height(), 129 * scale); // positive: rows stored bottom-up
        EXPECT_EQ(bmp.u16(26), 1u);
        EXPECT_EQ(bmp.bitsPerPixel(), 1);
        EXPECT_EQ(bmp.u32(30), 0u); // no compression
        EXPECT_EQ(bmp.u32(10), 14u + 40u + 8u);
        // At scale 2 a row of 194 pixels takes 28 bytes, so the file has 62 + 28 * 258 = 7286
        // bytes.
        EXPECT_EQ(bmp.bytes.size(), 62 + bmp.stride() * 129 * scale);
        // Black is index 0, so a set dot is stored as a clear bit.
        EXPECT_EQ(bmp.colour(0), qRgb(0, 0, 0));
        EXPECT_EQ(bmp.colour(1), qRgb(255, 255, 255));
        EXPECT_EQ(bmp.u32(46), 2u); // colours used
        ASSERT_NO_FATAL_FAILURE(expectPixels(bmp, dots, scale));
    }
}

TEST(SheetBitmap, ColourFilesHoldTwentyFourBitsPerPixel) {
    for (int scale = 1; scale <= 4; ++scale) {
        const model::FontDots dots = testsupport::randomFont(50 + scale);
        const Bmp bmp(sheetbitmap::encode(dots, scale, false));
        ASSERT_EQ(bmp.bytes.left(2), "BM");
        EXPECT_EQ(bmp.u32(2), unsigned(bmp.bytes.size()));
        EXPECT_EQ(bmp.u32(14), 40u);
        EXPECT_EQ(bmp.width(), 97 * scale);
        EXPECT_EQ(bmp.height(), 129 * scale);
        EXPECT_EQ(bmp.bitsPerPixel(), 24);
        EXPECT_EQ(bmp.u32(30), 0u);
        // With 24 bits per pixel there is no colour table and the pixels follow the headers
        // directly.
        EXPECT_EQ(bmp.u32(10), 54u);
        EXPECT_EQ(bmp.bytes.size(), 54 + bmp.stride() * 129 * scale);
        ASSERT_NO_FATAL_FAILURE(expectPixels(bmp, dots, scale));
    }
}

TEST(SheetBitmap, BothModesShowTheSamePicture) {
    const model::FontDots dots = testsupport::randomFont(60);
    const Bmp mono(sheetbitmap::encode(dots, 3, true));
    const Bmp colour(sheetbitmap::encode(dots, 3, false));
    // The loops below use fixed bounds, so the sizes must hold before any pixel is read from the
    // bytes.
    ASSERT_EQ(mono.width(), 291);
    ASSERT_EQ(mono.height(), 387);
    ASSERT_EQ(colour.width(), 291);
    ASSERT_EQ(colour.height(), 387);
    for (int y = 0; y < 387; ++y)
        for (int x = 0; x < 291; ++x)
            ASSERT_EQ(mono.pixel(x, y), colour.pixel(x, y)) << x << "," << y;
    // The same font gives the same bytes every time, row padding included.
    EXPECT_EQ(sheetbitmap::encode(dots, 3, true), mono.bytes);
    EXPECT_EQ(sheetbitmap::encode(dots, 3, false), colour.bytes);
}

class SheetBitmapFile : public testsupport::TempFolderTest {};

TEST_F(SheetBitmapFile, WriteStoresTheFile) {
    const model::FontDots dots = testsupport::randomFont(61);
    const QString file = m_dir.filePath("sheet.bmp");
    ASSERT_TRUE(sheetbitmap::write(file, dots, 2, true).ok());
    EXPECT_EQ(testsupport::readAll(file), sheetbitmap::encode(dots, 2, true));
    ASSERT_TRUE(sheetbitmap::write(file, dots, 1, false).ok()); // replaces the file
    EXPECT_EQ(testsupport::readAll(file), sheetbitmap::encode(dots, 1, false));
    // The writer does not create missing folders; it reports the failure with a reason.
    const formats::WriteResult failed =
        sheetbitmap::write(m_dir.filePath("no/such/sheet.bmp"), dots, 1, true);
    EXPECT_EQ(failed.status, formats::WriteStatus::OpenFailed);
    EXPECT_FALSE(failed.detail.isEmpty());
}

// ---- Reading back ----

QByteArray save(const QImage& image, const char* format = "BMP") {
    // Qt's own writer is used here, so the decoder can be given pictures that the sheet's encoder
    // would not make.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(SheetBitmapRoundTrip, EveryScaleInBothModesReadsBackToTheSameDots) {
    const model::FontDots dots = testsupport::sampleFont();
    for (int scale = 1; scale <= formats::sheetbitmap::kMaxScale; ++scale) {
        for (const bool monochrome : {true, false}) {
            // The decoder gets only the bytes and has to find the scale and the pixel format from
            // them.
            const formats::ReadResult result =
                formats::sheetbitmap::decode(formats::sheetbitmap::encode(dots, scale, monochrome));
            ASSERT_TRUE(result.ok()) << scale << " " << monochrome << ": " << result.detail.toStdString();
            EXPECT_EQ(result.dots, dots) << scale << " " << monochrome;
        }
    }
}

TEST_F(SheetBitmapFile, ReadsAFileAndRefusesAMissingOne) {
    const QString path = m_dir.filePath(QStringLiteral("sheet.bmp"));
    const model::FontDots dots = testsupport::sampleFont();
    ASSERT_TRUE(formats::sheetbitmap::write(path, dots, 3, false).ok());
    const formats::ReadResult result = formats::sheetbitmap::read(path);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(result.dots, dots);
    EXPECT_EQ(formats::sheetbitmap::read(m_dir.filePath(QStringLiteral("missing.bmp"))).status,
              ReadStatus::OpenFailed);
}

TEST(SheetBitmapDecode, RefusesPicturesTheEditorDoesNotWrite) {
    // Each case changes the 200 % picture of the sample font. Dot (0, 0) of character 17 is base pixel
    // (7, 9), the block from (14, 18) to (15, 19); base column 6 and base row 128 are gaps.
    const QImage sheet = formats::sheetbitmap::render(testsupport::sampleFont(), 2);
    // Each change works on a copy, so a case differs from the good sheet by its own change alone.
    const auto changed = [&sheet](const std::function<void(QImage&)>& change) {
        QImage image = sheet.copy();
        change(image);
        return save(image);
    };
    // Swapping black and white keeps to the two allowed colours, so the refusal has to come from a
    // block that disagrees with itself and not from the colour check.
    const auto invert = [](QImage& image, int x, int y) {
        image.setPixel(x, y, image.pixel(x, y) == qRgb(0, 0, 0) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    };
    const QByteArray good = save(sheet);
    // The two-colour file without its colour table: the pixels right after the headers, no colours
    // said to be used.
    const QByteArray noTable = testsupport::sheetBitmapWithoutColourTable();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* detail; // a part of the refusal's detail
    };
    // The blank pictures have uninitialised pixels, so their size has to be refused before the
    // pixels are looked at. Pixel (12, 40) is in gap column 6, and (100, 257) is base pixel (50,
    // 128), in the closing row but in no gap column.
    const std::vector<Case> cases = {
        {"one column too many", save(QImage(98 * 2, 129 * 2, QImage::Format_RGB32)), "not 97 x 129"},
        {"scale 5", formats::sheetbitmap::encode(testsupport::sampleFont(), 5, true), "not 97 x 129"},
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
        {"one bit per pixel and no colour table", noTable, "no colour table"},
    };
    for (const Case& c : cases) {
        const formats::ReadResult result = formats::sheetbitmap::decode(c.bytes);
        // All cases share one status, so the detail text is what shows that the intended check
        // refused the picture.
        EXPECT_EQ(result.status, ReadStatus::NotSheetBitmap) << c.what;
        EXPECT_TRUE(result.detail.contains(QLatin1String(c.detail)))
            << c.what << ": " << result.detail.toStdString();
    }
}

} // namespace
