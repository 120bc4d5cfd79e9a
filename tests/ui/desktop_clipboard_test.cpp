// The glyphs' forms on the desktop clipboard, without a window: exact layouts, round trips of every
// form at every count and scale, the order in which a paste takes them, and refusals of malformed or
// hostile data.
#include <QBuffer>
#include <QMimeData>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/fonts.h"
#include "ui/DesktopClipboard.h"

namespace {

using desktopclipboard::CodedGlyphs;
using desktopclipboard::Decoded;
using model::GlyphDots;

// "A" as the font draws it; no row is its own mirror image top to bottom.
const GlyphDots kA = {{
    {0, 1, 1, 1, 0},
    {1, 0, 0, 0, 1},
    {1, 0, 0, 0, 1},
    {1, 1, 1, 1, 1},
    {1, 0, 0, 0, 1},
    {1, 0, 0, 0, 1},
    {0, 0, 0, 0, 0},
}};

// count glyphs of the sample font, codes from first on.
CodedGlyphs sampleGlyphs(int first, int count) {
    const model::FontDots font = testsupport::sampleFont();
    CodedGlyphs glyphs;
    for (int code = first; code < first + count; ++code)
        glyphs.push_back({code, font[static_cast<std::size_t>(code)]});
    return glyphs;
}

std::vector<GlyphDots> dotsOf(const CodedGlyphs& glyphs) {
    std::vector<GlyphDots> dots;
    for (const auto& glyph : glyphs)
        dots.push_back(glyph.dots);
    return dots;
}

QByteArray pngOf(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage blackPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

TEST(DesktopClipboardLayout, OneGlyphInEachForm) {
    const CodedGlyphs glyphs = {{65, kA}};
    // Layout 1, one glyph; code 65, its 7 row bytes.
    EXPECT_EQ(desktopclipboard::encodeGlyphs(glyphs), QByteArray::fromHex("01 00  41  0e 11 11 1f 11 11 00"));
    EXPECT_EQ(desktopclipboard::encodeText(glyphs), QStringLiteral("65\n"
                                                                   ".###.\n"
                                                                   "#...#\n"
                                                                   "#...#\n"
                                                                   "#####\n"
                                                                   "#...#\n"
                                                                   "#...#\n"
                                                                   ".....\n"
                                                                   "\n"));
}

// Two glyphs side by side, 8 pixels a dot: every pixel black where its dot is set, white elsewhere,
// the dot column between them included.
TEST(DesktopClipboardLayout, PictureOfTwoGlyphs) {
    GlyphDots full{};
    for (auto& row : full)
        row.fill(1);
    const QImage picture = desktopclipboard::encodePicture({{65, kA}, {255, full}});
    ASSERT_EQ(picture.size(), QSize(11 * 8, 7 * 8));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int column = x / 8, r = y / 8;
            const bool set = column < 5 ? kA[r][column] != 0 : column > 5;
            ASSERT_EQ(picture.pixel(x, y), set ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << ", " << y;
        }
}

// Each form read back gives the glyphs written, for one glyph, a few and all 256; the picture at
// several scales and through PNG bytes.
TEST(DesktopClipboardRoundTrip, EveryFormCountAndScale) {
    for (const int count : {1, 3, 256}) {
        SCOPED_TRACE(count);
        const CodedGlyphs glyphs = sampleGlyphs(256 - count, count);
        const std::vector<GlyphDots> want = dotsOf(glyphs);
        const Decoded fromBytes = desktopclipboard::decodeGlyphs(desktopclipboard::encodeGlyphs(glyphs));
        EXPECT_TRUE(fromBytes.ok()) << fromBytes.reason.toStdString();
        EXPECT_EQ(fromBytes.glyphs, want);
        const Decoded fromText = desktopclipboard::decodeText(desktopclipboard::encodeText(glyphs));
        EXPECT_TRUE(fromText.ok()) << fromText.reason.toStdString();
        EXPECT_EQ(fromText.glyphs, want);
        for (const int scale : {1, 2, 3, 8}) {
            SCOPED_TRACE(scale);
            const QImage picture = desktopclipboard::encodePicture(glyphs, scale);
            EXPECT_EQ(desktopclipboard::decodePicture(picture).glyphs, want);
            const QImage fromPng = QImage::fromData(pngOf(picture));
            EXPECT_EQ(desktopclipboard::decodePicture(fromPng).glyphs, want);
        }
    }
}

// Text written elsewhere: CR LF line ends, no empty line at the end, or several.
TEST(DesktopClipboardRoundTrip, TextLineEndsAndTheEnd) {
    const QString text = desktopclipboard::encodeText(sampleGlyphs(10, 2));
    const std::vector<GlyphDots> want = dotsOf(sampleGlyphs(10, 2));
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    for (const QString& variant : {crlf, text.chopped(2), text.chopped(1), text + QStringLiteral("\n\n")}) {
        const Decoded decoded = desktopclipboard::decodeText(variant);
        EXPECT_TRUE(decoded.ok()) << decoded.reason.toStdString();
        EXPECT_EQ(decoded.glyphs, want) << variant.toStdString();
    }
}

// A picture's dot is set where its middle pixel is darker than 50 % lightness, laid over white.
TEST(DesktopClipboardRoundTrip, PictureDotsByLightness) {
    struct Case {
        QRgb pixel;
        std::uint8_t set;
    };
    const Case cases[] = {
        {qRgb(0, 0, 0), 1},       {qRgb(255, 255, 255), 0}, {qRgb(127, 127, 127), 1},
        {qRgb(128, 128, 128), 0}, {qRgb(254, 0, 0), 1},     {qRgb(255, 0, 0), 0}, // exactly half
        {qRgb(0, 0, 255), 0},     {qRgba(0, 0, 0, 0), 0},   {qRgba(0, 0, 0, 255), 1},
        {qRgba(0, 0, 0, 100), 0}, {qRgba(0, 0, 0, 127), 0}, {qRgba(0, 0, 0, 128), 1}, // 127 over white
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pixel));
        // Scale 3: only the middle pixel of each square takes the colour, the rest stays white.
        QImage picture(15, 21, QImage::Format_ARGB32);
        picture.fill(qRgb(255, 255, 255));
        picture.setPixel(3 * 2 + 1, 3 * 4 + 1, c.pixel);
        const Decoded decoded = desktopclipboard::decodePicture(picture);
        ASSERT_TRUE(decoded.ok()) << decoded.reason.toStdString();
        GlyphDots want{};
        want[4][2] = c.set;
        EXPECT_EQ(decoded.glyphs, std::vector<GlyphDots>{want});
    }
}

