// The image control's drawing: inclusive pixel ranges, and whatever falls outside the raster clipped.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QScreen>

#include <algorithm>
#include <random>
#include <vector>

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

// The raster's pixels are made only when painted or read, with the drawing that reached beyond them
// replayed: whatever the order of drawing, resizing and painting, every paint and the final raster
// must be exactly those of a raster that took every drawing at once.
TEST(ImageDrawing, PaintsAndReadsAsIfEveryDrawingWentStraightToTheRaster) {
    // Draws onto a plain raster: inclusive corners in any order, clipped.
    const auto draw = [](QImage& image, int x1, int y1, int x2, int y2, QRgb colour) {
        const QRect rect =
            QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))) &
            image.rect();
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                image.setPixel(x, y, colour);
    };
    const QRgb colours[] = {kWhite, kInk, 0xFFC0C0C0, 0xFFFF0000, 0xFF000000};
    // Seeds 41 to 44 draw long without a paint until the end: the list of fills grows past the point
    // where the shown part's pixels are made. Seeds past 44 make a raster as large as the sheet's.
    for (unsigned seed = 1; seed <= 47; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto between = [&](int low, int high) {
            return std::uniform_int_distribution(low, high)(random);
        };
        platform::Image image;
        const bool large = seed > 44;
        // Up to 160 pixels a side: a large fill (4096 pixels or more) takes another path.
        const QSize first =
            large ? QSize(between(400, 721), between(560, 1009)) : QSize(between(1, 160), between(1, 160));
        const auto x = [&] { return between(-10, first.width() + 10); };
        const auto y = [&] { return between(-10, first.height() + 10); };
        image.resize(first);
        image.setPixel(-1, -1, kInk); // the first drawing makes the raster, at the control's size
        QImage expected(first, QImage::Format_RGB32);
        expected.fill(kWhite);
        const bool drawsLong = seed > 40 && !large;
        if (drawsLong) // shows a part of the raster only
            image.resize(between(1, first.width()), between(1, first.height()));
        const int steps = drawsLong ? 4000 : large ? 60 : 300;
        for (int step = 0; step <= steps; ++step) {
            int what = between(0, 19);
            if (drawsLong) // small drawing only, which leaves earlier drawing seen; a paint at the end
                what = step == steps ? 1 : (what <= 4 ? 5 + what : what);
            const QRgb colour = colours[between(0, 4)];
            const int x1 = x(), y1 = y();
            if (what == 0) { // the control changes size (the raster does not), mostly to a smaller one
                const bool larger = between(0, 4) == 0;
                image.resize(between(1, first.width() + (larger ? 20 : 0)),
                             between(1, first.height() + (larger ? 20 : 0)));
            } else if (what == 1) { // painted: its top-left part, white beyond the raster
                const QImage shown = image.grab().toImage().convertToFormat(QImage::Format_RGB32);
                QImage wanted(image.size(), QImage::Format_RGB32);
                wanted.fill(kWhite);
                for (int row = 0; row < std::min(wanted.height(), first.height()); ++row)
                    for (int column = 0; column < std::min(wanted.width(), first.width()); ++column)
                        wanted.setPixel(column, row, expected.pixel(column, row));
                ASSERT_TRUE(shown == wanted) << "painted differently at step " << step;
            } else if (what <= 4) { // a large fill: often hides earlier drawing
                const int x2 = x(), y2 = y();
                image.fillRect(x1, y1, x2, y2, colour);
                draw(expected, x1, y1, x2, y2, colour);
            } else if (what <= 9) { // a dot of the sheet or the editor
                const int x2 = x1 + between(0, 6), y2 = y1 + between(0, 6);
                image.fillRect(x1, y1, x2, y2, colour);
                draw(expected, x1, y1, x2, y2, colour);
            } else if (what <= 14) {
                const int length = between(-200, 200);
                if (what % 2) {
                    image.line(x1, y1, x1 + length, y1, colour);
                    draw(expected, x1, y1, x1 + length, y1, colour);
                } else {
                    image.line(x1, y1, x1, y1 + length, colour);
                    draw(expected, x1, y1, x1, y1 + length, colour);
                }
            } else {
                image.setPixel(x1, y1, colour);
                draw(expected, x1, y1, x1, y1, colour);
            }
        }
        EXPECT_EQ(image.raster(), expected);
    }
}

