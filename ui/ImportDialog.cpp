/*
 * Asks for the settings of an import while showing what they would do. ask runs the dialog, whose
 * setting controls lead to refresh: it gathers the options, has the file read with them, merges
 * the outcome over the working font, and updates the sheet picture, the grid picture, the summary
 * and the OK button from that one result and merge. Resizing only redraws the sheet from the
 * stored merge at another dot size. The grid of an accepted picture import is kept for the
 * process, and firstGrid offers it to later dialogs where it suits their picture.
 */
#include "ui/ImportDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "formats/freetypefont.h"
#include "formats/messages.h"
#include "formats/picturegrid.h"
#include "formats/sourcefont.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/modal.h"
#include "ui/SheetPainter.h"

namespace {

// A spin box of the range, named for the tests, showing the value.
QSpinBox* spinBox(QWidget* parent, const char* name, int least, int most, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(least, most);
    box->setValue(value);
    return box;
}

// A row of the form: the label with its access key, then the fields.
void addRow(QFormLayout* form, const QString& caption, QSpinBox* first, QSpinBox* second = nullptr,
            const QString& between = {}) {
    auto* label = new QLabel(caption);
    label->setBuddy(first);
    // A single field goes in as the row's own widget, which lets labelForField find its label
    // later. Two fields need a layout between them, and the access key leads to the first.
    if (!second) {
        form->addRow(label, first);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(new QLabel(between));
    row->addWidget(second);
    form->addRow(label, row);
}

// The pixel size: 0 shows as "Auto" with the size Auto took, and steps from there to the sizes
// beside that one.
class PixelSizeBox : public QSpinBox {
public:
    explicit PixelSizeBox(QWidget* parent) : QSpinBox(parent) {}
    void setAutoSize(int size) {
        // Kept so that stepping can start from it; while it is 0 no Auto size is known and the box
        // steps like a plain one.
        m_auto = size;
        setSpecialValueText(size > 0 ? QStringLiteral("Auto (%1)").arg(size) : QStringLiteral("Auto"));
    }
    void stepBy(int steps) override {
        // From "Auto (12)" one step up gives 13 and one step down 11. The lower bound is minimum()
        // + 1, so that stepping down from Auto does not land on 0, which is Auto itself.
        if (value() == minimum() && m_auto > 0)
            setValue(std::clamp(m_auto + steps, minimum() + 1, maximum()));
        else
            QSpinBox::stepBy(steps);
    }

protected:
    StepEnabled stepEnabled() const override {
        // The base class refuses a step down at the minimum, which is where Auto stands. With an
        // Auto size of 1 there is no smaller size to go to, so only the step up remains.
        if (value() == minimum() && m_auto > 0)
            return m_auto > minimum() + 1 ? StepUpEnabled | StepDownEnabled : StepUpEnabled;
        return QSpinBox::stepEnabled();
    }

private:
    int m_auto = 0;
};

} // namespace

namespace {
// The grid of the last picture imported, offered again while the program runs.
std::optional<formats::GridOptions> lastPictureGrid;
} // namespace

std::optional<formats::ImportOptions> ImportDialog::ask(QWidget* owner, formats::ImportedFile& file,
                                                        const model::FontDots& font,
                                                        const formats::CharacterSet& scope) {
    ImportDialog dialog(file, font, scope, owner);
    // OK is disabled while the options are refused: a showing that ends with it anyway takes nothing.
    if (platform::modal().showModal(dialog) != 1 || !dialog.acceptable())
        return std::nullopt;
    const formats::ImportOptions options = dialog.options();
    // Reached only after the dialog was accepted, so a cancelled grid is not remembered. An import
    // without a grid leaves the earlier one in place.
    if (options.grid)
        lastPictureGrid = options.grid;
    return options;
}

const std::optional<formats::GridOptions>& ImportDialog::lastGrid() {
    return lastPictureGrid;
}

void ImportDialog::forgetLastGrid() {
    lastPictureGrid.reset();
}

formats::GridOptions ImportDialog::firstGrid() const {
    namespace grid = formats::picturegrid;
    const QSize size = grid::pictureSize(m_file.bytes()).value_or(QSize());
    // The editor's own sheet is known by its size; else the last picture's grid where it reads this
    // picture, else what the picture's pixels suggest, else what its size does.
    if (const std::optional<formats::GridOptions> sheet = grid::sheetGrid(size))
        return *sheet;
    // A grid that suited another picture may give no cell in one of this size, so it is tried on
    // the new size before it is offered.
    if (lastPictureGrid && !grid::cellRects(size, *lastPictureGrid).empty() &&
        grid::checkOptions(*lastPictureGrid).isEmpty())
        return *lastPictureGrid;
    // Works on the decoded pixels, so m_source has to be filled before firstGrid is called.
    if (const std::optional<formats::GridOptions> seen = grid::guessFromPicture(m_source))
        return *seen;
    return grid::guessGrid(size);
}

// Whether any glyph the merge places has a set dot.
bool anyInk(const formats::ImportMerge& merge) {
    // Glyphs not marked as replaced hold the working font's own dots; counting their ink would
    // hide that the grid found nothing.
    for (std::size_t n = 0; n < merge.dots.size(); ++n)
        if (merge.replaced.test(n))
            for (const auto& row : merge.dots[n])
                for (const std::uint8_t dot : row)
                    if (dot != 0)
                        return true;
    return false;
}

QImage ImportDialog::gridPicture(const QImage& picture, const formats::GridOptions& grid,
                                 const formats::CharacterSet& placed, QSize room) {
    if (picture.isNull())
        return {};
    // Whole pixels of the picture to a pixel of the screen where it fits the room, else smaller.
    const double zoom = std::max(1.0, std::floor(std::min(double(room.width()) / picture.width(),
                                                          double(room.height()) / picture.height())));
    const double fit =
        std::min({zoom, double(room.width()) / picture.width(), double(room.height()) / picture.height()});
    // In a room of 300 x 300, a picture of 100 x 80 has ratios 3 and 3.75 and is drawn at 3; one
    // of 600 x 200 has 0.5 and 1.5, so zoom is held at 1, fit becomes 0.5 and the picture is
    // halved.
    const double f = fit >= 1.0 ? zoom : fit;
    // A very long, thin picture could shrink to a side of 0 pixels, which would make a null image
    // that cannot be painted on; each side is kept at 1 or more.
    QImage image(std::max(1, int(picture.width() * f)), std::max(1, int(picture.height() * f)),
                 QImage::Format_RGB32);
    // A new QImage has undefined pixels, and the transparent parts of a picture would let them
    // show through.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(image.rect(), picture);
    const std::vector<QRect> cells = formats::picturegrid::cellRects(picture.size(), grid);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const QRectF cell(cells[k].x() * f, cells[k].y() * f, cells[k].width() * f, cells[k].height() * f);
        // The dots read from a cell: its top-left 5 x 7 dots of scale x scale pixels.
        const QRectF dots(cell.topLeft(),
                          QSizeF(std::min(cells[k].width(), model::kGlyphWidth * grid.scale) * f,
                                 std::min(cells[k].height(), model::kGlyphHeight * grid.scale) * f));
        // Cell k stands for character first + k: with first 32, the cell at k 1 is tinted when
        // character 33 is placed. In a cell of 12 x 16 at scale 2 the tint covers 10 x 14 picture
        // pixels, and a smaller cell cuts it off at its own edge.
        if (placed.test(std::size_t(grid.first) + k))
            painter.fillRect(dots, QColor::fromRgba(kPlacedCell));
        painter.setPen(QPen(QColor(kGridLine), 0));
        // drawRect puts its right and bottom lines one pixel beyond the size given; the adjustment
        // keeps the outline inside the cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    painter.end();
    return image;
}

std::optional<formats::ImportOptions> ImportDialog::ask(QWidget* owner, const QString& path,
                                                        const QByteArray& bytes, const model::FontDots& font,
                                                        const formats::CharacterSet& scope) {
    // Lives until the other ask returns, and so for as long as the modal dialog reads from it.
    formats::ImportedFile file(path, bytes);
    return ask(owner, file, font, scope);
}

ImportDialog::ImportDialog(formats::ImportedFile& file, const model::FontDots& font, QWidget* owner)
    : ImportDialog(nullptr, &file, font, formats::allCharacters(), owner) {}

ImportDialog::ImportDialog(formats::ImportedFile& file, const model::FontDots& font,
                           const formats::CharacterSet& scope, QWidget* owner)
    : ImportDialog(nullptr, &file, font, scope, owner) {}

ImportDialog::ImportDialog(const QString& path, const QByteArray& bytes, const model::FontDots& font,
                           QWidget* owner)
    : ImportDialog(path, bytes, font, formats::allCharacters(), owner) {}

ImportDialog::ImportDialog(const QString& path, const QByteArray& bytes, const model::FontDots& font,
                           const formats::CharacterSet& scope, QWidget* owner)
    : ImportDialog(std::make_unique<formats::ImportedFile>(path, bytes), nullptr, font, scope, owner) {}

// The other constructors end here, with either a file of the dialog's own or a pointer to the
// caller's; one of the two must be given. The initialiser of m_file reads m_own, not the
// moved-from parameter, so m_own has to be declared before m_file in the class.
ImportDialog::ImportDialog(std::unique_ptr<formats::ImportedFile> own, formats::ImportedFile* file,
                           const model::FontDots& font, const formats::CharacterSet& scope, QWidget* owner)
    : platform::Dialog(owner), m_own(std::move(own)), m_file(file ? *file : *m_own), m_font(font),
      m_scope(scope) {
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Import"));
    setFont(platform::designFont());
    QWidget* area = client();

    const formats::FileKind& kind = m_file.kind();
    const bool picture = kind.takes(formats::Setting::Grid);
    const bool sized = kind.takes(formats::Setting::PixelSize);

    // The picture takes the room the dialog gives it, the sheet at its top left.
    m_pictureLabel = new QLabel(area);
    m_pictureLabel->setObjectName(QStringLiteral("picture"));
    m_pictureLabel->setMinimumSize(kPictureWidth, kPictureHeight);
    m_pictureLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pictureLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets eventFilter see the label's resizes and choose the dot size again.
    m_pictureLabel->installEventFilter(this);

    // Kinds that are read as a source can be shifted without a grid; refresh uses this to decide
    // whether the Shift box is enabled.
    m_fitted = kind.can(formats::Capability::ReadSource);
    m_shift = new QGroupBox(QStringLiteral("Shift"), area);
    auto* shiftForm = new QFormLayout(m_shift);
    m_dx = spinBox(m_shift, "dx", -formats::kMaxShift, formats::kMaxShift, 0);
    m_dy = spinBox(m_shift, "dy", -formats::kMaxShift, formats::kMaxShift, 0);
    addRow(shiftForm, QStringLiteral("&Right:"), m_dx);
    addRow(shiftForm, QStringLiteral("&Down:"), m_dy);

    // The grid the picture's size suggests; a BMP that reads whole as the font sheet bitmap is read
    // so unless the user asks for a grid.
    namespace grid = formats::picturegrid;
    if (picture)
        m_source = grid::decodePicture(m_file.bytes());
    // Asked for every kind of file, because the grid boxes are made even when they stay hidden and
    // need starting values.
    const formats::GridOptions guess = firstGrid();
    m_grid = new QGroupBox(QStringLiteral("&Grid"), area);
    m_grid->setObjectName(QStringLiteral("grid"));
    auto* gridForm = new QFormLayout(m_grid);
    m_cellWidth = spinBox(m_grid, "cellWidth", 1, grid::kMaxCellPixels, guess.cellWidth);
    m_cellHeight = spinBox(m_grid, "cellHeight", 1, grid::kMaxCellPixels, guess.cellHeight);
    m_x = spinBox(m_grid, "x", 0, grid::kMaxCellPixels, guess.x);
    m_y = spinBox(m_grid, "y", 0, grid::kMaxCellPixels, guess.y);
    m_gap = spinBox(m_grid, "gap", 0, grid::kMaxCellPixels, guess.gap);
    m_scale = spinBox(m_grid, "scale", 1, grid::kMaxScale, guess.scale);
    m_first = spinBox(m_grid, "first", 0, model::kGlyphCount - 1, guess.first);
    m_threshold = spinBox(m_grid, "threshold", 1, grid::kMaxThreshold, guess.threshold);
    m_threshold->setSuffix(QStringLiteral(" %"));
    addRow(gridForm, QStringLiteral("&Cell:"), m_cellWidth, m_cellHeight, QStringLiteral("x"));
    addRow(gridForm, QStringLiteral("&Origin:"), m_x, m_y, QStringLiteral(","));
    addRow(gridForm, QStringLiteral("G&ap:"), m_gap);
    addRow(gridForm, QStringLiteral("&Scale:"), m_scale);
    addRow(gridForm, QStringLiteral("&First:"), m_first);
    addRow(gridForm, QStringLiteral("&Threshold:"), m_threshold);
    m_grid->setVisible(picture);
    // Only this kind can be read both ways, so only here can the grid be switched off. It starts
    // switched on when reading the file with default options fails.
    if (kind.kind == formats::Kind::SheetBitmap) {
        m_grid->setCheckable(true);
        m_grid->setChecked(!m_file.result({}).ok());
    }

    auto* sizeForm = new QFormLayout;
    m_pixelSize = new PixelSizeBox(area);
    m_pixelSize->setObjectName(QStringLiteral("pixelSize"));
    m_pixelSize->setRange(0, formats::freetypefont::kMaxPixelSize);
    m_pixelSize->setSpecialValueText(QStringLiteral("Auto"));
    addRow(sizeForm, QStringLiteral("&Pixel size:"), m_pixelSize);
    m_pixelSize->setVisible(sized);
    // The label is hidden along with its field; otherwise a caption without a box would stay in
    // the form.
    sizeForm->labelForField(m_pixelSize)->setVisible(sized);

    m_summary = new QLabel(area);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), area);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtons(ok, cancel);

    auto* fields = new QVBoxLayout;
    fields->addWidget(m_shift);
    fields->addWidget(m_grid);
    fields->addLayout(sizeForm);
    fields->addStretch();
    // A picture read as a grid: the picture itself, the grid drawn over it.
    m_gridLabel = new QLabel(area);
    m_gridLabel->setObjectName(QStringLiteral("gridPicture"));
    m_gridLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_gridLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_gridLabel->setVisible(picture);
    auto* top = new QHBoxLayout;
    top->addWidget(m_gridLabel, 0, Qt::AlignTop);
    top->addWidget(m_pictureLabel, 1);
    top->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(area);
    layout->addLayout(top);
    layout->addWidget(m_summary);
    layout->addLayout(buttons);

    // Connected after the boxes have their first values, so that filling them in does not call
    // refresh before the labels and buttons it updates exist. The one call further down brings
    // everything up to date.
    for (QSpinBox* box :
         {m_dx, m_dy, m_cellWidth, m_cellHeight, m_x, m_y, m_gap, m_scale, m_first, m_threshold, m_pixelSize})
        platform::connectHandler(box, &QSpinBox::valueChanged, this, [this] { refresh(); });
    platform::connectHandler(m_grid, &QGroupBox::toggled, this, [this] { refresh(); });
    setResizable(true);
    // Before any picture is drawn, the layout asks the least room for it.
    const QSize around = aroundPicture();
    // Has to be set before refresh, which draws the sheet at this dot size.
    m_dotSize = openingDotSize(owner, around);
    refresh();
    resize(QSize(SheetPainter::widthAt(m_dotSize), SheetPainter::heightAt(m_dotSize)) + around);
}

