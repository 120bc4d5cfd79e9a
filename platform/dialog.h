#pragma once

#include "platform/form.h"

class QPushButton;

namespace platform {

// A dialog that ends with OK or Cancel, handled here once: OK (its button, or Enter while that button
// is enabled) runs accept(), which closes the dialog with ModalResult 1; Cancel (its button, Escape)
// runs reject(), which closes it with 0, as the close button of the frame does. Either button may be
// left out. The buttons' clicks run through the handler boundary, as every control handler of a
// subclass should (connectHandler).
class Dialog : public Form {
    Q_OBJECT
public:
    explicit Dialog(QWidget* parent = nullptr);

    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // OK: ModalResult 1, then the dialog closes.
    virtual void accept();
    // Cancel: ModalResult 0, then the dialog closes.
    virtual void reject();

protected:
    // Makes the buttons the dialog's OK and Cancel (OK the default button) and wires them.
    void setButtons(QPushButton* ok, QPushButton* cancel);
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace platform
