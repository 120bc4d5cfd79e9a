// The views in the window: their layout, the forwards to them, what a press on them selects, the
// dot-size items, keys and navigation.
#include <QAction>
#include <QApplication>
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

// ---- The views: forwards to the sheet view (Image1) and the glyph editor view (Image2) ----

QPoint TForm1::SheetDotAt(int x, int y) const {
    return Image1->viewDotAt(x, y);
}

std::optional<TForm1::GlyphDot> TForm1::SheetGlyphDot(QPoint dot) const {
    return Image1->glyphDot(dot);
}

QPoint TForm1::SheetDotOf(int glyph, int r, int c) {
    return SheetView::dotOf(glyph, r, c);
}

QRect TForm1::SheetDotRect(int X, int Y) const {
    return Image1->dotRect(X, Y);
}

QPoint TForm1::EditorDotAt(int x, int y) const {
    return Image2->viewDotAt(x, y);
}

std::optional<TForm1::GlyphDot> TForm1::EditorGlyphDot(QPoint cell) const {
    return Image2->glyphDot(cell);
}

QRect TForm1::EditorDotRect(int c, int r) const {
    return GlyphEditorView::dotRect(c, r);
}

void TForm1::DrawSheetDot(int X, int Y, std::uint8_t value) {
    Image1->paintDot(X, Y, value);
}

void TForm1::DrawSheetGlyph(int n) {
    Image1->paintGlyph(n);
}

void TForm1::DrawSheet() {
    for (int n = 0; n < model::kGlyphCount; ++n)
        DrawSheetGlyph(n);
}

void TForm1::DrawEditorDot(int c, int r, std::uint8_t value) {
    Image2->paintDot(c, r, value);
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
    Image2->showGlyph(n);
    Label1->setCaption(QString::number(n) + QStringLiteral("  ") + QString::fromLatin1(Glyphs[n].Name));
    ShowSheetChar();
}

void TForm1::DrawMarks() {
    Image1->setMarks({CurrentChar, SelFirst, SelLast, DifferingGlyphs()});
}

void TForm1::SetDotSize(int d) {
    DotSize = d;
    Image1->setDotSize(d);
    LayOutViews();
    Image2->paintGrid();
    Image1->paintSheet();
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
    const QSize room = clientRoom() - QSize(GlyphEditorView::kWidth + 24, 8);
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
    // The sheet's view: the sheet itself where the window fits the screen, else the part that does with
    // its scroll bars. The window is laid out around the view.
    const QSize view = SheetViewSize();
    const int W = view.width();
    const int H = view.height();
    setClientSize(clientWidth(), H + 8);
    Image2->resize(GlyphEditorView::kWidth, GlyphEditorView::kHeight);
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
    const QRect cell = Image1->cellOutline(CurrentChar);
    SheetScroll->ensureVisible(cell.center().x(), cell.center().y(), cell.width() / 2 + 1,
                               cell.height() / 2 + 1);
}

void TForm1::Image1MouseDown(int button, int x, int y) {
    // The pointer chose the character: the sheet stays where it is under the pointer.
    const QScopedValueRollback pointer(m_pointerOnSheet, true);
    if (!Image1->pressAllowed(button))
        return;
    m_selAnchor = -1;
    const QPoint sheetDot = Image1->viewDotAt(x, y);
    const std::optional<GlyphDot> dot = Image1->glyphDot(sheetDot);
    if (!dot) // off the sheet, or its last pixel column or row
        return;
    if (button == platform::Image::Left)
        Image1->pressDot(*dot, sheetDot, true);
    SelectChar(dot->glyph);
    if (button == platform::Image::Right)
        m_selAnchor = dot->glyph; // a drag from here selects a run
}

