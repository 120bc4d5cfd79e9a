/*
 * Shows typed text drawn with the working font, rendering the picture only when someone asks for
 * it. Every change of font, text or setting ends in fontChanged(), which marks the picture stale
 * and requests a repaint. Painting and saving both fetch the picture through screen(), which
 * renders when the mark is set and clears it, so both see the same state. A change of setting also
 * resizes the view first, and the window follows through its layout. The position beside the owner
 * is worked out once, on the first showing.
 */
#include "ui/PreviewWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include "document/FontDocument.h"
#include "formats/kinds.h"
#include "formats/messages.h"
#include "model/chartable.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/modal.h"

// Paints the preview's screen picture, at its size.
class PreviewWindow::ScreenView : public QWidget {
public:
    explicit ScreenView(PreviewWindow* preview) : QWidget(preview), m_preview(preview) {
        setObjectName(QStringLiteral("screen"));
        // Qt then skips erasing the background, so the picture has to cover the whole widget.
        // settingsChanged() keeps the widget at the screen size times the zoom for that.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // This call may render. It also clears the stale mark, which lets the next change request
        // a repaint again.
        painter.drawImage(0, 0, m_preview->screen());
    }

private:
    PreviewWindow* m_preview;
};

PreviewWindow::PreviewWindow(const FontDocument& document, QWidget* owner)
    : QWidget(owner, Qt::Window), m_document(document), m_saveDialog(this, platform::FileDialog::Kind::Save) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Calculator Preview"));
    setFont(platform::designFont());

    m_view = new ScreenView(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("text"));
    // Tab moves on to the next control instead of entering a tab character in the text.
    m_text->setTabChangesFocus(true);
    // The desktop's own font: the window's design font draws a backslash as a yen sign.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Measured after setFont(), since the height follows the font: a line spacing of 15 gives 4 *
    // 15 + 12 = 72 pixels.
    m_text->setFixedHeight(m_text->fontMetrics().lineSpacing() * 4 + 12);
    m_notInFont = new QLabel(this);
    m_notInFont->setObjectName(QStringLiteral("notInFont"));
    // The line stays when empty, so that the window keeps its size as the count comes and goes.
    m_notInFont->setMinimumHeight(m_notInFont->fontMetrics().lineSpacing());
    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->setRange(kMinZoom, kMaxZoom);
    m_zoom->setValue(kStartZoom);
    auto* zoomLabel = new QLabel(QStringLiteral("&Zoom:"), this);
    zoomLabel->setBuddy(m_zoom);
    m_cell = new QComboBox(this);
    m_cell->setObjectName(QStringLiteral("cell"));
    // The second argument is the cell height in dots, which screen() reads back with
    // currentData(). A new entry needs it too, or the height would be read as 0.
    m_cell->addItem(QStringLiteral("6 x 8"), 8);
    m_cell->addItem(QStringLiteral("6 x 7"), 7);
    auto* cellLabel = new QLabel(QStringLiteral("&Cells:"), this);
    cellLabel->setBuddy(m_cell);
    m_inverse = new QCheckBox(QStringLiteral("&Inverse"), this);
    m_inverse->setObjectName(QStringLiteral("inverse"));
    m_save = new QPushButton(QStringLiteral("Save Picture(&S)..."), this);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setAutoDefault(false);

    auto* settings = new QHBoxLayout;
    settings->addWidget(zoomLabel);
    settings->addWidget(m_zoom);
    settings->addSpacing(8);
    settings->addWidget(cellLabel);
    settings->addWidget(m_cell);
    settings->addSpacing(8);
    settings->addWidget(m_inverse);
    settings->addStretch();
    settings->addWidget(m_save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    layout->addWidget(m_text);
    layout->addWidget(m_notInFont);
    layout->addLayout(settings);
    // Ties the window to its layout's size hint: it grows and shrinks with the zoom, and the user
    // can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_saveDialog.Title = QStringLiteral("Save Picture...");
    m_saveDialog.Filter = QString::fromLatin1(formats::fileKind(formats::Kind::CalcScreen).dialogFilter);
    m_saveDialog.DefaultExt = formats::fileKind(formats::Kind::CalcScreen).defaultSuffix();
    m_saveDialog.OverwritePrompt = true;

    connect(&document, &FontDocument::glyphsChanged, this, &PreviewWindow::fontChanged);
    // The controls' handlers run through the handler boundary.
    platform::connectHandler(m_text, &QPlainTextEdit::textChanged, this, [this] { textChanged(); });
    platform::connectHandler(m_zoom, &QSpinBox::valueChanged, this, [this] { settingsChanged(); });
    platform::connectHandler(m_cell, &QComboBox::currentIndexChanged, this, [this] { settingsChanged(); });
    platform::connectHandler(m_inverse, &QCheckBox::toggled, this, [this] { settingsChanged(); });
    platform::connectHandler(m_save, &QPushButton::clicked, this, [this] { savePicture(); });
    // No control has signalled yet, so this first call gives the view its size.
    settingsChanged();
}

