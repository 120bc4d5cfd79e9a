// Pictures read as grids of glyph cells: pictures drawn here with QPainter, saved as PNG, GIF and BMP
// files, and read back through Import.
#include "formats/picturegrid.h"

#include <QImage>
#include <QPainter>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

#include "formats/fileio.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

using formats::GridOptions;
using formats::ReadStatus;

constexpr QRgb kLightGrey = 0xFFE0E0E0; // 88 % lightness
constexpr QRgb kBlack = 0xFF000000;

// A grid of columns x rows cells drawn as the options read it: every cell's glyph as scale x scale
// squares of ink, the rest of the cell in a light grey (above any threshold used), the gaps in
// black, so that a reader that strays from the dots of a cell sees it. The picture is just the
// grid, or of the size given.
QImage draw(const model::FontDots& dots, const GridOptions& g, int columns, int rows, QSize size = {},
            QRgb ink = kBlack) {
    if (size.isEmpty())
        size =
            QSize(g.x + columns * (g.cellWidth + g.gap) - g.gap, g.y + rows * (g.cellHeight + g.gap) - g.gap);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Source); // the ink's alpha kept, not blended
    for (int k = 0; k < columns * rows; ++k) {
        const int left = g.x + k % columns * (g.cellWidth + g.gap);
        const int top = g.y + k / columns * (g.cellHeight + g.gap);
        painter.fillRect(left + g.cellWidth, top, g.gap, g.cellHeight + g.gap, Qt::black);
        painter.fillRect(left, top + g.cellHeight, g.cellWidth, g.gap, Qt::black);
        painter.fillRect(left, top, g.cellWidth, g.cellHeight, QColor(kLightGrey));
        if (g.first + k >= model::kGlyphCount)
            continue;
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                if (c * g.scale < g.cellWidth && r * g.scale < g.cellHeight)
                    painter.fillRect(left + c * g.scale, top + r * g.scale, g.scale, g.scale,
                                     QColor::fromRgba(dots[g.first + k][r][c] ? ink : qRgb(255, 255, 255)));
    }
    return image;
}

// The font a grid of `cells` cells from `first` gives: those glyphs, cut to `across` x `down` dots.
model::FontDots expectedFont(const model::FontDots& dots, int first, int cells, int across = 5,
                             int down = 7) {
    model::FontDots expected{};
    for (int n = first; n < first + cells && n < model::kGlyphCount; ++n)
        for (int r = 0; r < down; ++r)
            for (int c = 0; c < across; ++c)
                expected[n][r][c] = dots[n][r][c];
    return expected;
}

std::bitset<model::kGlyphCount> placedRun(int first, int count) {
    std::bitset<model::kGlyphCount> placed;
    for (int n = first; n < first + count && n < model::kGlyphCount; ++n)
        placed.set(n);
    return placed;
}

// A GIF file of the picture in black and white, every pixel below half lightness black: each
// LZW code a literal, the table cleared every two codes so that the codes stay 3 bits wide.
QByteArray gifOf(const QImage& image) {
    QByteArray gif = "GIF89a";
    const auto put16 = [&gif](int value) {
        gif += char(value & 0xFF);
        gif += char(value >> 8 & 0xFF);
    };
    put16(image.width());
    put16(image.height());
    gif += char(0x80); // a global colour table of 2 entries
    gif += char(0);
    gif += char(0);
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += ',';
    put16(0);
    put16(0);
    put16(image.width());
    put16(image.height());
    gif += char(0);
    gif += char(2); // the least LZW code size: clear is 4, end 5
    QByteArray data;
    std::uint32_t bits = 0;
    int count = 0;
    const auto code = [&](std::uint32_t value) {
        bits |= value << count;
        count += 3;
        while (count >= 8) {
            data += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    for (int i = 0; i < image.width() * image.height(); ++i) {
        if (i % 2 == 0)
            code(4);
        code(qGray(image.pixel(i % image.width(), i / image.width())) < 128 ? 0 : 1);
    }
    code(5);
    if (count > 0)
        data += char(bits & 0xFF);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif += char(block.size());
        gif += block;
    }
    gif += char(0);
    gif += ';';
    return gif;
}

// A PNG chunk: its length, type and data, and the CRC-32 of type and data.
QByteArray pngChunk(const QByteArray& typeAndData) {
    QByteArray chunk;
    const auto put32 = [&chunk](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk += char(value >> shift & 0xFF);
    };
    put32(static_cast<std::uint32_t>(typeAndData.size() - 4));
    chunk += typeAndData;
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : typeAndData) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xEDB88320 ^ crc >> 1 : crc >> 1;
    }
    put32(~crc);
    return chunk;
}

