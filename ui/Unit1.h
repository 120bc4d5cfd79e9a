#pragma once

#include <QStringList>
#include <cstdint>

#include "model/glyph.h"
#include "platform/controls.h"
#include "platform/filedialog.h"
#include "platform/form.h"
#include "platform/image.h"
#include "platform/menu.h"

class QAction;
class QMenu;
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

    // Start-up and keys.
    void FormShow();
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // The views.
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

    // Files.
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

    // Glyph operations.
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

    // Buttons, navigation, help.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void Help1Click();
    void Version1Click();

    // The calculator preview and Import (ui/Unit1_Preview.cpp).
    QAction* ImportI1;
    QMenu* ViewV1;
    QAction* CalculatorPreviewP1;
    PreviewWindow* Preview = nullptr; // made when first shown
    void CalculatorPreviewP1Click();
    void ImportI1Click();
    // Reads a BDF font or a font sheet bitmap into the working font; a refusal is shown and changes nothing.
    void ImportFont(const QString& fileName);
    // The one place Import replaces the working font's dots: store, repaint the sheet.
    void ReplaceGlyphs(const model::FontDots& dots);

signals:
    // The font has been painted on the sheet, in part or whole: every change to the working font ends so.
    void fontPainted();

protected:
    void onShow() override { FormShow(); }
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenu();
    void buildPreviewMenus();
    void showError(const QString& text);
    bool confirm();
    // A single-glyph operation on the current glyph: transform, paint the editor cells, repaint the sheet.
    template <class Transform> void EditCurrent(Transform&& transform);
    // An all-glyph operation after the confirmation.
    template <class Transform> void EditAll(Transform&& transform);

    QStringList m_arguments;
};

extern TForm1* Form1;
