#pragma once

#include <QKeySequence>
#include <QMenuBar>
#include <functional>

class QAction;
class QMenu;

namespace platform {

// The main menu: items carry a name, a caption with its access letter ("Open(&O)..."), an optional
// Ctrl shortcut shown beside them and an optional check mark. Clicks run through the handler
// boundary.
class MainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit MainMenu(QWidget* parent = nullptr);

    // A submenu of the bar (parent nullptr) or of another menu.
    QMenu* addSubmenu(QMenu* parent, const QString& name, const QString& caption);
    QAction* addItem(QMenu* parent, const QString& name, const QString& caption,
                     std::function<void()> onClick, const QKeySequence& shortcut = {});
    QAction* addSeparator(QMenu* parent, const QString& name);
};

} // namespace platform
