// The sheet view and the glyph editor view on their own, on a font document with no window: each
// view's one mapping between pixels and dots, painting through it, and strokes as single steps; the
// sheet's painter on its own surfaces.
#include <QUndoStack>
#include <gtest/gtest.h>

#include "document/FontDocument.h"
#include "ui/GlyphEditorView.h"
#include "ui/SheetPainter.h"
#include "ui/SheetView.h"

namespace {

constexpr QRgb kSet = 0xFF000000;

void setDot(FontDocument& document, int glyph, int r, int c) {
    document.openStep();
    document.changeDot(glyph, r, c, 1);
    document.commitStep();
}

// Every pixel of every dot square, and the grid pixels left of and above it, map back to the dot,
// and the dot to the glyph dot it came from, at every dot size; painting puts the dot where the
// mapping says.
TEST(SheetView, HitMappingRoundTripsAtEveryDotSize) {
    FontDocument document;
    setDot(document, 0, 0, 0);
    setDot(document, 255, 6, 4);
    setDot(document, 37, 3, 2);
    SheetView sheet(document, nullptr);
    // Largest first: the raster is made at the first drawing, at the size then in force.
    for (int d = 8; d >= 2; --d) {
        sheet.setDotSize(d);
        sheet.paintSheet();
        ASSERT_EQ(sheet.size(), QSize(80 * (d + 1) + 1, 112 * (d + 1) + 1));
        for (int g = 0; g < model::kGlyphCount; ++g)
            for (int r = 0; r < model::kGlyphHeight; ++r)
                for (int c = 0; c < model::kGlyphWidth; ++c) {
                    const QPoint dot = SheetView::dotOf(g, r, c);
                    ASSERT_EQ(sheet.glyphDot(dot), (GlyphDot{g, r, c}));
                    const QRect square = sheet.dotRect(dot.x(), dot.y());
                    ASSERT_EQ(square.size(), QSize(d, d));
                    for (int y = square.top() - 1; y <= square.bottom(); ++y)
                        for (int x = square.left() - 1; x <= square.right(); ++x)
                            ASSERT_EQ(sheet.viewDotAt(x, y), dot) << d << ": " << x << "," << y;
                    const bool set = document.glyphs()[g].Dots[r][c] != 0;
                    ASSERT_EQ(sheet.pixel(square.left(), square.top()) == kSet, set) << g << " " << r << c;
                    ASSERT_EQ(sheet.pixel(square.right(), square.bottom()) == kSet, set)
                        << g << " " << r << c;
                }
        // Off the sheet, and its last pixel column and row, show no glyph dot; the nearest character
        // is one on the edge.
        const int last = 80 * (d + 1);
        const int bottom = 112 * (d + 1);
        for (const QPoint outside : {QPoint(-1, 5), QPoint(5, -1), QPoint(last, 5), QPoint(5, bottom)})
            EXPECT_FALSE(sheet.glyphDot(sheet.viewDotAt(outside.x(), outside.y())))
                << outside.x() << "," << outside.y();
        EXPECT_EQ(sheet.charNearest(-50, -50), 0);
        EXPECT_EQ(sheet.charNearest(last + 50, 3), 15);
        EXPECT_EQ(sheet.charNearest(3, bottom + 50), 240);
        EXPECT_EQ(sheet.charNearest(last + 50, bottom + 50), 255);
    }
}

TEST(GlyphEditorView, HitMappingRoundTripsAndPaintsTheShownGlyph) {
    FontDocument document;
    setDot(document, 65, 2, 3);
    GlyphEditorView editor(document, nullptr);
    editor.resize(GlyphEditorView::kWidth, GlyphEditorView::kHeight);
    editor.paintGrid();
    editor.showGlyph(65);
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c) {
            ASSERT_EQ(editor.glyphDot({c, r}), (GlyphDot{65, r, c}));
            const QRect cell = GlyphEditorView::dotRect(c, r);
            // The cell and the grid lines left of and above it.
            for (int y = cell.top() - 1; y <= cell.bottom(); ++y)
                for (int x = cell.left() - 1; x <= cell.right(); ++x)
                    ASSERT_EQ(editor.viewDotAt(x, y), QPoint(c, r)) << x << "," << y;
            const QRgb want = r == 2 && c == 3 ? kSet : GlyphEditorView::kClearDotColour;
            EXPECT_EQ(editor.pixel(cell.left(), cell.top()), want);
            EXPECT_EQ(editor.pixel(cell.right(), cell.bottom()), want);
        }
    // The right and bottom frame lines belong to the last column and row; beyond them, nothing.
    EXPECT_EQ(editor.viewDotAt(150, 210), QPoint(4, 6));
    for (const QPoint outside : {QPoint(151, 5), QPoint(5, 211), QPoint(-1, 5), QPoint(5, -1)})
        EXPECT_FALSE(editor.glyphDot(editor.viewDotAt(outside.x(), outside.y())))
            << outside.x() << "," << outside.y();
    // A ghost shows under clear dots only.
    editor.setGhost([](int c, int r) { return r == 2 && (c == 3 || c == 0); });
    editor.showGlyph(65);
    EXPECT_EQ(editor.pixel(GlyphEditorView::dotRect(0, 2).center().x(),
                           GlyphEditorView::dotRect(0, 2).center().y()),
              GlyphEditorView::kGhostColour);
    EXPECT_EQ(editor.pixel(GlyphEditorView::dotRect(3, 2).center().x(),
                           GlyphEditorView::dotRect(3, 2).center().y()),
              kSet);
}

