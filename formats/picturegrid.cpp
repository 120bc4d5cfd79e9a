/*
 * Works from a picture's first bytes, its size and the grid options, without decoding a pixel.
 * guessGrid proposes options, trying sheetGrid first; checkOptions tests their ranges without
 * knowing the picture; cellRects applies them to a picture's size and yields the rectangles. An
 * empty result stands for no cells from cellRects, but for valid options from checkOptions.
 */
#include "formats/picturegrid.h"

#include <algorithm>

#include "formats/sheetbitmap.h"

namespace formats::picturegrid {

const char* formatOf(QByteArrayView head) {
    if (head.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n")))
        return "png";
    if (head.startsWith(QByteArrayView("GIF87a")) || head.startsWith(QByteArrayView("GIF89a")))
        return "gif";
    if (head.startsWith(QByteArrayView("BM")))
        return "bmp";
    return nullptr;
}

std::vector<QRect> cellRects(QSize picture, const GridOptions& grid) {
    // 64 bits keep the origin plus a cell, and columns times rows, from overflowing an int.
    const qint64 width = picture.width();
    const qint64 height = picture.height();
    std::vector<QRect> cells;
    // Past this test at least one whole cell fits and the divisors below are positive. A cell that
    // ends exactly at the picture's edge is accepted.
    if (grid.cellWidth < 1 || grid.cellHeight < 1 || grid.gap < 0 || grid.x < 0 || grid.y < 0 ||
        grid.first < 0 || grid.first >= model::kGlyphCount || grid.x + qint64(grid.cellWidth) > width ||
        grid.y + qint64(grid.cellHeight) > height)
        return cells;
    // The last cell needs no gap after it, so one cell is taken off before whole steps are
    // counted, then added back. Width 97, x 1 and cells of 6 without a gap give 90 / 6 + 1 = 16
    // columns.
    const qint64 columns = (width - grid.x - grid.cellWidth) / (grid.cellWidth + grid.gap) + 1;
    const qint64 rows = (height - grid.y - grid.cellHeight) / (grid.cellHeight + grid.gap) + 1;
    // Stops at the last character even when the picture has room for more cells.
    const qint64 count = std::min(columns * rows, qint64(model::kGlyphCount - grid.first));
    cells.reserve(std::size_t(count));
    // The remainder is the column and the quotient the row: with 16 columns, cell 17 is column 1
    // of row 1.
    for (qint64 k = 0; k < count; ++k)
        cells.emplace_back(static_cast<int>(grid.x + k % columns * (grid.cellWidth + grid.gap)),
                           static_cast<int>(grid.y + k / columns * (grid.cellHeight + grid.gap)),
                           grid.cellWidth, grid.cellHeight);
    return cells;
}

QString checkOptions(const GridOptions& grid) {
    const struct {
        const char* name;
        int value;
        int least;
        int most;
    } ranges[] = {
        {"cell width", grid.cellWidth, 1, kMaxCellPixels},
        {"cell height", grid.cellHeight, 1, kMaxCellPixels},
        {"origin x", grid.x, 0, kMaxCellPixels},
        {"origin y", grid.y, 0, kMaxCellPixels},
        {"gap", grid.gap, 0, kMaxCellPixels},
        {"scale", grid.scale, 1, kMaxScale},
        {"first character", grid.first, 0, model::kGlyphCount - 1},
        {"threshold", grid.threshold, 1, kMaxThreshold},
    };
    // Only the first value out of range is reported, in the order of the table.
    for (const auto& range : ranges) {
        if (range.value < range.least || range.value > range.most)
            return QStringLiteral("The %1 is %2, not %3 to %4.")
                .arg(QLatin1String(range.name))
                .arg(range.value)
                .arg(range.least)
                .arg(range.most);
    }
    return {};
}

bool looksLikePicture(QByteArrayView head) {
    const char* format = formatOf(head);
    return format != nullptr && qstrcmp(format, "bmp") != 0;
}

std::optional<GridOptions> sheetGrid(QSize size) {
    // The division rounds down, so the size is multiplied back and compared: with a base width of
    // 97, a width of 200 gives scale 2, but 194 is not 200 and it is refused.
    const int scale = size.width() / sheetbitmap::kBaseWidth;
    if (scale < 1 || scale > sheetbitmap::kMaxScale || size.width() != sheetbitmap::kBaseWidth * scale ||
        size.height() != sheetbitmap::kBaseHeight * scale)
        return std::nullopt;
    // Each cell's first column and row are white: the dots begin one pixel in.
    GridOptions grid;
    grid.cellWidth = sheetbitmap::kCellWidth * scale;
    grid.cellHeight = sheetbitmap::kCellHeight * scale;
    grid.x = scale;
    grid.y = scale;
    grid.scale = scale;
    return grid;
}

GridOptions guessGrid(QSize size) {
    if (const std::optional<GridOptions> sheet = sheetGrid(size))
        return *sheet;
    constexpr int kColumns = 16;
    GridOptions grid;
    if (size.width() < kColumns || size.width() % kColumns != 0 || size.width() / kColumns > kMaxCellPixels)
        return grid;
    // 16 cells across, as tall as a 6 x 8 cell is for its width, else square, else 16 rows of them.
    const int width = size.width() / kColumns;
    const int height = size.height();
    int cellHeight = 0;
    // A zero marks a height that does not apply and is skipped. For cells 6 wide in a picture 60
    // high, 8 does not divide 60 but 6 does, so the cells are square.
    for (const int tall :
         {width % 3 == 0 ? width / 3 * 4 : 0, width, height % kColumns == 0 ? height / kColumns : 0}) {
        if (tall > 0 && tall <= kMaxCellPixels && height % tall == 0) {
            cellHeight = tall;
            break;
        }
    }
    if (cellHeight == 0)
        return grid;
    grid.cellWidth = width;
    grid.cellHeight = cellHeight;
    // Counts down so that the largest fitting scale wins. A 24 x 32 cell rejects 8, which leaves 3
    // x 4 dots, and takes 4, which leaves 6 x 8. If none fits, the default scale of 1 stays.
    for (int scale = std::min({kMaxScale, width, cellHeight}); scale > 1; --scale) {
        if (width % scale == 0 && cellHeight % scale == 0 && width / scale >= model::kGlyphWidth &&
            cellHeight / scale >= model::kGlyphHeight) {
            grid.scale = scale;
            break;
        }
    }
    return grid;
}

} // namespace formats::picturegrid
