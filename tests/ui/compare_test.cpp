// Compare With: the glyphs that differ from another font framed on the sheet, the other font's dots of
// the current glyph under the glyph editor's clear ones, both following every change; Escape or the
// item again ends it; a file that cannot be read is refused with its reason.
#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QWindow>
#include <string>

#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/view_checks.h"
#include "ui/title.h"

namespace {

using viewchecks::Compared;

// The glyphs where two fonts differ.
std::bitset<256> differing(const model::Font& working, const model::FontDots& other) {
    std::bitset<256> differs;
    for (int n = 0; n < 256; ++n)
        differs.set(static_cast<std::size_t>(n), working[n].Dots != other[n]);
    return differs;
}

void press(QWidget* widget, int x, int y) {
    const QPointF at(x, y);
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

class Compare : public EditorFixture {
protected:
    // The window on the sample font, compared with a copy of it in which three glyphs differ: 17 has
    // a dot more, 64 a dot less, 255 (all set) is clear; written as the kind of `fileName`.
    TForm1& startComparing(const QString& fileName) {
        EXPECT_TRUE(formats::fonttext::write(path("default.8xfont"), m_working).ok());
        m_other = m_working;
        m_other[17][3][2] ^= 1;
        m_other[64][0][0] ^= 1;
        m_other[255] = {};
        if (fileName.endsWith(QLatin1String(".8xp")))
            EXPECT_TRUE(formats::compiled::write(path(fileName), m_other, "FONT").ok());
        else
            EXPECT_TRUE(formats::fonttext::write(path(fileName), m_other).ok());
        TForm1& f = start();
        f.SelectChar(100);
        seam.clear();
        seam.fileAnswers = {path(fileName)};
        f.CompareWithW1->trigger();
        return f;
    }
    Compared comparison(const TForm1& f) const { return {differing(f.Glyphs, m_other), m_other}; }

    const model::FontDots m_working = testsupport::sampleFont();
    model::FontDots m_other{};
};

TEST_F(Compare, FramesTheDifferingGlyphsAndShowsTheOtherDotsUnderTheEditor) {
    for (const char* file : {"other.8xfont", "other.8xp"}) {
        SCOPED_TRACE(file);
        TForm1& f = startComparing(QString::fromLatin1(file));
        const std::vector<platform::FileRequest> asked = seam.fileRequests();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QStringLiteral("Compare With"));
        EXPECT_FALSE(asked[0].save);
        EXPECT_TRUE(seam.messages().empty());
        EXPECT_TRUE(f.CompareWithW1->isChecked());
        ASSERT_EQ(differing(f.Glyphs, m_other), (std::bitset<256>().set(17).set(64).set(255)));
        viewchecks::expectViewsMatch(f, comparison(f));
        // The right side of 64's frame (x = 5p, rows 7p * 4 to 7p * 5) is yellow, not red.
        EXPECT_EQ(f.Image1->pixel(25, 7 * 5 * 4 + 10), viewchecks::kYellow);
        // The ghost: 17's extra dot lies under a clear dot of the working glyph.
        f.SelectChar(17);
        ASSERT_EQ(f.Glyphs[17].Dots[3][2], 0);
        EXPECT_EQ(f.Image2->pixel(2 * 30 + 15, 3 * 30 + 15), viewchecks::kGhost);
        viewchecks::expectViewsMatch(f, comparison(f));
        // A run selected over a differing glyph: blue over yellow, lime over both.
        f.SelectRun(60, 70);
        viewchecks::expectViewsMatch(f, comparison(f));
        f.SelectChar(64);
        viewchecks::expectViewsMatch(f, comparison(f));
        // At another dot size the frames are drawn anew.
        f.N8px1->trigger();
        viewchecks::expectViewsMatch(f, comparison(f));
        f.N4px1->trigger();
    }
}

// Every change of the dots moves the frames: a press, an all-glyph command, undo and redo.
TEST_F(Compare, TheFramesFollowEveryEditAndUndo) {
    TForm1& f = startComparing(QStringLiteral("other.8xfont"));
    // Glyph 17 made the same as the other's with one press on the sheet: its frame goes.
    f.SelectChar(17);
    const QRect dot = f.SheetDotRect(5 + 2, 7 + 3);
    press(f.Image1, dot.left() + 1, dot.top() + 1);
    ASSERT_EQ(f.Glyphs[17].Dots, m_other[17]);
    EXPECT_FALSE(f.DifferingGlyphs().test(17));
    viewchecks::expectViewsMatch(f, comparison(f));
    // In the glyph editor, glyph 18 made to differ: framed.
    f.SelectChar(18);
    press(f.Image2, 15, 15);
    EXPECT_TRUE(f.DifferingGlyphs().test(18));
    viewchecks::expectViewsMatch(f, comparison(f));
    // Undo of both: as at the start.
    f.UndoU1->trigger();
    f.UndoU1->trigger();
    EXPECT_EQ(f.DifferingGlyphs(), (std::bitset<256>().set(17).set(64).set(255)));
    viewchecks::expectViewsMatch(f, comparison(f));
    // Inverse all (confirmed): every glyph differs but 255, all set and now as clear as the other's;
    // undone, three again; redone.
    seam.messageAnswers = {platform::Answer::Ok};
    f.InverseAll1->trigger();
    EXPECT_EQ(f.DifferingGlyphs().count(), 255u);
    EXPECT_FALSE(f.DifferingGlyphs().test(255));
    viewchecks::expectViewsMatch(f, comparison(f));
    f.UndoU1->trigger();
    EXPECT_EQ(f.DifferingGlyphs().count(), 3u);
    viewchecks::expectViewsMatch(f, comparison(f));
    f.RedoO1->trigger();
    viewchecks::expectViewsMatch(f, comparison(f));
}

// Escape ends the comparison, as the item does again; no frame or ghost is left.
TEST_F(Compare, EscapeOrTheItemAgainEndsIt) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        TForm1& f = startComparing(QStringLiteral("other.8xfont"));
        f.SelectChar(17);
        ASSERT_TRUE(f.Comparing());
        seam.clear();
        if (escape)
            QTest::keyClick(&f, Qt::Key_Escape);
        else
            f.CompareWithW1->trigger();
        EXPECT_FALSE(f.Comparing());
        EXPECT_FALSE(f.CompareWithW1->isChecked());
        EXPECT_TRUE(seam.calls.empty()); // ending asks nothing
        viewchecks::expectViewsMatch(f);
        // Escape with no comparison does nothing.
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_EQ(f.CurrentChar, 17);
        viewchecks::expectViewsMatch(f);
    }
}

