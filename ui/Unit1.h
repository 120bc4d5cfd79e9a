#pragma once

#include <QStringList>
#include <bitset>
#include <cstdint>
#include <vector>

#include "model/glyph.h"
#include "model/transforms.h"
#include "platform/controls.h"
#include "platform/filedialog.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/menu.h"

class QAction;
class QMenu;
class QUndoStack;
class PreviewWindow;

// The main window: owns the working and the default font, the glyph clipboard, the current
// character, the dot size and the bitmap mode, and does all the work in its methods and handlers.
class TForm1 : public platform::Form {
    Q_OBJECT
public:
    using TIFont = model::Glyph;

    // arguments: the command line after the program's name.
    explicit TForm1(QStringList arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    // The font tables, in their declared order.
    model::Font Glyphs;
    int CurrentChar = 0;
    int DotSize = 0;
    bool MonochromeBmp = false;
    model::GlyphDots ClipDots{};
    model::Font DefaultGlyphs;

    // Controls.
    platform::Image* Image1;
    platform::Image* Image2;
    platform::Label* Label1;
    platform::SpeedButton* SpeedButton1;
    platform::SpeedButton* SpeedButton2;
    platform::SpeedButton* SpeedButton3;
    platform::SpeedButton* SpeedButton4;
    platform::SpeedButton* SpeedButton5;
    platform::SpeedButton* SpeedButton6;
    platform::SpeedButton* SpeedButton7;
    platform::SpeedButton* SpeedButton8;
    platform::SpeedButton* SpeedButton9;
    platform::FileDialog* OpenDialog1;
    platform::FileDialog* SaveDialog1;
    platform::FileDialog* SavePictureDialog1;

    // The menu bar.
    platform::MainMenu* MainMenu1;
    // The menu names are the items' own; "CombileC1", the Compile item, is spelt so on purpose.
    QMenu* FileF1;
    QAction *Open1, *SaveS1, *N3, *CombileC1, *DecompileD1, *N1;
    QMenu* SavetoBMP1;
    QAction *N1001, *N2001, *N3001, *N4001, *N1bitbitmap1;
    QMenu* Saveto1;
    QAction *RightalignedR1, *LeftalignedL1, *N2, *Exit1;
    QMenu* EditE1;
    QAction *CutC1, *CopyC1, *PasteV1, *N4, *DefaultZ1, *ClearQ1, *InverseR1, *N7, *FlipHorizontal1,
        *FlipVertical1, *Rotate180Y1, *N5;
    QMenu* ALLA1;
    QAction *DefaultAll1, *ClearAll1, *InverseAll1, *N8, *FlipHorizontal2, *FlipVertical2, *Rotate1801, *N6;
    QMenu* Dotssize1;
    QAction *N2px1, *N3px1, *N4px1, *N5px1, *N6px1, *N7px1, *N8px1;
    QMenu* HelpH1;
    QAction *Help1, *Version1;

    // ---- Construction, menu and start-up (Unit1.cpp) ----
    void FormShow();

    // ---- The views (Unit1_View.cpp): sizes, painting, presses, strokes, the dot-size items, keys
    // and navigation (the Prev, Next and Jump buttons and the keys that move the cursor) ----
    void SetDotSize(int d);
    void SelectChar(int n);
    void DrawSheet();
    void DrawSheetDot(int X, int Y, std::uint8_t value);
    void DrawEditorDot(int c, int r, std::uint8_t value);
    void Image1MouseDown(int button, int x, int y);
    void Image2MouseDown(int button, int x, int y);
    void N2px1Click();
    void N3px1Click();
    void N4px1Click();
    void N5px1Click();
    void N6px1Click();
    void N7px1Click();
    void N8px1Click();
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // ---- The file commands (Unit1_File.cpp) ----
    void LoadFontFile(const QString& fileName);
    void SaveFontFile(const QString& fileName);
    bool CompileFont(const QString& name);
    int WordByteSum(std::uint16_t word);
    void DecompileFont(const QString& fileName);
    void SaveAsm(const QString& fileName, int alignment);
    void SaveBitmap(const QString& fileName, int scale);
    void Open1Click();
    void SaveS1Click();
    void CombileC1Click();
    void DecompileD1Click();
    void RightalignedR1Click();
    void LeftalignedL1Click();
    void N1001Click();
    void N2001Click();
    void N3001Click();
    void N4001Click();
    void N1bitbitmap1Click();
    void Exit1Click();

    // ---- The edit commands (Unit1_Edit.cpp): glyph operations, the buttons that run them, and
    // below, undo, redo and moves by one dot ----
    void CutC1Click();
    void CopyC1Click();
    void PasteV1Click();
    void DefaultZ1Click();
    void ClearQ1Click();
    void InverseR1Click();
    void FlipHorizontal1Click();
    void FlipVertical1Click();
    void Rotate180Y1Click();
    void DefaultAll1Click();
    void ClearAll1Click();
    void InverseAll1Click();
    void FlipHorizontal2Click();
    void FlipVertical2Click();
    void Rotate1801Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();

    // ---- Help and version (Unit1_Help.cpp) ----
    void Help1Click();
    void Version1Click();

    // ---- Undo, redo and moves by one dot (Unit1_Edit.cpp) ----
    // Every change to the fonts is one step of UndoStack: commands, presses and strokes in both
    // views, Open and Decompile. A step stores the row bytes of the glyphs it changed.
    QUndoStack* UndoStack;
    // "Undo(&U)" and "Redo(&O)" at the top of "Edit(&E)", then the separator N9.
    QAction *UndoU1, *RedoO1, *N9;
    // "Move(&M)" at the end of "Edit(&E)".
    QMenu* MoveM1;
    QAction *UpU1, *DownD1, *LeftL1, *RightR1;
    // The end of "ALL(&A)": the separator N10 and the moves of every glyph.
    QAction *N10, *MoveUp1, *MoveDown1, *MoveLeft1, *MoveRight1;

    void UndoU1Click();
    void RedoO1Click();
    void UpU1Click();
    void DownD1Click();
    void LeftL1Click();
    void RightR1Click();
    void MoveUp1Click();
    void MoveDown1Click();
    void MoveLeft1Click();
    void MoveRight1Click();

    // ---- Strokes and the mapping between pixels and dots (Unit1_View.cpp) ----
    // Strokes: while the left button stays down after a press, every dot the pointer passes over takes
    // the value the pressed dot took. A stroke ends, as one step, when the button is released.
    void Image1MouseMove(int x, int y);
    void Image1MouseUp(int button, int x, int y);
    void Image2MouseMove(int x, int y);
    void Image2MouseUp(int button, int x, int y);

    // Each view's one mapping between pixels and dots, used by painting, presses and strokes.
    // SheetDotAt: the sheet dot (column X, row Y) under a pixel; a grid line belongs to the dot right
    // of or below it; pixels outside the sheet, and its last pixel column and row, give dots outside
    // 0..79 and 0..111. SheetDotRect: the pixels of a dot square.
    QPoint SheetDotAt(int x, int y) const;
    QRect SheetDotRect(int X, int Y) const;
    // EditorDotAt: the cell (column c, row r) drawn under a pixel; a grid line belongs to the cell
    // right of or below it, the right and bottom frame lines to the last column and row; pixels
    // outside the view give cells outside 0..4 and 0..6. EditorDotRect: the inside of a cell.
    QPoint EditorDotAt(int x, int y) const;
    QRect EditorDotRect(int c, int r) const;

    // ---- The one edit path (Unit1_Edit.cpp) ----
    // Replaces the working font's dots, and the default font's when defaultGlyphs is given, as one
    // step, then repaints both views (DrawSheet, SelectChar(CurrentChar)). Names stay as they are.
    // Open, Decompile and any other whole-font import come through here.
    void ReplaceFont(const model::FontDots& glyphs, const model::FontDots* defaultGlyphs = nullptr);

Q_SIGNALS:
    // After every change of the dots of the working or the default font: an edit, a dot of a stroke,
    // an undo or a redo.
    void FontChanged();

public:
    // The undo edit path (Unit1_Edit.cpp).
    // The rows one step keeps of the glyphs it changed: for each, its table (0 Glyphs, 1
    // DefaultGlyphs), its index and the other version of its rows. Undoing or redoing a step exchanges
    // the kept rows with the font's.
    struct KeptGlyph {
        std::uint8_t table;
        std::uint8_t index;
        model::RowBytes rows;
    };
    using KeptGlyphs = std::vector<KeptGlyph>;
    // Undo and redo: exchanges the rows and repaints. A step of one working glyph makes it current.
    void ExchangeGlyphs(KeptGlyphs& kept);

    // ---- The calculator preview and Import (Unit1_Preview.cpp) ----
    QAction* ImportI1;
    QMenu* ViewV1;
    QAction* CalculatorPreviewP1;
    PreviewWindow* Preview = nullptr; // made when first shown
    void CalculatorPreviewP1Click();
    void ImportI1Click();
    // Reads a BDF font or a font sheet bitmap into the working font as one step (ReplaceFont); a
    // refusal is shown and changes nothing.
    void ImportFont(const QString& fileName);

protected:
    void onShow() override { FormShow(); }
    void keyPressEvent(QKeyEvent* event) override; // the views: keys (Unit1_View.cpp)

private:
    // Construction, menu and start-up (Unit1.cpp).
    void buildMenu();
    void showError(const QString& text);
    // The glyph editor view: 30 pixels a dot, 151 x 211 pixels with its frame.
    static constexpr int kCell = 30;
    static constexpr int kEditorWidth = 151;
    static constexpr int kEditorHeight = 211;
    QStringList m_arguments;

    // The calculator preview and Import (Unit1_Preview.cpp).
    void buildPreviewMenus();

    // The edit commands and the one edit path (Unit1_Edit.cpp).
    bool confirm();
    // A single-glyph operation on the current glyph: transform, paint the editor cells, repaint the sheet.
    template <class Transform> void EditCurrent(Transform&& transform);
    // An all-glyph operation after the confirmation.
    template <class Transform> void EditAll(Transform&& transform);

    // The one edit path: gives each listed glyph its new dots and records one step; the caller then
    // repaints. A glyph whose dots stay the same is kept only when keepUnchanged (a command on the
    // current glyph is a step of that glyph even when it changes no dot).
    struct NewGlyph {
        int table;
        int index;
        model::GlyphDots dots;
    };
    void EditGlyphs(const std::vector<NewGlyph>& glyphs, bool keepUnchanged);
    void PushStep(KeptGlyphs kept);

    // The views (Unit1_View.cpp): the stroke under way, if any.
    enum class StrokeView { None, Sheet, Editor };
    struct Stroke {
        StrokeView view = StrokeView::None;
        std::uint8_t value = 0; // what every dot passed over becomes
        QPoint last;            // the last dot passed, in the view's dot coordinates
        KeptGlyphs kept;        // the rows of each glyph it changed, as they were before it
        std::bitset<model::kGlyphCount> keptGlyphs;
    };
    Stroke m_stroke;
    void BeginStroke(StrokeView view, QPoint dot, int glyph);
    void KeepForStroke(int glyph);
    void StrokeTo(QPoint dot);
    void EndStroke();
};

extern TForm1* Form1;
