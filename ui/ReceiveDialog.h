#pragma once

#include <QTimer>
#include <optional>
#include <vector>

#include "link/calclink.h"
#include "platform/dialog.h"

class QLabel;
class QListWidget;
class QProgressBar;

// Receive from Calculator's windows. The cable is asked with Send's dialog (SendDialog::askForReceiving).

// The reception under way: from where, a progress bar and Cancel, as Send's progress. The libraries
// work on a helper thread; this window polls it and closes itself when the reception has ended.
// Closing it or Escape asks the reception to stop, as Cancel does, and the window stays until it has.
class ReceiveProgress : public platform::Dialog {
    Q_OBJECT
public:
    explicit ReceiveProgress(const calclink::ReceiveRequest& request, QWidget* owner = nullptr);

    // Starts the reception; show the window modally then.
    void start();
    bool finished() const { return m_reception.finished(); }
    // Waits for the reception to end and tells what came of it.
    calclink::ReceiveResult wait() { return m_reception.wait(); }

    QLabel* label() const { return m_label; }
    QProgressBar* bar() const { return m_bar; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void poll();

    calclink::Reception m_reception;
    QTimer m_timer;
    QLabel* m_label;
    QProgressBar* m_bar;
};

// The font programs the calculator holds, one to choose for the working font.
class ReceiveChoice : public platform::Dialog {
    Q_OBJECT
public:
    // Asks through the modal seam; the index of the program chosen, nothing when the user cancels.
    static std::optional<std::size_t> ask(QWidget* owner,
                                          const std::vector<calclink::ReceivedProgram>& fonts);

    ReceiveChoice(const std::vector<calclink::ReceivedProgram>& fonts, QWidget* owner = nullptr);

    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};