// A stroke across two glyphs of the sheet is one step of the history, which undo takes back whole.
// Meanwhile a press of another button, in either view, does nothing; a left press ends it.
TEST(DotViews, AStrokeIsOneStepAndOtherButtonsWaitForIt) {
    FontDocument document;
    SheetView sheet(document, nullptr);
    GlyphEditorView editor(document, nullptr);
    editor.pairWith(sheet);
    sheet.setDotSize(4);
    editor.showGlyph(65);
    const model::FontDots before = model::dotsOf(document.glyphs());

    const QPoint from = SheetView::dotOf(65, 3, 1);
    sheet.pressDot(*sheet.glyphDot(from), from, true);
    EXPECT_TRUE(sheet.stroking());
    EXPECT_FALSE(sheet.strokeTo(from));               // still on the pressed dot
    EXPECT_TRUE(sheet.strokeTo(from + QPoint(6, 0))); // into glyph 66
    EXPECT_FALSE(editor.pressAllowed(1));
    EXPECT_FALSE(sheet.pressAllowed(2));
    EXPECT_TRUE(sheet.stroking());
    sheet.endStroke();
    EXPECT_FALSE(sheet.stroking());
    EXPECT_EQ(document.undoStack()->count(), 1);
    for (int c = 1; c < 5; ++c)
        EXPECT_EQ(document.glyphs()[65].Dots[3][c], 1) << c;
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(document.glyphs()[66].Dots[3][c], 1) << c;
    EXPECT_EQ(document.glyphs()[66].Dots[3][3], 0);
    document.undoStack()->undo();
    EXPECT_EQ(model::dotsOf(document.glyphs()), before);

    // A stroke of the editor whose release was never seen ends at the next left press, a step of its
    // own; a press that begins no stroke is a step at once.
    editor.pressDot(*editor.glyphDot({0, 0}), {0, 0}, true);
    EXPECT_TRUE(editor.strokeTo({4, 0}));
    EXPECT_TRUE(sheet.pressAllowed(0));
    EXPECT_FALSE(editor.stroking());
    editor.pressDot(*editor.glyphDot({2, 6}), {2, 6}, false);
    EXPECT_FALSE(editor.stroking());
    EXPECT_EQ(document.undoStack()->count(), 2);
    EXPECT_EQ(document.undoStack()->index(), 2);
    EXPECT_EQ(document.glyphs()[65].Dots[0][4], 1);
    EXPECT_EQ(document.glyphs()[65].Dots[6][2], 1);
}

