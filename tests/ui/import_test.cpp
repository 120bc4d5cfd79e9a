// Import in the real main window (offscreen): the file's glyphs laid over the working font as one step,
// then the summary.
#include <QAction>
#include <QSpinBox>
#include <QUndoStack>

#include "formats/bdf.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/kinds.h"
#include "formats/messages.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/fonts.h"
#include "ui/ImportDialog.h"
#include "ui/SheetPainter.h"

namespace {

// A Unicode BDF font of four glyphs: "A" with a dot at the bottom left, "$" with one that stands a
// row above the cell (cut), theta with its top row set, and the euro sign, which no character has.
const QByteArray kFont = "STARTFONT 2.1\nFONTBOUNDINGBOX 5 7 0 -1\nSTARTPROPERTIES 2\n"
                         "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 4\n"
                         "STARTCHAR A\nENCODING 65\nBBX 1 1 0 -1\nBITMAP\n80\nENDCHAR\n"
                         "STARTCHAR dollar\nENCODING 36\nBBX 2 2 3 5\nBITMAP\n40\n80\nENDCHAR\n"
                         "STARTCHAR theta\nENCODING 952\nBBX 5 1 0 5\nBITMAP\nF8\nENDCHAR\n"
                         "STARTCHAR euro\nENCODING 8364\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
                         "ENDFONT\n";

class Import : public EditorFixture {
protected:
    // The window on a random font, with the BDF font above as "font.bdf".
    TForm1& startOnRandomFont() {
        EXPECT_TRUE(formats::fonttext::write(path("default.8xfont"), m_random).ok());
        EXPECT_TRUE(formats::writeFile(path("font.bdf"), kFont).ok());
        return start();
    }
    // The random font with the file's glyphs in the characters given: "A" 65, "$" 242, theta 91.
    model::FontDots merged(std::initializer_list<int> characters) const {
        model::FontDots dots = m_random;
        for (const int n : characters) {
            dots[n] = {};
            if (n == 65)
                dots[n][6][0] = 1;
            if (n == 242)
                dots[n][0][3] = 1; // the lower of its two rows; the upper is cut
            if (n == 91)
                dots[n][0] = {1, 1, 1, 1, 1};
        }
        return dots;
    }
    const model::FontDots m_random = testsupport::randomFont(77u);
};

TEST_F(Import, LaysTheFilesGlyphsOverTheWorkingFontAsOneStep) {
    TForm1& f = startOnRandomFont();
    ASSERT_EQ(model::dotsOf(f.Glyphs), m_random);
    seam.fileAnswers = {path("font.bdf")};
    seam.modalResults = {1}; // OK in the import dialog
    f.ImportI1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), merged({65, 242, 91}));
    EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), m_random);
    ASSERT_EQ(seam.messages().size(), 1u);
    const platform::MessageRequest said = seam.messages()[0];
    EXPECT_EQ(said.text,
              QStringLiteral("3 glyphs placed.\n253 characters have no glyph in the file and were kept.\n"
                             "1 glyph of the file has no place in the font: euro (U+20AC).\n"
                             "1 dot outside the cell was cut from 1 glyph."));
    EXPECT_EQ(said.caption, QStringLiteral("Import"));
    EXPECT_EQ(said.icon, platform::Icon::Information);
    EXPECT_EQ(said.buttons, platform::Buttons::Ok);
    // The sheet shows the new "A": its bottom left dot at dot size 4.
    EXPECT_EQ(f.Image1->pixel((5 * 1 + 0) * 5 + 2, (7 * 4 + 6) * 5 + 2), 0xFF000000u);

    // One step: undo brings back the whole font, redo the import.
    EXPECT_EQ(f.UndoStack->count(), 1);
    f.UndoU1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), m_random);
    f.RedoO1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), merged({65, 242, 91}));
}

