/*
 * Runs the two windows of a reception: one follows its progress, the other lets the user pick
 * among the programs received. The progress window never touches the transfer beyond starting,
 * polling and cancelling it. A timer drives poll(), which updates the bar and closes the window
 * once the reception has finished. Every way of stopping goes through reject(), which only
 * requests the stop and leaves the closing to poll(). The caller therefore learns the outcome from
 * wait(), not from how the dialog closed.
 */
#include "ui/ReceiveDialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/modal.h"

namespace {

// Twenty looks a second; the window may close up to about this long after the reception has ended.
constexpr int kPollMilliseconds = 50;

// The stretch comes first and pushes the buttons to the right. Null entries are skipped. The row
// has no parent until the caller adds it to a layout, which then owns it.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons)
        if (button)
            row->addWidget(button);
    return row;
}

} // namespace

// ---- The progress ----

ReceiveProgress::ReceiveProgress(const calclink::ReceiveRequest& request, QWidget* owner)
    : platform::Dialog(owner), m_reception(request) {
    setObjectName(QStringLiteral("ReceiveProgress"));
    setWindowTitle(QStringLiteral("Receive from Calculator"));
    setFont(platform::designFont());
    QWidget* area = client();
    m_label = new QLabel(QStringLiteral("Receiving the font programs from the calculator through %1...")
                             .arg(calclink::cableName(request.cable, request.port)),
                         area);
    m_label->setObjectName(QStringLiteral("label"));
    m_bar = new QProgressBar(area);
    m_bar->setObjectName(QStringLiteral("bar"));
    // Matches permille(), whose value poll() passes on unscaled: 250 fills a quarter of the bar.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
    cancel->setObjectName(QStringLiteral("cancel"));
    // There is nothing to confirm here, so only a cancel button is registered; reject() reaches it
    // through cancelButton().
    setButtons(nullptr, cancel);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttonRow({cancel}));
    m_timer.setInterval(kPollMilliseconds);
    platform::connectHandler(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    // The program asked to end (SIGTERM, SIGINT...): the reception stops as after Cancel, and the
    // program ends once it has.
    if (platform::Application* application = platform::application())
        platform::connectHandler(application, &platform::Application::ending, this, [this] { reject(); });
}

// The order matters. The ending signal may have been sent before this window was connected to it,
// so the state is checked as well. That check comes last, so that reject() finds a started
// reception to cancel and a running timer to close the window afterwards.
void ReceiveProgress::start() {
    m_reception.start();
    m_timer.start();
    if (platform::applicationEnding())
        reject();
}

// Deliberately leaves out the base class's reject(), which would close the window while the
// reception is still running. The timer keeps going, and calling this again merely repeats the
// request.
void ReceiveProgress::reject() {
    m_reception.cancel();
    cancelButton()->setEnabled(false);
    m_label->setText(QStringLiteral("Cancelling..."));
}

void ReceiveProgress::poll() {
    // Set before the finished check, so the bar also takes the last value.
    m_bar->setValue(m_reception.permille());
    if (!m_reception.finished())
        return;
    // Stopped before accept(), so no further tick can accept a second time. A cancelled reception
    // ends here too, so an accepted dialog does not mean that anything was received.
    m_timer.stop();
    accept();
}

void ReceiveProgress::closeEvent(QCloseEvent* event) {
    // Kept open until the reception has ended, as Send's progress is.
    if (!m_reception.finished()) {
        reject();
        // Refuses this close only; poll() closes the window later. Once the reception has
        // finished, a close goes straight to the base class, even if the next tick is still due.
        event->ignore();
        return;
    }
    platform::Dialog::closeEvent(event);
}

// ---- The choice ----

std::optional<std::size_t> ReceiveChoice::ask(QWidget* owner,
                                              const std::vector<calclink::ReceivedProgram>& fonts) {
    ReceiveChoice dialog(fonts, owner);
    // 1 is the accepted result. The row is -1 when nothing is selected, as with an empty list, and
    // that counts as a cancel rather than becoming a huge index.
    if (platform::modal().showModal(dialog) != 1 || dialog.list()->currentRow() < 0)
        return std::nullopt;
    return std::size_t(dialog.list()->currentRow());
}

ReceiveChoice::ReceiveChoice(const std::vector<calclink::ReceivedProgram>& fonts, QWidget* owner)
    : platform::Dialog(owner) {
    setObjectName(QStringLiteral("ReceiveChoice"));
    setWindowTitle(QStringLiteral("Receive from Calculator"));
    setFont(platform::designFont());
    QWidget* area = client();
    auto* label = new QLabel(QStringLiteral("&Font programs on the calculator:"), area);
    m_list = new QListWidget(area);
    m_list->setObjectName(QStringLiteral("fonts"));
    label->setBuddy(m_list);
    // Rows are added in the order of the vector and must stay unsorted, because ask() returns the
    // row number as the index into it. Programs of the same name keep separate rows.
    for (const calclink::ReceivedProgram& font : fonts)
        m_list->addItem(QStringLiteral("%1 (%2)").arg(font.name, font.memory == calclink::Memory::Archive
                                                                     ? QStringLiteral("Archive")
                                                                     : QStringLiteral("RAM")));
    // Preselects the first program, so Open works at once and yields index 0. With no programs
    // there is no such row and the current row stays -1.
    m_list->setCurrentRow(0);
    auto* open = new QPushButton(QStringLiteral("Open"), area);
    open->setObjectName(QStringLiteral("open"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtons(open, cancel);
    // A double click first makes its row the current one, so accepting here has the same effect as
    // selecting it and pressing Open.
    platform::connectHandler(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    auto* note =
        new QLabel(QStringLiteral("Its glyphs replace the working font; Undo brings the font back."), area);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(note);
    layout->addLayout(buttonRow({open, cancel}));
}
