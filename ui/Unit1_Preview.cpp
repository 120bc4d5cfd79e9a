// The View menu's calculator preview, and Import in the File menu.
#include <QFileInfo>
#include <QMenu>

#include "formats/bdf.h"
#include "formats/fileio.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "platform/modal.h"
#include "ui/PreviewWindow.h"
#include "ui/Unit1.h"

namespace {

const char kImportFilter[] =
    "BDF Font or Font Sheet Bitmap(*.bdf;*.bmp)|*.bdf;*.bmp|BDF Font File(*.bdf)|*.bdf|"
    "Font Sheet Bitmap(*.bmp)|*.bmp|All Files(*.*)|*.*";

} // namespace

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
    // The kind by the extension; under another name, a picture starts with "BM".
    bool bitmap = QFileInfo(fileName).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0;
    if (!bitmap && QFileInfo(fileName).suffix().compare(QLatin1String("bdf"), Qt::CaseInsensitive) != 0) {
        const formats::FileBytes start = formats::readAtMost(fileName, 2);
        bitmap = start.ok() && start.bytes == "BM";
    }
    const formats::ReadResult result =
        bitmap ? formats::sheetbitmap::read(fileName) : formats::bdf::read(fileName);
    if (!result.ok()) {
        // A file that cannot be opened shows the message alone; a refused one also says why, on the
        // next line.
        const QString message = formats::messages::readMessage(result.status);
        showError(result.status == formats::ReadStatus::OpenFailed
                      ? message
                      : message + QLatin1Char('\n') + result.detail);
        return;
    }
    ReplaceFont(result.dots);
    FontFileMatched(fileName);
}

void TForm1::ImportI1Click() {
    OpenDialog1->Title = QStringLiteral("Import from BDF or bitmap file...");
    OpenDialog1->Filter = QString::fromLatin1(kImportFilter);
    OpenDialog1->DefaultExt = QStringLiteral("bdf");
    if (!OpenDialog1->Execute())
        return;
    ImportFont(OpenDialog1->FileName);
    SelectChar(CurrentChar);
}
