#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include "platform/controls.h"

namespace {

// The window icon's raw pixels are the PNG's, pixel for pixel: change one, regenerate the other
// (convert fontedit-16.png -depth 8 rgba:fontedit-16.rgba).
TEST(WindowIcon, RawPixelsMatchThePng) {
    const QString icons = QStringLiteral(FONTEDIT_SOURCE_DIR "/packaging/icons/");
    const QImage png =
        QImage(icons + QStringLiteral("fontedit-16.png")).convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(png.size(), QSize(16, 16));
    QFile file(icons + QStringLiteral("fontedit-16.rgba"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(reinterpret_cast<const char*>(png.constBits()), png.sizeInBytes()));
    // The icon shows them as a PNG icon would.
    const QIcon icon = platform::rgbaIcon(icons + QStringLiteral("fontedit-16.rgba"), 16, 16);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(16, 16).toImage(), QIcon(QPixmap::fromImage(png)).pixmap(16, 16).toImage());
    // A file of the wrong size gives no icon rather than garbage.
    EXPECT_TRUE(platform::rgbaIcon(icons + QStringLiteral("fontedit-16.rgba"), 16, 15).isNull());
}

} // namespace
