// Comparing the working font with another font: "Compare With(&W)..." in File. The font is read and
// compared by the document's file commands (document/filecommands.h).
#include <QAction>
#include <QMenu>

#include "document/filecommands.h"
#include "ui/Unit1.h"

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
        ShowFailure(read.outcome);
        m_compared = std::move(read.font);
    }
    CompareWithW1->setChecked(Comparing());
    if (Comparing())
        ShowComparison();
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

bool TForm1::GhostDot(int c, int r) const {
    return m_compared && m_compared->has.test(static_cast<std::size_t>(CurrentChar)) &&
           m_compared->dots[CurrentChar][r][c] != 0;
}

void TForm1::CompareChanged() {
    if (Comparing())
        DrawMarks();
}

void TForm1::ShowComparison() {
    DrawMarks();
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            DrawEditorDot(c, r, Glyphs[CurrentChar].Dots[r][c]);
}
