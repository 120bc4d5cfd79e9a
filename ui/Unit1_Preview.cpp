// The View menu's calculator preview, and Import in the File menu.
#include <QMenu>
#include <algorithm>
#include <bitset>

#include "formats/fileio.h"
#include "formats/kinds.h"
#include "formats/messages.h"
#include "formats/picturegrid.h"
#include "platform/modal.h"
#include "ui/ImportDialog.h"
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
        Preview = new PreviewWindow(*Document, this);
    }
    Preview->showPreview();
}

void TForm1::ImportFont(const QString& fileName) {
    ImportFont(fileName, formats::ImportOptions{});
}

void TForm1::ImportFont(const QString& fileName, const formats::ImportOptions& options) {
    MergeImport(fileName, formats::importFile(fileName, options));
}

void TForm1::MergeImport(const QString& fileName, const formats::ImportResult& result) {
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
    const QString fileName = OpenDialog1->FileName;
    // Read once (a FIFO gives its bytes only once); the dialog tries its options on the bytes read.
    const formats::FileBytes file = formats::readAtMost(fileName, formats::importReadLimit());
    if (!file.ok()) {
        showError(formats::messages::failure(formats::ImportResult{file.status, file.detail, {}},
                                             formats::messages::Shown::Box));
        return;
    }
    // A file no option can make readable is refused at once. A picture goes to the dialog, which reads
    // it as a grid, and so does a font of several sizes too large at the one chosen by itself.
    const formats::ImportResult plain = formats::importBytes(file.bytes, fileName, {});
    const formats::Kind kind = formats::importedKind(file.bytes, fileName).kind;
    const bool sized = kind == formats::Kind::OpenTypeFont || kind == formats::Kind::WindowsFont;
    const bool picture = formats::picturegrid::pictureSize(file.bytes).has_value();
    if (!plain.ok() && !picture && !(sized && plain.status == formats::ReadStatus::TooLarge)) {
        MergeImport(fileName, plain);
        return;
    }
    const std::optional<formats::ImportOptions> options =
        ImportDialog::ask(this, fileName, file.bytes, model::dotsOf(Glyphs));
    if (!options)
        return;
    MergeImport(fileName, formats::importBytes(file.bytes, fileName, *options));
    SelectChar(CurrentChar);
}
