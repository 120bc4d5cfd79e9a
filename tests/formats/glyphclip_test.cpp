// The glyphs' forms on a desktop clipboard: exact layouts, round trips of every form at every count
// and scale, refusals of malformed or hostile data, the order in which a paste takes the forms a
// clipboard offers, and the message of a paste that took nothing.
#include "formats/glyphclip.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "formats/picturegrid.h"
#include "tests/support/coded_glyphs.h"
#include "tests/support/large_png.h"

namespace {

namespace glyphclip = formats::glyphclip;
using glyphclip::CodedGlyphs;
using glyphclip::Decoded;
using glyphclip::Fetched;
using model::GlyphDots;
using testsupport::blackPicture;
using testsupport::dotsOf;
using testsupport::pictureBytes;
using testsupport::sampleGlyphs;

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

TEST(GlyphClipLayout, OneGlyphInEachForm) {
    const CodedGlyphs glyphs = {{65, kA}};
    // Layout 1, one glyph; code 65, its 7 row bytes.
    EXPECT_EQ(glyphclip::encodeGlyphs(glyphs), QByteArray::fromHex("01 00  41  0e 11 11 1f 11 11 00"));
    EXPECT_EQ(glyphclip::encodeText(glyphs), QStringLiteral("65\n"
                                                            ".###.\n"
                                                            "#...#\n"
                                                            "#...#\n"
                                                            "#####\n"
                                                            "#...#\n"
                                                            "#...#\n"
                                                            ".....\n"
                                                            "\n"));
}

// Text art: every glyph with its code and name (an ampersand shown once), in the text form a paste
// reads back whole; and two fonts side by side, only where they differ.
TEST(GlyphClipLayout, TextArtOfFonts) {
    const model::FontDots font = testsupport::sampleFont();
    const QString art = glyphclip::textArt(font);
    const QStringList lines = art.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 256 * 9 + 1);
    for (const auto& [code, line] : std::vector<std::pair<int, const char*>>{
             {0, "0 (None)"}, {38, "38 &"}, {65, "65 A"}, {229, "229 \"2nd\" & insert lock"}}) {
        EXPECT_EQ(lines[code * 9], QLatin1String(line));
    }
    EXPECT_EQ(art.section(QLatin1Char('\n'), 65 * 9 + 1, 65 * 9 + 7),
              glyphclip::encodeText({{65, font[65]}}).section(QLatin1Char('\n'), 1, 7));
    // With CR LF line ends it still fits the text a paste reads.
    QString crlf = art;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_LE(crlf.size(), glyphclip::kMaxTextChars);
    const Decoded back = glyphclip::decodeText(crlf);
    ASSERT_TRUE(back.ok()) << back.reason.toStdString();
    EXPECT_EQ(back.glyphs, std::vector<GlyphDots>(font.begin(), font.end()));

    EXPECT_EQ(glyphclip::sideBySide(font, font), QString());
    model::FontDots changed = font;
    changed[65] = kA;
    changed[255][6][4] = 0;
    // Row r of the glyph as the text form writes it.
    const auto row = [](const GlyphDots& glyph, int r) {
        return glyphclip::encodeText({{0, glyph}}).section(QLatin1Char('\n'), r + 1, r + 1);
    };
    QString want = QStringLiteral("65 A\n");
    for (int r = 0; r < 7; ++r)
        want += row(font[65], r) + QStringLiteral("   ") + row(kA, r) + QLatin1Char('\n');
    want += QStringLiteral("\n255 (None)\n#####   #####\n#####   #####\n#####   #####\n#####   #####\n"
                           "#####   #####\n#####   #####\n#####   ####.\n\n");
    EXPECT_EQ(glyphclip::sideBySide(font, changed), want);
}

// Two glyphs side by side, 8 pixels a dot: every pixel black where its dot is set, white elsewhere,
// the dot column between them included.
TEST(GlyphClipLayout, PictureOfTwoGlyphs) {
    GlyphDots full{};
    for (auto& row : full)
        row.fill(1);
    const QImage picture = glyphclip::encodePicture({{65, kA}, {255, full}});
    ASSERT_EQ(picture.size(), QSize(11 * 8, 7 * 8));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int column = x / 8, r = y / 8;
            const bool set = column < 5 ? kA[r][column] != 0 : column > 5;
            ASSERT_EQ(picture.pixel(x, y), set ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << x << ", " << y;
        }
}

