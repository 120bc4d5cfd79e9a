// Compare With: the glyphs that differ from another font framed on the sheet, the other font's dots of
// the current glyph under the glyph editor's clear ones, both following every change; Escape or the
// item again ends it; a file that cannot be read is refused with its reason.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/view_checks.h"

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

// A font that has glyphs for some characters only (a BDF font of two glyphs) is compared on those:
// the others are neither framed nor ghosted.
TEST_F(Compare, OnlyTheCharactersTheFileHasAreCompared) {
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
    seam.fileAnswers = {path("two.bdf")};
    f.CompareWithW1->trigger();
    ASSERT_TRUE(f.Comparing());
    model::FontDots other{};
    other[65][6][0] = 1;
    other[66][0] = {1, 1, 1, 1, 1};
    std::bitset<256> differs;
    differs.set(65, f.Glyphs[65].Dots != other[65]);
    differs.set(66, f.Glyphs[66].Dots != other[66]);
    ASSERT_TRUE(differs.any());
    EXPECT_EQ(f.DifferingGlyphs(), differs);
    f.SelectChar(66);
    viewchecks::expectViewsMatch(f, {differs, other});
    f.SelectChar(67); // not in the file: no ghost
    viewchecks::expectViewsMatch(f, {differs, other});
}

} // namespace