// toUcs4() joins surrogate pairs, so a character outside the basic plane is passed on as one code
// point, not two, and is not counted twice as missing.
std::vector<int> PreviewWindow::codes() const {
    const QList<uint> typed = m_text->toPlainText().toUcs4();
    return model::screenCodes(std::u32string(typed.begin(), typed.end()), false, model::Unmapped::Mark);
}

void PreviewWindow::textChanged() {
    const std::vector<int> typed = codes();
    // Counts occurrences, not distinct characters: the same missing character typed three times
    // counts as 3.
    const auto missing = std::count(typed.begin(), typed.end(), model::kNotInFont);
    m_notInFont->setText(missing > 0 ? formats::messages::notInFont(int(missing)) : QString());
    fontChanged();
}

void PreviewWindow::fontChanged() {
    // Called for every painted dot of the sheet: only mark the screen, draw it once when it is needed.
    if (m_stale)
        return;
    // Set until the next screen() call, so a hundred changes between two paints cost one
    // rendering. While the window is hidden the mark simply stays, and the paint on showing picks
    // it up.
    m_stale = true;
    m_view->update();
}

// Sizes the view before asking for the redraw; at zoom 4 it becomes 384 x 256. The mark has to be
// cleared here because m_stale starts out true, and fontChanged() would otherwise return without
// calling update().
void PreviewWindow::settingsChanged() {
    m_view->setFixedSize(formats::calcscreen::kWidth * m_zoom->value(),
                         formats::calcscreen::kHeight * m_zoom->value());
    m_stale = false; // fontChanged() below schedules the one redraw
    fontChanged();
}

// The reference is to m_screen, which a later stale call replaces; take a copy to keep a picture
// across changes.
const QImage& PreviewWindow::screen() {
    if (m_stale) {
        formats::calcscreen::Options options;
        options.zoom = m_zoom->value();
        options.cellHeight = m_cell->currentData().toInt();
        options.inverse = m_inverse->isChecked();
        m_screen = formats::calcscreen::render(model::dotsOf(m_document.glyphs()), codes(), options);
        m_stale = false;
    }
    return m_screen;
}

void PreviewWindow::showPreview() {
    // One attempt only: later showings leave the window where it was, even if the owner was hidden
    // the first time and nothing was moved.
    if (!m_placed) {
        m_placed = true;
        placeBesideOwner();
    }
    show();
    raise();
    activateWindow();
    m_text->setFocus(Qt::OtherFocusReason);
}

void PreviewWindow::placeBesideOwner() {
    const QWidget* owner = parentWidget();
    if (!owner || !owner->isVisible())
        return;
    const QScreen* screen = owner->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect beside = owner->frameGeometry();
    // This window's frame is not known before it is shown: the owner's is taken for it.
    ensurePolished();
    // Before the first showing size() isn't yet the layout's size, so it is settled here, ahead of
    // the arithmetic below.
    adjustSize();
    // Frame size minus inner size is what the decorations add: an owner of 816 x 639 outside and
    // 800 x 600 inside adds 16 x 39.
    const QSize outer = size() + (beside.size() - owner->geometry().size());
    // Right of the editor where there is room, else left of it, else over its right part; level with
    // its top; always inside the available area.
    int x = beside.right() + 1;
    // QRect::right() is the last pixel inside, hence the + 1. With an area 0 to 1919 wide and an
    // outer width of 420, an owner ending at 1299 gives x = 1300, which fits. One spanning 900 to
    // 1699 would need 1700 + 420 = 2120, so x becomes 900 - 420 = 480.
    if (x + outer.width() > area.right() + 1)
        x = beside.left() - outer.width() >= area.left() ? beside.left() - outer.width()
                                                         : area.right() + 1 - outer.width();
    // The left limit is applied last, so a window wider than the area starts at its left edge and
    // overhangs on the right.
    x = std::max(area.left(), std::min(x, area.right() + 1 - outer.width()));
    // For an area 1040 high from 0 and an outer height of 500, an owner top of 700 is pulled up to
    // 540.
    const int y = std::max(area.top(), std::min(beside.top(), area.bottom() + 1 - outer.height()));
    // For a window, move() sets the corner of the frame, which is why the limits above use the
    // outer size.
    move(x, y);
}

void PreviewWindow::savePicture() {
    if (!m_saveDialog.Execute())
        return;
    // screen() is called after the dialog closes and renders first if stale, so the file gets the
    // current text, font, zoom and inverse setting.
    const formats::WriteResult result = formats::calcscreen::writePng(m_saveDialog.FileName, screen());
    if (!result.ok())
        platform::modal().messageBox({this, formats::messages::failure(result, formats::messages::Shown::Box),
                                      QStringLiteral("Error"), platform::Buttons::Ok, platform::Icon::None});
}
