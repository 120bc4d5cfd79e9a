#include "ui/Unit1.h"

#include <QAction>
#include <QFont>
#include <QKeyEvent>
#include <QMenu>
#include <QUndoStack>

#include "model/charnames.h"
#include "platform/application.h"
#include "platform/modal.h"

TForm1* Form1 = nullptr;

namespace {

constexpr QRgb clBlack = 0xFF000000;
constexpr QRgb clWhite = 0xFFFFFFFF;
constexpr QRgb clSilver = 0xFFC0C0C0;
constexpr QRgb clRed = 0xFFFF0000;
constexpr QRgb clLime = 0xFF00FF00;

constexpr int kCell = 30; // pixels per dot in the glyph editor view
constexpr int kEditorWidth = 151;
constexpr int kEditorHeight = 211;

// Division that rounds towards minus infinity, so pixels left of or above a view map to negative dots.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

bool onSheet(QPoint dot) {
    return dot.x() >= 0 && dot.x() < 16 * model::kGlyphWidth && dot.y() >= 0 &&
           dot.y() < 16 * model::kGlyphHeight;
}

bool inGlyph(QPoint cell) {
    return cell.x() >= 0 && cell.x() < model::kGlyphWidth && cell.y() >= 0 && cell.y() < model::kGlyphHeight;
}

// The character a sheet dot belongs to.
int glyphOf(QPoint dot) {
    return 16 * (dot.y() / model::kGlyphHeight) + dot.x() / model::kGlyphWidth;
}

const char kBitmapFilter[] = "Bitmap File(*.bmp)|*.bmp|All Files(*.*)|*.*";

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
    : platform::Form(platform::Form::BorderIcons::MinimizeAndClose, parent),
      m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kestrali Font Editor v1.40"));
    setWindowIcon(platform::rgbaIcon(QStringLiteral(":/icons/fontedit-16.rgba"), 16, 16));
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
    SavePictureDialog1->Filter = QString::fromLatin1(kBitmapFilter);
    SavePictureDialog1->DefaultExt = QStringLiteral("bmp");

    // Steps are small (row bytes of the glyphs they changed), so the history has no limit.
    UndoStack = new QUndoStack(this);
    buildMenu();
    buildPreviewMenus();
    setFocusPolicy(Qt::StrongFocus);
}

TForm1::~TForm1() {
    delete SavePictureDialog1;
    delete SaveDialog1;
    delete OpenDialog1;
}

