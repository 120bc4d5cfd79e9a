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

// Builds the editor window and brings it to its first usable state. The constructor creates the
// font document, the two views, the buttons and the dialogs, ties their events to the window's
// handlers and then lets a table-driven builder make the menu. The first showing follows later: it
// sets the start values, blanks the document, sizes the sheet and loads the start-up font, so it
// relies on everything the constructor made. The views and the window share one document, whose
// signals drive the repainting and the state of the undo items. On destruction those signals are
// cut before anything they could reach is gone.
TForm1* Form1 = nullptr;

namespace {

// The caption and the horizontal extent vary by button while the height is fixed at 22 pixels, the
// same height FormShow gives when it places the buttons again. The coordinates are relative to the
// parent passed in, which is the window's client area.
platform::SpeedButton* makeButton(QWidget* parent, const char* name, const char* caption, int left, int top,
                                  int width) {
    auto* button = new platform::SpeedButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCaption(QString::fromLatin1(caption));
    button->setGeometry(left, top, width, 22);
    return button;
}

} // namespace

// Glyphs, DefaultGlyphs and UndoStack are all taken from Document, so Document has to be declared
// before them in the class: C++ initialises members in the order of their declaration, whatever
// order this list has. The constructor loads no font and sets no dot size; that waits for
// FormShow.
TForm1::TForm1(QStringList arguments, QWidget* parent)
    : platform::Form(platform::Form::BorderIcons::MinimizeAndClose, parent), Document(new FontDocument(this)),
      Glyphs(Document->glyphs()), DefaultGlyphs(Document->defaultGlyphs()), UndoStack(Document->undoStack()),
      m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(programTitle());
    setFont(platform::designFont());
    setClientSize(630, 505);

    // The views, the label and the buttons are children of the client area rather than of the
    // window, so every position below counts from the client area's top-left corner.
    QWidget* area = client();
    Image1 = new SheetView(*Document, area);
    Image1->setObjectName(QStringLiteral("Image1"));
    // A provisional size. SheetView::setDotSize later derives the real one from the dot size: at 4
    // pixels the pitch is 5, which gives 80 * 5 + 1 = 401 by 112 * 5 + 1 = 561 pixels.
    Image1->setGeometry(8, 0, 73, 73);
    Image1->setOnMouseDown([this](int button, int x, int y) { Image1MouseDown(button, x, y); });
    Image1->setOnMouseMove([this](int x, int y) { Image1MouseMove(x, y); });
    Image1->setOnMouseUp([this](int button, int x, int y) { Image1MouseUp(button, x, y); });
    Image2 = new GlyphEditorView(*Document, area);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(352, 24, GlyphEditorView::kWidth, GlyphEditorView::kHeight);
    // The sheet view is handed over by reference, so Image1 has to be created before this line.
    Image2->pairWith(*Image1);
    // The callback takes the column first and the row second, the reverse of SheetView::dotOf and
    // of the GlyphDot order. Both are plain ints, so the compiler would not notice a swap.
    Image2->setGhost([this](int c, int r) { return GhostDot(c, r); });
    Image2->setOnMouseDown([this](int button, int x, int y) { Image2MouseDown(button, x, y); });
    Image2->setOnMouseMove([this](int x, int y) { Image2MouseMove(x, y); });
    Image2->setOnMouseUp([this](int button, int x, int y) { Image2MouseUp(button, x, y); });
    Label1 = new platform::Label(area);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(352, 0, 153, 17);
    Label1->setCaption(QStringLiteral("0:"));

    // Three rows of three buttons share the columns 352, 408 and 456. The widths 49, 41 and 49
    // leave 7 pixels between neighbours (352 + 49 = 401, then 408) and end at 505, the right edge
    // of Label1 (352 + 153). In the first row the numbering does not follow the position:
    // SpeedButton3 stands between SpeedButton1 and SpeedButton2.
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
    // This dialog serves a single kind of file, so its filter is set once here. The filter and the
    // default suffix below come from the same formats entry and therefore cannot disagree.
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
    MainMenu1->installEventFilter(this); // Escape on the menu bar (eventFilter)
    // The frames of a comparison follow every change of the dots.
    connect(this, &TForm1::FontChanged, this, [this] { CompareChanged(); });
    // A plain QWidget takes no keyboard focus by default. With this policy the window itself can
    // get it by Tab or by a click, and so receive key presses.
    setFocusPolicy(Qt::StrongFocus);

    // The callback captures the window and reads CurrentChar and DotSize at the moment it is
    // called. That matters because DotSize gets its start value in FormShow, after this object has
    // been made.
    Recovery = new RecoveryCopy(*Document, this, [this] { return RecoveryCopy::View{CurrentChar, DotSize}; });
    connect(Recovery, &RecoveryCopy::restored, this, &TForm1::SelectChar);
}

