// The View menu's calculator preview.
#include <QMenu>

#include "ui/PreviewWindow.h"
#include "ui/Unit1.h"

// "View(&V)" between Edit and Help.
void TForm1::CalculatorPreviewP1Click() {
    if (!Preview)
        Preview = new PreviewWindow(*Document, this);
    Preview->showPreview();
}
