#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <span>
#include <vector>

namespace platform {

// An image control: a widget that owns a persistent raster and shows its top-left part. The raster
// is made at the first drawing with the control's size then in force and is never remade, so a
// control that later shrinks still draws into the top-left part of the same raster (deliberate: the
// main window lays its views out at their largest size first for that reason). Pixel ranges
// of every drawing operation include both ends; drawing outside the raster is clipped.
//
// The raster's pixels are made when they are first needed: the part the control shows when it is
// painted, the whole raster when it is read. Until then, the drawing that reaches beyond the pixels
// made is kept as a list and replayed onto them, so a raster made large and drawn on while its
// control is hidden costs no memory for the part that is never shown. What is painted and read is
// the same as if every drawing had gone straight to the raster.
class Image : public QWidget {
    Q_OBJECT
public:
    enum Button { Left = 0, Right = 1, Middle = 2 };
    using MouseDownHandler = std::function<void(int button, int x, int y)>;
    // Moves arrive only while a button is held, also outside the control (then x or y may be negative
    // or beyond its size), until the button is released.
    using MouseMoveHandler = std::function<void(int x, int y)>;
    using MouseUpHandler = std::function<void(int button, int x, int y)>;

    // A rectangle of pixels and its colour.
    struct Fill {
        QRect rect;
        QRgb colour;
    };
    // Scan lines that all show the same pixels: count lines from topLeft down, each a copy of line
    // from topLeft's column rightwards.
    struct Rows {
        QPoint topLeft;
        int count;
        std::span<const QRgb> line;
    };

    explicit Image(QWidget* parent = nullptr);

    void setOnMouseDown(MouseDownHandler handler) { m_onMouseDown = std::move(handler); }
    void setOnMouseMove(MouseMoveHandler handler) { m_onMouseMove = std::move(handler); }
    void setOnMouseUp(MouseUpHandler handler) { m_onMouseUp = std::move(handler); }

    void fillRect(int x1, int y1, int x2, int y2, QRgb colour);
    // A 1-pixel line along a row or a column.
    void line(int x1, int y1, int x2, int y2, QRgb colour);
    // A 1-pixel outline whose corners are (x1, y1) and (x2, y2); the inside is left alone.
    void frameRect(int x1, int y1, int x2, int y2, QRgb colour);
    void setPixel(int x, int y, QRgb colour);
    // Many rectangles in order, as many fillRect calls would paint them, at a fraction of the cost.
    void fill(std::span<const Fill> fills);
    // Runs of scan lines in order, each line copied whole where it lies inside the raster: as painting
    // every pixel of the line with fillRect would, at the cost of one copy of memory a scan line.
    void copyRows(std::span<const Rows> rows);

    // The whole raster (null before the first drawing).
    const QImage& raster() const;
    QRgb pixel(int x, int y) const { return raster().pixel(x, y); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ensureRaster();
    // The part of a rectangle inside the raster (empty when none).
    QRect clipped(const QRect& rect) const;
    // Paints a rectangle that lies inside the raster.
    void paint(const QRect& rect, QRgb colour);
    void touched(const QRect& rect);
    void remember(const QRect& rect, QRgb colour);
    // Makes the pixels of the raster's top-left part of the given size (at most the raster's).
    void makePixels(QSize size) const;
    void raiseMouseDown(QMouseEvent* event);

    QSize m_size;            // the raster's size, set at the first drawing
    mutable QImage m_pixels; // the pixels made so far: the raster's top-left part
    // The fills, in order, that reach beyond the pixels made, over a white raster.
    mutable std::vector<Fill> m_pending;
    // The rectangles drawn on since the last paint, each asked to be repainted when it was made or
    // grew: drawing close to a rectangle joins it, drawing far from every one makes another (up to a
    // few), so that the screen is given what changed and not everything between.
    std::vector<QRect> m_dirty;
    MouseDownHandler m_onMouseDown;
    MouseMoveHandler m_onMouseMove;
    MouseUpHandler m_onMouseUp;
    quint64 m_lastPressTime = ~quint64(0);
};

} // namespace platform
