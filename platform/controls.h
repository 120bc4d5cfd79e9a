#pragma once

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace platform {

// Turns a caption with access-key marks into the text shown: "&&" shows as "&", and a single "&"
// (the mark of an access key) is not shown.
QString displayText(const QString& caption);

// The font the windows are designed with: a 12-pixel proportional gothic ("MS PGothic", or its
// metric-compatible "IPAPGothic", else the system's sans-serif).
QFont designFont();

// An icon from raw 8-bit RGBA pixels, row by row (a resource such as ":/icons/fontedit-16.rgba").
// The window icon is kept that way beside its PNG: reading a PNG at start-up first loads and asks
// every image format plugin, which costs the window a noticeable part of its start-up.
QIcon rgbaIcon(const QString& path, int width, int height);

// Font size in points at 96 pixels per inch, as a pixel size, so layouts match their design.
int pointsToPixels(int points);

// A text label that shows "&&" as "&".
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    void setFontPoints(int points);

private:
    QString m_caption;
};

// A link label: blue, underlined, a pointing hand over it; a click raises its handler.
class LinkLabel : public Label {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onClick;
};

// A push button that never takes the keyboard focus.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption) { setText(caption); }
    void setOnClick(std::function<void()> handler);
};

// A push button that takes the keyboard focus; a click raises its handler through runHandler.
class Button : public QPushButton {
    Q_OBJECT
public:
    explicit Button(const QString& caption, QWidget* parent = nullptr);
    void setOnClick(std::function<void()> handler);
};

} // namespace platform
