/*
 * Checks the simulated calculator screen, 96 by 64 dots, that render draws from a font and a list
 * of character codes. Most tests turn text into codes with model::screenCodes, render them, and
 * hand expectScreen the cells they expect; it builds its own dot map and compares every pixel.
 * distinctFont makes each glyph different, so that a glyph in the wrong place or a wrong code
 * can't pass. The last tests cover the PNG file and the box drawn for characters the font lacks.
 */
#include "formats/calcscreen.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>

#include "model/chartable.h"
#include "tests/support/temp_folder.h"

namespace {

namespace screen = formats::calcscreen;

// A font in which every glyph differs: glyph g has the dot (r, c) set when bit (5r + c) mod 8 of g + 1
// is set, plus its corners (0, 0) and (6, 4), so no glyph is blank and every cell edge is tested.
model::FontDots distinctFont() {
    model::FontDots font{};
    for (int g = 0; g < model::kGlyphCount; ++g) {
        // For glyph 65, g + 1 = 66 has bits 1 and 6 set, so row 0 gets dot 1 and row 1 gets dots 1
        // and 4 (5 * 1 + 4 = 9, and 9 mod 8 = 1).
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                font[g][r][c] = ((g + 1) >> ((5 * r + c) % 8)) & 1;
        // The corners are set after the pattern and overwrite it. Glyph 255 needs them: 256 has
        // none of the eight bits tested. Glyphs still differ, since the bits hidden at the
        // corners, 0 and 2, also show at other dots.
        font[g][0][0] = 1;
        font[g][6][4] = 1;
    }
    return font;
}

// What the screen must show: glyph `code` at (line, column), for every listed cell; all else ground.
using Placement = std::tuple<int, int, int>; // line, column, code

void expectScreen(const QImage& picture, const model::FontDots& font, const std::vector<Placement>& cells,
                  int cellHeight, int zoom, bool inverse, const char* what) {
    ASSERT_EQ(picture.width(), 96 * zoom) << what;
    ASSERT_EQ(picture.height(), 64 * zoom) << what;
    std::vector<int> lit(96 * 64, 0);
    for (const auto& [line, column, code] : cells)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                lit[(line * cellHeight + r) * 96 + column * 6 + c] = font[code][r][c];
    // Inverse swaps the two colours over the whole screen, including the gaps between the glyphs
    // and the unused cells.
    const QRgb ink = inverse ? screen::kGround : screen::kInk;
    const QRgb ground = inverse ? screen::kInk : screen::kGround;
    int wrong = 0;
    for (int y = 0; y < 64 * zoom; ++y) {
        for (int x = 0; x < 96 * zoom; ++x) {
            const QRgb expected = lit[(y / zoom) * 96 + x / zoom] ? ink : ground;
            // The count rises only on a mismatch, because && stops before it otherwise. The first
            // three are reported by position and the rest only counted, so a shifted picture
            // doesn't flood the log.
            if (picture.pixel(x, y) != expected && ++wrong <= 3)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(wrong, 0) << what;
}

std::vector<int> codes(const std::u32string& text, bool newlineEscape = false) {
    return model::screenCodes(text, newlineEscape);
}

TEST(CalcScreen, AFullPageOfEightLines) {
    const model::FontDots font = distinctFont();
    std::vector<int> page;
    std::vector<Placement> cells;
    for (int i = 0; i < 128; ++i) {
        page.push_back(i + 100);
        cells.emplace_back(i / 16, i % 16, i + 100);
    }
    expectScreen(screen::render(font, page, {}), font, cells, 8, 1, false, "full page");
    // More text than the screen holds: the lines past the eighth are not shown.
    std::vector<int> more = page;
    // These codes would start a ninth line, so the expected cells stay those of the full page.
    more.insert(more.end(), {1, 2, 3, model::kNewLine, 4});
    expectScreen(screen::render(font, more, {}), font, cells, 8, 1, false, "past the last line");
}

TEST(CalcScreen, WrapsLineBreaksAndEscapes) {
    const model::FontDots font = distinctFont();
    const struct {
        const char* what;
        std::vector<int> codes;
        std::vector<Placement> cells;
    } cases[] = {
        {"a 17th character wraps",
         codes(U"ABCDEFGHIJKLMNOPQ"),
         {{0, 0, 65},
          {0, 1, 66},
          {0, 2, 67},
          {0, 3, 68},
          {0, 4, 69},
          {0, 5, 70},
          {0, 6, 71},
          {0, 7, 72},
          {0, 8, 73},
          {0, 9, 74},
          {0, 10, 75},
          {0, 11, 76},
          {0, 12, 77},
          {0, 13, 78},
          {0, 14, 79},
          {0, 15, 80},
          {1, 0, 81}}},
        {"a line break after 16 characters makes no empty line",
         codes(U"0123456789012345\nX"),
         {{0, 0, 48},
          {0, 1, 49},
          {0, 2, 50},
          {0, 3, 51},
          {0, 4, 52},
          {0, 5, 53},
          {0, 6, 54},
          {0, 7, 55},
          {0, 8, 56},
          {0, 9, 57},
          {0, 10, 48},
          {0, 11, 49},
          {0, 12, 50},
          {0, 13, 51},
          {0, 14, 52},
          {0, 15, 53},
          {1, 0, 88}}},
        {"empty lines", codes(U"A\n\n\nB"), {{0, 0, 65}, {3, 0, 66}}},
        {"table and escapes",
         codes(U"$[\u03B8\\065\\\\\\255"),
         {{0, 0, 242}, {0, 1, 193}, {0, 2, 91}, {0, 3, 65}, {0, 4, 92}, {0, 5, 255}}},
        {"the \\n escape of fontconv", codes(U"a\\nb", true), {{0, 0, 97}, {1, 0, 98}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases)
        expectScreen(screen::render(font, c.codes, {}), font, c.cells, 8, 1, false, c.what);
}

TEST(CalcScreen, SevenPixelCellsShowNineLines) {
    const model::FontDots font = distinctFont();
    // Ten lines of text, one more than the smaller cells have room for, so X must not appear.
    const std::vector<int> text = codes(U"1\n2\n3\n4\n5\n6\n7\n8\n9\nX");
    std::vector<Placement> nine;
    // Nine lines of 7 pixels use 63 of the 64 rows, and the last row stays ground. Code 49 is the
    // digit 1.
    for (int line = 0; line < 9; ++line)
        nine.emplace_back(line, 0, 49 + line);
    screen::Options options;
    options.cellHeight = 7;
    expectScreen(screen::render(font, text, options), font, nine, 7, 1, false, "6 x 7 cells");
    // With 8-pixel cells, 64 / 8 = 8 lines fit, so the line holding 9 goes as well.
    nine.pop_back();
    expectScreen(screen::render(font, text, {}), font, nine, 8, 1, false, "6 x 8 cells");
}

TEST(CalcScreen, ZoomAndInverse) {
    const model::FontDots font = distinctFont();
    // The two escapes put the first and the last glyph of the font on the second line.
    const std::vector<int> text = codes(U"Zoom\n\\000\\255");
    const std::vector<Placement> cells = {{0, 0, 90},  {0, 1, 111}, {0, 2, 111},
                                          {0, 3, 109}, {1, 0, 0},   {1, 1, 255}};
    for (int zoom : {1, 2, 4, 6, 8}) {
        for (bool inverse : {false, true}) {
            screen::Options options;
            options.zoom = zoom;
            options.inverse = inverse;
            // The string must outlive the call below, which takes only a pointer to its
            // characters.
            const std::string what = "zoom " + std::to_string(zoom) + (inverse ? " inverse" : "");
            expectScreen(screen::render(font, text, options), font, cells, 8, zoom, inverse, what.c_str());
        }
    }
    // The colours: dark on a light grey-green ground.
    EXPECT_GT(qGray(screen::kGround), 150);
    EXPECT_LT(qGray(screen::kInk), 60);
    EXPECT_GT(qGreen(screen::kGround), qRed(screen::kGround));
    EXPECT_GT(qGreen(screen::kGround), qBlue(screen::kGround));
}

class CalcScreenFile : public testsupport::TempFolderTest {};

TEST_F(CalcScreenFile, WritesThePictureAsPng) {
    screen::Options options;
    // Zoom 3 is not among the zooms of the test above.
    options.zoom = 3;
    const QImage picture = screen::render(distinctFont(), codes(U"PNG"), options);
    const QString path = m_dir.filePath(QStringLiteral("screen.png"));
    ASSERT_TRUE(screen::writePng(path, picture).ok());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The PNG signature holds both CR LF and a lone LF, so a file written with line ends
    // translated would fail here.
    EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    // QImage equality also compares the pixel format, and a PNG reader may choose another one for
    // two colours, so the decoded picture is converted first.
    const QImage back = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back, picture);
    EXPECT_EQ(screen::writePng(m_dir.filePath(QStringLiteral("no/such/dir/screen.png")), picture).status,
              formats::WriteStatus::OpenFailed);
}

} // namespace

namespace {

// A character that no glyph is for takes its cell as a hollow box: the frame of the 5 x 7 dots, the
// inside clear, whatever the font holds.
TEST(CalcScreen, ACharacterNotInTheFontIsAHollowBox) {
    const model::FontDots font = distinctFont();
    const std::vector<int> text = codes(U"\u20ACA\u20AC", true);
    ASSERT_EQ(text, std::vector<int>({65})); // dropped unless marked
    const std::vector<int> marked = model::screenCodes(U"\u20ACA\n\u20AC", true, model::Unmapped::Mark);
    ASSERT_EQ(marked, std::vector<int>({model::kNotInFont, 65, model::kNewLine, model::kNotInFont}));
    for (const int cellHeight : {8, 7}) {
        // The options in order are zoom 2, the cell height and not inverse.
        const QImage picture = screen::render(font, marked, {2, cellHeight, false});
        for (const int top : {0, cellHeight}) {
            for (int r = 0; r < 7; ++r) {
                for (int c = 0; c < 5; ++c) {
                    const bool frame = r == 0 || r == 6 || c == 0 || c == 4;
                    // One pixel per dot is enough, the top left of its 2 by 2 square; the
                    // comparison below covers the rest.
                    EXPECT_EQ(picture.pixel(c * 2, (top + r) * 2), frame ? screen::kInk : screen::kGround)
                        << "cell height " << cellHeight << ", line at " << top << ", dot " << r << " " << c;
                }
            }
        }
        // "A" keeps its own cell, the second of the first line.
        model::FontDots boxed = font;
        // Glyph 0 takes the box's dots and stands in for the unmapped character. The whole
        // pictures must then be equal, which also proves that nothing is drawn outside the cells.
        boxed[0] = screen::kHollowBox;
        EXPECT_EQ(picture, screen::render(boxed, {0, 65, model::kNewLine, 0}, {2, cellHeight, false}));
    }
}

} // namespace
