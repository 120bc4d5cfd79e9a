// The desktop clipboard: glyphs to and from other editor windows and other programs. The glyph
// clipboard of Cut, Copy and Paste (ClipDots) is a separate thing and stays in Unit1_Edit.cpp.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <algorithm>

#include "platform/modal.h"
#include "ui/DesktopClipboard.h"
#include "ui/Unit1.h"

// After "Paste(&V)", before the separator N4.
void TForm1::CopytoOtherProgramsE1Click() {
    int first = CurrentChar, last = CurrentChar;
    if (RunSelected()) {
        first = std::clamp(SelFirst, 0, model::kGlyphCount - 1);
        last = std::clamp(SelLast, first, model::kGlyphCount - 1);
    }
    formats::glyphclip::CodedGlyphs glyphs;
    for (int code = first; code <= last; ++code)
        glyphs.push_back({code, Glyphs[static_cast<std::size_t>(code)].Dots});
    QGuiApplication::clipboard()->setMimeData(desktopclipboard::encode(glyphs).release());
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
    const int count = static_cast<int>(pasted.glyphs.size());
    const int fits = std::min(count, model::kGlyphCount - CurrentChar);
    OpenStep();
    for (int i = 0; i < fits; ++i) {
        KeepGlyph(FontTable::Working, CurrentChar + i);
        ChangeGlyph(FontTable::Working, CurrentChar + i, pasted.glyphs[static_cast<std::size_t>(i)]);
    }
    CommitStep();
    if (fits < count)
        platform::modal().messageBox(
            {this,
             QStringLiteral("%1 of the %2 glyphs pasted would pass character 255 and were left out.")
                 .arg(count - fits)
                 .arg(count),
             QStringLiteral("Warning"), platform::Buttons::Ok, platform::Icon::Warning});
}
