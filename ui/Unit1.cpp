// The main window: construction, the menu and start-up.
#include "ui/Unit1.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QTimer>
#include <QUndoStack>

#include "formats/kinds.h"
#include "platform/modal.h"
#include "ui/RecoveryCopy.h"
#include "ui/title.h"

TForm1* Form1 = nullptr;

namespace {

platform::SpeedButton* makeButton(QWidget* parent, const char* name, const char* caption, int left, int top,
                                  int width) {
    auto* button = new platform::SpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCaption(QString::fromLatin1(caption));
    button->setGeometry(left, top, width, 22);
    return button;
}

} // namespace

TForm1::TForm1(QStringList arguments, QWidget* parent)
    : platform::Form(platform::Form::BorderIcons::MinimizeAndClose, parent), Document(new FontDocument(this)),
      Glyphs(Document->glyphs()), DefaultGlyphs(Document->defaultGlyphs()), UndoStack(Document->undoStack()),
      m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(programTitle());
    setFont(platform::designFont());
    setClientSize(630, 505);

    QWidget* area = client();
    Image1 = new platform::Image(area);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 0, 73, 73);
    Image1->setOnMouseDown([this](int button, int x, int y) { Image1MouseDown(button, x, y); });
    Image1->setOnMouseMove([this](int x, int y) { Image1MouseMove(x, y); });
    Image1->setOnMouseUp([this](int button, int x, int y) { Image1MouseUp(button, x, y); });
    Image2 = new platform::Image(area);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(352, 24, kEditorWidth, kEditorHeight);
    Image2->setOnMouseDown([this](int button, int x, int y) { Image2MouseDown(button, x, y); });
    Image2->setOnMouseMove([this](int x, int y) { Image2MouseMove(x, y); });
    Image2->setOnMouseUp([this](int button, int x, int y) { Image2MouseUp(button, x, y); });
    Label1 = new platform::Label(area);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(352, 0, 153, 17);
    Label1->setCaption(QStringLiteral("0:"));

    SpeedButton1 = makeButton(area, "SpeedButton1", "< Prev", 352, 240, 49);
    SpeedButton2 = makeButton(area, "SpeedButton2", "Next >", 456, 240, 49);
    SpeedButton3 = makeButton(area, "SpeedButton3", "No.", 408, 240, 41);
    SpeedButton4 = makeButton(area, "SpeedButton4", "Default", 352, 272, 49);
    SpeedButton5 = makeButton(area, "SpeedButton5", "Clear", 408, 272, 41);
    SpeedButton6 = makeButton(area, "SpeedButton6", "Inverse", 456, 272, 49);
    SpeedButton7 = makeButton(area, "SpeedButton7", "Flip H", 352, 304, 49);
    SpeedButton8 = makeButton(area, "SpeedButton8", "Rotate", 408, 304, 41);
    SpeedButton9 = makeButton(area, "SpeedButton9", "Flip V", 456, 304, 49);
    SpeedButton1->setOnClick([this] { SpeedButton1Click(); });
    SpeedButton2->setOnClick([this] { SpeedButton2Click(); });
    SpeedButton3->setOnClick([this] { SpeedButton3Click(); });
    SpeedButton4->setOnClick([this] { SpeedButton4Click(); });
    SpeedButton5->setOnClick([this] { SpeedButton5Click(); });
    SpeedButton6->setOnClick([this] { SpeedButton6Click(); });
    SpeedButton7->setOnClick([this] { SpeedButton7Click(); });
    SpeedButton8->setOnClick([this] { SpeedButton8Click(); });
    SpeedButton9->setOnClick([this] { SpeedButton9Click(); });

    OpenDialog1 = new platform::FileDialog(this, platform::FileDialog::Kind::Open);
    SaveDialog1 = new platform::FileDialog(this, platform::FileDialog::Kind::Save);
    SaveDialog1->OverwritePrompt = true;
    SavePictureDialog1 = new platform::FileDialog(this, platform::FileDialog::Kind::Save);
    SavePictureDialog1->OverwritePrompt = true;
    SavePictureDialog1->Filter =
        QString::fromLatin1(formats::fileKind(formats::Kind::SheetBitmap).dialogFilter);
    SavePictureDialog1->DefaultExt = formats::fileKind(formats::Kind::SheetBitmap).defaultSuffix();

    // Every announcement of the document is repainted here; a new step ends a stroke under way; an undo
    // or a redo of one glyph makes it current.
    connect(Document, &FontDocument::glyphsChanged, this,
            qOverload<const FontDocument::GlyphSet&>(&TForm1::ShowChanges));
    connect(Document, &FontDocument::stepOpening, this, &TForm1::EndStroke);
    connect(Document, &FontDocument::glyphReturned, this, &TForm1::SelectChar);
    buildMenu();
    buildPreviewMenus();
    buildClipboardMenu();
    buildSendMenu();
    buildCompareMenu();
    setFocusPolicy(Qt::StrongFocus);

    Recovery = new RecoveryCopy(*Document, this, [this] { return RecoveryCopy::View{CurrentChar, DotSize}; });
    connect(Recovery, &RecoveryCopy::restored, this, &TForm1::SelectChar);
}

