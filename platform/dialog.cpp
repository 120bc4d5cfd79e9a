/*
 * Brings the two buttons and the keys Enter and Escape to the same pair of virtual methods, so a
 * subclass that overrides accept() or reject() catches clicks and keys alike. Until setButtons()
 * has run, both pointers are null and the keys go on to Form.
 */
#include "platform/dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/application.h"

namespace platform {

Dialog::Dialog(QWidget* parent) : Form(Form::BorderIcons::CloseOnly, parent) {}

void Dialog::setButtons(QPushButton* ok, QPushButton* cancel) {
    m_ok = ok;
    m_cancel = cancel;
    if (m_ok) {
        m_ok->setDefault(true);
        connectHandler(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    }
    if (m_cancel)
        connectHandler(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void Dialog::accept() {
    ModalResult = 1;
    close();
}

void Dialog::reject() {
    ModalResult = 0;
    close();
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    // A field that does not take Enter or Escape itself (a spin box, a list) passes them on to here.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_ok) {
            // A disabled OK still consumes Enter: the dialog stays open and Form does not see the
            // key.
            if (m_ok->isEnabled())
                runHandler([this] { accept(); });
            return;
        }
        break;
    case Qt::Key_Escape:
        if (m_cancel) {
            runHandler([this] { reject(); });
            return;
        }
        break;
    default:
        break;
    }
    Form::keyPressEvent(event);
}

} // namespace platform
