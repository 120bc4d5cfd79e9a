/*
 * Collects a cable, port and memory from the user, then shows a transfer's progress until it ends.
 * Both asking functions build a SendDialog from a list of found cables and read choice() when the
 * modal result is 1. SendProgress owns the transfer: start() launches it with a timer, and poll()
 * moves the bar and closes the window once the transfer has finished. Closing the window early or
 * ending the program goes through reject(), which asks for a stop and leaves the closing to
 * poll().
 */
#include "ui/SendDialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/modal.h"

namespace {

// At 50 ms the transfer is looked at about 20 times a second, so the window closes shortly after
// the end, not at once.
constexpr int kPollMilliseconds = 50;

SendDialog::CableProbe& cableProbe() {
    static SendDialog::CableProbe probe;
    return probe;
}

} // namespace

// ---- The dialog ----

void SendDialog::setCableProbe(CableProbe probe) {
    cableProbe() = std::move(probe);
}

std::optional<SendDialog::Choice> SendDialog::ask(QWidget* owner) {
    // The first brackets fetch the stored function, the second run it; the test comes first
    // because calling an empty std::function throws. Probing happens once, before the dialog is
    // built, so a cable plugged in later is not marked.
    SendDialog dialog(cableProbe() ? cableProbe()() : calclink::probeCables(), owner);
    if (platform::modal().showModal(dialog) != 1)
        return std::nullopt;
    return dialog.choice();
}

