// The View menu's calculator preview, and Import in the File menu.
#include <QMenu>
#include <algorithm>
#include <bitset>

#include "formats/kinds.h"
#include "formats/messages.h"
#include "platform/modal.h"
#include "ui/PreviewWindow.h"
#include "ui/Unit1.h"

// "Import(&I)..." after "Decompile(&D)..." in File, and "View(&V)" between Edit and Help.
void TForm1::buildPreviewMenus() {
    ImportI1 = MainMenu1->addItem(FileF1, QStringLiteral("ImportI1"), QStringLiteral("Import(&I)..."),
                                  [this] { ImportI1Click(); });
    FileF1->insertAction(N1, ImportI1);
    ViewV1 = MainMenu1->addSubmenu(nullptr, QStringLiteral("ViewV1"), QStringLiteral("View(&V)"));
    MainMenu1->insertAction(HelpH1->menuAction(), ViewV1->menuAction());
    CalculatorPreviewP1 = MainMenu1->addItem(
        ViewV1, QStringLiteral("CalculatorPreviewP1"), QStringLiteral("Calculator Preview(&P)..."),
        [this] { CalculatorPreviewP1Click(); }, QKeySequence(Qt::Key_F2));
}

void TForm1::CalculatorPreviewP1Click() {
    if (!Preview) {
        Preview = new PreviewWindow(Glyphs, this);
        connect(this, &TForm1::FontChanged, Preview, &PreviewWindow::fontChanged);
    }
    Preview->showPreview();
}

void TForm1::ImportFont(const QString& fileName) {
    ImportFont(fileName, formats::ImportOptions{});
}

void TForm1::ImportFont(const QString& fileName, const formats::ImportOptions& options) {
    // Read once, the kind told from the bytes read (a FIFO gives them only once).
    const formats::ImportResult result = formats::importFile(fileName, options);
    if (!result.ok()) {
        showError(formats::messages::failure(result, formats::messages::Shown::Box));
        return;
    }
    // The file's glyphs replace their characters, among the selected ones when a run is selected.
    std::bitset<model::kGlyphCount> scope;
    if (RunSelected()) {
        for (int n = std::max(SelFirst, 0); n <= std::min(SelLast, model::kGlyphCount - 1); ++n)
            scope.set(static_cast<std::size_t>(n));
    } else {
        scope.set();
    }
    const std::bitset<model::kGlyphCount> replaced = result.fit.placed & scope;
    OpenStep();
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (replaced.test(static_cast<std::size_t>(n)))
            ChangeGlyph(FontTable::Working, n, result.fit.dots[static_cast<std::size_t>(n)]);
    CommitStep();
    // Only a font the file gave every glyph of is one that the file holds.
    if (replaced.all())
        FontFileMatched(fileName);
    platform::modal().messageBox(
        {this,
         formats::messages::importSummary(result.fit, scope, formats::messages::Others::Kept,
                                          formats::messages::Shown::Box),
         QStringLiteral("Import"), platform::Buttons::Ok, platform::Icon::Information});
}

void TForm1::ImportI1Click() {
    OpenDialog1->Title = QStringLiteral("Import from BDF or bitmap file...");
    OpenDialog1->Filter = formats::importFilter();
    OpenDialog1->DefaultExt = QStringLiteral("bdf");
    if (!OpenDialog1->Execute())
        return;
    ImportFont(OpenDialog1->FileName);
    SelectChar(CurrentChar);
}
