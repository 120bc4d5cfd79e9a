// The edit commands: the Edit menu's glyph operations and moves, the buttons that run them, and the
// one edit path with undo and redo.
#include <QUndoStack>

#include "document/editcommands.h"
#include "platform/modal.h"
#include "ui/Unit1.h"

// Turns menu items and buttons into edits of the document, and shows the results on the two views.
// Operations on the selection run at once, while those on the whole font pass through EditAll,
// which asks first. No command here repaints: the document announces the changed glyphs, and the
// ShowChanges overload taking a set redraws them and emits FontChanged. Dot edits from the views
// need OpenStep, then ChangeDot, then CommitStep, so that they form one step of the history.
bool TForm1::confirm() {
    return platform::modal().messageBox({this, QStringLiteral("Is it all right?"),
                                         QStringLiteral("Confirmation"), platform::Buttons::OkCancel,
                                         platform::Icon::None}) == platform::Answer::Ok;
}

// ---- The one edit path (the document's), undo and redo ----

void TForm1::OpenStep() {
    Document->openStep(); // a stroke under way ends first: it is a step of its own
}

void TForm1::ChangeDot(const GlyphDot& dot, std::uint8_t value) {
    Document->changeDot(dot.glyph, dot.r, dot.c, value);
}

void TForm1::CommitStep() {
    Document->commitStep();
}

// Draws nothing itself: the document's announcement leads to the overload below, which gets the
// set of changed glyphs.
void TForm1::ShowChanges() {
    Document->announceChanges();
}

void TForm1::ShowChanges(const FontDocument::GlyphSet& changed) {
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (changed.test(FontDocument::slotOf(FontTable::Working, n)))
            DrawSheetGlyph(n);
    // The editor shows one glyph, so its dots are redrawn only when that glyph is in the set.
    if (changed.test(FontDocument::slotOf(FontTable::Working, CurrentChar)))
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                DrawEditorDot(c, r, Glyphs[CurrentChar].Dots[r][c]);
    // Emitted even when nothing was redrawn, since a change to the default font alone must reach
    // listeners too.
    Q_EMIT FontChanged();
}

// Asks the document each time instead of tracking the state here, so the items cannot drift from
// the history.
void TForm1::UpdateUndoItems() {
    UndoU1->setEnabled(Document->canUndo());
    RedoO1->setEnabled(Document->canRedo());
}

void TForm1::ReplaceFont(const model::FontDots& glyphs, const model::FontDots* defaultGlyphs) {
    Document->replaceFont(glyphs, defaultGlyphs);
}

void TForm1::UndoU1Click() {
    // A stroke still being drawn is closed first, so it is a step of its own before the history
    // moves, and the undo does not run in the middle of an open step.
    EndStroke();
    UndoStack->undo();
    UpdateUndoItems();
}

void TForm1::RedoO1Click() {
    EndStroke();
    UndoStack->redo();
    UpdateUndoItems();
}

// ---- Glyph operations: the document's edit commands (document/editcommands.h) ----

void TForm1::EditAll(document::GlyphOperation operation) {
    // Any answer but Ok leaves the font and the history untouched.
    if (confirm())
        document::editAll(*Document, operation);
}

void TForm1::CutC1Click() {
    document::cut(*Document);
}

void TForm1::CopyC1Click() {
    document::copy(*Document);
}

void TForm1::PasteV1Click() {
    document::paste(*Document);
}

void TForm1::DefaultZ1Click() {
    // For the selection commands, the document decides whether this means the current character or
    // the whole selected run.
    document::editSelected(*Document, document::GlyphOperation::Default);
}

void TForm1::ClearQ1Click() {
    document::editSelected(*Document, document::GlyphOperation::Clear);
}

void TForm1::InverseR1Click() {
    document::editSelected(*Document, document::GlyphOperation::Inverse);
}

void TForm1::BoldB1Click() {
    document::editSelected(*Document, document::GlyphOperation::Bold);
}

void TForm1::FlipHorizontal1Click() {
    document::editSelected(*Document, document::GlyphOperation::FlipHorizontal);
}

void TForm1::FlipVertical1Click() {
    document::editSelected(*Document, document::GlyphOperation::FlipVertical);
}

void TForm1::Rotate180Y1Click() {
    document::editSelected(*Document, document::GlyphOperation::Rotate180);
}

void TForm1::DefaultAll1Click() {
    EditAll(document::GlyphOperation::Default);
}

void TForm1::ClearAll1Click() {
    EditAll(document::GlyphOperation::Clear);
}

void TForm1::InverseAll1Click() {
    EditAll(document::GlyphOperation::Inverse);
}

void TForm1::BoldAll1Click() {
    EditAll(document::GlyphOperation::Bold);
}

void TForm1::FlipHorizontal2Click() {
    EditAll(document::GlyphOperation::FlipHorizontal);
}

void TForm1::FlipVertical2Click() {
    EditAll(document::GlyphOperation::FlipVertical);
}

void TForm1::Rotate1801Click() {
    EditAll(document::GlyphOperation::Rotate180);
}

// ---- Moves by one dot ----

void TForm1::UpU1Click() {
    document::editSelected(*Document, document::GlyphOperation::MoveUp);
}

void TForm1::DownD1Click() {
    document::editSelected(*Document, document::GlyphOperation::MoveDown);
}

void TForm1::LeftL1Click() {
    document::editSelected(*Document, document::GlyphOperation::MoveLeft);
}

void TForm1::RightR1Click() {
    document::editSelected(*Document, document::GlyphOperation::MoveRight);
}

// Moves every glyph by one dot, after the confirmation; UpU1Click moves only the selection and
// does not ask.
void TForm1::MoveUp1Click() {
    EditAll(document::GlyphOperation::MoveUp);
}

void TForm1::MoveDown1Click() {
    EditAll(document::GlyphOperation::MoveDown);
}

void TForm1::MoveLeft1Click() {
    EditAll(document::GlyphOperation::MoveLeft);
}

void TForm1::MoveRight1Click() {
    EditAll(document::GlyphOperation::MoveRight);
}

// ---- Buttons that run edit commands ----

void TForm1::SpeedButton4Click() {
    // The buttons call the menu handlers, so a change to a menu command reaches its button as
    // well.
    DefaultZ1Click();
}
void TForm1::SpeedButton5Click() {
    ClearQ1Click();
}
void TForm1::SpeedButton6Click() {
    InverseR1Click();
}
void TForm1::SpeedButton7Click() {
    FlipHorizontal1Click();
}
// Rotation sits between the two flips here, whereas the menu lists it after both.
void TForm1::SpeedButton8Click() {
    Rotate180Y1Click();
}
void TForm1::SpeedButton9Click() {
    FlipVertical1Click();
}