// A file that cannot be read is refused with its name and the reason, and nothing is compared; Cancel
// compares nothing either.
TEST_F(Compare, RefusalsAreShownAndCompareNothing) {
    ASSERT_TRUE(formats::writeFile(path("broken.8xfont"), " 1 \r\n 0 \r\n").ok());
    ASSERT_TRUE(formats::writeFile(path("text.bdf"), "no font at all\n").ok());
    const struct {
        std::optional<QString> answer;
        const char* message; // the start of the box's text; none: no box
    } cases[] = {
        {path("broken.8xfont"), formats::messages::kNotFontTextFile},
        {path("missing.8xp"), formats::messages::kFileOpenError},
        {path("text.bdf"), nullptr},
        {std::nullopt, nullptr},
    };
    TForm1& f = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.value_or(QStringLiteral("Cancel")).toStdString());
        seam.clear();
        seam.fileAnswers = {c.answer};
        f.CompareWithW1->trigger();
        EXPECT_FALSE(f.Comparing());
        EXPECT_FALSE(f.CompareWithW1->isChecked());
        const auto messages = seam.messages();
        ASSERT_EQ(messages.size(), c.answer ? 1u : 0u);
        if (!c.answer)
            continue;
        EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
        if (c.message) {
            EXPECT_TRUE(messages[0].text.startsWith(QLatin1String(c.message)))
                << messages[0].text.toStdString();
        }
        EXPECT_TRUE(messages[0].text.contains(QLatin1Char('\n') + *c.answer + QStringLiteral(": ")))
            << messages[0].text.toStdString();
        viewchecks::expectViewsMatch(f);
    }
}