// Each form read back gives the glyphs written, for one glyph, a few and all 256; the picture at
// several scales, and as PNG and BMP bytes (Qt writes no GIF).
TEST(GlyphClipRoundTrip, EveryFormCountAndScale) {
    for (const int count : {1, 3, 256}) {
        SCOPED_TRACE(count);
        const CodedGlyphs glyphs = sampleGlyphs(256 - count, count);
        const std::vector<GlyphDots> want = dotsOf(glyphs);
        const Decoded fromBytes = glyphclip::decodeGlyphs(glyphclip::encodeGlyphs(glyphs));
        EXPECT_TRUE(fromBytes.ok()) << fromBytes.reason.toStdString();
        EXPECT_EQ(fromBytes.glyphs, want);
        const Decoded fromText = glyphclip::decodeText(glyphclip::encodeText(glyphs));
        EXPECT_TRUE(fromText.ok()) << fromText.reason.toStdString();
        EXPECT_EQ(fromText.glyphs, want);
        for (const int scale : {1, 2, 3, 8}) {
            SCOPED_TRACE(scale);
            const QImage picture = glyphclip::encodePicture(glyphs, scale);
            EXPECT_EQ(glyphclip::decodePicture(picture).glyphs, want);
            for (const char* format : {"PNG", "BMP"}) {
                const Decoded fromFile = glyphclip::decodePictureBytes(pictureBytes(picture, format));
                EXPECT_TRUE(fromFile.ok()) << format << ": " << fromFile.reason.toStdString();
                EXPECT_EQ(fromFile.glyphs, want) << format;
            }
        }
    }
}

// Text written elsewhere: CR LF line ends, no empty line at the end, or several; names after the codes.
TEST(GlyphClipRoundTrip, TextLineEndsAndTheEnd) {
    const QString text = glyphclip::encodeText(sampleGlyphs(10, 2));
    const std::vector<GlyphDots> want = dotsOf(sampleGlyphs(10, 2));
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Code lines with the characters' names after them, as text art writes them, read the same.
    const QString named = glyphclip::encodeText(sampleGlyphs(10, 2), glyphclip::Names::With);
    ASSERT_NE(named, text);
    for (const QString& variant :
         {crlf, text.chopped(2), text.chopped(1), text + QStringLiteral("\n\n"), named}) {
        const Decoded decoded = glyphclip::decodeText(variant);
        EXPECT_TRUE(decoded.ok()) << decoded.reason.toStdString();
        EXPECT_EQ(decoded.glyphs, want) << variant.toStdString();
    }
}

// Text art as people type it: without the code lines (one glyph, or several with an empty line
// between), or with lines that end in CR alone, as a BDF font's may; the glyphs read as from the
// text that copy writes.
TEST(GlyphClipRoundTrip, TypedTextArt) {
    const CodedGlyphs three = sampleGlyphs(40, 3);
    const std::vector<GlyphDots> want = dotsOf(three);
    const QString text = glyphclip::encodeText(three);
    const auto codeless = [](const CodedGlyphs& glyphs) {
        QStringList blocks;
        for (const auto& glyph : glyphs)
            blocks += glyphclip::encodeText({glyph}).section(QLatin1Char('\n'), 1, model::kGlyphHeight);
        return blocks.join(QStringLiteral("\n\n"));
    };
    const auto endingIn = [](QString lines, const char* end) {
        return lines.replace(QLatin1Char('\n'), QLatin1String(end));
    };
    const struct {
        const char* name;
        QString text;
        std::vector<GlyphDots> glyphs;
    } cases[] = {
        {"one glyph without its code", codeless({three[0]}), {want[0]}},
        {"one glyph without its code, ending in a line end",
         codeless({three[0]}) + QStringLiteral("\n"),
         {want[0]}},
        {"three glyphs without their codes", codeless(three), want},
        {"with and without codes", glyphclip::encodeText({three[0]}) + codeless({three[1], three[2]}), want},
        {"CR line ends", endingIn(text, "\r"), want},
        {"CR line ends, no codes", endingIn(codeless(three), "\r") + QStringLiteral("\r"), want},
        {"CR LF and CR mixed",
         endingIn(text, "\r\n").replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\r")), want},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = glyphclip::decodeText(c.text);
        EXPECT_TRUE(decoded.ok()) << decoded.reason.toStdString();
        EXPECT_EQ(decoded.glyphs, c.glyphs) << c.text.toStdString();
    }
}

// A picture's dot is set where its middle pixel is darker than 50 % lightness, laid over white.
TEST(GlyphClipRoundTrip, PictureDotsByLightness) {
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
        GlyphDots want{};
        want[4][2] = c.set;
        const Decoded decoded = glyphclip::decodePicture(picture);
        ASSERT_TRUE(decoded.ok()) << decoded.reason.toStdString();
        EXPECT_EQ(decoded.glyphs, std::vector<GlyphDots>{want});
        // The same through PNG bytes, which keep the alpha.
        EXPECT_EQ(glyphclip::decodePictureBytes(pictureBytes(picture, "PNG")).glyphs,
                  std::vector<GlyphDots>{want});
    }
}

