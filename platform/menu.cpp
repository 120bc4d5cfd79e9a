/*
 * Builds a menu tree whose entries can be found by object name; the menu that addSubmenu returns
 * serves as the parent for later calls.
 */
#include "platform/menu.h"

#include <QAction>
#include <QMenu>

#include "platform/application.h"

namespace platform {

MainMenu::MainMenu(QWidget* parent) : QMenuBar(parent) {
    // Kept inside the window, the bar can take its place in the form's layout.
    setNativeMenuBar(false);
    setFocusPolicy(Qt::NoFocus);
}

QMenu* MainMenu::addSubmenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : addMenu(caption);
    menu->setObjectName(name);
    // The entry seen in the parent menu is a separate QAction, so it is named too.
    menu->menuAction()->setObjectName(name);
    return menu;
}

// Unlike addSubmenu, this needs a parent menu: null is not accepted.
QAction* MainMenu::addItem(QMenu* parent, const QString& name, const QString& caption,
                           std::function<void()> onClick, const QKeySequence& shortcut) {
    QAction* action = parent->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, [onClick = std::move(onClick)] { runHandler(onClick); });
    return action;
}

QAction* MainMenu::addSeparator(QMenu* parent, const QString& name) {
    QAction* separator = parent->addSeparator();
    separator->setObjectName(name);
    return separator;
}

} // namespace platform