// A font that has glyphs for some characters only (a BDF font of two glyphs): the characters it has no
// glyph for are clear, as fontconv --diff takes them, and a box says so in fontconv's words.
TEST_F(Compare, CharactersTheFileHasNoGlyphForAreClearAndTheBoxSaysSoAsFontconvDoes) {
    ASSERT_TRUE(formats::fonttext::write(path("default.8xfont"), m_working).ok());
    // "A" with one dot at the bottom left, "B" with the top row set.
    ASSERT_TRUE(formats::writeFile(path("two.bdf"),
                                   "STARTFONT 2.1\nFONTBOUNDINGBOX 5 7 0 -1\nSTARTPROPERTIES 2\n"
                                   "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\n"
                                   "ENDPROPERTIES\nCHARS 2\n"
                                   "STARTCHAR A\nENCODING 65\nBBX 1 1 0 -1\nBITMAP\n80\nENDCHAR\n"
                                   "STARTCHAR B\nENCODING 66\nBBX 5 1 0 5\nBITMAP\nF8\nENDCHAR\n"
                                   "ENDFONT\n")
                    .ok());
    TForm1& f = start();
    seam.clear();
    seam.fileAnswers = {path("two.bdf")};
    f.CompareWithW1->trigger();
    ASSERT_TRUE(f.Comparing());
    model::FontDots other{};
    other[65][6][0] = 1;
    other[66][0] = {1, 1, 1, 1, 1};
    EXPECT_EQ(f.DifferingGlyphs(), differing(f.Glyphs, other));
    f.SelectChar(66);
    viewchecks::expectViewsMatch(f, {differing(f.Glyphs, other), other});
    f.SelectChar(67); // not in the file: compared with a clear glyph
    viewchecks::expectViewsMatch(f, {differing(f.Glyphs, other), other});

    const auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Compare With"));
    EXPECT_EQ(messages[0].icon, platform::Icon::Information);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("2 glyphs placed.\n254 characters have no glyph in the file and are clear."));
    // fontconv --diff of the same fonts says the same sentences about the file, on its one line, and
    // prints the glyphs the editor frames.
    QProcess diff;
    diff.start(QStringLiteral(FONTEDIT_BINARY_DIR "/bin/fontconv"),
               {QStringLiteral("--diff"), path("default.8xfont"), path("two.bdf")});
    ASSERT_TRUE(diff.waitForFinished(30000));
    EXPECT_EQ(diff.exitCode(), 1);
    const QString said = QString::fromUtf8(diff.readAllStandardError());
    EXPECT_TRUE(said.contains(path("two.bdf") + QStringLiteral(": ") +
                              QString(messages[0].text).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                              QLatin1Char('\n')))
        << said.toStdString();
    const QString printed = QString::fromUtf8(diff.readAllStandardOutput());
    for (int n = 0; n < 256; ++n) {
        const QString line = QStringLiteral("\n%1 ").arg(n);
        EXPECT_EQ((QLatin1Char('\n') + printed).contains(line), f.DifferingGlyphs().test(std::size_t(n)))
            << n;
    }

    // A font that gives every glyph says nothing.
    seam.clear();
    f.CompareWithW1->trigger();
    seam.fileAnswers = {path("default.8xfont")};
    f.CompareWithW1->trigger();
    EXPECT_TRUE(f.Comparing());
    EXPECT_TRUE(seam.messages().empty());
}

