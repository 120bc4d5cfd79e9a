// The edit commands: the Edit menu's glyph operations and moves, the buttons that run them, and the
// one edit path with undo and redo.
#include <QUndoStack>
#include <algorithm>

#include "model/transforms.h"
#include "platform/modal.h"
#include "ui/Unit1.h"

bool TForm1::confirm() {
    return platform::modal().messageBox({this, QStringLiteral("Is it all right?"),
                                         QStringLiteral("Confirmation"), platform::Buttons::OkCancel,
                                         platform::Icon::None}) == platform::Answer::Ok;
}

// ---- The one edit path (the document's), undo and redo ----

void TForm1::OpenStep() {
    Document->openStep(); // a stroke under way ends first: it is a step of its own
}

void TForm1::KeepGlyph(FontTable table, int index) {
    Document->keepGlyph(table, index);
}

void TForm1::ChangeGlyph(FontTable table, int index, const model::GlyphDots& dots) {
    Document->changeGlyph(table, index, dots);
}

void TForm1::ChangeDot(const GlyphDot& dot, std::uint8_t value) {
    Document->changeDot(dot.glyph, dot.r, dot.c, value);
}

void TForm1::CommitStep() {
    Document->commitStep();
}

void TForm1::ShowChanges() {
    Document->announceChanges();
}

void TForm1::ShowChanges(const FontDocument::GlyphSet& changed) {
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (changed.test(FontDocument::slotOf(FontTable::Working, n)))
            DrawSheetGlyph(n);
    if (changed.test(FontDocument::slotOf(FontTable::Working, CurrentChar)))
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                DrawEditorDot(c, r, Glyphs[CurrentChar].Dots[r][c]);
    Q_EMIT FontChanged();
}

void TForm1::UpdateUndoItems() {
    UndoU1->setEnabled(Document->canUndo());
    RedoO1->setEnabled(Document->canRedo());
}

void TForm1::ExchangeGlyphs(KeptGlyphs& kept) {
    Document->exchangeGlyphs(kept);
}

void TForm1::ReplaceFont(const model::FontDots& glyphs, const model::FontDots* defaultGlyphs) {
    Document->replaceFont(glyphs, defaultGlyphs);
}

void TForm1::UndoU1Click() {
    EndStroke();
    UndoStack->undo();
    UpdateUndoItems();
}

void TForm1::RedoO1Click() {
    EndStroke();
    UndoStack->redo();
    UpdateUndoItems();
}

// ---- Glyph operations ----

template <class Transform> void TForm1::EditGlyphs(int first, int last, Transform&& transform) {
    OpenStep();
    for (int g = first; g <= last; ++g) {
        KeepGlyph(FontTable::Working, g);
        model::GlyphDots dots = Glyphs[static_cast<std::size_t>(g)].Dots;
        transform(dots, g);
        ChangeGlyph(FontTable::Working, g, dots);
    }
    CommitStep();
}

template <class Transform> void TForm1::EditSelected(Transform&& transform) {
    if (RunSelected())
        EditGlyphs(SelFirst, SelLast, transform);
    else
        EditGlyphs(CurrentChar, CurrentChar, transform);
}

std::vector<model::GlyphDots> TForm1::ClipboardGlyphs() const {
    if (ClipRun.size() > 1 && ClipRun.front() == ClipDots)
        return ClipRun;
    return {ClipDots};
}

template <class Transform> void TForm1::EditAll(Transform&& transform) {
    if (!confirm())
        return;
    OpenStep();
    for (int g = 0; g < model::kGlyphCount; ++g) {
        model::GlyphDots dots = Glyphs[static_cast<std::size_t>(g)].Dots;
        transform(dots, g);
        ChangeGlyph(FontTable::Working, g, dots);
    }
    CommitStep();
}

void TForm1::CutC1Click() {
    CopyC1Click();
    EditSelected([](model::GlyphDots& dots, int) { model::clear(dots); });
}

void TForm1::CopyC1Click() {
    ClipRun.clear();
    if (RunSelected())
        for (int g = SelFirst; g <= SelLast; ++g)
            ClipRun.push_back(Glyphs[static_cast<std::size_t>(g)].Dots);
    ClipDots = Glyphs[RunSelected() ? SelFirst : CurrentChar].Dots;
}

// A run on the clipboard goes from the current character on, as far as 255. Onto a selected run it
// goes from the run's first character and fills the run, over again while the run is longer: one
// glyph fills every glyph of it.
void TForm1::PasteV1Click() {
    const std::vector<model::GlyphDots> clip = ClipboardGlyphs();
    const int first = RunSelected() ? SelFirst : CurrentChar;
    const int last = RunSelected()
                         ? SelLast
                         : std::min(CurrentChar + static_cast<int>(clip.size()) - 1, model::kGlyphCount - 1);
    EditGlyphs(first, last, [&](model::GlyphDots& dots, int g) {
        dots = clip[static_cast<std::size_t>(g - first) % clip.size()];
    });
}

void TForm1::DefaultZ1Click() {
    EditSelected(
        [this](model::GlyphDots& dots, int g) { dots = DefaultGlyphs[static_cast<size_t>(g)].Dots; });
}

void TForm1::ClearQ1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::clear(dots); });
}

void TForm1::InverseR1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::inverse(dots); });
}

void TForm1::BoldB1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::bold(dots); });
}

void TForm1::FlipHorizontal1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::flipHorizontal(dots); });
}

void TForm1::FlipVertical1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::flipVertical(dots); });
}

void TForm1::Rotate180Y1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::rotate180(dots); });
}

void TForm1::DefaultAll1Click() {
    EditAll([this](model::GlyphDots& dots, int g) { dots = DefaultGlyphs[static_cast<size_t>(g)].Dots; });
}

void TForm1::ClearAll1Click() {
    EditAll([](model::GlyphDots& dots, int) { model::clear(dots); });
}

void TForm1::InverseAll1Click() {
    EditAll([](model::GlyphDots& dots, int) { model::inverse(dots); });
}

void TForm1::BoldAll1Click() {
    EditAll([](model::GlyphDots& dots, int) { model::bold(dots); });
}

void TForm1::FlipHorizontal2Click() {
    EditAll([](model::GlyphDots& dots, int) { model::flipHorizontal(dots); });
}

void TForm1::FlipVertical2Click() {
    EditAll([](model::GlyphDots& dots, int) { model::flipVertical(dots); });
}

void TForm1::Rotate1801Click() {
    EditAll([](model::GlyphDots& dots, int) { model::rotate180(dots); });
}

// ---- Moves by one dot ----

void TForm1::UpU1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::moveUp(dots); });
}

void TForm1::DownD1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::moveDown(dots); });
}

void TForm1::LeftL1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::moveLeft(dots); });
}

void TForm1::RightR1Click() {
    EditSelected([](model::GlyphDots& dots, int) { model::moveRight(dots); });
}

void TForm1::MoveUp1Click() {
    EditAll([](model::GlyphDots& dots, int) { model::moveUp(dots); });
}

void TForm1::MoveDown1Click() {
    EditAll([](model::GlyphDots& dots, int) { model::moveDown(dots); });
}

void TForm1::MoveLeft1Click() {
    EditAll([](model::GlyphDots& dots, int) { model::moveLeft(dots); });
}

void TForm1::MoveRight1Click() {
    EditAll([](model::GlyphDots& dots, int) { model::moveRight(dots); });
}

// ---- Buttons that run edit commands ----

void TForm1::SpeedButton4Click() {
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
void TForm1::SpeedButton8Click() {
    Rotate180Y1Click();
}
void TForm1::SpeedButton9Click() {
    FlipVertical1Click();
}