SendDialog::SendDialog(const std::vector<calclink::Cable>& found, QWidget* owner) : platform::Dialog(owner) {
    setObjectName(QStringLiteral("SendDialog"));
    setWindowTitle(QStringLiteral("Send to Calculator"));
    setFont(platform::designFont());
    QWidget* area = client();

    m_cable = new QComboBox(area);
    m_cable->setObjectName(QStringLiteral("cable"));
    // -1 means no found cable yet. With found cables at rows 2 and 3, row 2 is kept; with none,
    // max(-1, 0) below gives row 0.
    int chosen = -1;
    for (const calclink::CableInfo& info : calclink::userCables()) {
        const bool isFound = std::find(found.begin(), found.end(), info.cable) != found.end();
        QString label = QString::fromLatin1(info.label);
        if (isFound)
            label += QStringLiteral(" - found");
        // The enum value travels as the item's data, so choice() depends on neither the label nor
        // the row.
        m_cable->addItem(label, int(info.cable));
        if (isFound && chosen < 0)
            chosen = m_cable->count() - 1;
    }
    m_cable->setCurrentIndex(std::max(chosen, 0));
    m_port = new QSpinBox(area);
    m_port->setObjectName(QStringLiteral("port"));
    // The range also lifts the spin box's initial 0 to 1, the port the dialog starts on.
    m_port->setRange(1, 4);
    m_port->setToolTip(QStringLiteral("Serial cables: port 1 to 4 is /dev/ttyS0 to /dev/ttyS3. USB cables: "
                                      "1 is the first cable plugged in."));
    m_ram = new QRadioButton(QStringLiteral("&RAM"), area);
    m_ram->setObjectName(QStringLiteral("ram"));
    m_archive = new QRadioButton(QStringLiteral("&Archive"), area);
    m_archive->setObjectName(QStringLiteral("archive"));
    // The group keeps exactly one of the two checked, so choice() can test Archive alone.
    auto* memory = new QButtonGroup(this);
    memory->addButton(m_ram);
    memory->addButton(m_archive);
    m_ram->setChecked(true);

    auto* send = new QPushButton(QStringLiteral("Send"), area);
    send->setObjectName(QStringLiteral("send"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtons(send, cancel);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Cable:"), m_cable);
    form->addRow(QStringLiteral("&Port:"), m_port);
    // askForReceiving() finds this row by looking for a field layout that directly holds the RAM
    // button; wrapping the buttons in a widget would leave the row visible there.
    auto* where = new QHBoxLayout;
    where->addWidget(m_ram);
    where->addWidget(m_archive);
    where->addStretch();
    form->addRow(QStringLiteral("Store in:"), where);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(area);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

SendDialog::Choice SendDialog::choice() const {
    Choice choice;
    choice.cable = calclink::Cable(m_cable->currentData().toInt());
    choice.port = m_port->value();
    choice.memory = m_archive->isChecked() ? calclink::Memory::Archive : calclink::Memory::Ram;
    return choice;
}

// ---- The progress ----

SendProgress::SendProgress(const calclink::Request& request, const QString& variable, QWidget* owner)
    : platform::Dialog(owner), m_transfer(request) {
    setObjectName(QStringLiteral("SendProgress"));
    setWindowTitle(QStringLiteral("Send to Calculator"));
    setFont(platform::designFont());
    QWidget* area = client();
    m_label = new QLabel(QStringLiteral("Sending the font program %1 to the calculator's %2 through %3...")
                             .arg(variable,
                                  request.memory == calclink::Memory::Archive ? QStringLiteral("Archive")
                                                                              : QStringLiteral("RAM"),
                                  calclink::cableName(request.cable, request.port)),
                         area);
    m_label->setObjectName(QStringLiteral("label"));
    m_bar = new QProgressBar(area);
    m_bar->setObjectName(QStringLiteral("bar"));
    // The scale is the permille that poll() passes on: 250 fills a quarter of the bar.
    m_bar->setRange(0, 1000);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), area);
    cancel->setObjectName(QStringLiteral("cancel"));
    setButtons(nullptr, cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(area);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    m_timer.setInterval(kPollMilliseconds);
    platform::connectHandler(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    // The program asked to end (SIGTERM, SIGINT...): the send stops as after Cancel, and the program
    // ends once it has, the calculator left without the font unless it had already taken it.
    if (platform::Application* application = platform::application())
        platform::connectHandler(application, &platform::Application::ending, this, [this] { reject(); });
}

void SendProgress::start() {
    m_transfer.start();
    m_timer.start();
    // An ending announced before this window connected to the signal would go unnoticed, so the
    // state is asked for too. The timer already runs, so poll() still closes the window.
    if (platform::applicationEnding())
        reject();
}

// The base class's reject() is deliberately not called, since it would close the window while the
// transfer still runs. A second call does no more than repeat the request.
void SendProgress::reject() {
    m_transfer.cancel();
    cancelButton()->setEnabled(false);
    m_label->setText(QStringLiteral("Cancelling..."));
}

void SendProgress::poll() {
    m_bar->setValue(m_transfer.permille());
    if (!m_transfer.finished())
        return;
    // Stopped before accept() so that no later tick accepts again. A cancelled send is accepted
    // too: the outcome comes from wait(), not from the dialog's result.
    m_timer.stop();
    accept();
}

void SendProgress::closeEvent(QCloseEvent* event) {
    // Deliberately kept open until the send has ended: the calculator may be half way through.
    if (!m_transfer.finished()) {
        reject();
        event->ignore();
        return;
    }
    platform::Dialog::closeEvent(event);
}

// ---- The dialog, for receiving ----

std::optional<SendDialog::Choice> SendDialog::askForReceiving(QWidget* owner) {
    SendDialog dialog(calclink::probeCables(), owner);
    dialog.setObjectName(QStringLiteral("ReceiveDialog"));
    dialog.setWindowTitle(QStringLiteral("Receive from Calculator"));
    dialog.sendButton()->setText(QStringLiteral("Receive"));
    // Where a program is stored means nothing here: the row of RAM and Archive is hidden.
    if (auto* form = dialog.client()->findChild<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row)
            if (QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                field && field->layout() && field->layout()->indexOf(dialog.ramButton()) >= 0)
                form->setRowVisible(row, false);
    if (platform::modal().showModal(dialog) != 1)
        return std::nullopt;
    // The hidden RAM button is still checked, so the memory in this choice is Ram and says nothing
    // about the user's wish.
    return dialog.choice();
}
