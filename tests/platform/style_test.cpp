#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

#include "platform/application.h"

namespace {

QImage picture(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal) {
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The editor's style draws every icon as the platform's style does: the menu bar's extension icons,
// read only when first drawn, come out the same pixels at every size and mode, and are never null.
TEST(EditorStyle, DrawsEveryIconAsThePlatformStyle) {
    const std::unique_ptr<QStyle> editor(platform::newEditorStyle(QApplication::style()->name()));
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(QApplication::style()->name()));
    ASSERT_TRUE(plain);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_MessageBoxWarning, QStyle::SP_ArrowRight}) {
        const QIcon ours = editor->standardIcon(which);
        const QIcon theirs = plain->standardIcon(which);
        EXPECT_FALSE(ours.isNull()) << which;
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << which;
        for (const int side : {8, 16, 32})
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                EXPECT_EQ(ours.actualSize(QSize(side, side), mode),
                          theirs.actualSize(QSize(side, side), mode));
                EXPECT_EQ(picture(ours, side, mode), picture(theirs, side, mode)) << which << " at " << side;
            }
    }
}

} // namespace
