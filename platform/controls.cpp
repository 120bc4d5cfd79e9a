/*
 * Widgets and helpers that turn captions, fonts and raw pixels into what Qt shows. A label keeps
 * its caption as given and hands Qt only the text from displayText(). Click handlers run through
 * runHandler(), so a std::exception that escapes one ends in the error box instead of in Qt's
 * event dispatch.
 */
#include "platform/controls.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>

#include "platform/application.h"

namespace platform {

QString displayText(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // Taking both characters of a pair at once keeps the second from being read as a mark:
            // "A&&B &C" gives "A&B C". A lone "&" at the end is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

QFont designFont() {
    QFont font;
    font.setFamilies(
        {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("sans-serif")});
    font.setPixelSize(12);
    return font;
}

QIcon rgbaIcon(const QString& path, int width, int height) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QIcon();
    const QByteArray pixels = file.readAll();
    // The data has no header, so its length must match the dimensions exactly: 16 by 16 needs 1024
    // bytes. The image below would read past the end of a shorter buffer.
    if (pixels.size() != qsizetype(width) * height * 4)
        return QIcon();
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), width, height, width * 4,
                       QImage::Format_RGBA8888);
    // The image only borrows the bytes of pixels, which die with this function; copy() owns its
    // data.
    return QIcon(QPixmap::fromImage(image.copy()));
}

int pointsToPixels(int points) {
    // 9 points give 12 pixels; 10 give 13.33, rounded to 13.
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void Label::setCaption(const QString& caption) {
    m_caption = caption;
    setText(displayText(caption));
}

void Label::setFontPoints(int points) {
    QFont f = font();
    f.setPixelSize(pointsToPixels(points));
    setFont(f);
}

namespace {

constexpr QRgb kLinkColour = 0xFF0000FF; // the text of a link

} // namespace

LinkLabel::LinkLabel(QWidget* parent) : Label(parent) {
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, kLinkColour);
    setPalette(p);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
        runHandler(m_onClick);
    Label::mouseReleaseEvent(event);
}

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

void SpeedButton::setOnClick(std::function<void()> handler) {
    // Each call adds a connection, so a second handler runs as well as the first; LinkLabel keeps
    // just the last one set.
    connect(this, &QToolButton::clicked, this, [handler = std::move(handler)] { runHandler(handler); });
}

Button::Button(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {}

void Button::setOnClick(std::function<void()> handler) {
    connect(this, &QPushButton::clicked, this, [handler = std::move(handler)] { runHandler(handler); });
}

} // namespace platform
