// Comparing the working font with another font: "Compare With(&W)..." in File. The font is read and
// compared by the document's file commands (document/filecommands.h).
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "document/filecommands.h"
#include "formats/messages.h"
#include "platform/modal.h"
#include "ui/Unit1.h"
#include "ui/title.h"

// Holds at most one compared font in m_compared, and its presence alone decides whether a
// comparison is on. The menu command ends a running comparison or reads a font to start one. Both
// ways lead to ShowComparison, which redraws frames, editor dots and title from that state, so
// m_compared must be set or reset before it is called. Later edits need only CompareChanged.
void TForm1::CompareWithW1Click() {
    if (Comparing()) {
        EndComparison();
        return;
    }
    OpenDialog1->Title = QStringLiteral("Compare With");
    OpenDialog1->Filter = document::comparedFilter();
    OpenDialog1->DefaultExt = QStringLiteral("8xfont");
    if (OpenDialog1->Execute()) {
        document::ComparedRead read = document::readComparedFont(OpenDialog1->FileName);
        m_compared = std::move(read.font);
        if (Comparing())
            ShowComparison();
        // A refusal, or what became of a font read as Import reads it (the characters it has no glyph
        // for, in the words fontconv --diff uses).
        if (ShowFailure(read.outcome) && !read.outcome.message.isEmpty())
            platform::modal().messageBox({this, read.outcome.message, QStringLiteral("Compare With"),
                                          platform::Buttons::Ok, platform::Icon::Information});
    }
    // Set from the state, so a cancelled dialog or a font that could not be read leaves the item
    // unchecked.
    CompareWithW1->setChecked(Comparing());
}

void TForm1::EndComparison() {
    if (!Comparing())
        return;
    m_compared.reset();
    CompareWithW1->setChecked(false);
    ShowComparison();
}

std::bitset<model::kGlyphCount> TForm1::DifferingGlyphs() const {
    return m_compared ? document::differingGlyphs(Glyphs, *m_compared) : std::bitset<model::kGlyphCount>();
}

std::optional<bool> TForm1::GhostDot(int c, int r) const {
    if (!m_compared)
        return std::nullopt;
    // The arguments come column first, but the table is indexed by row, then column.
    return m_compared->dots[CurrentChar][r][c] != 0;
}

void TForm1::CompareChanged() {
    if (!Comparing())
        return;
    DrawMarks();
    ShowDifferenceCount();
}

void TForm1::ShowComparison() {
    DrawMarks();
    // The dots themselves have not changed; they are redrawn because the ghost under them appears
    // or goes with the comparison.
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            DrawEditorDot(c, r, Glyphs[CurrentChar].Dots[r][c]);
    ShowDifferenceCount();
}

void TForm1::ShowDifferenceCount() {
    if (!m_compared) {
        setWindowTitle(programTitle());
        return;
    }
    const std::size_t differing = DifferingGlyphs().count();
    setWindowTitle(QStringLiteral("%1 - %2 %3 from %4")
                       .arg(programTitle(), formats::messages::count(qint64(differing), "glyph", "glyphs"),
                            QLatin1String(differing == 1 ? "differs" : "differ"),
                            QFileInfo(m_compared->fileName).fileName()));
}

void TForm1::GoToDifference(bool forward) {
    const std::bitset<model::kGlyphCount> differing = DifferingGlyphs();
    for (int step = 1; step <= model::kGlyphCount && differing.any(); ++step) {
        // Adding kGlyphCount - step instead of subtracting step keeps the sum from going negative.
        // With 256 glyphs, step 5 back from 3 gives 254. The last step lands on the current glyph,
        // so it is selected again when it alone differs.
        const int n = (CurrentChar + (forward ? step : model::kGlyphCount - step)) % model::kGlyphCount;
        if (differing.test(static_cast<std::size_t>(n))) {
            SelectChar(n);
            return;
        }
    }
}
