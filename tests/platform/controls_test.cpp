// The label and its captions: "&&" shows as "&", a single "&" marks an access key and is not shown.
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

#include "platform/application.h"
#include "platform/controls.h"
#include "tests/support/scripted_seam.h"

namespace {

TEST(DisplayText, ShowsDoubledAmpersandsAsOneAndHidesAccessKeyMarks) {
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Kestrali Font Editor v1.40", "Kestrali Font Editor v1.40"},
        {"Tom && Jerry", "Tom & Jerry"},
        {"Open(&O)...", "Open(O)..."},
        {"&&&A", "&A"},  // a shown "&", then the mark of the access key A
        {"&&&&", "&&"},  // two shown
        {"end&", "end"}, // a mark with nothing after it
        {"&", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::displayText(QString::fromLatin1(c.caption)), QString::fromLatin1(c.shown))
            << c.caption;
        platform::Label label;
        label.setCaption(QString::fromLatin1(c.caption));
        EXPECT_EQ(label.text(), QString::fromLatin1(c.shown)) << c.caption;
        EXPECT_EQ(label.caption(), QString::fromLatin1(c.caption)) << c.caption; // kept as given
    }
}

// A push button's click runs its handler through the handler boundary: an exception it raises is
// shown in the standard error box, and the next click runs the handler again.
TEST(Button, ClickRunsTheHandlerThroughTheHandlerBoundary) {
    ScriptedSeam seam;
    platform::setApplicationTitle(QStringLiteral("Title"));
    platform::Button button(QStringLiteral("OK"));
    button.resize(65, 25);
    int clicks = 0;
    button.setOnClick([&] {
        if (++clicks == 1)
            throw std::runtime_error("Cannot write file");
    });
    QTest::mouseClick(&button, Qt::LeftButton);
    const auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Cannot write file."));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Title"));
    EXPECT_EQ(messages[0].icon, platform::Icon::Error);
    button.click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(seam.messages().size(), 1u);
    EXPECT_EQ(button.text(), QStringLiteral("OK"));
}

} // namespace