// The frames read at every dot size and whichever the bitmap mode: a differing glyph's clear dots take
// a colour far from white in lightness (so that the cell stands out in shades of grey too) and far from
// the set dots' black, and its frame is far in lightness from the red grid. Every other pixel stays as
// the layout rules give it.
TEST_F(Compare, TheFramesReadAtEveryDotSizeInBothBitmapModes) {
    TForm1& f = startComparing(QStringLiteral("other.8xfont"));
    EXPECT_GE(qGray(viewchecks::kWhite) - qGray(SheetView::kComparedDotColour), 40);
    EXPECT_GE(qGray(SheetView::kComparedDotColour) - qGray(viewchecks::kBlack), 150);
    EXPECT_GE(qGray(SheetView::kComparedColour) - qGray(viewchecks::kRed), 100);
    for (const bool monochrome : {true, false}) {
        if (f.MonochromeBmp != monochrome)
            f.N1bitbitmap1->trigger();
        ASSERT_EQ(f.MonochromeBmp, monochrome);
        QAction* const sizes[] = {f.N2px1, f.N3px1, f.N4px1, f.N5px1, f.N6px1, f.N7px1, f.N8px1};
        for (QAction* size : sizes) {
            size->trigger();
            SCOPED_TRACE("dot size " + std::to_string(f.DotSize) +
                         (monochrome ? ", monochrome" : ", colour"));
            viewchecks::expectViewsMatch(f, comparison(f));
            // A clear dot of glyph 64 (which differs) is tinted, one of 65 (the same) white.
            for (const int n : {64, 65}) {
                int clear = 0;
                while (f.Glyphs[n].Dots[clear / 5][clear % 5])
                    ++clear;
                const QPoint dot = TForm1::SheetDotOf(n, clear / 5, clear % 5);
                const QRect square = f.SheetDotRect(dot.x(), dot.y());
                EXPECT_EQ(f.Image1->pixel(square.left(), square.top()),
                          n == 64 ? SheetView::kComparedDotColour : viewchecks::kWhite);
            }
        }
    }
}

