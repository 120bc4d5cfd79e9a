#include <QBackingStore>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "platform/application.h"

namespace {

// A widget that paints all of itself in one colour, and nothing else (Qt fills no background for it).
class Solid : public QWidget {
public:
    explicit Solid(QColor colour, QWidget* parent = nullptr) : QWidget(parent), m_colour(colour) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        QPainter(this).fillRect(event->rect(), m_colour);
    }

private:
    QColor m_colour;
};

} // namespace

// The backing store is made when the window is shown, before its first paint; that paint still
// covers the whole window, so the first frame is exactly what the window draws.
TEST(BackingStore, MadeAtShowTheFirstFrameIsTheWholeWindow) {
    Solid window(Qt::blue);
    window.resize(300, 200);
    auto* child = new Solid(Qt::red, &window);
    child->setGeometry(10, 20, 50, 40);
    window.show();
    platform::prepareBackingStore(window);
    ASSERT_EQ(window.backingStore()->size(), window.size()); // made now, not at the paint
    ASSERT_EQ(window.paints, 0);

    QTRY_VERIFY(window.paints > 0 && child->paints > 0);
    const QPaintDevice* device = window.backingStore()->paintDevice();
    ASSERT_TRUE(device && device->devType() == QInternal::Image);
    const QImage frame = static_cast<const QImage*>(device)->convertToFormat(QImage::Format_RGB32);
    QImage wanted(window.size(), QImage::Format_RGB32);
    wanted.fill(Qt::blue);
    QPainter(&wanted).fillRect(child->geometry(), Qt::red);
    EXPECT_TRUE(frame == wanted);
    EXPECT_EQ(window.paints, 1); // one paint, not a second one to mend the first
}
