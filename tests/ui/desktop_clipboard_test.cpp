// The glyphs' forms on the desktop clipboard through QMimeData, without a window: a copy's data holds
// all three, and a paste takes them in order from data held in this process.
#include <QBuffer>
#include <QMimeData>
#include <gtest/gtest.h>

#include "tests/support/coded_glyphs.h"
#include "tests/support/large_png.h"
#include "ui/DesktopClipboard.h"

namespace {

namespace glyphclip = formats::glyphclip;
using glyphclip::CodedGlyphs;
using model::GlyphDots;
using testsupport::blackPicture;
using testsupport::dotsOf;
using testsupport::pictureBytes;
using testsupport::sampleGlyphs;

// All three forms in one QMimeData; a paste takes the private form first, then text that is glyphs,
// then a picture, and tells why when none serves.
TEST(DesktopClipboardMimeData, FormsAndTheirOrder) {
    const CodedGlyphs glyphs = sampleGlyphs(30, 3);
    const CodedGlyphs other = sampleGlyphs(100, 2);
    const std::unique_ptr<QMimeData> all = desktopclipboard::encode(glyphs);
    EXPECT_TRUE(all->hasFormat(QStringLiteral("application/x-fontedit-glyphs")));
    EXPECT_EQ(all->text(), glyphclip::encodeText(glyphs));
    EXPECT_TRUE(all->hasImage());
    EXPECT_EQ(desktopclipboard::decode(all.get()).glyphs, dotsOf(glyphs));

    struct Case {
        const char* name;
        QByteArray glyphBytes; // none when empty
        QString text;
        QImage picture;
        QByteArray png; // as image/png bytes alone, as another program may offer it
        std::vector<GlyphDots> want;
        const char* reason; // refused with this reason when not null
    };
    const QString otherText = glyphclip::encodeText(other);
    const QImage otherPicture = glyphclip::encodePicture(other, 2);
    const Case cases[] = {
        {"glyph data before text",
         glyphclip::encodeGlyphs(glyphs),
         otherText,
         {},
         {},
         dotsOf(glyphs),
         nullptr},
        {"broken glyph data refused, text not taken",
         QByteArray("\x01", 1),
         otherText,
         {},
         {},
         {},
         "cut short"},
        {"text before a picture",
         {},
         glyphclip::encodeText(glyphs),
         otherPicture,
         {},
         dotsOf(glyphs),
         nullptr},
        {"a picture when the text is not glyphs",
         {},
         QStringLiteral("hello"),
         otherPicture,
         {},
         dotsOf(other),
         nullptr},
        {"PNG bytes alone", {}, {}, {}, pictureBytes(otherPicture, "PNG"), dotsOf(other), nullptr},
        {"a PNG of 20000 x 20000 pixels, refused for its size",
         {},
         {},
         {},
         testsupport::whitePng(20000, 20000),
         {},
         "the picture of 20000 x 20000 pixels is larger than"},
        {"text not glyphs, no picture", {}, QStringLiteral("hello"), {}, {}, {}, "line 1 of the text"},
        {"a picture of another size", {}, {}, blackPicture(QSize(7, 7)), {}, {}, "7 x 7 pixels"},
        {"nothing it takes", {}, {}, {}, {}, {}, "nothing this command takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        if (!c.glyphBytes.isEmpty())
            data.setData(QStringLiteral("application/x-fontedit-glyphs"), c.glyphBytes);
        if (!c.text.isEmpty())
            data.setText(c.text);
        if (!c.picture.isNull())
            data.setImageData(c.picture);
        if (!c.png.isEmpty())
            data.setData(QStringLiteral("image/png"), c.png);
        if (c.glyphBytes.isEmpty() && c.text.isEmpty() && c.picture.isNull() && c.png.isEmpty())
            data.setHtml(QStringLiteral("<b>bold</b>"));
        const glyphclip::Pasted decoded = desktopclipboard::decode(&data);
        EXPECT_EQ(decoded.glyphs, c.want);
        if (c.reason)
            EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason))) << decoded.reason.toStdString();
        else
            EXPECT_TRUE(decoded.ok()) << decoded.reason.toStdString();
    }
    const QMimeData empty;
    for (const QMimeData* nothing : {&empty, static_cast<const QMimeData*>(nullptr)})
        EXPECT_EQ(desktopclipboard::decode(nothing).reason, QStringLiteral("the clipboard is empty"));
}

} // namespace
