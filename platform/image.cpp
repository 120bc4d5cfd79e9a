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
// Past this many remembered fills, the pixels of the part the control shows are made (it is drawn
// on there, and will be painted); past the larger number, those of the whole raster. Both bound the
// list's memory.
constexpr std::size_t kPendingForShownPart = 1024;
constexpr std::size_t kMaxPending = 65536;
// The most rectangles, apart from one another, whose repaint is asked between two paints.
constexpr std::size_t kMaxDirty = 8;

// Fills a rectangle that lies inside the image.
void fillPixels(QImage& image, const QRect& rect, QRgb colour) {
    const int count = rect.width();
    const int rows = rect.height();
    if (count * rows >= kPainterFillArea) {
        // A large area (a whole sheet): Qt's own fill, which writes many pixels per instruction.
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect, QColor::fromRgb(colour));
        return;
    }
    // bits() once: scanLine() on a non-const image checks for sharing on every row.
    uchar* const base = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int left = rect.left();
    if (count == 1) { // a vertical line: one pixel a row
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            reinterpret_cast<QRgb*>(base + y * stride)[left] = colour;
    } else {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(base + y * stride) + left;
            std::fill(row, row + count, colour);
        }
    }
}

} // namespace

Image::Image(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void Image::ensureRaster() {
    if (m_size.isEmpty())
        m_size = QSize(std::max(1, width()), std::max(1, height()));
}

const QImage& Image::raster() const {
    makePixels(m_size);
    return m_pixels;
}

void Image::makePixels(QSize size) const {
    const QSize made = m_pixels.size();
    const QSize target = size.boundedTo(m_size).expandedTo(made);
    if (target == made || target.isEmpty())
        return;
    QImage grown(target, QImage::Format_RGB32); // not yet written
    if (grown.isNull())                         // out of memory: the part made so far stays as it is
        return;
    if (!m_pixels.isNull()) {
        uchar* const to = grown.bits();
        for (int y = 0; y < made.height(); ++y)
            std::copy_n(m_pixels.constScanLine(y), qsizetype(made.width()) * 4,
                        to + y * grown.bytesPerLine());
    }
    // The new pixels: those right of the old part in its rows, and every row below it.
    const QRect parts[] = {QRect(made.width(), 0, target.width() - made.width(), made.height()),
                           QRect(0, made.height(), target.width(), target.height() - made.height())};
    for (const QRect& part : parts) {
        if (part.isEmpty())
            continue;
        fillPixels(grown, part, 0xFFFFFFFF);
        for (const Fill& fill : m_pending) {
            const QRect over = fill.rect & part;
            if (!over.isEmpty())
                fillPixels(grown, over, fill.colour);
        }
    }
    m_pixels = std::move(grown);
    const QRect madeRect(QPoint(0, 0), target);
    if (target == m_size) {
        std::vector<Fill>().swap(m_pending);
    } else {
        std::erase_if(m_pending, [&](const Fill& fill) { return madeRect.contains(fill.rect); });
    }
}

void Image::remember(const QRect& rect, QRgb colour) {
    if (rect.width() * rect.height() >= kPainterFillArea) // a large fill hides the fills it covers
        std::erase_if(m_pending, [&](const Fill& fill) { return rect.contains(fill.rect); });
    m_pending.push_back({rect, colour});
    if (m_pending.size() > kPendingForShownPart)
        makePixels(size());
    if (m_pending.size() > kMaxPending)
        makePixels(m_size);
}

namespace {

qint64 area(const QRect& rect) {
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// The pixels that the one rectangle around two adds to what they cover.
qint64 spareOfJoining(const QRect& a, const QRect& b) {
    return area(a | b) - (area(a) + area(b) - area(a & b));
}

// Two rectangles drawn on are repainted as one when the rectangle around them adds at most an eighth
// to what they cover: neighbouring dots or glyphs, a grid line apart, and not two far apart.
bool joinable(const QRect& a, const QRect& b) {
    return spareOfJoining(a, b) * 8 <= area(a) + area(b) - area(a & b);
}

} // namespace

void Image::touched(const QRect& rect) {
    for (const QRect& dirty : m_dirty)
        if (dirty.contains(rect))
            return; // its repaint is asked already
    // The drawing joins every rectangle it lies close to, and what it grows to joins the others it then
    // lies close to.
    QRect grown = rect;
    for (auto close = m_dirty.begin(); close != m_dirty.end();) {
        if (joinable(*close, grown)) {
            grown |= *close;
            m_dirty.erase(close);
            close = m_dirty.begin();
        } else {
            ++close;
        }
    }
    if (m_dirty.size() == kMaxDirty) { // too many apart: the one that adds least to joining it
        const auto least =
            std::min_element(m_dirty.begin(), m_dirty.end(), [&](const QRect& a, const QRect& b) {
                return spareOfJoining(a, grown) < spareOfJoining(b, grown);
            });
        grown |= *least;
        m_dirty.erase(least);
    }
    m_dirty.push_back(grown);
    update(grown);
}

QRect Image::clipped(const QRect& rect) const {
    return rect & QRect(QPoint(0, 0), m_size);
}

void Image::paint(const QRect& rect, QRgb colour) {
    const QRect inside = rect & m_pixels.rect();
    if (!inside.isEmpty())
        fillPixels(m_pixels, inside, colour);
    if (inside != rect) // it reaches beyond the pixels made
        remember(rect, colour);
}

void Image::fillRect(int x1, int y1, int x2, int y2, QRgb colour) {
    ensureRaster();
    const QRect rect = clipped(
        QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
    if (rect.isEmpty())
        return;
    paint(rect, colour);
    touched(rect);
}

void Image::fill(std::span<const Fill> fills) {
    ensureRaster();
    // The pixels made, looked at once while they stay the same (bits() on a non-const image checks for
    // sharing on every call); painting beyond them may make more of them, in new memory.
    int madeWidth = 0, madeHeight = 0;
    uchar* base = nullptr;
    qsizetype stride = 0;
    const auto lookAtPixels = [&] {
        madeWidth = m_pixels.width();
        madeHeight = m_pixels.height();
        base = m_pixels.isNull() ? nullptr : m_pixels.bits();
        stride = m_pixels.bytesPerLine();
    };
    lookAtPixels();
    // Plain integers in the loop: a dot square is a few pixels, and QRect's calls would cost more.
    const int width = m_size.width(), height = m_size.height();
    int left = width, top = height, right = -1, bottom = -1; // what was painted, bounds included
    for (const Fill& fill : fills) {
        const QRect rect = fill.rect.normalized();
        const int x1 = std::max(rect.left(), 0), x2 = std::min(rect.right(), width - 1);
        const int y1 = std::max(rect.top(), 0), y2 = std::min(rect.bottom(), height - 1);
        if (x1 > x2 || y1 > y2)
            continue;
        left = std::min(left, x1);
        right = std::max(right, x2);
        top = std::min(top, y1);
        bottom = std::max(bottom, y2);
        const int count = x2 - x1 + 1;
        if (base && x2 < madeWidth && y2 < madeHeight && count * (y2 - y1 + 1) < kPainterFillArea) {
            // The usual case, a dot square: its rows written straight into the pixels made.
            for (int y = y1; y <= y2; ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(base + y * stride) + x1;
                std::fill(row, row + count, fill.colour);
            }
            continue;
        }
        paint(QRect(QPoint(x1, y1), QPoint(x2, y2)), fill.colour);
        lookAtPixels();
    }
    if (right >= 0)
        touched(QRect(QPoint(left, top), QPoint(right, bottom)));
}

void Image::copyRows(std::span<const Rows> rows) {
    ensureRaster();
    // The pixels made, looked at once while they stay the same (as in fill).
    int madeWidth = 0, madeHeight = 0;
    uchar* base = nullptr;
    qsizetype stride = 0;
    const auto lookAtPixels = [&] {
        madeWidth = m_pixels.width();
        madeHeight = m_pixels.height();
        base = m_pixels.isNull() ? nullptr : m_pixels.bits();
        stride = m_pixels.bytesPerLine();
    };
    lookAtPixels();
    const int width = m_size.width(), height = m_size.height();
    int left = width, top = height, right = -1, bottom = -1; // what was painted, bounds included
    for (const Rows& run : rows) {
        const int length = static_cast<int>(run.line.size());
        const int x = run.topLeft.x(), y = run.topLeft.y();
        // The part inside the raster, with plain integers: a line far off the raster must not overflow.
        const int x1 = std::max(x, 0);
        const int x2 = static_cast<int>(std::min<qint64>(qint64(x) + length - 1, width - 1));
        const int y1 = std::max(y, 0);
        const int y2 = static_cast<int>(std::min<qint64>(qint64(y) + run.count - 1, height - 1));
        if (x1 > x2 || y1 > y2)
            continue;
        left = std::min(left, x1);
        right = std::max(right, x2);
        top = std::min(top, y1);
        bottom = std::max(bottom, y2);
        const QRgb* const from = run.line.data() + (x1 - x);
        const int count = x2 - x1 + 1;
        if (base && x2 < madeWidth && y2 < madeHeight) {
            // The usual case, a row of glyph dots: one copy a scan line, straight into the pixels made.
            for (int row = y1; row <= y2; ++row)
                std::copy_n(from, count, reinterpret_cast<QRgb*>(base + row * stride) + x1);
            continue;
        }
        // Beyond the pixels made: the line's runs of one colour, as fills (kept for the pixels to come).
        for (int start = 0; start < count;) {
            int end = start + 1;
            while (end < count && from[end] == from[start])
                ++end;
            paint(QRect(QPoint(x1 + start, y1), QPoint(x1 + end - 1, y2)), from[start]);
            start = end;
        }
        lookAtPixels();
    }
    if (right >= 0)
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
    makePixels(size());
    QPainter painter(this);
    // Each rectangle asked for on its own: not the whole span between two far apart.
    if (!m_pixels.isNull())
        for (const QRect& rect : event->region()) {
            const QRect inside = rect.intersected(m_pixels.rect());
            if (!inside.isEmpty())
                painter.drawImage(inside.topLeft(), m_pixels, inside);
        }
    const QRegion outside = event->region() - QRegion(QRect(QPoint(0, 0), m_size));
    for (const QRect& r : outside)
        painter.fillRect(r, Qt::white);
    m_dirty.clear();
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