// Malformed data of each form is refused with its reason, and gives no glyphs.
TEST(GlyphClipRefusal, MalformedGlyphData) {
    const QByteArray good = glyphclip::encodeGlyphs(sampleGlyphs(0, 2));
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
        const Decoded decoded = glyphclip::decodeGlyphs(c.bytes);
        EXPECT_FALSE(decoded.ok());
        EXPECT_TRUE(decoded.glyphs.empty());
        EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason))) << decoded.reason.toStdString();
    }
}

TEST(GlyphClipRefusal, MalformedText) {
    const QString one = glyphclip::encodeText({{65, kA}});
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
        {"blank lines only", QStringLiteral("\n\n\r\n\r\r"), "empty"},
        {"a word", QStringLiteral("hello"), "line 1 of the text is not a character code"},
        {"code 256", QStringLiteral("256") + one.mid(2), "line 1 of the text is not a character code"},
        {"a signed code", QStringLiteral("+65") + one.mid(2), "line 1 of the text is not a character code"},
        {"no code line and a row of 4", one.mid(4), "line 1 of the text is not a character code"},
        {"no code line, cut within the glyph", one.mid(3).left(35), "ends within a glyph"},
        {"no code lines, two empty lines between", one.mid(3) + QStringLiteral("\n") + one.mid(3),
         "line 9 of the text is not a character code"},
        {"CR line ends, a row of 6",
         QString(one)
             .replace(QStringLiteral("#####"), QStringLiteral("######"))
             .replace(QLatin1Char('\n'), QLatin1Char('\r')),
         "line 5 of the text has 6 characters, not 5 dots"},
        {"a name run into the code", QStringLiteral("65A") + one.mid(2),
         "line 1 of the text is not a character code"},
        {"a space before the code", QStringLiteral(" 65 A") + one.mid(2),
         "line 1 of the text is not a character code"},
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
        {"too long to be glyphs", QString(glyphclip::kMaxTextChars + 1, QLatin1Char('.')), "longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = glyphclip::decodeText(c.text);
        EXPECT_FALSE(decoded.ok());
        EXPECT_TRUE(decoded.glyphs.empty());
        EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason))) << decoded.reason.toStdString();
    }
}

TEST(GlyphClipRefusal, PicturesOfOtherSizes) {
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
        const Decoded decoded = glyphclip::decodePicture(picture);
        EXPECT_FALSE(decoded.ok());
        EXPECT_TRUE(decoded.glyphs.empty());
        EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason))) << decoded.reason.toStdString();
    }
    // 11 x 7 is two glyphs at scale 1, and 10 x 14 one at scale 2: both are read.
    for (const QSize size : {QSize(11, 7), QSize(10, 14)}) {
        const Decoded decoded = glyphclip::decodePicture(blackPicture(size));
        EXPECT_TRUE(decoded.ok()) << decoded.reason.toStdString();
    }
}

