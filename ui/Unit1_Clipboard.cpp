// The desktop clipboard: glyphs to and from other editor windows and other programs. The glyph
// clipboard of Cut, Copy and Paste (the document's GlyphClipboard) is a separate thing.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>

#include "document/editcommands.h"
#include "platform/modal.h"
#include "ui/DesktopClipboard.h"
#include "ui/Unit1.h"

// After "Paste(&V)", before the separator N4.
void TForm1::CopytoOtherProgramsE1Click() {
    QGuiApplication::clipboard()->setMimeData(
        desktopclipboard::encode(document::selectedGlyphs(*Document)).release());
}

void TForm1::PastefromOtherProgramsI1Click() {
    formats::glyphclip::Pasted pasted;
    {
        // Another program may be slow to answer: a busy cursor while the paste waits for it.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        pasted = desktopclipboard::pasteFromClipboard();
    }
    if (!pasted.ok()) {
        platform::modal().messageBox({this, formats::glyphclip::refusalMessage(pasted),
                                      QStringLiteral("Error"), platform::Buttons::Ok, platform::Icon::Error});
        return;
    }
    const QString leftOut = document::placeGlyphs(*Document, pasted.glyphs);
    if (!leftOut.isEmpty())
        platform::modal().messageBox(
            {this, leftOut, QStringLiteral("Warning"), platform::Buttons::Ok, platform::Icon::Warning});
}
