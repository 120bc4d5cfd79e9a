#pragma once

#include <QWidget>

class QMenuBar;
class QVBoxLayout;

namespace platform {

// A window with a fixed single border whose client area (below the menu bar) has a size set in
// pixels. Controls are children of client() at absolute positions. The show handler runs before
// the window becomes visible; the window is centred in the screen's available area the first time
// it is shown (one larger than the area with its top-left corner, frame included, inside it) and
// keeps its place afterwards.
class Form : public QWidget {
    Q_OBJECT
public:
    enum class BorderIcons { MinimizeAndClose, CloseOnly };

    explicit Form(BorderIcons icons = BorderIcons::MinimizeAndClose, QWidget* parent = nullptr);

    QWidget* client() const { return m_client; }
    void setClientSize(int width, int height);
    int clientWidth() const;
    int clientHeight() const;

    void setMenuBar(QMenuBar* menuBar);

    // Outer size, frame included where the window system has one (used by dialogs sized that way).
    void setOuterSize(int width, int height);

    // Lets the user resize the window, no smaller than its layout needs (a window of a fixed size
    // otherwise).
    void setResizable(bool resizable);

    void setVisible(bool visible) override;

    // Moves a shown window so that it lies inside its screen's available area where it can; one
    // larger than the area keeps its top-left corner (and title bar) inside it.
    void keepOnScreen();

    // The largest client area whose window, frame and menu bar included, fits the available area of
    // the window's screen (the frame is known once the window has been shown).
    QSize clientRoom() const;

    // Set by the control that closes a modal showing (OK is 1); 0 when closed otherwise.
    int ModalResult = 0;

signals:
    void hidden();

protected:
    // The show handler, run each time the window is about to be shown.
    virtual void onShow() {}
    // Run when the window has moved to another screen, or its screen's available area has changed.
    virtual void onScreenChanged() {}
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window system tells the frame only after the window is shown (and again when it changes
    // it): the layout made without it is made again, as for another screen.
    void followFrame();
    // Where the frame's top-left corner goes to centre the window in the area; a window larger than
    // the area keeps that corner inside it.
    QPoint centredIn(const QRect& area) const;
    // Follows the screen the window is on, and that screen's available area.
    void watchScreen(QScreen* screen);

    QVBoxLayout* m_layout;
    QWidget* m_client;
    bool m_shownBefore = false;
    bool m_followsScreen = false;
    QSize m_frame; // the frame's width and height around the window, as last laid out for
    QMetaObject::Connection m_screenWatch;
};

} // namespace platform
