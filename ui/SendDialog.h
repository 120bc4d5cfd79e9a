#pragma once

#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "link/calclink.h"
#include "platform/dialog.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Send to Calculator's dialog: the cable (the USB cables the link library finds are marked and the
// first of them chosen) and its port, and RAM or Archive. It remembers nothing: each showing starts
// from the same choices.
class SendDialog : public platform::Dialog {
    Q_OBJECT
public:
    struct Choice {
        calclink::Cable cable = calclink::Cable::SilverLink;
        int port = 1;
        calclink::Memory memory = calclink::Memory::Ram;
    };

    // Asks through the modal seam; nothing when the user cancels. The dialog starts on the first cable
    // the probe finds plugged in, else on the first cable.
    static std::optional<Choice> ask(QWidget* owner);
    // The same for Receive from Calculator: the cable and its port alone, under its own title and
    // button (its object name "ReceiveDialog").
    static std::optional<Choice> askForReceiving(QWidget* owner);

    // What ask() probes for the cables plugged in: calclink::probeCables, unless a test puts another
    // in its place (an empty function puts it back).
    using CableProbe = std::function<std::vector<calclink::Cable>()>;
    static void setCableProbe(CableProbe probe);

    explicit SendDialog(const std::vector<calclink::Cable>& found, QWidget* owner = nullptr);

    Choice choice() const;

    QComboBox* cableBox() const { return m_cable; }
    QSpinBox* portBox() const { return m_port; }
    QRadioButton* ramButton() const { return m_ram; }
    QRadioButton* archiveButton() const { return m_archive; }
    // The dialog's OK button.
    QPushButton* sendButton() const { return okButton(); }

private:
    QComboBox* m_cable;
    QSpinBox* m_port;
    QRadioButton* m_ram;
    QRadioButton* m_archive;
};

// The send under way: what goes where, a progress bar and Cancel. The libraries work on a helper
// thread; this window polls it and closes itself when the send has ended. Closing it or Escape asks
// the send to stop, as Cancel does, and the window stays until the send has ended. So does the
// program's end (platform::Application::end, on SIGTERM or SIGINT): the send is asked to stop, and
// wait() returns once it has.
class SendProgress : public platform::Dialog {
    Q_OBJECT
public:
    SendProgress(const calclink::Request& request, const QString& variable, QWidget* owner = nullptr);

    // Starts the send; show the window modally then.
    void start();
    bool finished() const { return m_transfer.finished(); }
    // Waits for the send to end and tells what came of it.
    calclink::Result wait() { return m_transfer.wait(); }

    QLabel* label() const { return m_label; }
    QProgressBar* bar() const { return m_bar; }

    // Cancel asks the send to stop; the window closes when it has ended.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void poll();

    calclink::Transfer m_transfer;
    QTimer m_timer;
    QLabel* m_label;
    QProgressBar* m_bar;
};