// Disconnecting by receiver drops every connection from Document to this window, including the
// lambda buildMenu ties to undoStateChanged, because that lambda was connected with the window as
// its context. Recovery holds a reference to the document and a callback into the window, so it is
// deleted while both are still alive.
TForm1::~TForm1() {
    // The document goes after this window's members, with the window's children: it must not call back.
    Document->disconnect(this);
    // The copy of unsaved work is brought up to date while the fonts still exist.
    delete Recovery;
    // The window's children are destroyed after this body ends; code reached during that time
    // finds a null pointer here instead of a dangling one.
    Recovery = nullptr;
    delete SavePictureDialog1;
    delete SaveDialog1;
    delete OpenDialog1;
}

namespace {

// One entry of the menu: a submenu (menu), an item (action with its handler) or a separator (action,
// no handler), under its parent menu (none: the menu bar), in the order the user sees them.
struct MenuEntry {
    // These are pointers to members, not menus: when the table is built the submenus do not exist
    // yet and the members hold nothing usable. buildMenu reads the parent member when it reaches
    // the entry and writes the menu or action member once the object is made.
    QMenu* TForm1::*parent;
    QMenu* TForm1::*menu;
    QAction* TForm1::*action;
    const char* name;
    const char* caption;
    // Null for submenus and separators. An entry with neither a menu nor a handler is built as a
    // separator.
    void (TForm1::*handler)();
    // An empty sequence means that the item has no shortcut.
    QKeySequence shortcut;
    // None makes a plain item; Off and On make a checkable one and give its state at start-up.
    enum class Check { None, Off, On } check;
};

using Check = MenuEntry::Check;

// The non-null menu member is what marks the entry as a submenu; buildMenu tests it before
// anything else.
MenuEntry submenu(QMenu* TForm1::*parent, QMenu* TForm1::*menu, const char* name, const char* caption) {
    return {parent, menu, nullptr, name, caption, nullptr, {}, Check::None};
}

// The handler must not be null, or buildMenu would make a separator and drop the caption, the
// shortcut and the check state.
MenuEntry item(QMenu* TForm1::*parent, QAction* TForm1::*action, const char* name, const char* caption,
               void (TForm1::*handler)(), QKeySequence shortcut = {}, Check check = Check::None) {
    return {parent, nullptr, action, name, caption, handler, std::move(shortcut), check};
}

// The caption stays null because the separator branch of buildMenu never reads it. The action is
// still stored in its own member, like that of an item.
MenuEntry separator(QMenu* TForm1::*parent, QAction* TForm1::*action, const char* name) {
    return {parent, nullptr, action, name, nullptr, nullptr, {}, Check::None};
}

// One chord, both keys held together, rather than a sequence of two. On macOS Qt maps Qt::CTRL to
// the Command key.
QKeySequence ctrl(Qt::Key key) {
    return QKeySequence(Qt::CTRL | key);
}
QKeySequence ctrlShift(Qt::Key key) {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | key);
}
QKeySequence alt(Qt::Key key) {
    return QKeySequence(Qt::ALT | key);
}

} // namespace

