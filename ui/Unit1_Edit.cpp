// The Edit menu's glyph operations, the buttons, navigation, help and the version dialog.
#include <QFileInfo>

#include "model/transforms.h"
#include "platform/modal.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"

namespace {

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

// How an operation changes a glyph and in which order it paints the editor cells.
enum class Paint { CellByCell, RowByRow, ColumnByColumn, Rotate };

} // namespace

bool TForm1::confirm() {
    return platform::modal().messageBox({this, QStringLiteral("Is it all right?"),
                                         QStringLiteral("Confirmation"), platform::Buttons::OkCancel,
                                         platform::Icon::None}) == platform::Answer::Ok;
}

// Cell by cell, rows 0 to 6 and columns 0 to 4: each cell takes its new value and is painted.
template <class CellValue> static void changeCells(TForm1& form, model::GlyphDots& dots, CellValue&& value) {
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c) {
            dots[r][c] = value(r, c);
            form.DrawEditorDot(c, r, dots[r][c]);
        }
}

static void paintRow(TForm1& form, const model::GlyphDots& dots, int r) {
    for (int c = 0; c < model::kGlyphWidth; ++c)
        form.DrawEditorDot(c, r, dots[r][c]);
}

static void flipHorizontalPainting(TForm1& form, model::GlyphDots& dots) {
    for (int r = 0; r < model::kGlyphHeight; ++r) {
        model::flipRowHorizontal(dots, r);
        paintRow(form, dots, r);
    }
}

static void flipVerticalPainting(TForm1& form, model::GlyphDots& dots) {
    for (int c = 0; c < model::kGlyphWidth; ++c) {
        model::flipColumnVertical(dots, c);
        for (int r = 0; r < model::kGlyphHeight; ++r)
            form.DrawEditorDot(c, r, dots[r][c]);
    }
}

static void rotatePainting(TForm1& form, model::GlyphDots& dots) {
    model::flipVertical(dots); // paints nothing
    flipHorizontalPainting(form, dots);
}

template <class Transform> void TForm1::EditCurrent(Transform&& transform) {
    transform(Glyphs[CurrentChar].Dots, CurrentChar);
    DrawSheet();
}

template <class Transform> void TForm1::EditAll(Transform&& transform) {
    if (!confirm())
        return;
    for (int g = 0; g < model::kGlyphCount; ++g)
        transform(Glyphs[g].Dots, g);
    DrawSheet();
    SelectChar(CurrentChar);
}

void TForm1::CutC1Click() {
    EditCurrent([this](model::GlyphDots& dots, int) {
        changeCells(*this, dots, [&](int r, int c) {
            ClipDots[r][c] = dots[r][c];
            return std::uint8_t{0};
        });
    });
}

void TForm1::CopyC1Click() {
    ClipDots = Glyphs[CurrentChar].Dots;
}

void TForm1::PasteV1Click() {
    EditCurrent([this](model::GlyphDots& dots, int) {
        changeCells(*this, dots, [&](int r, int c) { return ClipDots[r][c]; });
    });
}

void TForm1::DefaultZ1Click() {
    EditCurrent([this](model::GlyphDots& dots, int g) {
        changeCells(*this, dots, [&](int r, int c) { return DefaultGlyphs[g].Dots[r][c]; });
    });
}

void TForm1::ClearQ1Click() {
    EditCurrent([this](model::GlyphDots& dots, int) {
        changeCells(*this, dots, [](int, int) { return std::uint8_t{0}; });
    });
}

void TForm1::InverseR1Click() {
    EditCurrent([this](model::GlyphDots& dots, int) {
        changeCells(*this, dots, [&](int r, int c) { return static_cast<std::uint8_t>(dots[r][c] ? 0 : 1); });
    });
}

void TForm1::FlipHorizontal1Click() {
    EditCurrent([this](model::GlyphDots& dots, int) { flipHorizontalPainting(*this, dots); });
}

void TForm1::FlipVertical1Click() {
    EditCurrent([this](model::GlyphDots& dots, int) { flipVerticalPainting(*this, dots); });
}

void TForm1::Rotate180Y1Click() {
    EditCurrent([this](model::GlyphDots& dots, int) { rotatePainting(*this, dots); });
}

void TForm1::DefaultAll1Click() {
    EditAll([this](model::GlyphDots& dots, int g) {
        changeCells(*this, dots, [&](int r, int c) { return DefaultGlyphs[g].Dots[r][c]; });
    });
}

void TForm1::ClearAll1Click() {
    EditAll([this](model::GlyphDots& dots, int) {
        changeCells(*this, dots, [](int, int) { return std::uint8_t{0}; });
    });
}

void TForm1::InverseAll1Click() {
    EditAll([this](model::GlyphDots& dots, int) {
        changeCells(*this, dots, [&](int r, int c) { return static_cast<std::uint8_t>(dots[r][c] ? 0 : 1); });
    });
}

void TForm1::FlipHorizontal2Click() {
    EditAll([this](model::GlyphDots& dots, int) { flipHorizontalPainting(*this, dots); });
}

void TForm1::FlipVertical2Click() {
    EditAll([this](model::GlyphDots& dots, int) { flipVerticalPainting(*this, dots); });
}

void TForm1::Rotate1801Click() {
    EditAll([this](model::GlyphDots& dots, int) { rotatePainting(*this, dots); });
}

// ---- Buttons ----

void TForm1::SpeedButton1Click() {
    if (CurrentChar != 0) {
        CurrentChar = CurrentChar - 1;
        SelectChar(CurrentChar);
    }
}

void TForm1::SpeedButton2Click() {
    if (CurrentChar != 255) {
        CurrentChar = CurrentChar + 1;
        SelectChar(CurrentChar);
    }
}

void TForm1::SpeedButton3Click() {
    const std::optional<QString> text = platform::modal().inputQuery(
        {this, QStringLiteral("Jump"), QStringLiteral("Enter the character number"), QString()});
    if (!text)
        return;
    bool ok = false;
    int number = text->trimmed().toInt(&ok, 10);
    if (!ok)
        number = -1;
    if (number < 0 || number > 255) {
        showError(QStringLiteral("Please enter 0 to 255."));
        return;
    }
    SelectChar(number);
}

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

// ---- Help ----

void TForm1::Help1Click() {
    // A file: a folder of that name is no help document.
    // When the desktop has nothing to open it with, the built-in help is shown instead.
    if (QFileInfo(QStringLiteral("readme.html")).isFile() &&
        platform::modal().openDocument(QStringLiteral("readme.html")))
        return;
    platform::modal().messageBox({this, QString::fromLatin1(kHelpText), QStringLiteral("Help"),
                                  platform::Buttons::Ok, platform::Icon::None});
}

void TForm1::Version1Click() {
    if (!Form2) // built once the main window has painted: asked for sooner, it is built now
        Form2 = new TForm2();
    if (Form2)
        platform::modal().showModal(*Form2);
}
