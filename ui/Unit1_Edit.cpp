// The edit commands: the Edit menu's glyph operations and moves, the buttons that run them, and the
// one edit path with undo and redo.
#include <QUndoStack>

#include "model/transforms.h"
#include "platform/modal.h"
#include "ui/Unit1.h"

bool TForm1::confirm() {
    return platform::modal().messageBox({this, QStringLiteral("Is it all right?"),
                                         QStringLiteral("Confirmation"), platform::Buttons::OkCancel,
                                         platform::Icon::None}) == platform::Answer::Ok;
}

// ---- The one edit path, undo and redo ----

namespace {

// One step of the history. It is pushed after its change has been made and painted, so its first
// redo does nothing; from then on undo and redo each exchange the kept rows with the font's.
class EditStep final : public QUndoCommand {
public:
    EditStep(TForm1& form, TForm1::KeptGlyphs kept) : m_form(form), m_kept(std::move(kept)) {}
    void undo() override { m_form.ExchangeGlyphs(m_kept); }
    void redo() override {
        if (m_pushed)
            m_form.ExchangeGlyphs(m_kept);
        m_pushed = true;
    }

private:
    TForm1& m_form;
    TForm1::KeptGlyphs m_kept;
    bool m_pushed = false;
};

} // namespace

void TForm1::EditGlyphs(const std::vector<NewGlyph>& glyphs, bool keepUnchanged) {
    EndStroke();
    KeptGlyphs kept;
    for (const NewGlyph& glyph : glyphs) {
        model::Font& table = glyph.table == 0 ? Glyphs : DefaultGlyphs;
        model::GlyphDots& dots = table[static_cast<size_t>(glyph.index)].Dots;
        if (dots == glyph.dots && !keepUnchanged)
            continue;
        kept.push_back({static_cast<std::uint8_t>(glyph.table), static_cast<std::uint8_t>(glyph.index),
                        model::toRowBytes(dots)});
        dots = glyph.dots;
    }
    PushStep(std::move(kept));
    Q_EMIT FontChanged();
}

void TForm1::PushStep(KeptGlyphs kept) {
    kept.shrink_to_fit();
    UndoStack->push(new EditStep(*this, std::move(kept)));
}

void TForm1::ExchangeGlyphs(KeptGlyphs& kept) {
    int workingGlyphs = 0;
    int glyph = CurrentChar;
    for (KeptGlyph& k : kept) {
        model::GlyphDots& dots = (k.table == 0 ? Glyphs : DefaultGlyphs)[k.index].Dots;
        const model::RowBytes now = model::toRowBytes(dots);
        dots = model::fromRowBytes(k.rows);
        k.rows = now;
        if (k.table == 0) {
            ++workingGlyphs;
            glyph = k.index;
        }
    }
    if (workingGlyphs == 1 && kept.size() == 1) {
        // One glyph came back: show it as the current one.
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                DrawSheetDot(5 * (glyph % 16) + c, 7 * (glyph / 16) + r, Glyphs[glyph].Dots[r][c]);
        SelectChar(glyph);
    } else {
        DrawSheet();
        SelectChar(CurrentChar);
    }
    Q_EMIT FontChanged();
}

void TForm1::ReplaceFont(const model::FontDots& glyphs, const model::FontDots* defaultGlyphs) {
    std::vector<NewGlyph> changes;
    changes.reserve(2 * model::kGlyphCount);
    for (int g = 0; g < model::kGlyphCount; ++g)
        changes.push_back({0, g, glyphs[static_cast<size_t>(g)]});
    if (defaultGlyphs)
        for (int g = 0; g < model::kGlyphCount; ++g)
            changes.push_back({1, g, (*defaultGlyphs)[static_cast<size_t>(g)]});
    EditGlyphs(changes, false);
    DrawSheet();
    SelectChar(CurrentChar);
}

void TForm1::UndoU1Click() {
    EndStroke();
    UndoStack->undo();
}

void TForm1::RedoO1Click() {
    EndStroke();
    UndoStack->redo();
}

// ---- Glyph operations ----

template <class Transform> void TForm1::EditCurrent(Transform&& transform) {
    model::GlyphDots dots = Glyphs[CurrentChar].Dots;
    transform(dots, CurrentChar);
    EditGlyphs({{0, CurrentChar, dots}}, true);
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            DrawEditorDot(c, r, dots[r][c]);
    DrawSheet();
}

template <class Transform> void TForm1::EditAll(Transform&& transform) {
    if (!confirm())
        return;
    std::vector<NewGlyph> glyphs;
    glyphs.reserve(model::kGlyphCount);
    for (int g = 0; g < model::kGlyphCount; ++g) {
        model::GlyphDots dots = Glyphs[static_cast<size_t>(g)].Dots;
        transform(dots, g);
        glyphs.push_back({0, g, dots});
    }
    EditGlyphs(glyphs, false);
    DrawSheet();
    SelectChar(CurrentChar);
}

void TForm1::CutC1Click() {
    ClipDots = Glyphs[CurrentChar].Dots;
    EditCurrent([](model::GlyphDots& dots, int) { model::clear(dots); });
}

void TForm1::CopyC1Click() {
    ClipDots = Glyphs[CurrentChar].Dots;
}

void TForm1::PasteV1Click() {
    EditCurrent([this](model::GlyphDots& dots, int) { dots = ClipDots; });
}

void TForm1::DefaultZ1Click() {
    EditCurrent([this](model::GlyphDots& dots, int g) { dots = DefaultGlyphs[static_cast<size_t>(g)].Dots; });
}

void TForm1::ClearQ1Click() {
    EditCurrent([](model::GlyphDots& dots, int) { model::clear(dots); });
}

void TForm1::InverseR1Click() {
    EditCurrent([](model::GlyphDots& dots, int) { model::inverse(dots); });
}

void TForm1::FlipHorizontal1Click() {
    EditCurrent([](model::GlyphDots& dots, int) { model::flipHorizontal(dots); });
}

void TForm1::FlipVertical1Click() {
    EditCurrent([](model::GlyphDots& dots, int) { model::flipVertical(dots); });
}

void TForm1::Rotate180Y1Click() {
    EditCurrent([](model::GlyphDots& dots, int) { model::rotate180(dots); });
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
    EditCurrent([](model::GlyphDots& dots, int) { model::moveUp(dots); });
}

void TForm1::DownD1Click() {
    EditCurrent([](model::GlyphDots& dots, int) { model::moveDown(dots); });
}

void TForm1::LeftL1Click() {
    EditCurrent([](model::GlyphDots& dots, int) { model::moveLeft(dots); });
}

void TForm1::RightR1Click() {
    EditCurrent([](model::GlyphDots& dots, int) { model::moveRight(dots); });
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
