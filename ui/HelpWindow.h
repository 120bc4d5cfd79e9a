#pragma once

#include <QString>
#include <QTextDocument>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;

// The help document shown in a window of the editor's own, for a desktop that has nothing to open
// it with. Links within the document are followed in the window; any other link is handed to the
// desktop. Closing the window only hides it.
//
// Ctrl+F opens a find field under the document: the text is found as it is typed, in any case, from
// where the last one was found; Enter (or F3) finds the next, Shift+Enter (or Shift+F3) the one
// before, going round at either end; "Not found" says when the document has none. Escape closes the
// field and gives the document back the keys.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* owner);

    // Shows the document (read again, raised).
    void showDocument(const QString& fileName);

    QTextBrowser* browser() const { return m_browser; }
    QWidget* findBar() const { return m_findBar; }
    QLineEdit* findField() const { return m_findField; }
    QLabel* findStatus() const { return m_findStatus; }

    // Opens the find field with its text selected.
    void openFind();
    // Finds the field's text after (or before) the selection, going round at the end; whether found.
    bool findNext(QTextDocument::FindFlags flags = {});
    void closeFind();

private:
    // The field's text found as it is typed: from the start of the selection, so that a longer text
    // stays on the same place where it can.
    void findAsTyped();

    QTextBrowser* m_browser;
    QWidget* m_findBar;
    QLineEdit* m_findField;
    QLabel* m_findStatus;
};