// Malformed data of each form is refused with its reason, and gives no glyphs.
TEST(DesktopClipboardRefusal, MalformedGlyphData) {
    const QByteArray good = desktopclipboard::encodeGlyphs(sampleGlyphs(0, 2));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", QByteArray(), "cut short"},
        {"a version byte alone", good.left(1), "cut short"},
        {"another layout", QByteArray(1, '\x02') + good.mid(1), "layout 2"},
        {"one byte short", good.chopped(1), "17 bytes long, not 18 for 2 glyphs"},
        {"one byte more", good + QByteArray(1, '\0'), "19 bytes long, not 18 for 2 glyphs"},
        {"a count of 256 with 2 glyphs", QByteArray::fromHex("01ff") + good.mid(2),
         "not 2050 for 256 glyphs"},
        {"a row byte over 5 dots", good.left(good.size() - 1) + QByteArray(1, '\x20'), "glyph 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = desktopclipboard::decodeGlyphs(c.bytes);
        EXPECT_FALSE(decoded.ok());
        EXPECT_TRUE(decoded.glyphs.empty());
        EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason))) << decoded.reason.toStdString();
    }
}

TEST(DesktopClipboardRefusal, MalformedText) {
    const QString one = desktopclipboard::encodeText({{65, kA}});
    QString many;
    for (int i = 0; i < 257; ++i)
        many += one;
    struct Case {
        const char* name;
        QString text;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", QString(), "empty"},
        {"blank lines only", QStringLiteral("\n\n\r\n"), "empty"},
        {"a word", QStringLiteral("hello"), "line 1 of the text is not a character code"},
        {"code 256", QStringLiteral("256") + one.mid(2), "line 1 of the text is not a character code"},
        {"a signed code", QStringLiteral("+65") + one.mid(2), "line 1 of the text is not a character code"},
        {"no code line", one.mid(3), "line 1 of the text is not a character code"},
        {"a row of 6", QString(one).replace(QStringLiteral("#####"), QStringLiteral("######")),
         "line 5 of the text has 6 characters, not 5 dots"},
        {"a row of 4", QString(one).replace(QStringLiteral("#####"), QStringLiteral("####")),
         "line 5 of the text has 4 characters"},
        {"another character", QString(one).replace(QStringLiteral(".###."), QStringLiteral(".#o#.")),
         "line 2 of the text holds a character other than # and ."},
        {"a trailing blank", QString(one).replace(QStringLiteral("#####"), QStringLiteral("#### ")),
         "line 5 of the text holds a character other than"},
        {"cut within a glyph", one.left(21), "ends within a glyph"},
        {"no empty line between", one.chopped(1) + one, "line 9 of the text is not the empty line"},
        {"two empty lines between", one + QStringLiteral("\n") + one,
         "line 10 of the text is not a character"},
        {"257 glyphs", many, "more than 256 glyphs"},
        {"too long to be glyphs", QString(desktopclipboard::kMaxTextChars + 1, QLatin1Char('.')), "longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = desktopclipboard::decodeText(c.text);
        EXPECT_FALSE(decoded.ok());
        EXPECT_TRUE(decoded.glyphs.empty());
        EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason))) << decoded.reason.toStdString();
    }
}