// Runs once, from the constructor, after Document exists and before the event filter is put on
// MainMenu1, which is created here. The order of the table is also a dependency: a submenu's entry
// must stand above the entries that name it as parent. FileF1, for instance, is filled by the
// first entry, SavetoBMP1 is then added under it, and N1001 can then be added under SavetoBMP1. An
// entry placed above its parent's would read a member not yet set.
void TForm1::buildMenu() {
    using T = TForm1;
    // clang-format off
    const MenuEntry entries[] = {
        submenu(nullptr, &T::FileF1, "FileF1", "File(&F)"),
        item(&T::FileF1, &T::Open1, "Open1", "Open(&O)...", &T::Open1Click),
        item(&T::FileF1, &T::SaveS1, "SaveS1", "Save As(&S)...", &T::SaveS1Click),
        separator(&T::FileF1, &T::N3, "N3"),
        item(&T::FileF1, &T::CombileC1, "CombileC1", "Compile(&C)...", &T::CombileC1Click),
        item(&T::FileF1, &T::DecompileD1, "DecompileD1", "Decompile(&D)...", &T::DecompileD1Click),
        item(&T::FileF1, &T::ImportI1, "ImportI1", "Import(&I)...", &T::ImportI1Click),
        item(&T::FileF1, &T::CompareWithW1, "CompareWithW1", "Compare With(&W)...", &T::CompareWithW1Click, {},
             Check::Off),
        separator(&T::FileF1, &T::N1, "N1"),
        submenu(&T::FileF1, &T::SavetoBMP1, "SavetoBMP1", "Save As BMP(&B)"),
        item(&T::SavetoBMP1, &T::N1001, "N1001", "&100%...", &T::N1001Click),
        item(&T::SavetoBMP1, &T::N2001, "N2001", "&200%...", &T::N2001Click),
        item(&T::SavetoBMP1, &T::N3001, "N3001", "&300%...", &T::N3001Click),
        item(&T::SavetoBMP1, &T::N4001, "N4001", "&400%...", &T::N4001Click),
        // "Monochro" is the item's own caption, spelt so on purpose.
        item(&T::SavetoBMP1, &T::N1bitbitmap1, "N1bitbitmap1", "&Monochro BMP", &T::N1bitbitmap1Click, {},
             Check::On),
        submenu(&T::FileF1, &T::Saveto1, "Saveto1", "Save As ASM(&A)"),
        item(&T::Saveto1, &T::RightalignedR1, "RightalignedR1", "Right aligned(&R)...", &T::RightalignedR1Click),
        item(&T::Saveto1, &T::LeftalignedL1, "LeftalignedL1", "Left aligned(&L)...", &T::LeftalignedL1Click),
        submenu(&T::FileF1, &T::ExportE1, "ExportE1", "Export(&E)"),
        item(&T::ExportE1, &T::BDFFontB1, "BDFFontB1", "BDF Font(&B)...", &T::BDFFontB1Click),
        item(&T::ExportE1, &T::BDFCalculatorOrder1, "BDFCalculatorOrder1", "BDF Font (Calculator Order)(&O)...",
             &T::BDFCalculatorOrder1Click),
        item(&T::ExportE1, &T::CHeaderC1, "CHeaderC1", "C Header(&C)...", &T::CHeaderC1Click),
        item(&T::ExportE1, &T::HexLinesH1, "HexLinesH1", "Hex Lines(&H)...", &T::HexLinesH1Click),
        item(&T::ExportE1, &T::PNGSheetP1, "PNGSheetP1", "PNG Sheet(&P)...", &T::PNGSheetP1Click),
        item(&T::ExportE1, &T::CompileToT1, "CompileToT1", "Compile To(&T)...", &T::CompileToT1Click),
        item(&T::FileF1, &T::SendtoCalculatorL1, "SendtoCalculatorL1", "Send to Calculator(&L)...",
             &T::SendtoCalculatorL1Click),
        item(&T::FileF1, &T::ReceivefromCalculatorR1, "ReceivefromCalculatorR1", "Receive from Calculator(&R)...",
             &T::ReceivefromCalculatorR1Click),
        separator(&T::FileF1, &T::N2, "N2"),
        item(&T::FileF1, &T::Exit1, "Exit1", "Exit(&X)", &T::Exit1Click),

        submenu(nullptr, &T::EditE1, "EditE1", "Edit(&E)"),
        item(&T::EditE1, &T::UndoU1, "UndoU1", "Undo(&U)", &T::UndoU1Click, ctrl(Qt::Key_Z)),
        item(&T::EditE1, &T::RedoO1, "RedoO1", "Redo(&O)", &T::RedoO1Click, ctrlShift(Qt::Key_Z)),
        separator(&T::EditE1, &T::N9, "N9"),
        item(&T::EditE1, &T::CutC1, "CutC1", "Cut(&X)", &T::CutC1Click, ctrl(Qt::Key_X)),
        item(&T::EditE1, &T::CopyC1, "CopyC1", "Copy(&C)", &T::CopyC1Click, ctrl(Qt::Key_C)),
        item(&T::EditE1, &T::PasteV1, "PasteV1", "Paste(&V)", &T::PasteV1Click, ctrl(Qt::Key_V)),
        item(&T::EditE1, &T::CopytoOtherProgramsE1, "CopytoOtherProgramsE1", "Copy to Other Programs(&E)",
             &T::CopytoOtherProgramsE1Click, ctrlShift(Qt::Key_C)),
        item(&T::EditE1, &T::PastefromOtherProgramsI1, "PastefromOtherProgramsI1", "Paste from Other Programs(&I)",
             &T::PastefromOtherProgramsI1Click, ctrlShift(Qt::Key_V)),
        separator(&T::EditE1, &T::N4, "N4"),
        item(&T::EditE1, &T::DefaultZ1, "DefaultZ1", "Default(&D)", &T::DefaultZ1Click, ctrl(Qt::Key_D)),
        item(&T::EditE1, &T::ClearQ1, "ClearQ1", "Clear(&Q)", &T::ClearQ1Click, ctrl(Qt::Key_Q)),
        item(&T::EditE1, &T::InverseR1, "InverseR1", "Inverse(&R)", &T::InverseR1Click, ctrl(Qt::Key_R)),
        item(&T::EditE1, &T::BoldB1, "BoldB1", "Bold(&B)", &T::BoldB1Click, ctrl(Qt::Key_B)),
        separator(&T::EditE1, &T::N7, "N7"),
        item(&T::EditE1, &T::FlipHorizontal1, "FlipHorizontal1", "Flip Horizontal(&H)", &T::FlipHorizontal1Click,
             ctrl(Qt::Key_H)),
        item(&T::EditE1, &T::FlipVertical1, "FlipVertical1", "Flip Vertical(&T)", &T::FlipVertical1Click,
             ctrl(Qt::Key_T)),
        item(&T::EditE1, &T::Rotate180Y1, "Rotate180Y1", "Rotate 180(&Y)", &T::Rotate180Y1Click, ctrl(Qt::Key_Y)),
        separator(&T::EditE1, &T::N5, "N5"),
        submenu(&T::EditE1, &T::ALLA1, "ALLA1", "ALL(&A)"),
        item(&T::ALLA1, &T::DefaultAll1, "DefaultAll1", "Default...", &T::DefaultAll1Click),
        item(&T::ALLA1, &T::ClearAll1, "ClearAll1", "Clear...", &T::ClearAll1Click),
        item(&T::ALLA1, &T::InverseAll1, "InverseAll1", "Inverse...", &T::InverseAll1Click),
        item(&T::ALLA1, &T::BoldAll1, "BoldAll1", "Bold(&B)...", &T::BoldAll1Click),
        separator(&T::ALLA1, &T::N8, "N8"),
        item(&T::ALLA1, &T::FlipHorizontal2, "FlipHorizontal2", "Flip Horizontal...", &T::FlipHorizontal2Click),
        item(&T::ALLA1, &T::FlipVertical2, "FlipVertical2", "Flip Vertical...", &T::FlipVertical2Click),
        item(&T::ALLA1, &T::Rotate1801, "Rotate1801", "Rotate 180...", &T::Rotate1801Click),
        separator(&T::ALLA1, &T::N10, "N10"),
        item(&T::ALLA1, &T::MoveUp1, "MoveUp1", "Move Up...", &T::MoveUp1Click),
        item(&T::ALLA1, &T::MoveDown1, "MoveDown1", "Move Down...", &T::MoveDown1Click),
        item(&T::ALLA1, &T::MoveLeft1, "MoveLeft1", "Move Left...", &T::MoveLeft1Click),
        item(&T::ALLA1, &T::MoveRight1, "MoveRight1", "Move Right...", &T::MoveRight1Click),
        separator(&T::EditE1, &T::N6, "N6"),
        submenu(&T::EditE1, &T::Dotssize1, "Dotssize1", "Dots size(&S)"),
        item(&T::Dotssize1, &T::N2px1, "N2px1", "&2 px", &T::N2px1Click, {}, Check::Off),
        item(&T::Dotssize1, &T::N3px1, "N3px1", "&3 px", &T::N3px1Click, {}, Check::Off),
        item(&T::Dotssize1, &T::N4px1, "N4px1", "&4 px", &T::N4px1Click, {}, Check::Off),
        item(&T::Dotssize1, &T::N5px1, "N5px1", "&5 px", &T::N5px1Click, {}, Check::Off),
        item(&T::Dotssize1, &T::N6px1, "N6px1", "&6 px", &T::N6px1Click, {}, Check::Off),
        item(&T::Dotssize1, &T::N7px1, "N7px1", "&7 px", &T::N7px1Click, {}, Check::Off),
        item(&T::Dotssize1, &T::N8px1, "N8px1", "&8 px", &T::N8px1Click, {}, Check::Off),
        submenu(&T::EditE1, &T::MoveM1, "MoveM1", "Move(&M)"),
        item(&T::MoveM1, &T::UpU1, "UpU1", "Up(&U)", &T::UpU1Click, alt(Qt::Key_Up)),
        item(&T::MoveM1, &T::DownD1, "DownD1", "Down(&D)", &T::DownD1Click, alt(Qt::Key_Down)),
        item(&T::MoveM1, &T::LeftL1, "LeftL1", "Left(&L)", &T::LeftL1Click, alt(Qt::Key_Left)),
        item(&T::MoveM1, &T::RightR1, "RightR1", "Right(&R)", &T::RightR1Click, alt(Qt::Key_Right)),
        separator(&T::EditE1, &T::N11, "N11"),
        item(&T::EditE1, &T::GoToG1, "GoToG1", "Go To(&G)...", &T::GoToG1Click, ctrl(Qt::Key_G)),
        item(&T::EditE1, &T::SelectL1, "SelectL1", "Select(&L)...", &T::SelectL1Click, ctrl(Qt::Key_L)),

        submenu(nullptr, &T::ViewV1, "ViewV1", "View(&V)"),
        item(&T::ViewV1, &T::CalculatorPreviewP1, "CalculatorPreviewP1", "Calculator Preview(&P)...",
             &T::CalculatorPreviewP1Click, QKeySequence(Qt::Key_F2)),

        submenu(nullptr, &T::HelpH1, "HelpH1", "Help(&H)"),
        item(&T::HelpH1, &T::Help1, "Help1", "Help(&H)...", &T::Help1Click),
        item(&T::HelpH1, &T::Version1, "Version1", "Version(&A)...", &T::Version1Click),
    };
    // clang-format on

    MainMenu1 = new platform::MainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuEntry& entry : entries) {
        // A null member pointer cannot be applied to the window, so it is tested first; a null
        // parent then stands for the menu bar.
        QMenu* const parent = entry.parent ? this->*entry.parent : nullptr;
        const QString name = QString::fromLatin1(entry.name);
        // This test has to come before the one for a missing handler, since a submenu has no
        // handler either and would otherwise end up as a separator.
        if (entry.menu) {
            this->*entry.menu = MainMenu1->addSubmenu(parent, name, QString::fromLatin1(entry.caption));
            continue;
        }
        if (!entry.handler) {
            this->*entry.action = MainMenu1->addSeparator(parent, name);
            continue;
        }
        // The handler is copied into the lambda. The table is a local array that is gone when this
        // method returns, long before the user picks an item, so capturing the entry by reference
        // would leave it dangling.
        QAction* const action = MainMenu1->addItem(
            parent, name, QString::fromLatin1(entry.caption),
            [this, handler = entry.handler] { (this->*handler)(); }, entry.shortcut);
        // Checkable is set before the state, because a check state has meaning for a checkable
        // action alone. For a plain item both calls pass false and change nothing.
        action->setCheckable(entry.check != Check::None);
        action->setChecked(entry.check == Check::On);
        this->*entry.action = action;
    }
    // The signal connected below reports later changes, so the starting state is set by this
    // direct call. It comes after the loop because the undo and redo actions must exist by then.
    UpdateUndoItems();
    connect(Document, &FontDocument::undoStateChanged, this, [this] { UpdateUndoItems(); });
    setMenuBar(MainMenu1);
}

