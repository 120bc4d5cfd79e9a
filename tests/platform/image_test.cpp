// The image control's drawing: inclusive pixel ranges, and whatever falls outside the raster clipped.
#include <gtest/gtest.h>

#include "platform/image.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kInk = 0xFF0000FF;

// Draws one operation on a fresh 10 x 8 control and compares every pixel of its raster with the
// rectangle (inclusive) that should have taken the ink; an empty expectation means nothing changed.
TEST(ImageDrawing, ClipsEveryOperationToTheRaster) {
    enum class Op { Fill, Line, Frame, Pixel };
    const struct {
        const char* what;
        Op op;
        int x1, y1, x2, y2;
        QRect inked; // for a frame: its outline
    } cases[] = {
        {"fill inside, corners given backwards", Op::Fill, 5, 4, 2, 1, QRect(QPoint(2, 1), QPoint(5, 4))},
        {"fill over every edge", Op::Fill, -5, -5, 100, 100, QRect(0, 0, 10, 8)},
        {"fill left of the raster", Op::Fill, -9, 0, -1, 7, QRect()},
        {"fill below the raster", Op::Fill, 0, 8, 9, 20, QRect()},
        {"row line running off both ends", Op::Line, -3, 2, 40, 2, QRect(0, 2, 10, 1)},
        {"column line below the raster", Op::Line, 3, 9, 3, 30, QRect()},
        {"column line from above", Op::Line, 9, -100, 9, 3, QRect(QPoint(9, 0), QPoint(9, 3))},
        {"frame wholly outside", Op::Frame, 20, 20, 30, 30, QRect()},
        {"frame larger than the raster", Op::Frame, -1, -1, 10, 8, QRect()},
        {"frame across the right edge", Op::Frame, 6, 2, 15, 5, QRect(QPoint(6, 2), QPoint(15, 5))},
        {"pixel inside", Op::Pixel, 9, 7, 9, 7, QRect(9, 7, 1, 1)},
        {"pixel left", Op::Pixel, -1, 0, -1, 0, QRect()},
        {"pixel right", Op::Pixel, 10, 0, 10, 0, QRect()},
        {"pixel below", Op::Pixel, 0, 8, 0, 8, QRect()},
        {"pixel far away", Op::Pixel, -2147483647, 2147483647, 0, 0, QRect()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Image image;
        image.resize(10, 8);
        switch (c.op) {
        case Op::Fill:
            image.fillRect(c.x1, c.y1, c.x2, c.y2, kInk);
            break;
        case Op::Line:
            image.line(c.x1, c.y1, c.x2, c.y2, kInk);
            break;
        case Op::Frame:
            image.frameRect(c.x1, c.y1, c.x2, c.y2, kInk);
            break;
        case Op::Pixel:
            image.setPixel(c.x1, c.y1, kInk);
            break;
        }
        ASSERT_EQ(image.raster().size(), QSize(10, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) {
                bool inked = c.inked.contains(x, y);
                if (c.op == Op::Frame)
                    inked = inked && (x == c.inked.left() || x == c.inked.right() || y == c.inked.top() ||
                                      y == c.inked.bottom());
                EXPECT_EQ(image.pixel(x, y), inked ? kInk : kWhite) << x << "," << y;
            }
    }
}

// The raster is made once, at the first drawing: a control that grows afterwards still clips to it.
TEST(ImageDrawing, KeepsTheRasterOfTheFirstDrawing) {
    platform::Image image;
    image.resize(4, 3);
    image.setPixel(0, 0, kInk);
    image.resize(20, 20);
    image.fillRect(0, 0, 19, 19, kInk);
    EXPECT_EQ(image.raster().size(), QSize(4, 3));
    EXPECT_EQ(image.pixel(3, 2), kInk);
}

} // namespace
