// The label and its captions: "&&" shows as "&", a single "&" marks an access key and is not shown.
#include <gtest/gtest.h>

#include "platform/controls.h"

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

} // namespace
