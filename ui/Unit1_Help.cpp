// Help and version.
#include <QFileInfo>

#include "platform/modal.h"
#include "ui/HelpWindow.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

// The built-in help shown when there is no help document: a summary of the mouse and the keys. The
// tests pin its text word for word, "Allow keys" (the arrow keys) included.
const char kHelpText[] = "    Mouse:\n"
                         "        Left click - Edit the pixel\n"
                         "        Right click:\n"
                         "            In left area - Set the cursor\n"
                         "            In right area - Edit a pixel\n\n"
                         "    Keys:\n"
                         "        Allow keys - Move the cursor\n"
                         "        A,S,D,W key - Move the cursor\n"
                         "        Ctrl+X - Cut\n"
                         "        Ctrl+C - Copy\n"
                         "        Ctrl+V - Paste\n"
                         "        Ctrl+D - Default\n"
                         "        Ctrl+R - Inverse\n"
                         "        Ctrl+Q - Clear\n"
                         "        Ctrl+H - Flip Horizontal\n"
                         "        Ctrl+T - Flip Vertical\n"
                         "        Ctrl+Y - Rotate 180\n";

} // namespace

// ---- Help ----

void TForm1::Help1Click() {
    // A file: a folder of that name is no help document.
    // Without the document, the built-in help is shown instead.
    // When the desktop has no viewer for it, the document is shown in a window of the editor's own.
    if (QFileInfo(QStringLiteral("readme.html")).isFile()) {
        if (platform::modal().openDocument(QStringLiteral("readme.html")))
            return;
        if (!HelpWindow1)
            HelpWindow1 = new HelpWindow(this);
        HelpWindow1->showDocument(QStringLiteral("readme.html"));
        return;
    }
    platform::modal().messageBox({this, QString::fromLatin1(kHelpText), QStringLiteral("Help"),
                                  platform::Buttons::Ok, platform::Icon::None});
}

void TForm1::Version1Click() {
    if (!Form2) // built once the main window has painted: asked for sooner, it is built now
        Form2 = new TForm2();
    if (Form2)
        platform::modal().showModal(*Form2);
}