void TForm1::buildMenu() {
    MainMenu1 = new platform::MainMenu(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    platform::MainMenu* m = MainMenu1;
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };

    FileF1 = m->addSubmenu(nullptr, "FileF1", "File(&F)");
    Open1 = m->addItem(FileF1, "Open1", "Open(&O)...", [this] { Open1Click(); });
    SaveS1 = m->addItem(FileF1, "SaveS1", "Save As(&S)...", [this] { SaveS1Click(); });
    N3 = m->addSeparator(FileF1, "N3");
    CombileC1 = m->addItem(FileF1, "CombileC1", "Compile(&C)...", [this] { CombileC1Click(); });
    DecompileD1 = m->addItem(FileF1, "DecompileD1", "Decompile(&D)...", [this] { DecompileD1Click(); });
    N1 = m->addSeparator(FileF1, "N1");
    SavetoBMP1 = m->addSubmenu(FileF1, "SavetoBMP1", "Save As BMP(&B)");
    N1001 = m->addItem(SavetoBMP1, "N1001", "&100%...", [this] { N1001Click(); });
    N2001 = m->addItem(SavetoBMP1, "N2001", "&200%...", [this] { N2001Click(); });
    N3001 = m->addItem(SavetoBMP1, "N3001", "&300%...", [this] { N3001Click(); });
    N4001 = m->addItem(SavetoBMP1, "N4001", "&400%...", [this] { N4001Click(); });
    N1bitbitmap1 = m->addItem(SavetoBMP1, "N1bitbitmap1", "&Monochro BMP", [this] { N1bitbitmap1Click(); });
    N1bitbitmap1->setCheckable(true);
    N1bitbitmap1->setChecked(true);
    Saveto1 = m->addSubmenu(FileF1, "Saveto1", "Save As ASM(&A)");
    RightalignedR1 =
        m->addItem(Saveto1, "RightalignedR1", "Right aligned(&R)...", [this] { RightalignedR1Click(); });
    LeftalignedL1 =
        m->addItem(Saveto1, "LeftalignedL1", "Left aligned(&L)...", [this] { LeftalignedL1Click(); });
    N2 = m->addSeparator(FileF1, "N2");
    Exit1 = m->addItem(FileF1, "Exit1", "Exit(&X)", [this] { Exit1Click(); });

    EditE1 = m->addSubmenu(nullptr, "EditE1", "Edit(&E)");
    UndoU1 = m->addItem(
        EditE1, "UndoU1", "Undo(&U)", [this] { UndoU1Click(); }, ctrl(Qt::Key_Z));
    RedoO1 = m->addItem(
        EditE1, "RedoO1", "Redo(&O)", [this] { RedoO1Click(); },
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    UndoU1->setEnabled(false);
    RedoO1->setEnabled(false);
    connect(UndoStack, &QUndoStack::canUndoChanged, UndoU1, &QAction::setEnabled);
    connect(UndoStack, &QUndoStack::canRedoChanged, RedoO1, &QAction::setEnabled);
    N9 = m->addSeparator(EditE1, "N9");
    CutC1 = m->addItem(
        EditE1, "CutC1", "Cut(&X)", [this] { CutC1Click(); }, ctrl(Qt::Key_X));
    CopyC1 = m->addItem(
        EditE1, "CopyC1", "Copy(&C)", [this] { CopyC1Click(); }, ctrl(Qt::Key_C));
    PasteV1 = m->addItem(
        EditE1, "PasteV1", "Paste(&V)", [this] { PasteV1Click(); }, ctrl(Qt::Key_V));
    N4 = m->addSeparator(EditE1, "N4");
    DefaultZ1 = m->addItem(
        EditE1, "DefaultZ1", "Default(&D)", [this] { DefaultZ1Click(); }, ctrl(Qt::Key_D));
    ClearQ1 = m->addItem(
        EditE1, "ClearQ1", "Clear(&Q)", [this] { ClearQ1Click(); }, ctrl(Qt::Key_Q));
    InverseR1 = m->addItem(
        EditE1, "InverseR1", "Inverse(&R)", [this] { InverseR1Click(); }, ctrl(Qt::Key_R));
    N7 = m->addSeparator(EditE1, "N7");
    FlipHorizontal1 = m->addItem(
        EditE1, "FlipHorizontal1", "Flip Horizontal(&H)", [this] { FlipHorizontal1Click(); },
        ctrl(Qt::Key_H));
    FlipVertical1 = m->addItem(
        EditE1, "FlipVertical1", "Flip Vertical(&T)", [this] { FlipVertical1Click(); }, ctrl(Qt::Key_T));
    Rotate180Y1 = m->addItem(
        EditE1, "Rotate180Y1", "Rotate 180(&Y)", [this] { Rotate180Y1Click(); }, ctrl(Qt::Key_Y));
    N5 = m->addSeparator(EditE1, "N5");
    ALLA1 = m->addSubmenu(EditE1, "ALLA1", "ALL(&A)");
    DefaultAll1 = m->addItem(ALLA1, "DefaultAll1", "Default...", [this] { DefaultAll1Click(); });
    ClearAll1 = m->addItem(ALLA1, "ClearAll1", "Clear...", [this] { ClearAll1Click(); });
    InverseAll1 = m->addItem(ALLA1, "InverseAll1", "Inverse...", [this] { InverseAll1Click(); });
    N8 = m->addSeparator(ALLA1, "N8");
    FlipHorizontal2 =
        m->addItem(ALLA1, "FlipHorizontal2", "Flip Horizontal...", [this] { FlipHorizontal2Click(); });
    FlipVertical2 = m->addItem(ALLA1, "FlipVertical2", "Flip Vertical...", [this] { FlipVertical2Click(); });
    Rotate1801 = m->addItem(ALLA1, "Rotate1801", "Rotate 180...", [this] { Rotate1801Click(); });
    N10 = m->addSeparator(ALLA1, "N10");
    MoveUp1 = m->addItem(ALLA1, "MoveUp1", "Move Up...", [this] { MoveUp1Click(); });
    MoveDown1 = m->addItem(ALLA1, "MoveDown1", "Move Down...", [this] { MoveDown1Click(); });
    MoveLeft1 = m->addItem(ALLA1, "MoveLeft1", "Move Left...", [this] { MoveLeft1Click(); });
    MoveRight1 = m->addItem(ALLA1, "MoveRight1", "Move Right...", [this] { MoveRight1Click(); });
    N6 = m->addSeparator(EditE1, "N6");
    Dotssize1 = m->addSubmenu(EditE1, "Dotssize1", "Dots size(&S)");
    N2px1 = m->addItem(Dotssize1, "N2px1", "&2 px", [this] { N2px1Click(); });
    N3px1 = m->addItem(Dotssize1, "N3px1", "&3 px", [this] { N3px1Click(); });
    N4px1 = m->addItem(Dotssize1, "N4px1", "&4 px", [this] { N4px1Click(); });
    N5px1 = m->addItem(Dotssize1, "N5px1", "&5 px", [this] { N5px1Click(); });
    N6px1 = m->addItem(Dotssize1, "N6px1", "&6 px", [this] { N6px1Click(); });
    N7px1 = m->addItem(Dotssize1, "N7px1", "&7 px", [this] { N7px1Click(); });
    N8px1 = m->addItem(Dotssize1, "N8px1", "&8 px", [this] { N8px1Click(); });
    for (QAction* item : {N2px1, N3px1, N4px1, N5px1, N6px1, N7px1, N8px1})
        item->setCheckable(true);
    const auto alt = [](Qt::Key key) { return QKeySequence(Qt::ALT | key); };
    MoveM1 = m->addSubmenu(EditE1, "MoveM1", "Move(&M)");
    UpU1 = m->addItem(
        MoveM1, "UpU1", "Up(&U)", [this] { UpU1Click(); }, alt(Qt::Key_Up));
    DownD1 = m->addItem(
        MoveM1, "DownD1", "Down(&D)", [this] { DownD1Click(); }, alt(Qt::Key_Down));
    LeftL1 = m->addItem(
        MoveM1, "LeftL1", "Left(&L)", [this] { LeftL1Click(); }, alt(Qt::Key_Left));
    RightR1 = m->addItem(
        MoveM1, "RightR1", "Right(&R)", [this] { RightR1Click(); }, alt(Qt::Key_Right));

    HelpH1 = m->addSubmenu(nullptr, "HelpH1", "Help(&H)");
    Help1 = m->addItem(HelpH1, "Help1", "Help(&H)...", [this] { Help1Click(); });
    Version1 = m->addItem(HelpH1, "Version1", "Version(&A)...", [this] { Version1Click(); });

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
    ClipDots = {};
    for (int i = 0; i < model::kGlyphCount; ++i) {
        Glyphs[i].Name = model::kCharNames[i];
        DefaultGlyphs[i].Name = model::kCharNames[i];
        Glyphs[i].Dots = {};
        DefaultGlyphs[i].Dots = {};
    }
    SetDotSize(8);
    SetDotSize(4);

    // The start-up font: the one argument, else "default.8xfont" in the current directory.
    const QString fileName =
        m_arguments.size() == 1 ? m_arguments.constFirst() : QStringLiteral("default.8xfont");
    LoadFontFile(fileName);
    SelectChar(CurrentChar);
    UndoStack->clear(); // the history starts at the start-up font
}

// ---- The views ----

QPoint TForm1::SheetDotAt(int x, int y) const {
    const int p = DotSize + 1;
    return {floorDiv(x, p), floorDiv(y, p)};
}

QRect TForm1::SheetDotRect(int X, int Y) const {
    const int p = DotSize + 1;
    return {X * p + 1, Y * p + 1, DotSize, DotSize};
}

QPoint TForm1::EditorDotAt(int x, int y) const {
    int c = floorDiv(x, kCell);
    int r = floorDiv(y, kCell);
    if (x < kEditorWidth)
        c = std::min(c, model::kGlyphWidth - 1);
    if (y < kEditorHeight)
        r = std::min(r, model::kGlyphHeight - 1);
    return {c, r};
}

QRect TForm1::EditorDotRect(int c, int r) const {
    return {kCell * c + 1, kCell * r + 1, kCell - 1, kCell - 1};
}

void TForm1::DrawSheetDot(int X, int Y, std::uint8_t value) {
    const QRect square = SheetDotRect(X, Y);
    Image1->fillRect(square.left(), square.top(), square.right(), square.bottom(), value ? clBlack : clWhite);
}

void TForm1::DrawSheet() {
    for (int cr = 0; cr < 16; ++cr)
        for (int cc = 0; cc < 16; ++cc)
            for (int r = 0; r < model::kGlyphHeight; ++r)
                for (int c = 0; c < model::kGlyphWidth; ++c)
                    DrawSheetDot(5 * cc + c, 7 * cr + r, Glyphs[16 * cr + cc].Dots[r][c]);
}

void TForm1::DrawEditorDot(int c, int r, std::uint8_t value) {
    const QRect cell = EditorDotRect(c, r);
    Image2->fillRect(cell.left(), cell.top(), cell.right(), cell.bottom(), value ? clBlack : clWhite);
}

void TForm1::SelectChar(int n) {
    const int p = DotSize + 1;
    const int W = 80 * p + 1;
    const int H = 112 * p + 1;
    for (int k = 0; k <= 16; ++k)
        Image1->line(k * 5 * p, 0, k * 5 * p, H - 1, clRed);
    for (int k = 0; k <= 16; ++k)
        Image1->line(0, k * 7 * p, W - 1, k * 7 * p, clRed);
    const int cc = n % 16;
    const int cr = n / 16;
    Image1->frameRect(5 * p * cc, 7 * p * cr, 5 * p * (cc + 1), 7 * p * (cr + 1), clLime);
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            DrawEditorDot(c, r, Glyphs[n].Dots[r][c]);
    CurrentChar = n;
    Label1->setCaption(QString::number(n) + QStringLiteral("  ") + QString::fromLatin1(Glyphs[n].Name));
}

void TForm1::SetDotSize(int d) {
    DotSize = d;
    const int p = d + 1;
    Image1->resize(80 * d + 81, Image1->height());
    Image1->resize(Image1->width(), 112 * d + 113);
    const int W = Image1->width();
    const int H = Image1->height();
    setClientSize(clientWidth(), H + 8);
    Image2->resize(kEditorWidth, kEditorHeight);
    setClientSize(W + Image2->width() + 24, clientHeight());
    const int L = W + 16;
    Label1->move(L, Label1->y());
    Image2->move(L, Image2->y());
    SpeedButton1->move(L, SpeedButton1->y());
    SpeedButton3->move(SpeedButton1->x() + SpeedButton1->width() + 8, SpeedButton3->y());
    SpeedButton2->move(SpeedButton3->x() + SpeedButton3->width() + 8, SpeedButton2->y());
    SpeedButton4->move(SpeedButton1->x(), SpeedButton4->y());
    SpeedButton7->move(SpeedButton1->x(), SpeedButton7->y());
    SpeedButton5->move(SpeedButton3->x(), SpeedButton5->y());
    SpeedButton8->move(SpeedButton3->x(), SpeedButton8->y());
    SpeedButton6->move(SpeedButton2->x(), SpeedButton6->y());
    SpeedButton9->move(SpeedButton2->x(), SpeedButton9->y());

    // The glyph editor grid, its frame and the guide line under dot row 1.
    for (int x = kCell; x < kEditorWidth - 1; x += kCell)
        Image2->line(x, 0, x, kEditorHeight - 1, clSilver);
    for (int y = kCell; y < kEditorHeight - 1; y += kCell)
        Image2->line(0, y, kEditorWidth - 1, y, clSilver);
    Image2->frameRect(0, 0, kEditorWidth - 1, kEditorHeight - 1, clBlack);
    Image2->line(0, 2 * kCell, kEditorWidth - 1, 2 * kCell, clBlack);

    // The sheet: white, the silver dot grid, the red character grid.
    Image1->fillRect(0, 0, W - 1, H - 1, clWhite);
    for (int x = 0; x < W; x += p)
        Image1->line(x, 0, x, H - 1, clSilver);
    for (int y = 0; y < H; y += p)
        Image1->line(0, y, W - 1, y, clSilver);
    for (int x = 0; x < W; x += 5 * p)
        Image1->line(x, 0, x, H - 1, clRed);
    for (int y = 0; y < H; y += 7 * p)
        Image1->line(0, y, W - 1, y, clRed);
    // DrawSheet over the sheet just filled white: the clear dots are white already and no grid line
    // crosses a dot, so painting the set dots alone gives the same pixels at a fraction of the cost.
    for (int n = 0; n < model::kGlyphCount; ++n)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                if (Glyphs[n].Dots[r][c])
                    DrawSheetDot(5 * (n % 16) + c, 7 * (n / 16) + r, Glyphs[n].Dots[r][c]);
    SelectChar(CurrentChar);

    QAction* const items[] = {N2px1, N3px1, N4px1, N5px1, N6px1, N7px1, N8px1};
    for (QAction* item : items)
        item->setChecked(false);
    if (d >= 2 && d <= 8)
        items[d - 2]->setChecked(true);

    // A window grown past the screen's edge comes back onto it where it can.
    keepOnScreen();
}

void TForm1::Image1MouseDown(int button, int x, int y) {
    EndStroke();
    if (x < 0 || y < 0)
        return;
    const QPoint dot = SheetDotAt(x, y);
    if (!onSheet(dot)) // the sheet's last pixel column or row
        return;
    const int n = glyphOf(dot);
    if (button == platform::Image::Left) {
        BeginStroke(StrokeView::Sheet, dot, n);
        std::uint8_t& value = Glyphs[n].Dots[dot.y() % model::kGlyphHeight][dot.x() % model::kGlyphWidth];
        value = value ? 0 : 1;
        m_stroke.value = value;
        DrawSheetDot(dot.x(), dot.y(), value);
        Q_EMIT FontChanged();
    }
    SelectChar(n);
}

void TForm1::Image2MouseDown(int button, int x, int y) {
    EndStroke();
    if (x < 0 || y < 0)
        return;
    const QPoint cell = EditorDotAt(x, y);
    // Every button inverts the dot; only the left one goes on into a stroke.
    BeginStroke(StrokeView::Editor, cell, CurrentChar);
    std::uint8_t& value = Glyphs[CurrentChar].Dots[cell.y()][cell.x()];
    value = value ? 0 : 1;
    m_stroke.value = value;
    DrawEditorDot(cell.x(), cell.y(), value);
    DrawSheetDot(5 * (CurrentChar % 16) + cell.x(), 7 * (CurrentChar / 16) + cell.y(), value);
    Q_EMIT FontChanged();
    if (button != platform::Image::Left)
        EndStroke();
}

void TForm1::Image1MouseMove(int x, int y) {
    if (m_stroke.view == StrokeView::Sheet)
        StrokeTo(SheetDotAt(x, y));
}

void TForm1::Image2MouseMove(int x, int y) {
    if (m_stroke.view == StrokeView::Editor)
        StrokeTo(EditorDotAt(x, y));
}

void TForm1::Image1MouseUp(int button, int /*x*/, int /*y*/) {
    if (button == platform::Image::Left && m_stroke.view == StrokeView::Sheet)
        EndStroke();
}

void TForm1::Image2MouseUp(int button, int /*x*/, int /*y*/) {
    if (button == platform::Image::Left && m_stroke.view == StrokeView::Editor)
        EndStroke();
}

// ---- Strokes ----

void TForm1::BeginStroke(StrokeView view, QPoint dot, int glyph) {
    m_stroke = Stroke();
    m_stroke.view = view;
    m_stroke.last = dot;
    KeepForStroke(glyph);
    UndoU1->setEnabled(true); // the stroke under way can be taken back
}

void TForm1::KeepForStroke(int glyph) {
    if (m_stroke.keptGlyphs.test(static_cast<size_t>(glyph)))
        return;
    m_stroke.keptGlyphs.set(static_cast<size_t>(glyph));
    m_stroke.kept.push_back(
        {0, static_cast<std::uint8_t>(glyph), model::toRowBytes(Glyphs[static_cast<size_t>(glyph)].Dots)});
}

void TForm1::StrokeTo(QPoint to) {
    if (to == m_stroke.last)
        return;
    const bool sheet = m_stroke.view == StrokeView::Sheet;
    bool changed = false;
    model::forEachDotOnLine(m_stroke.last.x(), m_stroke.last.y(), to.x(), to.y(), [&](int X, int Y) {
        const QPoint dot(X, Y);
        if (!(sheet ? onSheet(dot) : inGlyph(dot)))
            return;
        const int n = sheet ? glyphOf(dot) : CurrentChar;
        const int r = sheet ? Y % model::kGlyphHeight : Y;
        const int c = sheet ? X % model::kGlyphWidth : X;
        std::uint8_t& value =
            Glyphs[static_cast<size_t>(n)].Dots[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (value == m_stroke.value)
            return;
        KeepForStroke(n);
        value = m_stroke.value;
        changed = true;
        DrawSheetDot(5 * (n % 16) + c, 7 * (n / 16) + r, value);
        if (n == CurrentChar)
            DrawEditorDot(c, r, value);
    });
    m_stroke.last = to;
    // On the sheet the character under the pointer becomes current, as a press there would make it.
    if (sheet && onSheet(to) && glyphOf(to) != CurrentChar)
        SelectChar(glyphOf(to));
    if (changed)
        Q_EMIT FontChanged();
}

void TForm1::EndStroke() {
    if (m_stroke.view == StrokeView::None)
        return;
    KeptGlyphs kept = std::move(m_stroke.kept);
    m_stroke = Stroke();
    PushStep(std::move(kept));
}

void TForm1::N2px1Click() {
    SetDotSize(2);
}
void TForm1::N3px1Click() {
    SetDotSize(3);
}
void TForm1::N4px1Click() {
    SetDotSize(4);
}
void TForm1::N5px1Click() {
    SetDotSize(5);
}
void TForm1::N6px1Click() {
    SetDotSize(6);
}
void TForm1::N7px1Click() {
    SetDotSize(7);
}
void TForm1::N8px1Click() {
    SetDotSize(8);
}

// ---- Keys ----

void TForm1::keyPressEvent(QKeyEvent* event) {
    platform::runHandler([&] { FormKeyDown(event->key(), event->modifiers()); });
    platform::Form::keyPressEvent(event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers /*shift*/) {
    int target = CurrentChar;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_A:
        if (CurrentChar % 16 != 0)
            target = CurrentChar - 1;
        break;
    case Qt::Key_Up:
    case Qt::Key_W:
        if (CurrentChar >= 16)
            target = CurrentChar - 16;
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        if (CurrentChar % 16 != 15)
            target = CurrentChar + 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_S:
        if (CurrentChar <= 239)
            target = CurrentChar + 16;
        break;
    default:
        return;
    }
    if (target == CurrentChar)
        return;
    CurrentChar = target;
    SelectChar(CurrentChar);
}
