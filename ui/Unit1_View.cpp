// The views: their sizes, painting, presses, strokes, the dot-size items, keys and navigation.
#include <QAction>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>
#include <string>
#include <utility>

#include "model/charnames.h"
#include "model/charquery.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "ui/Unit1.h"

namespace {

constexpr QRgb clBlack = SheetPainter::kBlack;
constexpr QRgb clWhite = SheetPainter::kWhite;
constexpr QRgb clSilver = SheetPainter::kSilver;
constexpr QRgb clRed = SheetPainter::kRed;
constexpr QRgb clLime = 0xFF00FF00;
constexpr QRgb clBlue = 0xFF0000FF;
// The frame of a glyph that differs from the compared font's: yellow, far in lightness from the red
// grid and from the lime and blue frames, so that it reads in shades of grey too.
constexpr QRgb clCompared = 0xFFFFFF00;
// A dot of the compared font's glyph, under a clear dot of the glyph editor.
constexpr QRgb clGhost = 0xFFA0A0A0;

// Division that rounds towards minus infinity, so pixels left of or above a view map to negative dots.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

// ---- The views ----

QPoint TForm1::SheetDotAt(int x, int y) const {
    return m_sheet.dotAt(x, y);
}

std::optional<TForm1::GlyphDot> TForm1::SheetGlyphDot(QPoint dot) const {
    const int X = dot.x();
    const int Y = dot.y();
    if (X < 0 || X >= 16 * model::kGlyphWidth || Y < 0 || Y >= 16 * model::kGlyphHeight)
        return std::nullopt;
    return GlyphDot{16 * (Y / model::kGlyphHeight) + X / model::kGlyphWidth, Y % model::kGlyphHeight,
                    X % model::kGlyphWidth};
}

QPoint TForm1::SheetDotOf(int glyph, int r, int c) {
    return SheetPainter::dotOf(glyph, r, c);
}

QRect TForm1::SheetDotRect(int X, int Y) const {
    return m_sheet.dotRect(X, Y);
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

std::optional<TForm1::GlyphDot> TForm1::EditorGlyphDot(QPoint cell) const {
    if (cell.x() < 0 || cell.x() >= model::kGlyphWidth || cell.y() < 0 || cell.y() >= model::kGlyphHeight)
        return std::nullopt;
    return GlyphDot{CurrentChar, cell.y(), cell.x()};
}

QRect TForm1::EditorDotRect(int c, int r) const {
    return {kCell * c + 1, kCell * r + 1, kCell - 1, kCell - 1};
}

void TForm1::DrawSheetDot(int X, int Y, std::uint8_t value) {
    m_sheet.paintDot(X, Y, value ? clBlack : clWhite);
}

void TForm1::DrawSheetGlyph(int n) {
    m_sheet.paintGlyph(n, Glyphs[n].Dots, clBlack, clWhite);
}

void TForm1::DrawSheet() {
    for (int n = 0; n < model::kGlyphCount; ++n)
        DrawSheetGlyph(n);
}

void TForm1::DrawEditorDot(int c, int r, std::uint8_t value) {
    const QRect cell = EditorDotRect(c, r);
    Image2->fillRect(cell.left(), cell.top(), cell.right(), cell.bottom(),
                     value ? clBlack : (GhostDot(c, r) ? clGhost : clWhite));
}

void TForm1::SelectChar(int n) {
    Document->selection().selectChar(n);
    ShowChar(n);
}

void TForm1::SelectRun(int anchor, int current) {
    Document->selection().selectRun(anchor, current);
    ShowChar(current);
}

void TForm1::ShowChar(int n) {
    CurrentChar = n;
    DrawMarks();
    for (int r = 0; r < model::kGlyphHeight; ++r)
        for (int c = 0; c < model::kGlyphWidth; ++c)
            DrawEditorDot(c, r, Glyphs[n].Dots[r][c]);
    Label1->setCaption(QString::number(n) + QStringLiteral("  ") + QString::fromLatin1(Glyphs[n].Name));
    ShowSheetChar();
}

// ---- The frames on the character grid ----
// Only the frames of cells whose marking changes are repainted: the red grid elsewhere is as
// SetDotSize drew it, so the sheet looks as if the whole grid had been redrawn red and the frames
// drawn over it.

namespace {

// 3: the current character, 2: a character of the selected run, 1: a glyph that differs from the
// compared font's, 0: none of these.
int markOf(int n, const TForm1::Marks& marks) {
    if (n == marks.current)
        return 3;
    if (marks.last > marks.first && n >= marks.first && n <= marks.last)
        return 2;
    return marks.differs.test(static_cast<std::size_t>(n)) ? 1 : 0;
}

} // namespace

QRgb TForm1::GridColour(const Marks& marks, std::initializer_list<int> cells) {
    int mark = 0;
    for (const int n : cells)
        if (n >= 0)
            mark = std::max(mark, markOf(n, marks));
    constexpr QRgb colours[] = {clRed, clCompared, clBlue, clLime};
    return colours[mark];
}

void TForm1::DrawMarks() {
    const Marks now{CurrentChar, SelFirst, SelLast, DifferingGlyphs()};
    if (now == m_marked)
        return;
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (markOf(n, now) != markOf(n, m_marked))
            m_sheet.paintOutline(n,
                                 [&now](std::initializer_list<int> cells) { return GridColour(now, cells); });
    m_marked = now;
}

void TForm1::SetDotSize(int d) {
    DotSize = d;
    m_sheet.setDotSize(d);
    LayOutViews();

    // The glyph editor grid, its frame and the guide line under dot row 1.
    for (int x = kCell; x < kEditorWidth - 1; x += kCell)
        Image2->line(x, 0, x, kEditorHeight - 1, clSilver);
    for (int y = kCell; y < kEditorHeight - 1; y += kCell)
        Image2->line(0, y, kEditorWidth - 1, y, clSilver);
    Image2->frameRect(0, 0, kEditorWidth - 1, kEditorHeight - 1, clBlack);
    Image2->line(0, 2 * kCell, kEditorWidth - 1, 2 * kCell, clBlack);

    // The sheet: white, the silver dot grid, the red character grid.
    m_sheet.paintGrid();
    m_marked = Marks(); // no frame is left on the grid
    // DrawSheet over the sheet just filled white: the clear dots are white already and no grid line
    // crosses a dot, so painting the set dots alone gives the same pixels at a fraction of the cost.
    for (int n = 0; n < model::kGlyphCount; ++n)
        m_sheet.paintSetDots(n, Glyphs[n].Dots, clBlack);
    ShowChar(CurrentChar); // SelectChar(CurrentChar), keeping the selected run and its frames

    QAction* const items[] = {N2px1, N3px1, N4px1, N5px1, N6px1, N7px1, N8px1};
    for (QAction* item : items)
        item->setChecked(false);
    if (d >= 2 && d <= 8)
        items[d - 2]->setChecked(true);

    // A window grown past the screen's edge comes back onto it where it can.
    keepOnScreen();
}

QSize TForm1::SheetViewSize() const {
    const QSize sheet = Image1->size();
    // Beside the sheet: its left margin and the gap after it, the editor's column and its margin.
    const QSize room = clientRoom() - QSize(kEditorWidth + 24, 8);
    if (sheet.width() <= room.width() && sheet.height() <= room.height())
        return sheet;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool down = sheet.height() > room.height(); // a vertical scroll bar
    const bool across = sheet.width() + (down ? bar : 0) > room.width();
    down = down || (across && sheet.height() + bar > room.height());
    // Never shorter than the buttons beside it, nor narrower than the sheet at the smallest dot size.
    return {
        std::max(std::min(sheet.width() + (down ? bar : 0), room.width()), SheetPainter::widthAt(2)),
        std::max(std::min(sheet.height() + (across ? bar : 0), room.height()), SheetPainter::heightAt(2))};
}

void TForm1::LayOutViews() {
    const int d = DotSize;
    Image1->resize(80 * d + 81, Image1->height());
    Image1->resize(Image1->width(), 112 * d + 113);
    // The sheet's view: the sheet itself where the window fits the screen, else the part that does with
    // its scroll bars. The window is laid out around the view.
    const QSize view = SheetViewSize();
    const int W = view.width();
    const int H = view.height();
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

    const bool scrolls = view != Image1->size();
    if (scrolls && !SheetScroll) {
        SheetScroll = new QScrollArea(client());
        SheetScroll->setObjectName(QStringLiteral("SheetScroll"));
        SheetScroll->setFrameShape(QFrame::NoFrame);
        SheetScroll->setFocusPolicy(Qt::NoFocus); // the keys stay the window's
    }
    if (scrolls) {
        SheetScroll->setGeometry(8, 0, W, H);
        if (SheetScroll->widget() != Image1)
            SheetScroll->setWidget(Image1);
        SheetScroll->show();
    } else if (SheetScroll && SheetScroll->widget() == Image1) {
        // Back on the client area at its own place, as if it had never scrolled.
        SheetScroll->takeWidget();
        SheetScroll->hide();
        Image1->setParent(client());
        Image1->move(8, 0);
        Image1->show();
    }
}

void TForm1::onScreenChanged() {
    LayOutViews();
    ShowSheetChar();
    keepOnScreen();
}

void TForm1::ShowSheetChar() {
    if (!SheetScroll || SheetScroll->widget() != Image1 || m_pointerOnSheet)
        return;
    const QRect cell = m_sheet.cellOutline(CurrentChar);
    SheetScroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 1,
                               cell.height() / 2 + 1);
}

void TForm1::Image1MouseDown(int button, int x, int y) {
    // The pointer chose the character: the sheet stays where it is under the pointer.
    const QScopedValueRollback pointer(m_pointerOnSheet, true);
    if (!PressAllowed(button))
        return;
    m_selAnchor = -1;
    const QPoint sheetDot = SheetDotAt(x, y);
    const std::optional<GlyphDot> dot = SheetGlyphDot(sheetDot);
    if (!dot) // off the sheet, or its last pixel column or row
        return;
    if (button == platform::Image::Left)
        PressDot(StrokeView::Sheet, *dot, sheetDot, true);
    SelectChar(dot->glyph);
    if (button == platform::Image::Right)
        m_selAnchor = dot->glyph; // a drag from here selects a run
}

void TForm1::Image2MouseDown(int button, int x, int y) {
    if (!PressAllowed(button))
        return;
    const QPoint cell = EditorDotAt(x, y);
    const std::optional<GlyphDot> dot = EditorGlyphDot(cell);
    if (!dot)
        return;
    if (RunSelected()) // a dot edited in one glyph: that glyph alone is selected
        SelectChar(CurrentChar);
    // Every button inverts the dot; only the left one goes on into a stroke.
    PressDot(StrokeView::Editor, *dot, cell, button == platform::Image::Left);
}

void TForm1::Image1MouseMove(int x, int y) {
    const QScopedValueRollback pointer(m_pointerOnSheet, true);
    if (m_stroke.view == StrokeView::Sheet) {
        StrokeTo(SheetDotAt(x, y));
        return;
    }
    if (m_selAnchor < 0)
        return;
    // The run from the pressed character to the one under the pointer; off the sheet, to the
    // nearest character on its edge.
    const QPoint dot = SheetDotAt(x, y);
    const int X = std::clamp(dot.x(), 0, 16 * model::kGlyphWidth - 1);
    const int Y = std::clamp(dot.y(), 0, 16 * model::kGlyphHeight - 1);
    const int n = 16 * (Y / model::kGlyphHeight) + X / model::kGlyphWidth;
    if (n != CurrentChar)
        SelectRun(m_selAnchor, n);
}

void TForm1::Image2MouseMove(int x, int y) {
    if (m_stroke.view == StrokeView::Editor)
        StrokeTo(EditorDotAt(x, y));
}

void TForm1::Image1MouseUp(int button, int /*x*/, int /*y*/) {
    if (button == platform::Image::Left && m_stroke.view == StrokeView::Sheet)
        EndStroke();
    if (button == platform::Image::Right)
        m_selAnchor = -1;
}

void TForm1::Image2MouseUp(int button, int /*x*/, int /*y*/) {
    if (button == platform::Image::Left && m_stroke.view == StrokeView::Editor)
        EndStroke();
}

// ---- Strokes ----

bool TForm1::PressAllowed(int button) {
    if (m_stroke.view == StrokeView::None)
        return true;
    if (button != platform::Image::Left) // another button during a stroke does nothing
        return false;
    EndStroke(); // a left press during a stroke: its release was never seen
    return true;
}

void TForm1::PressDot(StrokeView view, const GlyphDot& dot, QPoint viewDot, bool stroke) {
    OpenStep();
    const std::uint8_t value = Glyphs[dot.glyph].Dots[dot.r][dot.c] ? 0 : 1;
    ChangeDot(dot, value);
    ShowChanges();
    if (!stroke) {
        CommitStep();
        return;
    }
    m_stroke.view = view;
    m_stroke.value = value;
    m_stroke.last = viewDot;
}

void TForm1::StrokeTo(QPoint to) {
    if (to == m_stroke.last)
        return;
    const bool sheet = m_stroke.view == StrokeView::Sheet;
    model::forEachDotOnLine(m_stroke.last.x(), m_stroke.last.y(), to.x(), to.y(), [&](int X, int Y) {
        const std::optional<GlyphDot> dot = sheet ? SheetGlyphDot({X, Y}) : EditorGlyphDot({X, Y});
        if (dot)
            ChangeDot(*dot, m_stroke.value);
    });
    m_stroke.last = to;
    ShowChanges();
    // On the sheet the character under the pointer becomes current, as a press there would make it.
    if (sheet)
        if (const std::optional<GlyphDot> dot = SheetGlyphDot(to); dot && dot->glyph != CurrentChar)
            SelectChar(dot->glyph);
}

void TForm1::EndStroke() {
    if (m_stroke.view == StrokeView::None)
        return;
    m_stroke = Stroke();
    CommitStep();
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

// ---- Navigation: the Prev, Next and Jump buttons and the keys that move the cursor ----

void TForm1::keyPressEvent(QKeyEvent* event) {
    platform::runHandler([&] { FormKeyDown(event->key(), event->modifiers()); });
    platform::Form::keyPressEvent(event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers /*shift*/) {
    if (key == Qt::Key_Escape) {
        EndComparison();
        return;
    }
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
    if (target == CurrentChar) {
        if (RunSelected()) // no move at the sheet's edge; the key still leaves the current one alone
            SelectChar(CurrentChar);
        return;
    }
    CurrentChar = target;
    SelectChar(CurrentChar);
}

void TForm1::SpeedButton1Click() {
    if (CurrentChar != 0) {
        CurrentChar = CurrentChar - 1;
        SelectChar(CurrentChar);
    } else if (RunSelected()) {
        SelectChar(CurrentChar);
    }
}

void TForm1::SpeedButton2Click() {
    if (CurrentChar != 255) {
        CurrentChar = CurrentChar + 1;
        SelectChar(CurrentChar);
    } else if (RunSelected()) {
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

void TForm1::GoToG1Click() {
    const std::optional<QString> text = platform::modal().inputQuery(
        {this, QStringLiteral("Go To"), QStringLiteral("Enter a character number, the character or its name"),
         QString()});
    if (!text)
        return;
    const model::CharQuery query = model::findChar(text->toStdU32String());
    if (query.outcome == model::CharQuery::Outcome::Found) {
        SelectChar(query.index);
        return;
    }
    // Says what was wrong, which characters fit when several do, and what the box takes.
    constexpr std::size_t kListed = 8;
    QString message;
    if (query.outcome == model::CharQuery::Outcome::Ambiguous) {
        message = QStringLiteral("\"%1\" fits more than one character:\n").arg(text->trimmed());
        for (std::size_t i = 0; i < query.candidates.size() && i < kListed; ++i) {
            const int n = query.candidates[i];
            message += QString::number(n) + QStringLiteral("  ") +
                       QString::fromLatin1(model::kCharNames[static_cast<std::size_t>(n)])
                           .replace(QStringLiteral("&&"), QStringLiteral("&")) +
                       QLatin1Char('\n');
        }
        if (query.candidates.size() > kListed)
            message += QStringLiteral("and %1 more\n").arg(query.candidates.size() - kListed);
        message += QLatin1Char('\n');
    } else if (!text->trimmed().isEmpty()) {
        message = QStringLiteral("No character fits \"%1\".\n\n").arg(text->trimmed());
    }
    message += QStringLiteral("Enter a character number (0 to 255, or 0x00 to 0xFF), the character itself, "
                              "or its name or the start of its name.");
    showError(message);
}

void TForm1::SelectL1Click() {
    const std::optional<QString> text = platform::modal().inputQuery(
        {this, QStringLiteral("Select"),
         QStringLiteral("Enter a run of characters (65-90, 0x41-0x5A or A-Z) or one character"), QString()});
    if (!text)
        return;
    const std::optional<model::CharRun> run = model::runNamed(text->toStdU32String());
    if (!run) {
        QString message;
        if (!text->trimmed().isEmpty())
            message = QStringLiteral("Nothing to select in \"%1\".\n\n").arg(text->trimmed());
        message +=
            QStringLiteral("Enter the first and the last character of a run joined by \"-\", each as a "
                           "number (65-90, 0x41-0x5A), the character itself (A-Z) or its name; or one "
                           "character.");
        showError(message);
        return;
    }
    if (run->first == run->last)
        SelectChar(run->first);
    else
        SelectRun(run->last, run->first); // the first character of the run is current
}