// Picture bytes are read only as PNG, GIF or BMP, and only up to the picture grid's pixel bound: a
// picture larger than that is refused for its size before it is decoded.
TEST(GlyphClipRefusal, PictureBytes) {
    const QByteArray png = pictureBytes(glyphclip::encodePicture(sampleGlyphs(65, 2), 2), "PNG");
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"20000 x 20000 pixels", testsupport::whitePng(20000, 20000),
         "the picture of 20000 x 20000 pixels is larger than the 16777216 pixels a paste reads"},
        {"one pixel over the bound", testsupport::whitePng(4097, 4096), "4097 x 4096 pixels is larger"},
        {"no bytes", QByteArray(), "cannot be read as PNG, GIF or BMP"},
        {"a JPEG", pictureBytes(blackPicture(QSize(11, 7)), "JPEG"), "cannot be read as PNG, GIF or BMP"},
        {"a PNG cut short", png.left(png.size() / 2), "cannot be read"},
        {"a picture of 4096 x 4096 pixels", testsupport::whitePng(4096, 4096), "is not 5 x 7-dot glyphs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = glyphclip::decodePictureBytes(c.bytes);
        EXPECT_TRUE(decoded.glyphs.empty());
        EXPECT_TRUE(decoded.reason.contains(QLatin1String(c.reason))) << decoded.reason.toStdString();
    }
}

// A clipboard held in memory: the types offered, and what each gives; the types fetched are kept.
class HeldTypes : public glyphclip::Source {
public:
    std::optional<QStringList> offered;
    std::map<QString, Fetched> forms;
    QStringList fetched;
    bool listStillSending = false; // no list offered: its owner was still sending it

    std::optional<QStringList> types() override { return offered; }
    bool typesStillSending() const override { return listStillSending; }
    Fetched fetch(const QString& type, qsizetype limit) override {
        fetched.append(type);
        const auto form = forms.find(type);
        if (form == forms.end())
            return {};
        if (form->second.bytes.size() > limit)
            return {Fetched::Status::TooLarge, {}, {}};
        return form->second;
    }
};

Fetched bytesOf(const QByteArray& bytes) {
    return {Fetched::Status::Ok, bytes, {}};
}