// The glyph editor tells the four kinds of dot apart: set in both (black), only in this font (black with
// a tinted square in the middle), only in the other (grey), in neither (white).
TEST_F(Compare, TheGlyphEditorTellsDotsOnlyHereFromDotsOnlyThere) {
    TForm1& f = startComparing(QStringLiteral("other.8xfont"));
    f.SelectChar(255); // all set here, all clear there: every dot only here
    const struct {
        int n;
        int r, c;
        QRgb middle, corner;
    } cases[] = {
        {255, 0, 0, viewchecks::kDiffers, viewchecks::kBlack},
        {17, 3, 2, viewchecks::kGhost, viewchecks::kGhost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        f.SelectChar(c.n);
        const QRect cell = f.EditorDotRect(c.c, c.r);
        EXPECT_EQ(f.Image2->pixel(cell.center().x(), cell.center().y()), c.middle);
        EXPECT_EQ(f.Image2->pixel(cell.left(), cell.top()), c.corner);
    }
    // In glyph 64 dot (0, 0) is in one font only; every other dot in both or neither.
    f.SelectChar(64);
    const QRect cell = f.EditorDotRect(0, 0);
    EXPECT_EQ(f.Image2->pixel(cell.center().x(), cell.center().y()),
              f.Glyphs[64].Dots[0][0] ? viewchecks::kDiffers : viewchecks::kGhost);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            if (r || c) {
                const QRect other = f.EditorDotRect(c, r);
                EXPECT_EQ(f.Image2->pixel(other.center().x(), other.center().y()),
                          f.Glyphs[64].Dots[r][c] ? viewchecks::kBlack : viewchecks::kWhite);
            }
    viewchecks::expectViewsMatch(f, comparison(f));
}

// The window's title counts the glyphs that differ and follows every change; it is the program's
// again when the comparison ends.
TEST_F(Compare, TheTitleCountsTheGlyphsThatDiffer) {
    TForm1& f = startComparing(QStringLiteral("other.8xfont"));
    const QString title = programTitle();
    EXPECT_EQ(f.windowTitle(), title + QStringLiteral(" - 3 glyphs differ from other.8xfont"));
    f.SelectChar(17);
    f.OpenStep();
    f.ChangeDot({17, 3, 2}, m_other[17][3][2]);
    f.CommitStep();
    EXPECT_EQ(f.windowTitle(), title + QStringLiteral(" - 2 glyphs differ from other.8xfont"));
    f.SelectChar(255);
    f.SpeedButton5Click(); // Clear: as the other's
    EXPECT_EQ(f.windowTitle(), title + QStringLiteral(" - 1 glyph differs from other.8xfont"));
    f.SelectChar(64);
    f.OpenStep();
    f.ChangeDot({64, 0, 0}, m_other[64][0][0]);
    f.CommitStep();
    EXPECT_EQ(f.windowTitle(), title + QStringLiteral(" - 0 glyphs differ from other.8xfont"));
    f.UndoU1->trigger();
    EXPECT_EQ(f.windowTitle(), title + QStringLiteral(" - 1 glyph differs from other.8xfont"));
    f.CompareWithW1->trigger();
    EXPECT_EQ(f.windowTitle(), title);
}

// F3 makes the next glyph that differs current and Shift+F3 the previous one, wrapping round the font;
// with none that differs, or no comparison, they do nothing.
TEST_F(Compare, F3AndShiftF3GoToTheNextAndThePreviousDifference) {
    const struct {
        int from;
        bool back;
        int to;
    } cases[] = {
        {100, false, 255}, {255, false, 17}, {0, false, 17}, {17, false, 64}, {64, false, 255},
        {100, true, 64},   {17, true, 255},  {64, true, 17}, {255, true, 64}, {16, true, 255},
    };
    TForm1& f = startComparing(QStringLiteral("other.8xfont"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.back ? " Shift+F3" : " F3"));
        f.SelectChar(c.from);
        QTest::keyClick(&f, Qt::Key_F3, c.back ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(f.CurrentChar, c.to);
        viewchecks::expectViewsMatch(f, comparison(f));
    }
    // A run selected: the key selects the glyph it goes to alone.
    f.SelectRun(20, 30);
    QTest::keyClick(&f, Qt::Key_F3);
    EXPECT_EQ(f.CurrentChar, 64);
    EXPECT_FALSE(f.RunSelected());
    f.EndComparison();
    f.SelectChar(100);
    QTest::keyClick(&f, Qt::Key_F3);
    QTest::keyClick(&f, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(f.CurrentChar, 100);
}

// Escape ends the comparison at its first press also right after a menu was used from the keyboard: a
// menu opened with Alt and its letter and closed with Escape, Alt pressed alone, an item chosen by
// its letters. The keys go through the window system as a person's do.
TEST_F(Compare, EscapeEndsItRightAfterAMenuUsedFromTheKeyboard) {
    enum class Menu { OpenedAndClosed, AltAlone, ItemChosen };
    for (const Menu menu : {Menu::OpenedAndClosed, Menu::AltAlone, Menu::ItemChosen}) {
        SCOPED_TRACE(static_cast<int>(menu));
        TForm1& f = startComparing(QStringLiteral("other.8xfont"));
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QWindow* const window = f.windowHandle();
        switch (menu) {
        case Menu::OpenedAndClosed:
            QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
            ASSERT_TRUE(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
            ASSERT_FALSE(QApplication::activePopupWidget());
            break;
        case Menu::AltAlone:
            QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyRelease(window, Qt::Key_Alt, Qt::NoModifier);
            break;
        case Menu::ItemChosen: // Edit > Dots size > 5 px
            QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
            QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_S);
            QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_5);
            ASSERT_EQ(f.DotSize, 5);
            break;
        }
        ASSERT_TRUE(f.Comparing());
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(f.Comparing());
        EXPECT_EQ(QApplication::focusWidget(), &f);
        // The keys are the window's again.
        f.SelectChar(17);
        QTest::keyClick(window, Qt::Key_Right);
        EXPECT_EQ(f.CurrentChar, 18);
    }
}

} // namespace