QSize ImportDialog::aroundPicture() const {
    // Brings pending layout changes up to date first, so that the size hint counts the fields this
    // kind of file shows and not the hidden ones. It needs the client area's layout to be in place
    // already.
    client()->layout()->activate();
    return client()->layout()->sizeHint() - m_pictureLabel->minimumSize();
}

int ImportDialog::openingDotSize(QWidget* owner, QSize around) const {
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return kDotSize;
    // Around the picture, the frame the owner has.
    const QSize frame = owner ? owner->frameGeometry().size() - owner->geometry().size() : QSize();
    // Tries sizes from the largest down. A size equals its bounded self only if both sides fit: on
    // a screen of 1920 x 1040, 900 x 700 stays as it is and is taken, while 900 x 1100 becomes 900
    // x 1040 and is passed over. kDotSize is the answer when no larger size fits, whether or not
    // it fits itself.
    for (int d = kOpeningDotSize; d > kDotSize; --d)
        if (QSize(SheetPainter::widthAt(d), SheetPainter::heightAt(d)) + around + frame ==
            (QSize(SheetPainter::widthAt(d), SheetPainter::heightAt(d)) + around + frame)
                .boundedTo(screen->availableGeometry().size()))
            return d;
    return kDotSize;
}

formats::ImportOptions ImportDialog::options() const {
    formats::ImportOptions options;
    options.fit.dx = m_dx->value();
    options.fit.dy = m_dy->value();
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // dialog is not on screen, yet the constructor calls this through refresh before it is shown,
    // and ask calls it after it has closed. A group box that cannot be checked counts as switched
    // on.
    if (!m_grid->isHidden() && (!m_grid->isCheckable() || m_grid->isChecked())) {
        formats::GridOptions grid;
        grid.cellWidth = m_cellWidth->value();
        grid.cellHeight = m_cellHeight->value();
        grid.x = m_x->value();
        grid.y = m_y->value();
        grid.gap = m_gap->value();
        grid.scale = m_scale->value();
        grid.first = m_first->value();
        grid.threshold = m_threshold->value();
        options.grid = grid;
    }
    if (!m_pixelSize->isHidden())
        options.pixelSize = m_pixelSize->value();
    return options;
}

