#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The help document shown in a window of the editor's own, for a desktop that has nothing to open
// it with. Links within the document are followed in the window; any other link is handed to the
// desktop. Closing the window only hides it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    // Shows the document (read again, raised).
    void showDocument(const QString& fileName);

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};