// A batch of fills paints as the same fills one at a time: dot squares, lines and large fills, inside,
// across and beyond the raster, on pixels made and on pixels not yet made (a large raster shown in
// part, as the sheet's at a small dot size).
TEST(ImageDrawing, ABatchOfFillsPaintsAsTheFillsOneAtATime) {
    const QRgb colours[] = {kWhite, kInk, 0xFFC0C0C0, 0xFFFF0000, 0xFF000000};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto between = [&](int low, int high) {
            return std::uniform_int_distribution(low, high)(random);
        };
        const QSize size = seed > 6 ? QSize(721, 1009) : QSize(between(1, 160), between(1, 160));
        platform::Image one, batch;
        for (platform::Image* image : {&one, &batch}) {
            image->resize(size);
            image->setPixel(-1, -1, kInk); // the raster, at the control's size
            image->resize(size / 2);       // shown in part
            image->show();
        }
        // What the window system was last given to show: only what was marked as changed is repainted.
        const auto onScreen = [](platform::Image& image) {
            QCoreApplication::processEvents();
            return image.screen()->grabWindow(image.winId()).toImage();
        };
        for (int round = 0; round < 40; ++round) {
            std::vector<platform::Image::Fill> fills(static_cast<std::size_t>(between(1, 300)));
            for (platform::Image::Fill& fill : fills) {
                const int x = between(-10, size.width() + 10), y = between(-10, size.height() + 10);
                const int kind = between(0, 9);
                // Across and down from (x, y), both ends included; leftwards and upwards when negative.
                const QSize extent = kind == 0   ? QSize(between(1, 300), between(-300, -1))
                                     : kind <= 2 ? QSize(1, between(-300, 300) | 1)
                                     : kind <= 4 ? QSize(between(-300, 300) | 1, 1)
                                                 : QSize(between(1, 9), between(1, 9));
                const int x2 = x + extent.width() - 1, y2 = y + extent.height() - 1;
                fill = {
                    QRect(QPoint(std::min(x, x2), std::min(y, y2)), QPoint(std::max(x, x2), std::max(y, y2))),
                    colours[between(0, 4)]};
                one.fillRect(x, y, x2, y2, fill.colour);
            }
            batch.fill(fills);
            if (round % 10 == 9) {
                ASSERT_TRUE(onScreen(batch) == onScreen(one)) << "painted differently";
            }
        }
        EXPECT_EQ(batch.raster(), one.raster());
    }
}