// A glyph's dot rows, painted as ready lines of pixels, give the pixels of its dot squares painted one
// by one over the grid: every 5-bit row value at every dot size, in more pairs of colours than the
// painter keeps lines for, on a picture and on an image control, each cut through glyphs at its right
// and bottom edges (the control's raster also beyond the part of it made so far). The set dots of a
// glyph over a fresh grid are the same as those dot squares alone.
TEST(SheetPainter, GlyphRowsPaintAsTheirDotSquares) {
    const struct {
        QRgb set, clear;
    } pairs[] = {{SheetPainter::kSetDotColour, SheetPainter::kClearDotColour},
                 {SheetPainter::kSetDotColour, SheetView::kComparedDotColour},
                 {0xFF203040, SheetPainter::kClearDotColour},
                 {0xFF808080, 0xFF00FF00},
                 {SheetPainter::kClearDotColour, SheetPainter::kSetDotColour},
                 {0xFF123456, 0xFF654321}};
    // In round k, row r of glyph n takes the value (7n + r + k) mod 32: at every place on the sheet,
    // every value comes in turn, over another.
    const auto dotOfRound = [](int k, int n, int r, int c) { return ((7 * n + r + k) % 32 >> c & 1) != 0; };
    const auto glyphOfRound = [&](int k, int n) {
        model::GlyphDots dots{};
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                dots[r][c] = dotOfRound(k, n, r, c);
        return dots;
    };
    for (int d = 2; d <= 8; ++d) {
        const QSize sheet(SheetPainter::widthAt(d), SheetPainter::heightAt(d));
        for (const QSize size : {sheet, sheet - QSize(d + 3, 2 * d + 2)}) {
            SCOPED_TRACE(testing::Message()
                         << "dot size " << d << ", " << size.width() << " x " << size.height());
            QImage expected(size, QImage::Format_RGB32), picture(size, QImage::Format_RGB32);
            platform::Image control;
            control.resize(size);
            control.setPixel(-1, -1, 0); // the raster, at this size
            control.resize(size / 2);    // of which only a part is made while it is drawn on
            const SheetPainter dotByDot(d, SheetPainter::into(expected));
            const SheetPainter onPicture(d, SheetPainter::into(picture));
            const SheetPainter onControl(
                d, {[&](std::span<const platform::Image::Fill> fills) { control.fill(fills); },
                    [&](std::span<const platform::Image::Rows> rows) { control.copyRows(rows); }});
            for (const SheetPainter* painter : {&dotByDot, &onPicture, &onControl})
                painter->paintGrid();
            for (int k = 0; k < 8; ++k) {
                const auto [set, clear] = pairs[k % std::size(pairs)];
                for (int n = 0; n < model::kGlyphCount; ++n) {
                    for (int r = 0; r < model::kGlyphHeight; ++r)
                        for (int c = 0; c < model::kGlyphWidth; ++c) {
                            const QPoint dot = SheetPainter::dotOf(n, r, c);
                            dotByDot.paintDot(dot.x(), dot.y(), dotOfRound(k, n, r, c) ? set : clear);
                        }
                    onPicture.paintGlyph(n, glyphOfRound(k, n), set, clear);
                    onControl.paintGlyph(n, glyphOfRound(k, n), set, clear);
                }
                ASSERT_TRUE(picture == expected) << "round " << k;
            }
            ASSERT_TRUE(control.raster() == expected);
            for (const SheetPainter* painter : {&dotByDot, &onPicture, &onControl})
                painter->paintGrid();
            for (int n = 0; n < model::kGlyphCount; ++n) {
                for (int r = 0; r < model::kGlyphHeight; ++r)
                    for (int c = 0; c < model::kGlyphWidth; ++c)
                        if (dotOfRound(n, n, r, c)) {
                            const QPoint dot = SheetPainter::dotOf(n, r, c);
                            dotByDot.paintDot(dot.x(), dot.y(), pairs[n % 3].set);
                        }
                onPicture.paintSetDots(n, glyphOfRound(n, n), pairs[n % 3].set);
                onControl.paintSetDots(n, glyphOfRound(n, n), pairs[n % 3].set);
            }
            EXPECT_TRUE(picture == expected);
            EXPECT_TRUE(control.raster() == expected);
        }
    }
}

} // namespace