// A paste takes the private form, else text that is glyphs, else a picture, fetching no more forms
// than it needs; an owner that stops answering at any step ends it there.
TEST(GlyphClipPaste, FormsTakenInOrder) {
    const CodedGlyphs glyphs = sampleGlyphs(30, 3);
    const CodedGlyphs other = sampleGlyphs(100, 2);
    const QByteArray glyphBytes = glyphclip::encodeGlyphs(glyphs);
    const QByteArray text = glyphclip::encodeText(glyphs).toUtf8();
    const QByteArray otherPng = pictureBytes(glyphclip::encodePicture(other, 2), "PNG");
    const QByteArray otherBmp = pictureBytes(glyphclip::encodePicture(other, 3), "BMP");
    const QString privateType = QString::fromLatin1(glyphclip::kGlyphsMimeType);
    const Fetched noAnswer{Fetched::Status::NoAnswer, {}, {}};
    const Fetched stillSending{Fetched::Status::StillSending, {}, {}};
    const Fetched qtImage{Fetched::Status::Ok, {}, glyphclip::encodePicture(other, 4)};
    struct Case {
        const char* name;
        std::optional<QStringList> types;
        std::map<QString, Fetched> forms;
        std::vector<GlyphDots> want;
        const char* reason;        // refused with this reason when not null
        const char* fetched;       // the types fetched, in order, joined by spaces
        bool answered = true;      // the owner answered
        bool stillSending = false; // it had begun to, and was still sending
    };
    const QStringList all = {privateType, QStringLiteral("text/plain"), QStringLiteral("image/png")};
    const QStringList textAndPictures = {QStringLiteral("text/plain;charset=utf-8"),
                                         QStringLiteral("image/bmp"), QStringLiteral("image/png"),
                                         QStringLiteral("application/x-qt-image")};
    const Case cases[] = {
        {"private form first",
         all,
         {{privateType, bytesOf(glyphBytes)}},
         dotsOf(glyphs),
         nullptr,
         "application/x-fontedit-glyphs"},
        {"broken private form refused, nothing else fetched",
         all,
         {{privateType, bytesOf("\x01")}},
         {},
         "cut short",
         "application/x-fontedit-glyphs"},
        {"private form too long",
         all,
         {{privateType, bytesOf(QByteArray(70000, '\1'))}},
         {},
         "longer than 65536 bytes",
         "application/x-fontedit-glyphs"},
        {"text that is glyphs before any picture",
         textAndPictures,
         {{QStringLiteral("text/plain"), bytesOf(text)}},
         dotsOf(glyphs),
         nullptr,
         "text/plain"},
        {"PNG first of the pictures when the text is not glyphs",
         textAndPictures,
         {{QStringLiteral("text/plain"), bytesOf("hello")}, {QStringLiteral("image/png"), bytesOf(otherPng)}},
         dotsOf(other),
         nullptr,
         "text/plain image/png"},
        {"BMP bytes",
         QStringList{QStringLiteral("image/bmp")},
         {{QStringLiteral("image/bmp"), bytesOf(otherBmp)}},
         dotsOf(other),
         nullptr,
         "image/bmp"},
        {"a picture held decoded",
         QStringList{QStringLiteral("application/x-qt-image")},
         {{QStringLiteral("application/x-qt-image"), qtImage}},
         dotsOf(other),
         nullptr,
         "application/x-qt-image"},
        {"an unreadable picture's reason",
         QStringList{QStringLiteral("image/png")},
         {{QStringLiteral("image/png"), bytesOf("\x89PNG junk")}},
         {},
         "cannot be read",
         "image/png"},
        {"the text's reason when no picture",
         QStringList{QStringLiteral("text/plain"), QStringLiteral("text/html")},
         {{QStringLiteral("text/plain"), bytesOf("hello")}},
         {},
         "line 1 of the text",
         "text/plain"},
        {"text too long",
         QStringList{QStringLiteral("text/plain")},
         {{QStringLiteral("text/plain"), bytesOf(QByteArray(glyphclip::kMaxTextBytes + 1, '.'))}},
         {},
         "the text is longer than 256 glyphs can be",
         "text/plain"},
        {"nothing it takes",
         QStringList{QStringLiteral("text/html")},
         {},
         {},
         "nothing this command takes",
         ""},
        {"only the protocol's own types",
         QStringList{QStringLiteral("TARGETS")},
         {},
         {},
         "nothing this command takes",
         ""},
        {"empty", QStringList(), {}, {}, "the clipboard is empty", ""},
        {"no answer to the types", std::nullopt, {}, {}, "did not answer within 3 seconds", "", false},
        {"no answer for the private form",
         all,
         {{privateType, noAnswer}},
         {},
         "did not answer",
         "application/x-fontedit-glyphs",
         false},
        {"no answer for the text",
         textAndPictures,
         {{QStringLiteral("text/plain"), noAnswer}},
         {},
         "did not answer",
         "text/plain",
         false},
        {"no answer for the picture",
         textAndPictures,
         {{QStringLiteral("text/plain"), bytesOf("hello")}, {QStringLiteral("image/png"), noAnswer}},
         {},
         "did not answer",
         "text/plain image/png",
         false},
        // Begun but not finished is told apart from no answer at all.
        {"the list of types still coming",
         std::nullopt,
         {},
         {},
         "was still sending after 3 seconds",
         "",
         false,
         true},
        {"the private form still coming",
         all,
         {{privateType, stillSending}},
         {},
         "was still sending after 3 seconds",
         "application/x-fontedit-glyphs",
         false,
         true},
        {"the text still coming",
         textAndPictures,
         {{QStringLiteral("text/plain"), stillSending}},
         {},
         "was still sending",
         "text/plain",
         false,
         true},
        {"the picture still coming",
         textAndPictures,
         {{QStringLiteral("text/plain"), bytesOf("hello")}, {QStringLiteral("image/png"), stillSending}},
         {},
         "was still sending",
         "text/plain image/png",
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeldTypes held;
        held.offered = c.types;
        held.forms = c.forms;
        held.listStillSending = c.stillSending && !c.types;
        const glyphclip::Pasted pasted = glyphclip::paste(held);
        EXPECT_EQ(pasted.glyphs, c.want);
        if (c.reason)
            EXPECT_TRUE(pasted.reason.contains(QLatin1String(c.reason))) << pasted.reason.toStdString();
        else
            EXPECT_TRUE(pasted.ok()) << pasted.reason.toStdString();
        EXPECT_EQ(held.fetched.join(QLatin1Char(' ')), QLatin1String(c.fetched));
        EXPECT_EQ(pasted.answered, c.answered);
        EXPECT_EQ(pasted.stillSending, c.stillSending);
    }
}

// The refusal names the types the owner offered, at most twelve of them and none at full length
// when hostile, or says it holds nothing; and it says what the paste takes. The clipboard protocol's
// own types, and the name Qt adds for a picture offered in another type, are not named.
TEST(GlyphClipPaste, RefusalNamesWhatIsOffered) {
    const auto refusal = [](const QStringList& types, const QByteArray& text = "hello") {
        HeldTypes held;
        held.offered = types;
        held.forms[QStringLiteral("text/plain")] = bytesOf(text);
        held.forms[QStringLiteral("image/png")] = bytesOf("junk");
        return glyphclip::refusalMessage(glyphclip::paste(held));
    };
    const QString held = refusal({QStringLiteral("text/html")});
    EXPECT_EQ(held.section(QStringLiteral("\n\n"), 0, 1),
              QStringLiteral("No glyphs to paste: the clipboard holds nothing this command takes.\n\n"
                             "The clipboard holds: text/html."));
    EXPECT_TRUE(held.contains(QStringLiteral("application/x-fontedit-glyphs")));
    EXPECT_TRUE(held.contains(QStringLiteral("'#' set, '.' clear")));
    EXPECT_TRUE(held.contains(QStringLiteral("picture of 5 x 7-dot glyphs")));

    struct Case {
        const char* name;
        QStringList types;
        const char* holds;
    };
    const Case cases[] = {
        {"the protocol's own types",
         {"TARGETS", "text/plain", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS"},
         "The clipboard holds: text/plain.\n"},
        {"Qt's name beside a picture type",
         {"image/png", "application/x-qt-image"},
         "The clipboard holds: image/png.\n"},
        {"Qt's name alone", {"application/x-qt-image"}, "The clipboard holds: application/x-qt-image.\n"},
        {"a type offered twice", {"text/plain", "text/plain"}, "The clipboard holds: text/plain.\n"},
        {"nothing", {}, "The clipboard holds nothing.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString message = refusal(c.types);
        EXPECT_TRUE(message.contains(QLatin1String(c.holds))) << message.toStdString();
    }

    QStringList hostile;
    for (int i = 0; i < 100; ++i)
        hostile.append(QStringLiteral("application/x-type-%1-").arg(i, 3, 10, QLatin1Char('0')) +
                       QString(1000, QLatin1Char('x')));
    const QString capped = refusal(hostile);
    EXPECT_LT(capped.size(), 2000);
    EXPECT_TRUE(capped.contains(QStringLiteral("application/x-type-011-")));
    EXPECT_FALSE(capped.contains(QStringLiteral("application/x-type-012-")));
    EXPECT_TRUE(capped.contains(QStringLiteral(" and 88 more.")));

    // An owner that does not answer: the message says so, and names no types it cannot know.
    HeldTypes silent;
    const QString unanswered = glyphclip::refusalMessage(glyphclip::paste(silent));
    EXPECT_TRUE(unanswered.startsWith(QStringLiteral(
        "No glyphs to paste: the program that holds the clipboard did not answer within 3 seconds.\n\n")))
        << unanswered.toStdString();
    EXPECT_FALSE(unanswered.contains(QStringLiteral("The clipboard holds")));

    // One that began to answer and was still sending: told so, not as one that did not answer.
    HeldTypes sending;
    sending.offered = QStringList{QStringLiteral("text/plain")};
    sending.forms[QStringLiteral("text/plain")] = {Fetched::Status::StillSending, {}, {}};
    const QString unfinished = glyphclip::refusalMessage(glyphclip::paste(sending));
    EXPECT_EQ(
        unfinished,
        QStringLiteral("No glyphs to paste: the program that holds the clipboard was still sending after 3 "
                       "seconds.\n\nIt began to answer but had not finished; it may be slow or busy. Try "
                       "again in a moment, or copy fewer glyphs in that program."));
}

} // namespace
