// The View menu's calculator preview.
#include <QMenu>

#include "ui/PreviewWindow.h"
#include "ui/Unit1.h"

// "View(&V)" between Edit and Help.
void TForm1::buildPreviewMenus() {
    ViewV1 = MainMenu1->addSubmenu(nullptr, QStringLiteral("ViewV1"), QStringLiteral("View(&V)"));
    MainMenu1->insertAction(HelpH1->menuAction(), ViewV1->menuAction());
    CalculatorPreviewP1 = MainMenu1->addItem(
        ViewV1, QStringLiteral("CalculatorPreviewP1"), QStringLiteral("Calculator Preview(&P)..."),
        [this] { CalculatorPreviewP1Click(); }, QKeySequence(Qt::Key_F2));
}

void TForm1::CalculatorPreviewP1Click() {
    if (!Preview)
        Preview = new PreviewWindow(*Document, this);
    Preview->showPreview();
}
