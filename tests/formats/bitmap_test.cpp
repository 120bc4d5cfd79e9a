/*
 * Checks the font sheet picture, both as the QImage from render and as the BMP bytes from encode
 * and write, against colours worked out here from the cell geometry. expectBlack gives the colour
 * of one pixel, expectPicture applies it to a whole QImage, and Bmp decodes encoded bytes by hand,
 * so that header, row order and padding are tested too. The sheet is a grid of 16 by 16 cells,
 * each 6 by 8 pixels at scale 1, with white lines between the glyphs and around them.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "formats/bitmap.h"
#include "test_fonts.h"

namespace {

namespace bitmap = formats::bitmap;

// Whether pixel (x, y) at the scale shows a set dot, worked out from the cell geometry alone.
bool expectBlack(const model::FontDots& dots, int scale, int x, int y) {
    // At scale 2, pixel (190, 254) is (95, 127) at scale 1: cell column 15, cell row 15, c = 95 -
    // 90 - 1 = 4 and r = 127 - 120 - 1 = 6, so it shows dots[255][6][4].
    const int bx = x / scale, by = y / scale;
    const int cc = bx / 6, cr = by / 8;
    // The - 1 steps over the white line at the left and top of each cell, where c or r becomes -1.
    // The remainders stay below 6 and 8, so c is at most 4 and r at most 6 and no upper check is
    // needed.
    const int c = bx - 6 * cc - 1, r = by - 8 * cr - 1;
    // The closing lines, bx = 96 and by = 128, give cc or cr = 16. They must be turned away before
    // the lookup, which would otherwise pick a wrong glyph or run past the 256th.
    if (cc > 15 || cr > 15 || c < 0 || r < 0)
        return false;
    return dots[16 * cr + cc][r][c] != 0;
}

void expectPicture(const QImage& image, const model::FontDots& dots, int scale) {
    // 97 is 16 * 6 + 1 and 129 is 16 * 8 + 1. The size is asserted first because the loops take
    // their bounds from the image, and an empty one would pass unseen. A failed ASSERT leaves only
    // this helper, so the caller goes on with its next scale.
    ASSERT_EQ(image.width(), 97 * scale);
    ASSERT_EQ(image.height(), 129 * scale);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), expectBlack(dots, scale, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                << x << "," << y << " at scale " << scale;
}

TEST(Bitmap, SizesForEachScale) {
    const struct {
        int scale, width, height;
    } cases[] = {{1, 97, 129}, {2, 194, 258}, {3, 291, 387}, {4, 388, 516}};
    for (const auto& c : cases) {
        // The empty braces make a font with every dot zero; the sheet has its full size even so.
        const QImage image = bitmap::render({}, c.scale);
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.scale;
    }
}

TEST(Bitmap, AnAllClearFontIsAllWhite) {
    for (int scale = 1; scale <= 4; ++scale) {
        const QImage image = bitmap::render({}, scale);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
    }
}

TEST(Bitmap, CornerDots) {
    model::FontDots dots{};
    dots[0][0][0] = 1;
    // Glyph 255 is the last cell and (6, 4) its last dot, so the two dots mark opposite ends of
    // the sheet and catch a swapped row and column or a missing offset.
    dots[255][6][4] = 1;
    const QImage one = bitmap::render(dots, 1);
    EXPECT_EQ(one.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(one.pixel(0, 0), qRgb(255, 255, 255));
    // x = 15 * 6 + 4 + 1 = 95 and y = 15 * 8 + 6 + 1 = 127, one short of the closing white lines
    // checked next.
    EXPECT_EQ(one.pixel(95, 127), qRgb(0, 0, 0));
    for (int i = 0; i < 97; ++i)
        EXPECT_EQ(one.pixel(i, 128), qRgb(255, 255, 255));
    for (int i = 0; i < 129; ++i)
        EXPECT_EQ(one.pixel(96, i), qRgb(255, 255, 255));

    const QImage four = bitmap::render(dots, 4);
    // At scale 4 the dot at (1, 1) grows to the square from 4 to 7 in both directions, and the 12
    // by 12 window also shows the white around it.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(four.pixel(x, y) == qRgb(0, 0, 0), x >= 4 && x <= 7 && y >= 4 && y <= 7)
                << x << "," << y;

    const QImage two = bitmap::render(dots, 2);
    // The bottom right corner at scale 2: the last dot covers x 190 to 191 and y 254 to 255, and
    // the closing line takes the two pixels after it.
    for (int y = 250; y < 258; ++y)
        for (int x = 186; x < 194; ++x)
            EXPECT_EQ(two.pixel(x, y) == qRgb(0, 0, 0), x >= 190 && x <= 191 && y >= 254 && y <= 255)
                << x << "," << y;
}

TEST(Bitmap, EveryDotSetLeavesTheGapsWhite) {
    const model::FontDots full = testfonts::filledFont(1);
    for (int scale = 1; scale <= 4; ++scale)
        expectPicture(bitmap::render(full, scale), full, scale);
    const QImage one = bitmap::render(full, 1);
    // k runs to 16, not 15, to take in the closing lines at y = 128 and x = 96.
    for (int k = 0; k <= 16; ++k) {
        for (int i = 0; i < 97; ++i)
            EXPECT_EQ(one.pixel(i, 8 * k), qRgb(255, 255, 255));
        for (int i = 0; i < 129; ++i)
            EXPECT_EQ(one.pixel(6 * k, i), qRgb(255, 255, 255));
    }
}

TEST(Bitmap, RandomFontsAtEveryScale) {
    // The font is made twice from the same seed, so this relies on randomFont giving equal fonts
    // for equal seeds.
    for (int scale = 1; scale <= 4; ++scale)
        expectPicture(bitmap::render(testfonts::randomFont(30 + scale), scale),
                      testfonts::randomFont(30 + scale), scale);
}

TEST(Bitmap, AnyNonZeroDotIsBlack) {
    model::FontDots dots{};
    // Glyph 17 is 16 * 1 + 1, so it lies in cell row 1, cell column 1, and its dot is expected at
    // (10, 11). The value 200 shows that a dot counts as set by being non-zero, not by being 1.
    dots[17][2][3] = 200;
    EXPECT_EQ(bitmap::render(dots, 1).pixel(6 * 1 + 3 + 1, 8 * 1 + 2 + 1), qRgb(0, 0, 0));
}

// The BMP file read by hand: the headers, the colour table, bottom-up rows padded to 4 bytes.
struct Bmp {
    explicit Bmp(const QByteArray& b) : bytes(b) {}
    // BMP numbers are little-endian: the low byte comes first. The shift binds tighter than the
    // bitwise or, so no brackets are needed.
    unsigned u16(int offset) const { return u8(offset) | u8(offset + 1) << 8; }
    unsigned u32(int offset) const { return u16(offset) | u16(offset + 2) << 16; }
    // A char may be signed, so without the cast a byte such as 0xFF would widen to a huge unsigned
    // value and spoil u16 and u32.
    unsigned u8(int offset) const { return static_cast<unsigned char>(bytes[offset]); }
    int width() const { return int(u32(18)); }
    int height() const { return int(u32(22)); }
    int bitsPerPixel() const { return int(u16(28)); }
    // Bits per row rounded up to whole 32-bit words. At scale 1 a monochrome row takes (97 + 31) /
    // 32 * 4 = 16 bytes, a 24-bit row (2328 + 31) / 32 * 4 = 292.
    int stride() const { return (width() * bitsPerPixel() + 31) / 32 * 4; }
    // Entries of 4 bytes follow the 14 + 40 header bytes and store blue, green, red, so the
    // offsets run backwards for qRgb.
    QRgb colour(int index) const {
        return qRgb(int(u8(54 + 4 * index + 2)), int(u8(54 + 4 * index + 1)), int(u8(54 + 4 * index)));
    }
    QRgb pixel(int x, int y) const {
        // The last picture row is stored first, so y = 0 is found height() - 1 strides into the
        // pixel data.
        const int row = int(u32(10)) + (height() - 1 - y) * stride();
        // The leftmost pixel is the top bit of its byte: x = 10 is in byte 1, shifted right by 7 -
        // 2 = 5.
        if (bitsPerPixel() == 1)
            return colour((u8(row + x / 8) >> (7 - x % 8)) & 1);
        const int at = row + 3 * x;
        return qRgb(int(u8(at + 2)), int(u8(at + 1)), int(u8(at)));
    }
    QByteArray bytes;
};

TEST(Bitmap, MonochromeFilesHoldOneBitPerPixelAndTwoColours) {
    for (int scale = 1; scale <= 4; ++scale) {
        const model::FontDots dots = testfonts::randomFont(40 + scale);
        const Bmp bmp(bitmap::encode(dots, scale, true));
        ASSERT_EQ(bmp.bytes.left(2), "BM");
        EXPECT_EQ(bmp.u32(2), unsigned(bmp.bytes.size()));
        EXPECT_EQ(bmp.u32(14), 40u);
        EXPECT_EQ(bmp.width(), 97 * scale);
        EXPECT_EQ(bmp.height(), 129 * scale); // positive: rows stored bottom-up
        EXPECT_EQ(bmp.u16(26), 1u);
        EXPECT_EQ(bmp.bitsPerPixel(), 1);
        EXPECT_EQ(bmp.u32(30), 0u); // no compression
        // File header, info header and two colour entries of 4 bytes: the pixels start at byte 62.
        EXPECT_EQ(bmp.u32(10), 14u + 40u + 8u);
        EXPECT_EQ(bmp.bytes.size(), 62 + bmp.stride() * 129 * scale);
        EXPECT_EQ(bmp.colour(0), qRgb(0, 0, 0));
        EXPECT_EQ(bmp.colour(1), qRgb(255, 255, 255));
        EXPECT_EQ(bmp.u32(46), 2u); // colours used
        for (int y = 0; y < bmp.height(); ++y)
            for (int x = 0; x < bmp.width(); ++x)
                ASSERT_EQ(bmp.pixel(x, y),
                          expectBlack(dots, scale, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << x << "," << y << " at scale " << scale;
    }
}

TEST(Bitmap, ColourFilesHoldTwentyFourBitsPerPixel) {
    for (int scale = 1; scale <= 4; ++scale) {
        const model::FontDots dots = testfonts::randomFont(50 + scale);
        const Bmp bmp(bitmap::encode(dots, scale, false));
        ASSERT_EQ(bmp.bytes.left(2), "BM");
        EXPECT_EQ(bmp.u32(2), unsigned(bmp.bytes.size()));
        EXPECT_EQ(bmp.u32(14), 40u);
        EXPECT_EQ(bmp.width(), 97 * scale);
        EXPECT_EQ(bmp.height(), 129 * scale);
        EXPECT_EQ(bmp.bitsPerPixel(), 24);
        EXPECT_EQ(bmp.u32(30), 0u);
        // With no colour table the pixels follow the headers directly.
        EXPECT_EQ(bmp.u32(10), 54u);
        EXPECT_EQ(bmp.bytes.size(), 54 + bmp.stride() * 129 * scale);
        for (int y = 0; y < bmp.height(); ++y)
            for (int x = 0; x < bmp.width(); ++x)
                ASSERT_EQ(bmp.pixel(x, y),
                          expectBlack(dots, scale, x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << x << "," << y << " at scale " << scale;
    }
}

TEST(Bitmap, BothModesShowTheSamePicture) {
    const model::FontDots dots = testfonts::randomFont(60);
    const Bmp mono(bitmap::encode(dots, 3, true));
    const Bmp colour(bitmap::encode(dots, 3, false));
    ASSERT_EQ(mono.width(), 291);
    ASSERT_EQ(mono.height(), 387);
    ASSERT_EQ(colour.width(), 291);
    ASSERT_EQ(colour.height(), 387);
    for (int y = 0; y < 387; ++y)
        for (int x = 0; x < 291; ++x)
            ASSERT_EQ(mono.pixel(x, y), colour.pixel(x, y)) << x << "," << y;
    // The same font gives the same bytes every time, row padding included.
    EXPECT_EQ(bitmap::encode(dots, 3, true), mono.bytes);
    // The pixel loop above can't see padding. At this scale a 24-bit row has 873 bytes of pixels
    // in a stride of 876, and uninitialised padding would show up only in this comparison.
    EXPECT_EQ(bitmap::encode(dots, 3, false), colour.bytes);
}

TEST(Bitmap, WriteStoresTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const model::FontDots dots = testfonts::randomFont(61);
    const QString file = dir.filePath("sheet.bmp");
    ASSERT_TRUE(bitmap::write(file, dots, 2, true).ok());
    EXPECT_EQ(testfonts::readAll(file), bitmap::encode(dots, 2, true));
    ASSERT_TRUE(bitmap::write(file, dots, 1, false).ok()); // replaces the file
    EXPECT_EQ(testfonts::readAll(file), bitmap::encode(dots, 1, false));
    // The parent folder does not exist, so the write must fail on opening and give a reason.
    const formats::WriteResult failed = bitmap::write(dir.filePath("no/such/sheet.bmp"), dots, 1, true);
    EXPECT_EQ(failed.status, formats::WriteStatus::OpenFailed);
    EXPECT_FALSE(failed.detail.isEmpty());
}

} // namespace