// Runs of rows paint as the same lines drawn with fillRect, one run of a colour at a time: lines
// inside, across and beyond every edge of the raster, of no length or no rows, on pixels made and on
// pixels not yet made, and what is shown on the screen with them.
TEST(ImageDrawing, RunsOfRowsPaintAsTheirLinesDrawnWithFillRect) {
    const QRgb colours[] = {kWhite, kInk, 0xFFC0C0C0, 0xFFFF0000, 0xFF000000};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto between = [&](int low, int high) {
            return std::uniform_int_distribution(low, high)(random);
        };
        const QSize size = seed > 6 ? QSize(721, 1009) : QSize(between(1, 160), between(1, 160));
        platform::Image byFills, byRows;
        for (platform::Image* image : {&byFills, &byRows}) {
            image->resize(size);
            image->setPixel(-1, -1, kInk); // the raster, at the control's size
            image->resize(size / 2);       // shown in part
            image->show();
        }
        const auto onScreen = [](platform::Image& image) {
            QCoreApplication::processEvents();
            return image.screen()->grabWindow(image.winId()).toImage();
        };
        // The lines of a round, each a few runs of one colour.
        std::vector<std::vector<QRgb>> lines(300);
        for (int round = 0; round < 40; ++round) {
            std::vector<platform::Image::Rows> rows(static_cast<std::size_t>(between(1, 300)));
            for (std::size_t i = 0; i < rows.size(); ++i) {
                std::vector<QRgb>& line = lines[i];
                line.clear();
                const int runs = between(0, 6);
                for (int run = 0; run < runs; ++run)
                    line.insert(line.end(), static_cast<std::size_t>(between(1, 40)), colours[between(0, 4)]);
                // Now and then far off the raster, where the line's end or the last row overflows an int.
                const bool far = between(0, 30) == 0;
                const QPoint topLeft =
                    far ? QPoint(between(0, 1) ? 2147483600 : -2147483600, between(-5, 5))
                        : QPoint(between(-60, size.width() + 10), between(-15, size.height() + 10));
                const int count = far ? 2147483647 : between(-1, 12);
                rows[i] = {topLeft, count, line};
                for (int start = 0; start < static_cast<int>(line.size());) {
                    int end = start + 1;
                    while (end < static_cast<int>(line.size()) && line[end] == line[start])
                        ++end;
                    const qint64 x1 = qint64(topLeft.x()) + start, x2 = qint64(topLeft.x()) + end - 1;
                    const qint64 y2 = qint64(topLeft.y()) + count - 1;
                    if (count > 0 && x2 >= 0 && x1 < size.width() && y2 >= 0 && topLeft.y() < size.height())
                        byFills.fillRect(static_cast<int>(std::max<qint64>(x1, -1)), topLeft.y(),
                                         static_cast<int>(std::min<qint64>(x2, size.width())),
                                         static_cast<int>(std::min<qint64>(y2, size.height())), line[start]);
                    start = end;
                }
            }
            byRows.copyRows(rows);
            if (round % 10 == 9) {
                ASSERT_TRUE(onScreen(byRows) == onScreen(byFills)) << "painted differently";
            }
        }
        EXPECT_EQ(byRows.raster(), byFills.raster());
    }
}

// What a paint is asked to copy after some drawing: the rectangles drawn on, those close together as
// one, and not everything between drawings far apart.
TEST(ImageDrawing, RepaintsWhatChangedAndNotEverythingBetween) {
    // The paint events' regions, as the window system asks for them.
    struct PaintRegions : QObject {
        QRegion painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    };
    // Dot squares of 4 pixels a grid line apart, as on the sheet at dot size 4.
    const auto dot = [](int X, int Y) { return QRect(5 * X + 1, 5 * Y + 1, 4, 4); };
    const struct {
        const char* what;
        std::vector<QRect> drawn;
        QRegion painted; // empty: over what was drawn, and far less than everything
    } cases[] = {
        {"two corners",
         {QRect(0, 0, 1, 1), QRect(399, 559, 1, 1)},
         QRegion(0, 0, 1, 1) + QRegion(399, 559, 1, 1)},
        {"a row of dots", {dot(3, 7), dot(4, 7), dot(5, 7), dot(6, 7)}, QRegion(QRect(16, 36, 19, 4))},
        {"two glyphs' dots far apart",
         {dot(0, 0), dot(1, 0), dot(0, 1), dot(1, 1), dot(78, 110), dot(79, 110), dot(78, 111), dot(79, 111)},
         QRegion(QRect(1, 1, 9, 9)) + QRegion(QRect(391, 551, 9, 9))},
        {"a diagonal of dots",
         {dot(0, 0), dot(9, 9), dot(18, 18), dot(27, 27), dot(36, 36), dot(45, 45), dot(54, 54), dot(63, 63),
          dot(72, 72), dot(79, 79), dot(0, 111), dot(79, 0)},
         QRegion()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Image image;
        image.resize(401, 561);
        image.fillRect(0, 0, 400, 560, kWhite);
        image.show();
        QCoreApplication::processEvents();
        PaintRegions regions;
        image.installEventFilter(&regions);
        QRegion drawn;
        for (const QRect& rect : c.drawn) {
            image.fillRect(rect.left(), rect.top(), rect.right(), rect.bottom(), kInk);
            drawn += rect;
        }
        QCoreApplication::processEvents();
        if (!c.painted.isEmpty()) {
            EXPECT_EQ(regions.painted, c.painted);
        } else {
            EXPECT_EQ(regions.painted & drawn, drawn);
            qint64 area = 0;
            for (const QRect& rect : regions.painted)
                area += qint64(rect.width()) * rect.height();
            EXPECT_LT(area, 401 * 561 / 4);
        }
    }
}
