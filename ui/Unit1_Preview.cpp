// The View menu's calculator preview, and Import in the File menu.
#include <QMenu>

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
    // Read once, the kind told from the bytes read (a FIFO gives them only once).
    formats::ReadNotes notes;
    const formats::ReadResult result = formats::importFile(fileName, notes);
    if (!result.ok()) {
        showError(formats::messages::failure(result, formats::messages::Shown::Box));
        return;
    }
    ReplaceFont(result.dots);
    FontFileMatched(fileName);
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
