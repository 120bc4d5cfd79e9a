#include "ui/HelpWindow.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/modal.h"

HelpWindow::HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Help"));
    m_browser->setObjectName(QStringLiteral("browser"));
    m_browser->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(720, 560);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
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
    m_browser->setSource(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
    m_browser->reload();
    show();
    raise();
    activateWindow();
}