void TForm1::Image2MouseDown(int button, int x, int y) {
    if (!Image2->pressAllowed(button))
        return;
    const QPoint cell = Image2->viewDotAt(x, y);
    const std::optional<GlyphDot> dot = Image2->glyphDot(cell);
    if (!dot)
        return;
    // Every button inverts the dot; only the left one goes on into a stroke.
    PressEditorDot(*dot, cell, button == platform::Image::Left);
}

void TForm1::PressEditorDot(const GlyphDot& dot, QPoint cell, bool stroke) {
    if (RunSelected()) // a dot edited in one glyph: that glyph alone is selected
        SelectChar(CurrentChar);
    Image2->pressDot(dot, cell, stroke);
}

void TForm1::Image1MouseMove(int x, int y) {
    const QScopedValueRollback pointer(m_pointerOnSheet, true);
    if (Image1->stroking()) {
        // The character under the pointer becomes current, as a press there would make it.
        const QPoint to = Image1->viewDotAt(x, y);
        if (Image1->strokeTo(to))
            if (const std::optional<GlyphDot> dot = Image1->glyphDot(to); dot && dot->glyph != CurrentChar)
                SelectChar(dot->glyph);
        return;
    }
    if (m_selAnchor < 0)
        return;
    // The run from the pressed character to the one under the pointer; off the sheet, to the
    // nearest character on its edge.
    const int n = Image1->charNearest(x, y);
    if (n != CurrentChar)
        SelectRun(m_selAnchor, n);
}

void TForm1::Image2MouseMove(int x, int y) {
    Image2->strokeTo(Image2->viewDotAt(x, y));
}

void TForm1::Image1MouseUp(int button, int /*x*/, int /*y*/) {
    if (button == platform::Image::Left)
        Image1->endStroke();
    if (button == platform::Image::Right)
        m_selAnchor = -1;
}

void TForm1::Image2MouseUp(int button, int /*x*/, int /*y*/) {
    if (button == platform::Image::Left)
        Image2->endStroke();
}

void TForm1::EndStroke() {
    Image1->endStroke();
    Image2->endStroke();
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

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // After a menu was closed from the keyboard, or Alt was pressed alone, the menu bar keeps the
    // keyboard with no menu open: there Escape gives the keyboard back to the window and goes on to
    // do what it does in the window (end the dot cursor or the comparison) at the same press.
    if (watched == MainMenu1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !QApplication::activePopupWidget()) {
        setFocus(Qt::OtherFocusReason); // the menu bar lets the keyboard go as it loses the focus
        platform::runHandler(
            [&] { FormKeyDown(Qt::Key_Escape, static_cast<QKeyEvent*>(event)->modifiers()); });
        return true;
    }
    return platform::Form::eventFilter(watched, event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    if (DotCursorShown() && DotCursorKeyDown(key))
        return;
    if (key == Qt::Key_Escape) {
        EndComparison();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Image2->setDotCursor(m_dotCursorCell);
        return;
    }
    if (key == Qt::Key_F3) {
        GoToDifference(!(shift & Qt::ShiftModifier));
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

bool TForm1::DotCursorKeyDown(int key) {
    QPoint cell = *Image2->dotCursor();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_A:
        cell.rx() = std::max(cell.x() - 1, 0);
        break;
    case Qt::Key_Up:
    case Qt::Key_W:
        cell.ry() = std::max(cell.y() - 1, 0);
        break;
    case Qt::Key_Right:
    case Qt::Key_D:
        cell.rx() = std::min(cell.x() + 1, model::kGlyphWidth - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_S:
        cell.ry() = std::min(cell.y() + 1, model::kGlyphHeight - 1);
        break;
    case Qt::Key_Space:
        if (const std::optional<GlyphDot> dot = Image2->glyphDot(cell);
            dot && Image2->pressAllowed(platform::Image::Left))
            PressEditorDot(*dot, cell, false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        m_dotCursorCell = cell;
        Image2->setDotCursor(std::nullopt);
        return true;
    default:
        return false;
    }
    Image2->setDotCursor(cell);
    return true;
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