QString ImportDialog::summary() const {
    if (!m_result.ok())
        return formats::messages::failure(m_result, formats::messages::Shown::OneLine);
    // The size comes from the result and not from the box, so that with Auto the line names the
    // size really used; 0 is passed for kinds that have no pixel size.
    return formats::messages::importLine(m_result.fit, m_merge,
                                         m_pixelSize->isHidden() ? 0 : m_result.pixelSize);
}

QImage ImportDialog::sheetPicture(const formats::ImportMerge& merge, int dotSize) {
    QImage image(SheetPainter::widthAt(dotSize), SheetPainter::heightAt(dotSize), QImage::Format_RGB32);
    const SheetPainter sheet(dotSize, SheetPainter::into(image));
    sheet.paintGrid();
    // The whole font is drawn, in two colours: glyphs this import places and glyphs that stay as
    // they are.
    for (int n = 0; n < model::kGlyphCount; ++n)
        sheet.paintSetDots(n, merge.dots[static_cast<std::size_t>(n)],
                           merge.replaced.test(static_cast<std::size_t>(n)) ? kPlacedDot : kKeptDot);
    return image;
}

void ImportDialog::refresh() {
    // Everything below works from this one copy of the settings. The order counts: the merge needs
    // the result, and the picture, the summary and the OK button need both.
    const formats::ImportOptions now = options();
    // A kind read whole (the sheet bitmap without a grid) takes its 256 glyphs as they are.
    m_shift->setEnabled(m_fitted || now.grid.has_value());
    m_result = m_file.result(now);
    const bool gridded = now.grid.has_value() && m_file.kind().takes(formats::Setting::Grid);
    // Updated only by a successful reading at Auto, so that after choosing a fixed size the box
    // still remembers what Auto took. Changing the special text does not emit valueChanged, so
    // refresh is not called again from here.
    if (now.pixelSize == 0 && m_result.ok())
        static_cast<PixelSizeBox*>(m_pixelSize)->setAutoSize(m_result.pixelSize);
    // What OK does: the same merge Import lays over the working font.
    m_merge = formats::importInto(m_font, m_result.ok() ? m_result.fit : formats::FitResult{}, m_scope);
    // After a failed reading the merge was made from an empty result, so the sheet shows the
    // working font with nothing placed.
    drawPicture();
    // A grid whose cells are all blank found no glyph: it is not offered as if it had.
    const bool found = !gridded || !m_result.ok() || anyInk(m_merge) || m_merge.replaced.none();
    // found is false only when a grid was read without failure and placed at least one glyph, but
    // every glyph placed is blank. If nothing was placed at all, the usual summary is shown
    // instead.
    m_summary->setText(
        found ? summary()
              : QStringLiteral("No glyph found: every cell the grid reads is blank. Set the cell "
                               "size and origin on the picture."));
    m_summary->setStyleSheet(m_result.ok() && found ? QString() : QStringLiteral("color: #c00000"));
    // A blank grid counts as a refusal here although its result is ok, so both have to be tested.
    okButton()->setEnabled(m_result.ok() && found);
    // The picture with its grid, while the picture is read as a grid (not the sheet bitmap read whole).
    m_gridLabel->setVisible(gridded);
    // The tint comes from the glyphs the merge replaced, so cells outside the scope keep their
    // plain look even though the grid covers them.
    if (gridded) {
        // A sheet bitmap read whole shows no grid: a grid of no cell.
        formats::GridOptions none;
        none.cellWidth = 0;
        m_gridLabel->setPixmap(
            QPixmap::fromImage(gridPicture(m_source, now.grid.value_or(none), m_merge.replaced, kGridRoom)));
    }
}

void ImportDialog::drawPicture() {
    // Uses the stored merge and dot size without reading the file again, which is why a resize can
    // call it alone.
    m_picture = sheetPicture(m_merge, m_dotSize);
    m_pictureLabel->setPixmap(QPixmap::fromImage(m_picture));
}

bool ImportDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pictureLabel && event->type() == QEvent::Resize) {
        // The largest sheet the picture's room holds.
        const QSize room = m_pictureLabel->size();
        // Goes down from the largest size until both sides fit the label, and stops at kDotSize
        // even if that is still too large.
        int d = kMaxDotSize;
        while (d > kDotSize &&
               (SheetPainter::widthAt(d) > room.width() || SheetPainter::heightAt(d) > room.height()))
            --d;
        // Most small resizes give the same dot size; skipping them saves drawing the whole font
        // again at each step of a drag.
        if (d != m_dotSize) {
            m_dotSize = d;
            drawPicture();
        }
    }
    // The event is passed on in either case, so the label still handles its own resize.
    return platform::Dialog::eventFilter(watched, event);
}