TEST(DesktopClipboardRefusal, PicturesOfOtherSizes) {
    struct Case {
        int width, height;
        const char* reason;
    };
    const Case cases[] = {
        {6, 7, "6 x 7 pixels is not"},
        {5, 8, "is not"},
        {4, 7, "is not"},
        {5, 6, "is not"},
        {11, 14, "is not"},
        {12, 14, "is not"},
        {6 * 257 - 1, 7, "holds 257 glyphs, more than 256"},
        {0, 0, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        QImage picture;
        if (c.width > 0) {
            picture = blackPicture(QSize(c.width, c.height));
        }
        const Decoded decoded = desktopclipboard::decodePicture(picture);
        EXPECT_FALSE(decoded.ok());
        EXPECT_TRUE(decoded.glyphs.empty());
        EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason))) << decoded.reason.toStdString();
    }
    // 11 x 7 is two glyphs at scale 1, and 10 x 14 one at scale 2: both are read.
    for (const QSize size : {QSize(11, 7), QSize(10, 14)}) {
        const Decoded decoded = desktopclipboard::decodePicture(blackPicture(size));
        EXPECT_TRUE(decoded.ok()) << decoded.reason.toStdString();
    }
}

// All three forms in one QMimeData; a paste takes the private form first, then text that is glyphs,
// then a picture, and tells why when none serves.
TEST(DesktopClipboardMimeData, FormsAndTheirOrder) {
    const CodedGlyphs glyphs = sampleGlyphs(30, 3);
    const CodedGlyphs other = sampleGlyphs(100, 2);
    const std::unique_ptr<QMimeData> all = desktopclipboard::encode(glyphs);
    EXPECT_TRUE(all->hasFormat(QStringLiteral("application/x-fontedit-glyphs")));
    EXPECT_EQ(all->text(), desktopclipboard::encodeText(glyphs));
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
    const QString otherText = desktopclipboard::encodeText(other);
    const QImage otherPicture = desktopclipboard::encodePicture(other, 2);
    const Case cases[] = {
        {"glyph data before text",
         desktopclipboard::encodeGlyphs(glyphs),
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
         desktopclipboard::encodeText(glyphs),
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
        {"PNG bytes alone", {}, {}, {}, pngOf(otherPicture), dotsOf(other), nullptr},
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
        const Decoded decoded = desktopclipboard::decode(&data);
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

// The refusal names the clipboard's MIME types, at most twelve of them and none at full length
// when hostile, or says it holds nothing; and it says what the paste takes.
TEST(DesktopClipboardMimeData, RefusalNamesWhatIsHeld) {
    QMimeData html;
    html.setHtml(QStringLiteral("<b>bold</b>"));
    const QString held = desktopclipboard::refusalMessage(&html, QStringLiteral("a reason"));
    EXPECT_TRUE(held.startsWith(QStringLiteral("No glyphs to paste: a reason.\n\n"))) << held.toStdString();
    EXPECT_TRUE(held.contains(QStringLiteral("The clipboard holds: text/html."))) << held.toStdString();
    EXPECT_TRUE(held.contains(QStringLiteral("application/x-fontedit-glyphs")));
    EXPECT_TRUE(held.contains(QStringLiteral("'#' set, '.' clear")));
    EXPECT_TRUE(held.contains(QStringLiteral("picture of 5 x 7-dot glyphs")));

    QMimeData targets;
    targets.setData(QStringLiteral("TARGETS"), "x");
    targets.setData(QStringLiteral("text/plain"), "hello");
    targets.setData(QStringLiteral("TIMESTAMP"), "x");
    EXPECT_TRUE(desktopclipboard::refusalMessage(&targets, QStringLiteral("r"))
                    .contains(QStringLiteral("The clipboard holds: text/plain.\n")));

    QMimeData empty;
    for (const QMimeData* nothing :
         {static_cast<const QMimeData*>(&empty), static_cast<const QMimeData*>(nullptr)})
        EXPECT_TRUE(desktopclipboard::refusalMessage(nothing, QStringLiteral("r"))
                        .contains(QStringLiteral("The clipboard holds nothing.")));

    QMimeData hostile;
    for (int i = 0; i < 100; ++i)
        hostile.setData(QStringLiteral("application/x-type-%1-").arg(i, 3, 10, QLatin1Char('0')) +
                            QString(1000, QLatin1Char('x')),
                        "1");
    const QString capped = desktopclipboard::refusalMessage(&hostile, QStringLiteral("r"));
    EXPECT_LT(capped.size(), 2000);
    EXPECT_TRUE(capped.contains(QStringLiteral("application/x-type-011-")));
    EXPECT_FALSE(capped.contains(QStringLiteral("application/x-type-012-")));
    EXPECT_TRUE(capped.contains(QStringLiteral(" and 88 more.")));
}

} // namespace
