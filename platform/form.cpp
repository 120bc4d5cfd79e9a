/*
 * Sizes a window from the inside out: the client has a fixed size, the layout adds the menu bar,
 * and the window system adds a frame, measured here as frameGeometry() less geometry(). Showing
 * runs onShow(), settles the layout, picks a place the first time and only then makes the window
 * visible. From then on a new frame size, another screen or a changed available area leads to
 * onScreenChanged(), where a subclass can lay itself out again.
 */
#include "platform/form.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "platform/application.h"

namespace platform {

Form::Form(BorderIcons icons, QWidget* parent) : QWidget(parent, Qt::Window) {
    // CustomizeWindowHint drops the default decorations, so a button that is not listed here, such
    // as maximize, is not asked for.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons == BorderIcons::MinimizeAndClose)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetFixedSize); // the user cannot resize the window
    m_client = new QWidget(this);
    m_client->setAutoFillBackground(true);
    m_layout->addWidget(m_client);
}

void Form::setClientSize(int width, int height) {
    m_client->setFixedSize(width, height);
    // Activating now gives the window its new size at once, not at the next layout event; code
    // that places the window reads that size.
    m_layout->activate();
}

int Form::clientWidth() const {
    return m_client->width();
}

int Form::clientHeight() const {
    return m_client->height();
}

void Form::setMenuBar(QMenuBar* menuBar) {
    m_layout->setMenuBar(menuBar);
    m_layout->activate();
}

void Form::setOuterSize(int width, int height) {
    // No frame is known before the window is mapped: the client takes the whole size then.
    const QSize frame = frameGeometry().size() - geometry().size();
    // With a frame of 16 by 39, an outer size of 400 by 300 gives a client of 384 by 261.
    setClientSize(width - frame.width(), height - frame.height());
}

void Form::setResizable(bool resizable) {
    m_layout->setSizeConstraint(resizable ? QLayout::SetMinimumSize : QLayout::SetFixedSize);
}

void Form::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // This comes before the layout and the centring, so a size the handler sets is the one
        // that gets centred.
        runHandler([this] { onShow(); });
        // The menu bar's height depends on its polished font: settle it before the size is used.
        ensurePolished();
        for (QWidget* child : findChildren<QWidget*>())
            child->ensurePolished();
        m_layout->activate();
        if (!m_shownBefore) {
            m_shownBefore = true;
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                move(centredIn(screen->availableGeometry()));
        }
    }
    QWidget::setVisible(visible);
    // The native window surely exists only after the base call, and the flag keeps a later showing
    // from connecting a second time.
    if (visible && windowHandle() && !m_followsScreen) {
        m_followsScreen = true;
        // screenChanged tells only of later changes, so the present screen is watched from here.
        watchScreen(windowHandle()->screen());
        connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* now) {
            watchScreen(now);
            runHandler([this] { onScreenChanged(); });
        });
    }
}

void Form::watchScreen(QScreen* screen) {
    disconnect(m_screenWatch);
    m_screenWatch = {};
    if (screen)
        m_screenWatch = connect(screen, &QScreen::availableGeometryChanged, this,
                                [this] { runHandler([this] { onScreenChanged(); }); });
}

QSize Form::clientRoom() const {
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QSize frame = frameGeometry().size() - geometry().size();
    const int menu = m_layout->menuBar() ? m_layout->menuBar()->sizeHint().height() : 0;
    // An area of 1920 by 1040, that same frame and a menu bar 22 high leave 1904 by 979.
    return shownOn->availableGeometry().size() - frame - QSize(0, menu);
}

QPoint Form::centredIn(const QRect& area) const {
    // The frame is known once the window system has put the window on the screen; none before.
    const QSize outer = size() + (frameGeometry().size() - geometry().size());
    const QPoint topLeft = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // Larger than the area: the title bar and the menu bar stay on the screen, within reach.
    return {std::max(topLeft.x(), area.left()), std::max(topLeft.y(), area.top())};
}

void Form::keepOnScreen() {
    if (!isVisible())
        return;
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    const QRect area = shownOn->availableGeometry();
    // The size the layout has just fixed; the window system may apply it only later.
    const QRect frame(frameGeometry().topLeft(),
                      minimumSize() + (frameGeometry().size() - geometry().size()));
    QPoint topLeft = frame.topLeft();
    // right() is the last pixel inside, hence the + 1. In an area 1920 wide from 0, a frame 800
    // wide at 1500 moves to 1120; one 2000 wide gets -80, which the outer max raises to 0.
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frame.width())));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frame.height())));
    if (topLeft != frame.topLeft())
        move(topLeft);
}

void Form::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    followFrame();
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followFrame();
}

void Form::followFrame() {
    if (!isVisible())
        return;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == m_frame)
        return;
    // Stored before the handler runs: if it resizes the window, the nested call finds the same
    // frame and stops. The initial QSize is (-1, -1), so even a frame of zero counts as new once.
    m_frame = frame;
    runHandler([this] { onScreenChanged(); });
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when minimizing, and must not end a
    // modal showing.
    if (!event->spontaneous())
        emit hidden();
}

} // namespace platform
