/*
 * Shows a local help document in a text browser with a find bar below it. Buttons, shortcuts, keys
 * in the find field and typing all end in findNext, which searches from the browser's text cursor,
 * so the current selection is the only record of where the search stands. Clicked links are sorted
 * by one handler into a scroll, another page in the window, or a hand-over to the desktop.
 */
#include "ui/HelpWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/application.h"
#include "platform/modal.h"

namespace {

// The find field: Enter finds the next, Shift+Enter the one before, Escape closes it.
class FindField : public QLineEdit {
public:
    FindField(QWidget* parent, HelpWindow& window) : QLineEdit(parent), m_window(window) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Both keys return without calling the base class, so the line edit does not act on
            // them as well.
            platform::runHandler([&] {
                m_window.findNext(event->modifiers() & Qt::ShiftModifier ? QTextDocument::FindBackward
                                                                         : QTextDocument::FindFlags());
            });
            return;
        case Qt::Key_Escape:
            platform::runHandler([this] { m_window.closeFind(); });
            return;
        default:
            QLineEdit::keyPressEvent(event);
        }
    }

private:
    HelpWindow& m_window;
};

} // namespace

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    m_browser->setObjectName(QStringLiteral("browser"));
    // Keeps the browser from following links by itself, so that the anchorClicked handler below
    // decides where each one goes.
    m_browser->setOpenLinks(false);

    m_findBar = new QWidget(this);
    m_findBar->setObjectName(QStringLiteral("findBar"));
    m_findField = new FindField(m_findBar, *this);
    m_findField->setObjectName(QStringLiteral("findField"));
    auto* label = new QLabel(QStringLiteral("&Find:"), m_findBar);
    label->setBuddy(m_findField);
    auto* next = new QPushButton(QStringLiteral("&Next"), m_findBar);
    auto* previous = new QPushButton(QStringLiteral("&Previous"), m_findBar);
    for (QPushButton* button : {next, previous})
        button->setFocusPolicy(Qt::NoFocus); // the keys stay in the field
    m_findStatus = new QLabel(m_findBar);
    m_findStatus->setObjectName(QStringLiteral("findStatus"));
    auto* bar = new QHBoxLayout(m_findBar);
    bar->setContentsMargins(6, 3, 6, 3);
    bar->addWidget(label);
    bar->addWidget(m_findField, 1);
    bar->addWidget(next);
    bar->addWidget(previous);
    bar->addWidget(m_findStatus);
    m_findBar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_browser);
    layout->addWidget(m_findBar);
    resize(720, 560);

    auto* openFind = new QAction(this);
    openFind->setShortcut(QKeySequence::Find);
    platform::connectHandler(openFind, &QAction::triggered, this, [this] { this->openFind(); });
    auto* findAgain = new QAction(this);
    findAgain->setShortcut(QKeySequence::FindNext);
    platform::connectHandler(findAgain, &QAction::triggered, this, [this] { findNext(); });
    auto* findBack = new QAction(this);
    findBack->setShortcut(QKeySequence::FindPrevious);
    platform::connectHandler(findBack, &QAction::triggered, this,
                             [this] { findNext(QTextDocument::FindBackward); });
    // A shortcut works only once its action belongs to a widget; added to the window, these work
    // from the document and from the find field alike.
    addActions({openFind, findAgain, findBack});

    // The controls' handlers run through the handler boundary.
    platform::connectHandler(next, &QPushButton::clicked, this, [this] { findNext(); });
    platform::connectHandler(previous, &QPushButton::clicked, this,
                             [this] { findNext(QTextDocument::FindBackward); });
    // textEdited comes from the user's typing and not from setText, so filling the field from code
    // starts no search.
    platform::connectHandler(m_findField, &QLineEdit::textEdited, this, [this] { findAsTyped(); });
    platform::connectHandler(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Relative links are resolved against the page shown. A link such as #keys then differs
        // from the source by its fragment alone and just scrolls; a local file whose suffix begins
        // with htm, so html too, replaces the page.
        const QUrl target = m_browser->source().resolved(link);
        if (target.isLocalFile() && target.adjusted(QUrl::RemoveFragment) == m_browser->source())
            m_browser->scrollToAnchor(target.fragment());
        else if (target.isLocalFile() &&
                 QFileInfo(target.toLocalFile()).suffix().startsWith(QLatin1String("htm")))
            m_browser->setSource(target);
        else
            platform::modal().openDocument(target.toString());
    });
}

void HelpWindow::showDocument(const QString& fileName) {
    // The absolute path gives relative links a base that does not depend on the working directory.
    // The reload matters when the same document is asked for again, as setting an unchanged source
    // need not read the file anew.
    m_browser->setSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
    m_browser->reload();
    show();
    raise();
    activateWindow();
}

void HelpWindow::openFind() {
    m_findBar->show();
    m_findField->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it, while Enter searches for it again.
    m_findField->selectAll();
}

void HelpWindow::closeFind() {
    m_findBar->hide();
    m_findStatus->clear();
    m_browser->setFocus(Qt::OtherFocusReason);
}

bool HelpWindow::findNext(QTextDocument::FindFlags flags) {
    const QString text = m_findField->text();
    if (text.isEmpty()) {
        m_findStatus->clear();
        return false;
    }
    bool found = m_browser->find(text, flags);
    if (!found) { // round from the other end
        // A failed search leaves the cursor where it was, so this is the place to return to if the
        // second try fails too. A forward search restarts at the start and a backward one at the
        // end; a sole match that is already selected is found again this way.
        const QTextCursor kept = m_browser->textCursor();
        QTextCursor end(m_browser->document());
        end.movePosition(flags & QTextDocument::FindBackward ? QTextCursor::End : QTextCursor::Start);
        m_browser->setTextCursor(end);
        found = m_browser->find(text, flags);
        if (!found)
            m_browser->setTextCursor(kept);
    }
    m_findStatus->setText(found ? QString() : QStringLiteral("Not found"));
    return found;
}

void HelpWindow::findAsTyped() {
    const QTextCursor kept = m_browser->textCursor();
    QTextCursor from = kept;
    // With "fo" selected at 10 to 12, typing "fon" searches from 10 and can match the same place;
    // from the selection's end it would skip it. An empty field also makes findNext return false,
    // so clearing it leaves the selection as it was.
    from.setPosition(kept.selectionStart());
    m_browser->setTextCursor(from);
    if (!findNext()) // nothing found: the last one found stays selected
        m_browser->setTextCursor(kept);
}
