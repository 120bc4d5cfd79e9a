#include "platform/image.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "platform/application.h"

namespace platform {

namespace {
// From this many pixels on, a fill goes through QPainter, whose set-up costs less than it saves.
constexpr int kPainterFillArea = 4096;
} // namespace

Image::Image(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Image::ensureRaster() {
    if (m_raster.isNull()) {
        m_raster = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
        m_raster.fill(Qt::white);
    }
}

void Image::touched(const QRect& rect) {
    // One pending repaint of the bounding rectangle of everything drawn since the last paint.
    if (m_dirty.contains(rect))
        return;
    m_dirty |= rect;
    update(m_dirty);
}

void Image::fillRect(int x1, int y1, int x2, int y2, QRgb colour) {
    ensureRaster();
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), m_raster.width() - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), m_raster.height() - 1);
    if (left > right || top > bottom)
        return;
    const int count = right - left + 1;
    const int rows = bottom - top + 1;
    if (count * rows >= kPainterFillArea) {
        // A large area (a whole sheet): Qt's own fill, which writes many pixels per instruction.
        QPainter painter(&m_raster);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(left, top, count, rows), QColor::fromRgb(colour));
    } else {
        // bits() once: scanLine() on a non-const image checks for sharing on every row.
        uchar* const base = m_raster.bits();
        const qsizetype stride = m_raster.bytesPerLine();
        if (count == 1) { // a vertical line: one pixel a row
            for (int y = top; y <= bottom; ++y)
                reinterpret_cast<QRgb*>(base + y * stride)[left] = colour;
        } else {
            for (int y = top; y <= bottom; ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(base + y * stride) + left;
                std::fill(row, row + count, colour);
            }
        }
    }
    touched(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void Image::line(int x1, int y1, int x2, int y2, QRgb colour) {
    Q_ASSERT(x1 == x2 || y1 == y2);
    fillRect(x1, y1, x2, y2, colour);
}

void Image::frameRect(int x1, int y1, int x2, int y2, QRgb colour) {
    line(x1, y1, x2, y1, colour);
    line(x1, y2, x2, y2, colour);
    line(x1, y1, x1, y2, colour);
    line(x2, y1, x2, y2, colour);
}

void Image::setPixel(int x, int y, QRgb colour) {
    fillRect(x, y, x, y, colour);
}

void Image::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect rect = event->rect();
    if (!m_raster.isNull())
        painter.drawImage(rect.topLeft(), m_raster, rect.intersected(m_raster.rect()));
    const QRegion outside = QRegion(rect) - QRegion(m_raster.rect());
    for (const QRect& r : outside)
        painter.fillRect(r, Qt::white);
    m_dirty = QRect();
}

namespace {

// The button as the handlers number it, or -1 for any other.
int buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return Image::Left;
    case Qt::RightButton:
        return Image::Right;
    case Qt::MiddleButton:
        return Image::Middle;
    default:
        return -1;
    }
}

} // namespace

void Image::raiseMouseDown(QMouseEvent* event) {
    const int button = buttonNumber(event->button());
    if (button < 0)
        return;
    const QPoint pos = event->position().toPoint();
    if (m_onMouseDown)
        runHandler([&] { m_onMouseDown(button, pos.x(), pos.y()); });
}

void Image::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_onMouseMove)
        runHandler([&] { m_onMouseMove(pos.x(), pos.y()); });
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    const int button = buttonNumber(event->button());
    const QPoint pos = event->position().toPoint();
    if (button >= 0 && m_onMouseUp)
        runHandler([&] { m_onMouseUp(button, pos.x(), pos.y()); });
}

void Image::mousePressEvent(QMouseEvent* event) {
    m_lastPressTime = event->timestamp();
    raiseMouseDown(event);
}

// The second press of a double click is a press too. Qt delivers it as a double-click event alone,
// or (on some platforms) as a press followed by a double-click event with the same time stamp, which
// must not count twice.
void Image::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->timestamp() != m_lastPressTime)
        raiseMouseDown(event);
}

} // namespace platform