// With a run selected, only the selected characters the file has glyphs for change.
TEST_F(Import, WithARunSelectedChangesOnlyTheSelectedCharacters) {
    TForm1& f = startOnRandomFont();
    const struct {
        int first;
        int last;
        std::initializer_list<int> changed;
        QString text;
    } cases[] = {
        {60,
         70,
         {65},
         "1 glyph placed in the 11 selected characters.\n10 selected characters have no glyph in the file "
         "and "
         "were kept.\n2 glyphs of the file are for characters outside the selection and were not used.\n1 "
         "glyph "
         "of the file has no place in the font: euro (U+20AC)."},
        {91,
         242,
         {91, 242},
         "2 glyphs placed in the 152 selected characters.\n150 selected characters have no glyph in the file "
         "and "
         "were kept.\n1 glyph of the file is for characters outside the selection and was not used.\n1 glyph "
         "of "
         "the file has no place in the font: euro (U+20AC).\n1 dot outside the cell was cut from 1 glyph."},
        {100,
         110,
         {},
         "0 glyphs placed in the 11 selected characters.\n11 selected characters have no glyph in the file "
         "and "
         "were kept.\n3 glyphs of the file are for characters outside the selection and were not used.\n1 "
         "glyph "
         "of the file has no place in the font: euro (U+20AC)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        f.ReplaceFont(m_random);
        f.SelFirst = c.first;
        f.SelLast = c.last;
        seam.clear();
        seam.fileAnswers = {path("font.bdf")};
        const int steps = f.UndoStack->count();
        seam.modalResults = {1}; // OK in the import dialog
        f.ImportI1->trigger();
        EXPECT_EQ(model::dotsOf(f.Glyphs), merged(c.changed));
        ASSERT_EQ(seam.messages().size(), 1u);
        EXPECT_EQ(seam.messages()[0].text, c.text);
        EXPECT_EQ(f.UndoStack->count(), steps + (c.changed.size() > 0 ? 1 : 0));
    }
}

// What the dialog's sheet picture shows of a dot: the file's (black), the working font's kept (grey),
// or clear.
enum class Shown { Placed, Kept, Clear, Other };
Shown shownDot(const QImage& sheet, int dotSize, int n, int row, int column) {
    const int pitch = dotSize + 1;
    const QRgb pixel = sheet.pixel((n % 16 * model::kGlyphWidth + column) * pitch + 1,
                                   (n / 16 * model::kGlyphHeight + row) * pitch + 1);
    return pixel == ImportDialog::kPlacedDot ? Shown::Placed
           : pixel == ImportDialog::kKeptDot ? Shown::Kept
           : pixel == ImportDialog::kClear   ? Shown::Clear
                                             : Shown::Other;
}

// With a run selected, the dialog's picture and line show the sheet as OK leaves it: the run's
// characters from the file, every other glyph kept; OK then does exactly that.
TEST_F(Import, TheDialogShowsWhatOkDoesWithARunSelected) {
    TForm1& f = startOnRandomFont();
    const model::FontDots file = testsupport::randomFont(5u);
    ASSERT_TRUE(formats::bdf::write(path("whole.bdf"), file).ok());
    f.SelFirst = 65;
    f.SelLast = 90;
    QImage picture;
    int dotSize = 0;
    QString line;
    seam.whileModal = [&](platform::Form& shown) {
        const auto& dialog = dynamic_cast<ImportDialog&>(shown);
        picture = dialog.picture();
        dotSize = dialog.pictureDotSize();
        line = dialog.summaryLabel()->text();
    };
    seam.fileAnswers = {path("whole.bdf")};
    seam.modalResults = {1};
    f.ImportI1->trigger();
    seam.whileModal = nullptr;
    EXPECT_EQ(line, QStringLiteral("26 characters placed in the 26 selected, 230 glyphs for characters "
                                   "outside the selection left out."));
    // OK placed the run's 26 glyphs and kept the rest.
    model::FontDots expected = m_random;
    for (int n = 65; n <= 90; ++n)
        expected[n] = file[n];
    const model::FontDots after = model::dotsOf(f.Glyphs);
    EXPECT_EQ(after, expected);
    ASSERT_EQ(picture.size(), QSize(SheetPainter::widthAt(dotSize), SheetPainter::heightAt(dotSize)));
    // Every dot of the picture is the font after OK: black in the run, grey elsewhere.
    int wrong = 0;
    for (int n = 0; n < model::kGlyphCount; ++n)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c) {
                const Shown want = !after[n][r][c]      ? Shown::Clear
                                   : n >= 65 && n <= 90 ? Shown::Placed
                                                        : Shown::Kept;
                wrong += shownDot(picture, dotSize, n, r, c) != want;
            }
    EXPECT_EQ(wrong, 0);
}

// The options move every glyph before the cut; a font of glyphs far larger than the cell is refused
// and changes nothing.
TEST_F(Import, TakesTheShiftAndRefusesAFontFarTooLarge) {
    TForm1& f = startOnRandomFont();
    // The shift as chosen in the import dialog: "A"'s dot falls off on the left, theta's row moves to
    // row 1.
    seam.whileModal = [](platform::Form& shown) {
        auto& dialog = dynamic_cast<ImportDialog&>(shown);
        dialog.dxBox()->setValue(-3);
        dialog.dyBox()->setValue(1);
    };
    seam.fileAnswers = {path("font.bdf")};
    seam.modalResults = {1};
    f.ImportI1->trigger();
    seam.whileModal = nullptr;
    model::FontDots expected = merged({65, 242, 91});
    expected[65] = {};
    expected[91][0] = {};
    expected[91][1] = {0, 0, 0, 0, 0};
    expected[91][1][0] = expected[91][1][1] = 1;
    expected[242] = {}; // both rows in the cell now
    expected[242][0][1] = 1;
    expected[242][1][0] = 1;
    ASSERT_EQ(seam.messages().size(), 1u);
    EXPECT_EQ(model::dotsOf(f.Glyphs), expected) << seam.messages()[0].text.toStdString();

    QByteArray large = "STARTFONT 2.1\nFONTBOUNDINGBOX 10 20 0 -4\nCHARS 1\nSTARTCHAR A\nENCODING 65\n"
                       "BBX 10 20 0 -4\nBITMAP\n" +
                       QByteArray("FFC0\n").repeated(20) + "ENDCHAR\nENDFONT\n";
    ASSERT_TRUE(formats::writeFile(path("large.bdf"), large).ok());
    const model::FontDots before = model::dotsOf(f.Glyphs);
    seam.clear();
    seam.fileAnswers = {path("large.bdf")};
    f.ImportI1->trigger();
    ASSERT_EQ(seam.messages().size(), 1u);
    EXPECT_TRUE(seam.messages()[0].text.startsWith(
        QString::fromLatin1(formats::messages::kFontTooLarge) +
        QStringLiteral("\nEvery glyph is wider than 10 or taller than 14")))
        << seam.messages()[0].text.toStdString();
    EXPECT_EQ(seam.messages()[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(model::dotsOf(f.Glyphs), before);
}

} // namespace
