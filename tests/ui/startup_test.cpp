#include <QGuiApplication>
#include <QScreen>

#include "formats/fonttext.h"
#include "formats/messages.h"
#include "tests/support/editor_fixture.h"

namespace {

model::FontDots fontWithDot(int n, int r, int c) {
    model::FontDots dots{};
    dots[n][r][c] = 1;
    return dots;
}

class StartUp : public EditorFixture {};

TEST_F(StartUp, MissingDefaultFontIsReportedThenTheWindowStartsClear) {
    TForm1& f = start();
    const auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("File open error!"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(messages[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(messages[0].icon, platform::Icon::None);
    EXPECT_EQ(messages[0].owner, &f);

    EXPECT_EQ(f.CurrentChar, 0);
    EXPECT_EQ(f.DotSize, 4);
    EXPECT_TRUE(f.MonochromeBmp);
    EXPECT_EQ(f.ClipDots(), model::GlyphDots{});
    EXPECT_EQ(model::dotsOf(f.Glyphs), model::FontDots{});
    EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), model::FontDots{});
    EXPECT_EQ(f.Label1->text(), QStringLiteral("0  (None)"));
    EXPECT_TRUE(f.N4px1->isChecked());
    EXPECT_TRUE(f.N1bitbitmap1->isChecked());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kestrali Font Editor v1.40"));
    EXPECT_EQ(f.client()->size(), QSize(576, 569));
    // Fixed size: the user cannot resize it.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    // Centred on the screen, with the size it has after the show handler.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred within the few pixels of a window frame that is not known before the first show.
    EXPECT_LE((f.frameGeometry().center() - screen.center()).manhattanLength(), 4);
}

TEST_F(StartUp, WhichFileIsLoaded) {
    const QString spaced = path(QStringLiteral("my fonts/one font.8xfont"));
    QDir().mkpath(QFileInfo(spaced).absolutePath());
    ASSERT_TRUE(formats::fonttext::write(spaced, fontWithDot(0, 0, 0)).ok());
    ASSERT_TRUE(formats::fonttext::write(path(QStringLiteral("default.8xfont")), fontWithDot(0, 6, 4)).ok());
    ASSERT_TRUE(formats::fonttext::write(path(QStringLiteral("other.8xfont")), fontWithDot(0, 3, 2)).ok());

    const struct {
        QStringList arguments;
        int row, column; // the one set dot of glyph 0 expected
    } cases[] = {
        {{}, 6, 4},
        {{spaced}, 0, 0},
        {{QStringLiteral("other.8xfont")}, 3, 2},
        {{QStringLiteral("other.8xfont"), spaced}, 6, 4}, // two or more: the default font
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char('|')).toStdString());
        seam.clear();
        TForm1& f = start(c.arguments);
        EXPECT_TRUE(seam.messages().empty());
        const model::FontDots expected = fontWithDot(0, c.row, c.column);
        EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
        EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), expected);
        // The editor shows the loaded glyph 0.
        EXPECT_EQ(f.Image2->pixel(30 * c.column + 15, 30 * c.row + 15), 0xFF000000u);
        EXPECT_EQ(f.Glyphs[0].Name, "(None)");
    }
}

TEST_F(StartUp, AStartUpFileThatIsNoFontIsRefusedAndTheWindowStartsClear) {
    QFile file(path(QStringLiteral("default.8xfont")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 35; ++i)
        file.write(" 0 \r\n");
    file.close();
    TForm1& f = start();
    const auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromLatin1(formats::messages::kNotFontTextFile));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(model::dotsOf(f.Glyphs), model::FontDots{});
    EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), model::FontDots{});
}

// After a dot size change the window lies inside the screen's available area where it can; one
// larger than the area keeps its top-left corner (and so its title bar) inside it.
TEST_F(StartUp, ADotSizeChangeKeepsTheWindowOnTheScreen) {
    TForm1& f = start();
    const QRect area = f.screen()->availableGeometry();
    QAction* const items[] = {f.N2px1, f.N3px1, f.N4px1, f.N5px1, f.N6px1, f.N7px1, f.N8px1};
    const QPoint starts[] = {area.topLeft() + QPoint(10, 10), area.center(),
                             area.bottomRight() - QPoint(50, 50)};
    for (const QPoint& start : starts) {
        for (int d = 2; d <= 8; ++d) {
            SCOPED_TRACE(testing::Message() << "dot size " << d << " from " << start.x() << "," << start.y());
            f.N4px1->trigger();
            f.move(start);
            const QRect before = f.frameGeometry();
            items[d - 2]->trigger();
            const QRect after = f.frameGeometry();
            ASSERT_EQ(f.DotSize, d);
            if (after.width() <= area.width()) {
                EXPECT_GE(after.left(), area.left());
                EXPECT_LE(after.right(), area.right());
            } else {
                EXPECT_EQ(after.left(), area.left());
            }
            if (after.height() <= area.height()) {
                EXPECT_GE(after.top(), area.top());
                EXPECT_LE(after.bottom(), area.bottom());
            } else {
                EXPECT_EQ(after.top(), area.top());
            }
            // A window that still fits where it stood is not moved.
            if (area.contains(QRect(before.topLeft(), after.size()))) {
                EXPECT_EQ(after.topLeft(), before.topLeft());
            }
        }
    }
    // The rasters are those of the last dot size, as without the move.
    EXPECT_EQ(f.Image1->width(), 80 * 8 + 81);
}

} // namespace