// The result of the message box is not used, as OK is the one button offered.
void TForm1::showError(const QString& text) {
    platform::modal().messageBox(
        {this, text, QStringLiteral("Error"), platform::Buttons::Ok, platform::Icon::None});
}

// ---- Start-up ----

void TForm1::FormShow() {
    // The start value is in place before any call below could read it, and the last SetDotSize
    // call of this method asks for the same 4 pixels.
    DotSize = 4;
    // Agrees with N1bitbitmap1, which buildMenu creates checked. The two start values are set
    // separately, so a change to one needs the same change to the other.
    MonochromeBmp = true;
    Image2->resize(GlyphEditorView::kWidth, GlyphEditorView::kHeight);
    Image2->move(Image2->x(), 24);
    // Deliberate: the first showing moves the second and third rows of buttons 10 pixels down from
    // where the constructor put them (272 and 304), leaving a wider gap under the navigation row.
    SpeedButton1->setGeometry(SpeedButton1->x(), 240, 49, 22);
    SpeedButton2->setGeometry(SpeedButton2->x(), 240, 49, 22);
    SpeedButton3->setGeometry(SpeedButton3->x(), 240, 41, 22);
    // With a height of 22 the first row ends at 262, so the gap below it grows from 10 pixels to
    // 20 (262 to 282). The second row now ends at 304 and the third starts at 314, which keeps the
    // old gap of 10 between them. Each button keeps its current x, so the columns are left alone.
    SpeedButton4->setGeometry(SpeedButton4->x(), 282, 49, 22);
    SpeedButton5->setGeometry(SpeedButton5->x(), 282, 41, 22);
    SpeedButton6->setGeometry(SpeedButton6->x(), 282, 49, 22);
    SpeedButton7->setGeometry(SpeedButton7->x(), 314, 49, 22);
    SpeedButton8->setGeometry(SpeedButton8->x(), 314, 41, 22);
    SpeedButton9->setGeometry(SpeedButton9->x(), 314, 49, 22);
    Label1->move(Label1->x(), 0);
    Label1->setFontPoints(9);
    // This must come before the start-up font is opened; done afterwards it would wipe the font
    // just loaded.
    Document->reset(); // blank fonts, an empty clipboard
    // Deliberate: the window is laid out at the largest dot size first. The image controls make their
    // rasters at their first drawing and never remake them, so the sheet's raster is big enough for
    // every dot size; then the start-up size of 4 pixels.
    SetDotSize(8);
    // The Dots size menu offers 2 to 8 pixels, so 8 is the largest. There the sheet measures 80 *
    // 9 + 1 = 721 by 112 * 9 + 1 = 1009 pixels, against 401 by 561 at 4. With the two calls
    // swapped the window would start at 8 pixels.
    SetDotSize(4);

    // The start-up font: the one argument, else "default.8xfont" in the current directory.
    const QString fileName =
        m_arguments.size() == 1 ? m_arguments.constFirst() : QStringLiteral("default.8xfont");
    // Start-up shows the failure's first line alone: the tests pin "File open error!" here.
    const document::Outcome opened = document::openStartFont(*Document, fileName);
    // A failure does not end start-up: the message is shown and the steps below still run. The
    // file tried is the argument when there is exactly one; with none, or with two or more, it is
    // the default name.
    if (!opened.ok)
        showError(opened.message);
    // Selects the character that is already current, whether or not the font opened, once the load
    // has finished with the document.
    SelectChar(CurrentChar);
    // Unsaved work of an editor that ended without saving it is offered once the window is up.
    QTimer::singleShot(0, Recovery, [this] { Recovery->offerStaleCopies(); });
}