// A PNG file whose header claims width x height pixels of 8-bit grey, with no pixel data: a
// picture that would take that much memory to decode.
QByteArray pngClaiming(std::uint32_t width, std::uint32_t height) {
    QByteArray ihdr = "IHDR";
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            ihdr += char(value >> shift & 0xFF);
    ihdr += QByteArray("\x08\x00\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk(ihdr) + pngChunk("IDAT") + pngChunk("IEND");
}

class PictureGrid : public testsupport::TempFolderTest {
protected:
    const model::FontDots m_dots = testsupport::sampleFont();

    formats::ImportResult import(const QString& name, const std::optional<GridOptions>& grid,
                                 formats::FitOptions fit = {}) {
        formats::ImportOptions options;
        options.grid = grid;
        options.fit = fit;
        return formats::importFile(path(name), options);
    }
};

// Grids at two scales, with an origin, a gap, a first character, a last character cut short and
// cells smaller than a glyph, as PNG, GIF and BMP files.
TEST_F(PictureGrid, ReadsEachCellsTopLeftDots) {
    const auto grid = [](int cw, int ch, int x, int y, int gap, int scale, int first) {
        GridOptions g;
        g.cellWidth = cw;
        g.cellHeight = ch;
        g.x = x;
        g.y = y;
        g.gap = gap;
        g.scale = scale;
        g.first = first;
        return g;
    };
    const struct {
        const char* name;
        GridOptions grid;
        int columns, rows; // drawn
        QSize size;        // of the picture, when larger than the cells drawn
        int cells;         // read
        int across, down;  // dots of each glyph
        const char* format;
    } cases[] = {
        {"sheet.png", grid(6, 8, 0, 0, 0, 1, 0), 16, 16, {}, 256, 5, 7, "PNG"},
        {"scale3.png", grid(20, 24, 5, 7, 2, 3, 32), 10, 3, QSize(5 + 10 * 22 + 19, 7 + 3 * 26 + 23), 30, 5,
         7, "PNG"},
        {"tail.png", grid(16, 16, 0, 0, 0, 2, 250), 4, 4, {}, 6, 5, 7, "PNG"},
        {"small.png", grid(4, 5, 1, 0, 1, 1, 65), 8, 2, {}, 16, 4, 5, "PNG"},
        {"scale2.gif", grid(12, 16, 0, 0, 0, 2, 0), 8, 4, {}, 32, 5, 7, "GIF"},
        {"grid.bmp", grid(7, 9, 3, 3, 1, 1, 100), 6, 5, {}, 30, 5, 7, "BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = draw(m_dots, c.grid, c.columns, c.rows, c.size);
        if (QByteArray(c.format) == "GIF") {
            ASSERT_TRUE(formats::writeFile(path(c.name), gifOf(picture)).ok());
        } else {
            ASSERT_TRUE(picture.save(path(c.name), c.format));
        }
        const formats::ImportResult result = import(QString::fromLatin1(c.name), c.grid);
        ASSERT_TRUE(result.ok()) << result.detail.toStdString();
        EXPECT_EQ(result.fit.placed, placedRun(c.grid.first, c.cells));
        EXPECT_EQ(result.fit.dots, expectedFont(m_dots, c.grid.first, c.cells, c.across, c.down));
        EXPECT_EQ(result.fit.cutDots, 0);
        EXPECT_EQ(result.fit.withoutPlace, 0);
    }
}

// A dot is set when the mean lightness of its pixels is below the threshold; transparent pixels are
// light whatever their colour.
TEST_F(PictureGrid, ThresholdOnTheMeanLightness) {
    GridOptions grid;
    grid.cellWidth = 12;
    grid.cellHeight = 16;
    grid.scale = 2;
    const struct {
        const char* name;
        QRgb ink;
        int threshold;
        bool set;
    } cases[] = {
        {"grey 40 %, threshold 50", qRgb(102, 102, 102), 50, true},
        {"grey 40 %, threshold 30", qRgb(102, 102, 102), 30, false},
        {"black, threshold 1", qRgb(0, 0, 0), 1, true},
        {"transparent black, threshold 100", qRgba(0, 0, 0, 0), 100, false},
        {"half transparent black, threshold 60", qRgba(0, 0, 0, 128), 60, true},
        {"half transparent black, threshold 40", qRgba(0, 0, 0, 128), 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(draw(m_dots, grid, 4, 2, {}, c.ink).save(path("ink.png"), "PNG"));
        grid.threshold = c.threshold;
        const formats::ImportResult result = import(QStringLiteral("ink.png"), grid);
        ASSERT_TRUE(result.ok()) << result.detail.toStdString();
        EXPECT_EQ(result.fit.dots, c.set ? expectedFont(m_dots, 0, 8) : model::FontDots{});
    }
    // One dark pixel of four: 75 % lightness on average.
    QImage quarter(2, 2, QImage::Format_RGB32);
    quarter.fill(Qt::white);
    quarter.setPixel(1, 1, qRgb(0, 0, 0));
    ASSERT_TRUE(quarter.save(path("quarter.png"), "PNG"));
    grid = GridOptions{};
    grid.cellWidth = 2;
    grid.cellHeight = 2;
    grid.scale = 2;
    for (const int threshold : {74, 76}) {
        grid.threshold = threshold;
        const formats::ImportResult result = import(QStringLiteral("quarter.png"), grid);
        ASSERT_TRUE(result.ok()) << result.detail.toStdString();
        EXPECT_EQ(result.fit.dots[0][0][0], threshold > 75 ? 1 : 0) << threshold;
    }
}

// The shift moves every glyph of the grid before the cut.
TEST_F(PictureGrid, TheShiftMovesTheCells) {
    GridOptions grid;
    ASSERT_TRUE(draw(m_dots, grid, 16, 16).save(path("sheet.png"), "PNG"));
    const formats::ImportResult result = import(QStringLiteral("sheet.png"), grid, {1, -2});
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    int cut = 0;
    for (int n = 0; n < model::kGlyphCount; ++n) {
        for (int r = 0; r < model::kGlyphHeight; ++r) {
            for (int c = 0; c < model::kGlyphWidth; ++c) {
                const bool inside = r + 2 < model::kGlyphHeight && c >= 1;
                EXPECT_EQ(result.fit.dots[n][r][c], inside ? m_dots[n][r + 2][c - 1] : 0);
            }
        }
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                cut += (r < 2 || c == 4) && m_dots[n][r][c] != 0;
    }
    EXPECT_EQ(result.fit.cutDots, cut);
}

// The sheet bitmap and the sheet PNG the editor writes read back whole with no options, and as a
// grid with the sheet's grid.
TEST_F(PictureGrid, TheEditorsOwnSheetsNeedNoOptions) {
    for (int scale = 1; scale <= formats::sheetbitmap::kMaxScale; ++scale) {
        SCOPED_TRACE(scale);
        ASSERT_TRUE(formats::sheetbitmap::write(path("sheet.bmp"), m_dots, scale, scale % 2 == 0).ok());
        ASSERT_TRUE(formats::sheetpng::write(path("sheet.png"), m_dots, scale).ok());
        const QSize size(formats::sheetbitmap::kBaseWidth * scale, formats::sheetbitmap::kBaseHeight * scale);
        const std::optional<GridOptions> sheet = formats::picturegrid::sheetGrid(size);
        ASSERT_TRUE(sheet.has_value());
        for (const char* name : {"sheet.bmp", "sheet.png"}) {
            for (const std::optional<GridOptions>& grid : {std::optional<GridOptions>(), sheet}) {
                const formats::ImportResult result = import(QString::fromLatin1(name), grid);
                ASSERT_TRUE(result.ok()) << name << ": " << result.detail.toStdString();
                EXPECT_EQ(result.fit.dots, m_dots) << name;
                EXPECT_TRUE(result.fit.placed.all()) << name;
            }
        }
        EXPECT_EQ(formats::fileKind(formats::Kind::Picture).read(path("sheet.png")).dots, m_dots);
    }
}

TEST_F(PictureGrid, Refusals) {
    GridOptions grid;
    ASSERT_TRUE(draw(m_dots, grid, 2, 1).save(path("two.png"), "PNG"));
    QImage huge(4097, 4096, QImage::Format_Mono);
    huge.fill(1);
    ASSERT_TRUE(huge.save(path("huge.png"), "PNG"));
    QByteArray cut = testsupport::readAll(path("two.png"));
    cut.chop(cut.size() / 2);
    ASSERT_TRUE(formats::writeFile(path("cut.png"), cut).ok());
    ASSERT_TRUE(formats::writeFile(path("text.png"), "hello").ok());
    ASSERT_TRUE(formats::writeFile(path("claims.png"), pngClaiming(60000, 50000)).ok());
    ASSERT_TRUE(formats::writeFile(path("text.gif"), "GIF89a and no more").ok());
    // A BMP and a GIF of all 256 cells, cut: Qt's decoders read both without an error, the rest blank.
    const QImage sheet = draw(m_dots, grid, 16, 16);
    ASSERT_TRUE(sheet.save(path("whole.bmp"), "BMP"));
    const QByteArray bmp = testsupport::readAll(path("whole.bmp"));
    ASSERT_TRUE(formats::writeFile(path("cut200.bmp"), bmp.left(200)).ok());
    ASSERT_TRUE(formats::writeFile(path("half.bmp"), bmp.left(bmp.size() / 2)).ok());
    ASSERT_TRUE(formats::writeFile(path("short.bmp"), bmp.chopped(1)).ok());
    // A header of numbers no picture has: 2^31 - 1 pixels across and down, 65535 bits a pixel.
    QByteArray absurd = bmp.left(54);
    absurd.replace(18, 8, QByteArray("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 8));
    absurd.replace(28, 2, QByteArray("\xFF\xFF", 2));
    ASSERT_TRUE(formats::writeFile(path("absurd.bmp"), absurd).ok());
    const QByteArray gif = gifOf(sheet);
    ASSERT_TRUE(formats::writeFile(path("half.gif"), gif.left(gif.size() / 2)).ok());
    ASSERT_TRUE(formats::writeFile(path("header.gif"), gif.left(19)).ok());
    const auto with = [&grid](auto change) {
        GridOptions changed = grid;
        change(changed);
        return std::optional<GridOptions>(changed);
    };
    const struct {
        const char* name;
        std::optional<GridOptions> grid;
        ReadStatus status;
        const char* detail; // its start
    } cases[] = {
        {"text.png", grid, ReadStatus::NotPicture, "The file is not a PNG, GIF or BMP picture"},
        {"text.gif", grid, ReadStatus::NotPicture, "The GIF picture cannot be decoded"},
        {"cut.png", grid, ReadStatus::NotPicture, "The PNG picture cannot be decoded"},
        {"cut200.bmp", grid, ReadStatus::NotPicture, "The BMP picture ends early: its pixels take bytes"},
        {"half.bmp", grid, ReadStatus::NotPicture, "The BMP picture ends early"},
        {"short.bmp", grid, ReadStatus::NotPicture, "The BMP picture ends early"},
        {"absurd.bmp", grid, ReadStatus::NotPicture, "The BMP picture ends early"},
        {"half.gif", grid, ReadStatus::NotPicture, "The GIF picture ends early, inside a picture's pixels"},
        {"header.gif", grid, ReadStatus::NotPicture, "The GIF picture ends early, inside its first picture"},
        {"huge.png", grid, ReadStatus::NotPicture, "The picture is 4097 x 4096 pixels, more than the"},
        {"claims.png", grid, ReadStatus::NotPicture, "The picture is 60000 x 50000 pixels, more than the"},
        {"two.png", std::nullopt, ReadStatus::BadGrid, "The picture of 12 x 8 pixels is no font sheet"},
        {"two.png", with([](GridOptions& g) { g.cellWidth = 13; }), ReadStatus::BadGrid,
         "No whole cell of 13 x 8 pixels from (0, 0) fits in the picture of 12 x 8 pixels"},
        {"two.png", with([](GridOptions& g) { g.y = 1; }), ReadStatus::BadGrid, "No whole cell"},
        {"two.png", with([](GridOptions& g) { g.scale = 7; }), ReadStatus::BadGrid,
         "A cell of 6 x 8 pixels holds no dot of 7 x 7 pixels"},
        {"two.png", with([](GridOptions& g) { g.scale = 0; }), ReadStatus::BadGrid,
         "The scale is 0, not 1 to 64"},
        {"two.png", with([](GridOptions& g) { g.scale = 65; }), ReadStatus::BadGrid, "The scale is 65"},
        {"two.png", with([](GridOptions& g) { g.cellHeight = 0; }), ReadStatus::BadGrid,
         "The cell height is 0"},
        {"two.png", with([](GridOptions& g) { g.x = -1; }), ReadStatus::BadGrid, "The origin x is -1"},
        {"two.png", with([](GridOptions& g) { g.gap = 5000; }), ReadStatus::BadGrid, "The gap is 5000"},
        {"two.png", with([](GridOptions& g) { g.first = 256; }), ReadStatus::BadGrid,
         "The first character is 256"},
        {"two.png", with([](GridOptions& g) { g.threshold = 0; }), ReadStatus::BadGrid, "The threshold is 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const formats::ImportResult result = import(QString::fromLatin1(c.name), c.grid);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.detail.startsWith(QLatin1String(c.detail))) << result.detail.toStdString();
        EXPECT_FALSE(result.fit.placed.any());
        const QString shown =
            formats::messages::failure({result.status, {}, result.detail}, formats::messages::Shown::Box);
        EXPECT_TRUE(
            shown.startsWith(QLatin1String(c.status == ReadStatus::NotPicture ? formats::messages::kNotPicture
                                                                              : formats::messages::kBadGrid)))
            << shown.toStdString();
    }
}

// libpng's own error line reaches no terminal: the refusal's reason holds it, and the standard error
// stays empty.
TEST_F(PictureGrid, LibpngsErrorsStayInTheReason) {
    GridOptions grid;
    ASSERT_TRUE(draw(m_dots, grid, 16, 16).save(path("whole.png"), "PNG"));
    QByteArray cut = testsupport::readAll(path("whole.png"));
    cut.chop(cut.size() / 2);
    ASSERT_TRUE(formats::writeFile(path("cut.png"), cut).ok());
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const QByteArray caught = QFile::encodeName(path("stderr.txt"));
    const int file = ::open(caught.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_TRUE(saved >= 0 && file >= 0);
    ::dup2(file, STDERR_FILENO);
    const formats::ImportResult result = import(QStringLiteral("cut.png"), grid);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::close(file);
    EXPECT_EQ(result.status, ReadStatus::NotPicture);
    EXPECT_TRUE(result.detail.endsWith(QStringLiteral("(Read Error)."))) << result.detail.toStdString();
    EXPECT_EQ(testsupport::readAll(path("stderr.txt")), QByteArray());
}

// A GIF whose last block is whole but whose trailer is missing holds its picture whole, and is read.
TEST_F(PictureGrid, AGifWithoutItsTrailerIsReadWhole) {
    GridOptions grid;
    const QByteArray gif = gifOf(draw(m_dots, grid, 16, 16));
    ASSERT_TRUE(formats::writeFile(path("notrailer.gif"), gif.chopped(1)).ok());
    const formats::ImportResult result = import(QStringLiteral("notrailer.gif"), grid);
    ASSERT_TRUE(result.ok()) << result.detail.toStdString();
    EXPECT_EQ(result.fit.dots, m_dots);
}

TEST(PictureGridGuess, GridsGuessedFromThePictureSize) {
    const struct {
        QSize size;
        int cellWidth, cellHeight, x, scale;
    } cases[] = {
        {{97 * 2, 129 * 2}, 12, 16, 2, 2}, // the editor's sheet
        {{128, 128}, 8, 8, 0, 1},
        {{192, 256}, 12, 16, 0, 2},
        {{256, 256}, 16, 16, 0, 2},
        {{192, 96}, 12, 16, 0, 2}, // 6 rows of 6 x 8 cells
        {{160, 40}, 10, 10, 0, 1}, // square cells
        {{160, 45}, 6, 8, 0, 1},   // no height divides
        {{16 * 30, 16 * 42}, 30, 42, 0, 6},
        {{100, 100}, 6, 8, 0, 1}, // no 16 x 16 grid: the defaults
        {{8, 8}, 6, 8, 0, 1},
    };
    for (const auto& c : cases) {
        const GridOptions grid = formats::picturegrid::guessGrid(c.size);
        EXPECT_EQ(grid.cellWidth, c.cellWidth) << c.size.width();
        EXPECT_EQ(grid.cellHeight, c.cellHeight) << c.size.width();
        EXPECT_EQ(grid.x, c.x) << c.size.width();
        EXPECT_EQ(grid.y, c.x) << c.size.width();
        EXPECT_EQ(grid.scale, c.scale) << c.size.width();
        EXPECT_TRUE(formats::picturegrid::checkOptions(grid).isEmpty());
    }
}

} // namespace
