#pragma once

#include <QStringList>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

#include "document/FontDocument.h"
#include "document/editcommands.h"
#include "document/filecommands.h"
#include "model/glyph.h"
#include "model/transforms.h"
#include "platform/controls.h"
#include "platform/filedialog.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/menu.h"
#include "ui/GlyphEditorView.h"
#include "ui/SheetView.h"

class QAction;
class QMenu;
class QScrollArea;
class QUndoStack;
class HelpWindow;
class PreviewWindow;
class RecoveryCopy;
namespace formats {
enum class Kind;
struct ImportResult;
} // namespace formats

// The main window: shows the font document (the working and the default font, the edit path and its
// history, the selection and the glyph clipboard: FontDocument) in its two views, the sheet (SheetView)
// and the glyph editor (GlyphEditorView), and forwards its commands to it; owns the dot size and the
// bitmap mode. Its members are grouped by the file that defines them.
class TForm1 : public platform::Form {
    Q_OBJECT
public:
    using TIFont = model::Glyph;

    // ---- Construction, the menu and start-up (Unit1.cpp) ----
    // arguments: the command line after the program's name.
    explicit TForm1(QStringList arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    // The document the window shows and edits; Glyphs, DefaultGlyphs and UndoStack are its own.
    FontDocument* const Document;
    // The font tables, in their declared order.
    model::Font& Glyphs;
    // The current character: the document's selection's.
    int& CurrentChar{Document->selection().current};
    int DotSize = 0;
    bool MonochromeBmp = false;
    model::Font& DefaultGlyphs;
    // The glyph clipboard of Cut, Copy and Paste (one glyph or a run), the document's; ClipDots is its
    // glyph, the first of a run.
    document::GlyphClipboard& Clipboard{Document->clipboard()};
    const model::GlyphDots& ClipDots() const { return Clipboard.glyph(); }

    // Controls.
    // The sheet view and the glyph editor view: image controls whose rasters are the views' pictures.
    SheetView* Image1;
    GlyphEditorView* Image2;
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
    // "Import(&I)..." after "Decompile(&D)...".
    QAction *Open1, *SaveS1, *N3, *CombileC1, *DecompileD1, *ImportI1, *N1;
    QMenu* SavetoBMP1;
    QAction *N1001, *N2001, *N3001, *N4001, *N1bitbitmap1;
    QMenu* Saveto1;
    QAction *RightalignedR1, *LeftalignedL1;
    // "Export(&E)" after "Save As ASM(&A)": the other file kinds, and Compile into a folder of one's choice.
    QMenu* ExportE1;
    QAction *BDFFontB1, *CHeaderC1, *HexLinesH1, *PNGSheetP1, *CompileToT1;
    // "BDF Font (Calculator Order)(&O)..." after "BDF Font(&B)...": glyphs encoded by character number.
    QAction* BDFCalculatorOrder1;
    QAction *N2, *Exit1;
    QMenu* EditE1;
    // "Undo(&U)" and "Redo(&O)" at the top of "Edit(&E)", then the separator N9.
    QAction *UndoU1, *RedoO1, *N9;
    // "Bold(&B)" follows "Inverse(&R)".
    QAction *CutC1, *CopyC1, *PasteV1, *N4, *DefaultZ1, *ClearQ1, *InverseR1, *BoldB1, *N7, *FlipHorizontal1,
        *FlipVertical1, *Rotate180Y1, *N5;
    // "Move(&M)" at the end of "Edit(&E)".
    QMenu* MoveM1;
    QAction *UpU1, *DownD1, *LeftL1, *RightR1;
    // After "Move(&M)": the separator N11, "Go To(&G)..." and "Select(&L)...".
    QAction *N11, *GoToG1, *SelectL1;
    QMenu* ALLA1;
    // "Bold(&B)..." follows "Inverse...".
    QAction *DefaultAll1, *ClearAll1, *InverseAll1, *BoldAll1, *N8, *FlipHorizontal2, *FlipVertical2,
        *Rotate1801, *N6;
    // The end of "ALL(&A)": the separator N10 and the moves of every glyph.
    QAction *N10, *MoveUp1, *MoveDown1, *MoveLeft1, *MoveRight1;
    QMenu* Dotssize1;
    QAction *N2px1, *N3px1, *N4px1, *N5px1, *N6px1, *N7px1, *N8px1;
    QMenu* HelpH1;
    QAction *Help1, *Version1;

    void FormShow();

    // The copy of unsaved work, kept in the per-user data folder (RecoveryCopy.h).
    RecoveryCopy* Recovery = nullptr;

    // ---- The views (Unit1_View.cpp): their layout, the forwards to them, what presses on them select,
    // the dot-size items, keys and navigation (the Prev, Next and Jump buttons and the keys that move
    // the cursor) ----
    void SetDotSize(int d);
    void SelectChar(int n);
    // The selected run of characters, SelFirst to SelLast in code order. Commands act on the current
    // character alone unless a run of more than one is selected.
    // Both are the document's selection's.
    int& SelFirst{Document->selection().first};
    int& SelLast{Document->selection().last};
    bool RunSelected() const { return Document->selection().runSelected(); }
    // Selects the run between two characters in code order, as a right-button drag from anchor to
    // current does, and makes current the current character. SelectChar(n) selects n alone.
    void SelectRun(int anchor, int current);
    void DrawSheet();
    void DrawSheetDot(int X, int Y, std::uint8_t value);
    void DrawEditorDot(int c, int r, std::uint8_t value);
    // Repaints one glyph of the working font on the sheet.
    void DrawSheetGlyph(int n);
    void Image1MouseDown(int button, int x, int y);
    void Image2MouseDown(int button, int x, int y);
    // Strokes are the views' own (DotView): a press begins one, moves carry it on, the release ends it.
    void Image1MouseMove(int x, int y);
    void Image1MouseUp(int button, int x, int y);
    void Image2MouseMove(int x, int y);
    void Image2MouseUp(int button, int x, int y);
    void N2px1Click();
    void N3px1Click();
    void N4px1Click();
    void N5px1Click();
    void N6px1Click();
    void N7px1Click();
    void N8px1Click();
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    // The dot cursor in the glyph editor, for drawing without a mouse: Enter shows it, Enter or Escape
    // takes it away. While it is shown, the keys that move the current character (the arrow keys and
    // W, A, S, D) move it over the cells instead, and Space inverts the dot under it as a press there
    // does (one step of the history each).
    bool DotCursorShown() const { return Image2->dotCursor().has_value(); }
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    // Go To: a character by its number, by itself or by its name (model::findChar).
    void GoToG1Click();
    // Select: a run typed as its two ends ("65-90", "0x41-0x5A", "A-Z"), each end as Go To takes a
    // character, or one character.
    void SelectL1Click();

    // Each view's one mapping between pixels and dots, used by painting, presses and strokes: the
    // views' own (SheetView, GlyphEditorView), forwarded.
    using GlyphDot = ::GlyphDot;
    QPoint SheetDotAt(int x, int y) const;
    std::optional<GlyphDot> SheetGlyphDot(QPoint dot) const;
    static QPoint SheetDotOf(int glyph, int r, int c);
    QRect SheetDotRect(int X, int Y) const;
    QPoint EditorDotAt(int x, int y) const;
    std::optional<GlyphDot> EditorGlyphDot(QPoint cell) const;
    QRect EditorDotRect(int c, int r) const;

    // ---- The file commands (Unit1_File.cpp) ----
    // Each forwards to the document's file command (document/filecommands.h) and shows a failure.
    void LoadFontFile(const QString& fileName);
    void SaveFontFile(const QString& fileName);
    // Compile: the name checked, the program written into the program's folder, "Complie completed!"
    // shown; whether it was written.
    bool CompileFont(const QString& name);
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
    void BDFFontB1Click();
    void BDFCalculatorOrder1Click();
    void CHeaderC1Click();
    void HexLinesH1Click();
    void PNGSheetP1Click();
    // The PNG sheet's scale: the largest, as the bitmap's "&400%...".
    static constexpr int kPngSheetScale = 4;
    void CompileToT1Click();
    void Exit1Click();
    // Import: the file chosen, read once, its options chosen in the import dialog (ImportDialog).
    void ImportI1Click();
    // Lays an import's glyphs over the working font as one step (document::mergeImport), then shows
    // the summary of what was placed, kept, left out and cut; a refusal is shown instead.
    void MergeImport(const QString& fileName, const formats::ImportResult& result);

    // ---- The edit commands, the one edit path, undo and redo (Unit1_Edit.cpp) ----
    void CutC1Click();
    void CopyC1Click();
    void PasteV1Click();
    void DefaultZ1Click();
    void ClearQ1Click();
    void InverseR1Click();
    void BoldB1Click();
    void FlipHorizontal1Click();
    void FlipVertical1Click();
    void Rotate180Y1Click();
    void DefaultAll1Click();
    void ClearAll1Click();
    void InverseAll1Click();
    void BoldAll1Click();
    void FlipHorizontal2Click();
    void FlipVertical2Click();
    void Rotate1801Click();
    void UpU1Click();
    void DownD1Click();
    void LeftL1Click();
    void RightR1Click();
    void MoveUp1Click();
    void MoveDown1Click();
    void MoveLeft1Click();
    void MoveRight1Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void UndoU1Click();
    void RedoO1Click();

    // The one edit path, the document's (FontDocument): the presses and strokes of the views go through
    // these forwarders, the commands through the document's edit and file commands. Every change of the
    // dots opens a step, changes glyphs through it and commits it; a committed step that kept no glyph
    // is not recorded. A new step first ends a stroke under way, which is a step of its own.
    using FontTable = FontDocument::Table;
    // Every change to the fonts is one step of UndoStack, the document's history.
    QUndoStack* const UndoStack;
    void OpenStep();
    void ChangeDot(const GlyphDot& dot, std::uint8_t value);
    void CommitStep();
    // Has the document announce the glyphs changed since its last announcement (a stroke shows each of
    // its dots as it goes).
    void ShowChanges();
    // The one repaint of changed glyphs: every announcement of the document comes here. Repaints the
    // changed glyphs of the working font on the sheet, and in the glyph editor when the current one
    // changed, then emits FontChanged.
    void ShowChanges(const FontDocument::GlyphSet& changed);
    // Replaces the working font's dots, and the default font's when defaultGlyphs is given, as one
    // step. Names stay as they are.
    void ReplaceFont(const model::FontDots& glyphs, const model::FontDots* defaultGlyphs = nullptr);

    // ---- Help and version (Unit1_Help.cpp) ----
    HelpWindow* HelpWindow1 = nullptr; // the document without a desktop viewer; made when first shown
    void Help1Click();
    void Version1Click();

    // ---- The calculator preview (Unit1_Preview.cpp) ----
    QMenu* ViewV1;
    QAction* CalculatorPreviewP1;
    PreviewWindow* Preview = nullptr; // made when first shown
    void CalculatorPreviewP1Click();

    // ---- The desktop clipboard (Unit1_Clipboard.cpp) ----
    // "Copy to Other Programs(&E)" and "Paste from Other Programs(&I)" after "Paste(&V)": the glyphs
    // through the desktop's clipboard in the forms of DesktopClipboard.h. The glyph clipboard
    // ClipDots is not touched.
    QAction *CopytoOtherProgramsE1, *PastefromOtherProgramsI1;
    // Puts the selected glyphs on the clipboard: the run, or the current character alone.
    void CopytoOtherProgramsE1Click();
    // Pastes the clipboard's glyphs from the current character on, as one step; those that would pass
    // character 255 are left out and the user is told. A refusal is shown and changes nothing.
    void PastefromOtherProgramsI1Click();

    // ---- Send to Calculator (Unit1_Send.cpp) ----
    // "Send to Calculator(&L)..." in File after Export: the font name asked and checked as Compile
    // does, the cable and RAM or Archive chosen in SendDialog, the compiled program sent with a
    // progress bar and Cancel (SendProgress), and what came of it told.
    QAction* SendtoCalculatorL1;
    void SendtoCalculatorL1Click();

    // ---- Receive from Calculator (Unit1_Receive.cpp) ----
    // "Receive from Calculator(&R)..." in File after Send to Calculator: the cable chosen in Send's
    // dialog, the calculator's font programs brought back with a progress bar and Cancel
    // (ReceiveProgress), one chosen (ReceiveChoice) and its glyphs put into the working font as one
    // undoable step, as Decompile does; a failure told, the working font unchanged.
    QAction* ReceivefromCalculatorR1;
    void ReceivefromCalculatorR1Click();

    // ---- Comparing with another font (Unit1_Compare.cpp) ----
    // "Compare With(&W)..." after "Import(&I)..." in File reads a font of any kind the editor reads or
    // imports and frames on the sheet every glyph that differs from it, following every change, its
    // clear dots tinted; the glyph editor shows the other font's dots of the current glyph as a grey
    // ghost under its clear dots and marks the set dots the other font lacks. The window's title counts
    // the glyphs that differ. F3 and Shift+F3 go to the next and the previous glyph that differs. The
    // item again, or Escape, ends the comparison.
    QAction* CompareWithW1;
    void CompareWithW1Click();
    // Makes the next glyph that differs current (forward), or the previous one, wrapping round the
    // font; nothing when none differs.
    void GoToDifference(bool forward);
    bool Comparing() const { return m_compared.has_value(); }
    void EndComparison();
    // The glyphs of the working font that differ from the compared font's (none when not comparing).
    std::bitset<model::kGlyphCount> DifferingGlyphs() const;

Q_SIGNALS:
    // After every change of the dots of the working or the default font: an edit, a dot of a stroke,
    // an undo or a redo.
    void FontChanged();

protected:
    void onShow() override { FormShow(); }
    void onScreenChanged() override; // the views: the layout for the new screen (Unit1_View.cpp)
    void keyPressEvent(QKeyEvent* event) override; // the views: keys (Unit1_View.cpp)
    // Escape on the menu bar while it keeps the keyboard (Unit1_View.cpp).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- Construction, the menu and start-up (Unit1.cpp) ----
    void buildMenu();
    void showError(const QString& text);
    // Export: asks for a file of the kind in SaveDialog1 and writes the working font to it (a BDF font
    // in the calculator's order when asked).
    void ExportFile(formats::Kind kind, const QString& title, bool calculatorOrder = false);
    QStringList m_arguments;

    // ---- The views (Unit1_View.cpp) ----
    // Where the window laid out for the dot size would not fit the screen, it is made to fit and the
    // sheet scrolls in SheetScroll (made when first needed); elsewhere Image1 sits on the client area.
    QScrollArea* SheetScroll = nullptr;
    // Set while a press or a move of the pointer on the sheet is handled: the sheet does not scroll.
    bool m_pointerOnSheet = false;
    // The part of SetDotSize that sizes and places the views, the buttons and the window.
    void LayOutViews();
    // The size of the sheet's view: Image1's where the window fits the screen.
    QSize SheetViewSize() const;
    // Scrolls the sheet to show the current character, where it scrolls.
    void ShowSheetChar();
    // The right-button drag on the sheet that selects a run: the character it began on, -1 when none
    // (the document's selection's anchor).
    int& m_selAnchor{Document->selection().anchor};
    // SelectChar without changing the selection: frames, the glyph editor view, the caption.
    void ShowChar(int n);
    // The sheet's frames as the current character, the selected run and the comparison give them.
    void DrawMarks();
    // Ends the stroke under way in either view.
    void EndStroke();
    // Inverts a dot of the glyph editor's glyph as a press on its cell does; with stroke, the left
    // button's stroke begins there.
    void PressEditorDot(const GlyphDot& dot, QPoint cell, bool stroke);
    // A key while the dot cursor is shown; whether it was one of the dot cursor's keys.
    bool DotCursorKeyDown(int key);
    // Where the dot cursor was last: it comes back there.
    QPoint m_dotCursorCell{0, 0};

    // ---- The file commands (Unit1_File.cpp) ----
    // Shows a command's failure ("Error"); whether it succeeded.
    bool ShowFailure(const document::Outcome& outcome);
    // Compile's and Compile To's: the failure, or the report "Complie completed!" ("Compiling").
    void ShowCompiled(const document::Outcome& outcome);

    // ---- The edit commands and the one edit path (Unit1_Edit.cpp) ----
    bool confirm();
    // An all-glyph operation after the confirmation.
    void EditAll(document::GlyphOperation operation);
    // The one writer of the Undo and Redo items' enabled state.
    void UpdateUndoItems();

    // ---- Comparing with another font (Unit1_Compare.cpp) ----
    std::optional<document::ComparedFont> m_compared;
    // Whether dot (r, c) of the current glyph is set in the compared font; none when not comparing.
    std::optional<bool> GhostDot(int c, int r) const;
    // The window's title: the program's, and while comparing how many glyphs differ.
    void ShowDifferenceCount();
    // After a change of the dots: the frames follow.
    void CompareChanged();
    // The frames and the glyph editor, after the comparison began or ended.
    void ShowComparison();
};

extern TForm1* Form1;
