// Comparing the working font with another font: "Compare With(&W)..." in File.
#include <QAction>
#include <QMenu>
#include <QStringList>

#include "formats/kinds.h"
#include "formats/messages.h"
#include "platform/modal.h"
#include "ui/Unit1.h"

namespace {

// The filter of the dialog: every kind the editor reads whole or imports, together, then each alone.
QString comparedFilter() {
    QStringList together;
    QStringList each;
    for (const formats::FileKind& kind : formats::fileKinds()) {
        if (!kind.canAny(formats::kReadable))
            continue;
        const QString entry = kind.nameFilter(); // "Name(*.a;*.b)|*.a;*.b"
        together += entry.section(QLatin1Char('|'), 1);
        each += entry;
    }
    const QString all = together.join(QLatin1Char(';'));
    return QStringLiteral("Fonts and Pictures(%1)|%1|").arg(all) + each.join(QLatin1Char('|')) +
           QStringLiteral("|All Files(*.*)|*.*");
}

// A kind read whole (the font text file, the compiled program) by the file's suffix, or none.
const formats::FileKind* wholeKindOf(const QString& path) {
    for (const formats::FileKind& kind : formats::fileKinds())
        if (kind.can(formats::Capability::ReadWhole) && !kind.can(formats::Capability::Import) &&
            kind.supportsSuffix(path))
            return &kind;
    return nullptr;
}

} // namespace

std::optional<TForm1::ComparedFont> TForm1::ReadComparedFont(const QString& fileName) {
    ComparedFont font;
    font.fileName = fileName;
    // The editor's own files are read whole; any other font or picture as Import reads it, and the
    // characters it has no glyph for are not compared.
    if (const formats::FileKind* kind = wholeKindOf(fileName)) {
        const formats::ReadResult result = kind->read(fileName);
        if (!result.ok()) {
            showError(formats::messages::failure(result, formats::messages::Shown::Box));
            return std::nullopt;
        }
        font.dots = result.dots;
        font.has.set();
        return font;
    }
    const formats::ImportResult result = formats::importFile(fileName, {});
    if (!result.ok()) {
        showError(formats::messages::failure(result, formats::messages::Shown::Box));
        return std::nullopt;
    }
    font.dots = result.fit.dots;
    font.has = result.fit.placed;
    return font;
}

void TForm1::CompareWithW1Click() {
    if (Comparing()) {
        EndComparison();
        return;
    }
    OpenDialog1->Title = QStringLiteral("Compare With");
    OpenDialog1->Filter = comparedFilter();
    OpenDialog1->DefaultExt = QStringLiteral("8xfont");
    if (OpenDialog1->Execute())
        m_compared = ReadComparedFont(OpenDialog1->FileName);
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
    std::bitset<model::kGlyphCount> differing;
    if (!m_compared)
        return differing;
    for (int n = 0; n < model::kGlyphCount; ++n) {
        if (!m_compared->has.test(static_cast<std::size_t>(n)))
            continue;
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                if ((Glyphs[n].Dots[r][c] != 0) != (m_compared->dots[n][r][c] != 0))
                    differing.set(static_cast<std::size_t>(n));
    }
    return differing;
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