TForm1::~TForm1() {
    // The document goes after this window's members, with the window's children: it must not call back.
    Document->disconnect(this);
    // The copy of unsaved work is brought up to date while the fonts still exist.
    delete Recovery;
    Recovery = nullptr;
    delete SavePictureDialog1;
    delete SaveDialog1;
    delete OpenDialog1;
}

void TForm1::buildMenu() {
    MainMenu1 = new platform::MainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    platform::MainMenu* m = MainMenu1;
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

    FileF1 = m->addSubmenu(nullptr, QStringLiteral("FileF1"), QStringLiteral("File(&F)"));
    Open1 =
        m->addItem(FileF1, QStringLiteral("Open1"), QStringLiteral("Open(&O)..."), [this] { Open1Click(); });
    SaveS1 = m->addItem(FileF1, QStringLiteral("SaveS1"), QStringLiteral("Save As(&S)..."),
                        [this] { SaveS1Click(); });
    N3 = m->addSeparator(FileF1, QStringLiteral("N3"));
    CombileC1 = m->addItem(FileF1, QStringLiteral("CombileC1"), QStringLiteral("Compile(&C)..."),
                           [this] { CombileC1Click(); });
    DecompileD1 = m->addItem(FileF1, QStringLiteral("DecompileD1"), QStringLiteral("Decompile(&D)..."),
                             [this] { DecompileD1Click(); });
    ImportI1 = m->addItem(FileF1, QStringLiteral("ImportI1"), QStringLiteral("Import(&I)..."),
                          [this] { ImportI1Click(); });
    N1 = m->addSeparator(FileF1, QStringLiteral("N1"));
    SavetoBMP1 = m->addSubmenu(FileF1, QStringLiteral("SavetoBMP1"), QStringLiteral("Save As BMP(&B)"));
    N1001 =
        m->addItem(SavetoBMP1, QStringLiteral("N1001"), QStringLiteral("&100%..."), [this] { N1001Click(); });
    N2001 =
        m->addItem(SavetoBMP1, QStringLiteral("N2001"), QStringLiteral("&200%..."), [this] { N2001Click(); });
    N3001 =
        m->addItem(SavetoBMP1, QStringLiteral("N3001"), QStringLiteral("&300%..."), [this] { N3001Click(); });
    N4001 =
        m->addItem(SavetoBMP1, QStringLiteral("N4001"), QStringLiteral("&400%..."), [this] { N4001Click(); });
    // "Monochro" is the item's own caption, spelt so on purpose.
    N1bitbitmap1 = m->addItem(SavetoBMP1, QStringLiteral("N1bitbitmap1"), QStringLiteral("&Monochro BMP"),
                              [this] { N1bitbitmap1Click(); });
    N1bitbitmap1->setCheckable(true);
    N1bitbitmap1->setChecked(true);
    Saveto1 = m->addSubmenu(FileF1, QStringLiteral("Saveto1"), QStringLiteral("Save As ASM(&A)"));
    RightalignedR1 = m->addItem(Saveto1, QStringLiteral("RightalignedR1"),
                                QStringLiteral("Right aligned(&R)..."), [this] { RightalignedR1Click(); });
    LeftalignedL1 = m->addItem(Saveto1, QStringLiteral("LeftalignedL1"),
                               QStringLiteral("Left aligned(&L)..."), [this] { LeftalignedL1Click(); });
    ExportE1 = m->addSubmenu(FileF1, QStringLiteral("ExportE1"), QStringLiteral("Export(&E)"));
    BDFFontB1 = m->addItem(ExportE1, QStringLiteral("BDFFontB1"), QStringLiteral("BDF Font(&B)..."),
                           [this] { BDFFontB1Click(); });
    BDFCalculatorOrder1 = m->addItem(ExportE1, QStringLiteral("BDFCalculatorOrder1"),
                                     QStringLiteral("BDF Font (Calculator Order)(&O)..."),
                                     [this] { BDFCalculatorOrder1Click(); });
    CHeaderC1 = m->addItem(ExportE1, QStringLiteral("CHeaderC1"), QStringLiteral("C Header(&C)..."),
                           [this] { CHeaderC1Click(); });
    HexLinesH1 = m->addItem(ExportE1, QStringLiteral("HexLinesH1"), QStringLiteral("Hex Lines(&H)..."),
                            [this] { HexLinesH1Click(); });
    PNGSheetP1 = m->addItem(ExportE1, QStringLiteral("PNGSheetP1"), QStringLiteral("PNG Sheet(&P)..."),
                            [this] { PNGSheetP1Click(); });
    CompileToT1 = m->addItem(ExportE1, QStringLiteral("CompileToT1"), QStringLiteral("Compile To(&T)..."),
                             [this] { CompileToT1Click(); });
    N2 = m->addSeparator(FileF1, QStringLiteral("N2"));
    Exit1 = m->addItem(FileF1, QStringLiteral("Exit1"), QStringLiteral("Exit(&X)"), [this] { Exit1Click(); });

    EditE1 = m->addSubmenu(nullptr, QStringLiteral("EditE1"), QStringLiteral("Edit(&E)"));
    UndoU1 = m->addItem(
        EditE1, QStringLiteral("UndoU1"), QStringLiteral("Undo(&U)"), [this] { UndoU1Click(); },
        ctrl(Qt::Key_Z));
    RedoO1 = m->addItem(
        EditE1, QStringLiteral("RedoO1"), QStringLiteral("Redo(&O)"), [this] { RedoO1Click(); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    UpdateUndoItems();
    connect(Document, &FontDocument::undoStateChanged, this, [this] { UpdateUndoItems(); });
    N9 = m->addSeparator(EditE1, QStringLiteral("N9"));
    CutC1 = m->addItem(
        EditE1, QStringLiteral("CutC1"), QStringLiteral("Cut(&X)"), [this] { CutC1Click(); },
        ctrl(Qt::Key_X));
    CopyC1 = m->addItem(
        EditE1, QStringLiteral("CopyC1"), QStringLiteral("Copy(&C)"), [this] { CopyC1Click(); },
        ctrl(Qt::Key_C));
    PasteV1 = m->addItem(
        EditE1, QStringLiteral("PasteV1"), QStringLiteral("Paste(&V)"), [this] { PasteV1Click(); },
        ctrl(Qt::Key_V));
    N4 = m->addSeparator(EditE1, QStringLiteral("N4"));
    DefaultZ1 = m->addItem(
        EditE1, QStringLiteral("DefaultZ1"), QStringLiteral("Default(&D)"), [this] { DefaultZ1Click(); },
        ctrl(Qt::Key_D));
    ClearQ1 = m->addItem(
        EditE1, QStringLiteral("ClearQ1"), QStringLiteral("Clear(&Q)"), [this] { ClearQ1Click(); },
        ctrl(Qt::Key_Q));
    InverseR1 = m->addItem(
        EditE1, QStringLiteral("InverseR1"), QStringLiteral("Inverse(&R)"), [this] { InverseR1Click(); },
        ctrl(Qt::Key_R));
    BoldB1 = m->addItem(
        EditE1, QStringLiteral("BoldB1"), QStringLiteral("Bold(&B)"), [this] { BoldB1Click(); },
        ctrl(Qt::Key_B));
    N7 = m->addSeparator(EditE1, QStringLiteral("N7"));
    FlipHorizontal1 = m->addItem(
        EditE1, QStringLiteral("FlipHorizontal1"), QStringLiteral("Flip Horizontal(&H)"),
        [this] { FlipHorizontal1Click(); }, ctrl(Qt::Key_H));
    FlipVertical1 = m->addItem(
        EditE1, QStringLiteral("FlipVertical1"), QStringLiteral("Flip Vertical(&T)"),
        [this] { FlipVertical1Click(); }, ctrl(Qt::Key_T));
    Rotate180Y1 = m->addItem(
        EditE1, QStringLiteral("Rotate180Y1"), QStringLiteral("Rotate 180(&Y)"),
        [this] { Rotate180Y1Click(); }, ctrl(Qt::Key_Y));
    N5 = m->addSeparator(EditE1, QStringLiteral("N5"));
    ALLA1 = m->addSubmenu(EditE1, QStringLiteral("ALLA1"), QStringLiteral("ALL(&A)"));
    DefaultAll1 = m->addItem(ALLA1, QStringLiteral("DefaultAll1"), QStringLiteral("Default..."),
                             [this] { DefaultAll1Click(); });
    ClearAll1 = m->addItem(ALLA1, QStringLiteral("ClearAll1"), QStringLiteral("Clear..."),
                           [this] { ClearAll1Click(); });
    InverseAll1 = m->addItem(ALLA1, QStringLiteral("InverseAll1"), QStringLiteral("Inverse..."),
                             [this] { InverseAll1Click(); });
    BoldAll1 = m->addItem(ALLA1, QStringLiteral("BoldAll1"), QStringLiteral("Bold(&B)..."),
                          [this] { BoldAll1Click(); });
    N8 = m->addSeparator(ALLA1, QStringLiteral("N8"));
    FlipHorizontal2 = m->addItem(ALLA1, QStringLiteral("FlipHorizontal2"),
                                 QStringLiteral("Flip Horizontal..."), [this] { FlipHorizontal2Click(); });
    FlipVertical2 = m->addItem(ALLA1, QStringLiteral("FlipVertical2"), QStringLiteral("Flip Vertical..."),
                               [this] { FlipVertical2Click(); });
    Rotate1801 = m->addItem(ALLA1, QStringLiteral("Rotate1801"), QStringLiteral("Rotate 180..."),
                            [this] { Rotate1801Click(); });
    N10 = m->addSeparator(ALLA1, QStringLiteral("N10"));
    MoveUp1 = m->addItem(ALLA1, QStringLiteral("MoveUp1"), QStringLiteral("Move Up..."),
                         [this] { MoveUp1Click(); });
    MoveDown1 = m->addItem(ALLA1, QStringLiteral("MoveDown1"), QStringLiteral("Move Down..."),
                           [this] { MoveDown1Click(); });
    MoveLeft1 = m->addItem(ALLA1, QStringLiteral("MoveLeft1"), QStringLiteral("Move Left..."),
                           [this] { MoveLeft1Click(); });
    MoveRight1 = m->addItem(ALLA1, QStringLiteral("MoveRight1"), QStringLiteral("Move Right..."),
                            [this] { MoveRight1Click(); });
    N6 = m->addSeparator(EditE1, QStringLiteral("N6"));
    Dotssize1 = m->addSubmenu(EditE1, QStringLiteral("Dotssize1"), QStringLiteral("Dots size(&S)"));
    N2px1 = m->addItem(Dotssize1, QStringLiteral("N2px1"), QStringLiteral("&2 px"), [this] { N2px1Click(); });
    N3px1 = m->addItem(Dotssize1, QStringLiteral("N3px1"), QStringLiteral("&3 px"), [this] { N3px1Click(); });
    N4px1 = m->addItem(Dotssize1, QStringLiteral("N4px1"), QStringLiteral("&4 px"), [this] { N4px1Click(); });
    N5px1 = m->addItem(Dotssize1, QStringLiteral("N5px1"), QStringLiteral("&5 px"), [this] { N5px1Click(); });
    N6px1 = m->addItem(Dotssize1, QStringLiteral("N6px1"), QStringLiteral("&6 px"), [this] { N6px1Click(); });
    N7px1 = m->addItem(Dotssize1, QStringLiteral("N7px1"), QStringLiteral("&7 px"), [this] { N7px1Click(); });
    N8px1 = m->addItem(Dotssize1, QStringLiteral("N8px1"), QStringLiteral("&8 px"), [this] { N8px1Click(); });
    for (QAction* item : {N2px1, N3px1, N4px1, N5px1, N6px1, N7px1, N8px1})
        item->setCheckable(true);
    const auto alt = [](Qt::Key key) { return QKeySequence(Qt::ALT | key); };
    MoveM1 = m->addSubmenu(EditE1, QStringLiteral("MoveM1"), QStringLiteral("Move(&M)"));
    UpU1 = m->addItem(
        MoveM1, QStringLiteral("UpU1"), QStringLiteral("Up(&U)"), [this] { UpU1Click(); }, alt(Qt::Key_Up));
    DownD1 = m->addItem(
        MoveM1, QStringLiteral("DownD1"), QStringLiteral("Down(&D)"), [this] { DownD1Click(); },
        alt(Qt::Key_Down));
    LeftL1 = m->addItem(
        MoveM1, QStringLiteral("LeftL1"), QStringLiteral("Left(&L)"), [this] { LeftL1Click(); },
        alt(Qt::Key_Left));
    RightR1 = m->addItem(
        MoveM1, QStringLiteral("RightR1"), QStringLiteral("Right(&R)"), [this] { RightR1Click(); },
        alt(Qt::Key_Right));
    N11 = m->addSeparator(EditE1, QStringLiteral("N11"));
    GoToG1 = m->addItem(
        EditE1, QStringLiteral("GoToG1"), QStringLiteral("Go To(&G)..."), [this] { GoToG1Click(); },
        ctrl(Qt::Key_G));
    SelectL1 = m->addItem(
        EditE1, QStringLiteral("SelectL1"), QStringLiteral("Select(&L)..."), [this] { SelectL1Click(); },
        ctrl(Qt::Key_L));

    HelpH1 = m->addSubmenu(nullptr, QStringLiteral("HelpH1"), QStringLiteral("Help(&H)"));
    Help1 =
        m->addItem(HelpH1, QStringLiteral("Help1"), QStringLiteral("Help(&H)..."), [this] { Help1Click(); });
    Version1 = m->addItem(HelpH1, QStringLiteral("Version1"), QStringLiteral("Version(&A)..."),
                          [this] { Version1Click(); });

    setMenuBar(MainMenu1);
}

void TForm1::showError(const QString& text) {
    platform::modal().messageBox(
        {this, text, QStringLiteral("Error"), platform::Buttons::Ok, platform::Icon::None});
}

// ---- Start-up ----

void TForm1::FormShow() {
    DotSize = 4;
    MonochromeBmp = true;
    Image2->resize(kEditorWidth, kEditorHeight);
    Image2->move(Image2->x(), 24);
    // Deliberate: the first showing moves the second and third rows of buttons 10 pixels down from
    // where the constructor put them (272 and 304), leaving a wider gap under the navigation row.
    SpeedButton1->setGeometry(SpeedButton1->x(), 240, 49, 22);
    SpeedButton2->setGeometry(SpeedButton2->x(), 240, 49, 22);
    SpeedButton3->setGeometry(SpeedButton3->x(), 240, 41, 22);
    SpeedButton4->setGeometry(SpeedButton4->x(), 282, 49, 22);
    SpeedButton5->setGeometry(SpeedButton5->x(), 282, 41, 22);
    SpeedButton6->setGeometry(SpeedButton6->x(), 282, 49, 22);
    SpeedButton7->setGeometry(SpeedButton7->x(), 314, 49, 22);
    SpeedButton8->setGeometry(SpeedButton8->x(), 314, 41, 22);
    SpeedButton9->setGeometry(SpeedButton9->x(), 314, 49, 22);
    Label1->move(Label1->x(), 0);
    Label1->setFontPoints(9);
    Document->reset(); // blank fonts, an empty clipboard
    // Deliberate: the window is laid out at the largest dot size first. The image controls make their
    // rasters at their first drawing and never remake them, so the sheet's raster is big enough for
    // every dot size; then the start-up size of 4 pixels.
    SetDotSize(8);
    SetDotSize(4);

    // The start-up font: the one argument, else "default.8xfont" in the current directory.
    const QString fileName =
        m_arguments.size() == 1 ? m_arguments.constFirst() : QStringLiteral("default.8xfont");
    // Start-up shows the failure's first line alone: the tests pin "File open error!" here.
    const document::Outcome opened = document::openStartFont(*Document, fileName);
    if (!opened.ok)
        showError(opened.message);
    SelectChar(CurrentChar);
    // Unsaved work of an editor that ended without saving it is offered once the window is up.
    QTimer::singleShot(0, Recovery, [this] { Recovery->offerStaleCopies(); });
}
