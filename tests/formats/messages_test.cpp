// The texts of formats/messages, and the counted nouns of the readers' refusals, read from small files
// on disk by the real readers with 1 and with 2 of each thing counted.
#include "formats/messages.h"

#include <QFile>
#include <gtest/gtest.h>

#include "formats/bdf.h"
#include "formats/glyphclip.h"
#include "formats/sheetbitmap.h"
#include "tests/support/fonts.h"
#include "tests/support/kind_samples.h"
#include "tests/support/temp_folder.h"

namespace {

using formats::messages::count;

// Just the number 1 takes the singular. 0 and -1 guard the two sides of it, and 11 would catch a
// rule that looks at the last digit alone.
TEST(MessagesCount, SaysOneInTheSingularAndAnyOtherNumberInThePlural) {
    const struct {
        qint64 n;
        const char* text;
    } cases[] = {
        {0, "0 glyphs"}, {1, "1 glyph"}, {2, "2 glyphs"}, {11, "11 glyphs"}, {-1, "-1 glyphs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(count(c.n, "glyph", "glyphs"), QLatin1String(c.text)) << c.n;
    // Both forms are passed whole, so a noun of several words works and no ending is ever added to
    // it.
    EXPECT_EQ(count(1, "bitmap row", "bitmap rows"), QStringLiteral("1 bitmap row"));
    EXPECT_EQ(formats::messages::notInFont(1), QStringLiteral("1 character not in the font"));
    EXPECT_EQ(formats::messages::notInFont(2), QStringLiteral("2 characters not in the font"));
}

TEST(MessagesSentence, EndsTheFailureAndItsReasonWithAFullStop) {
    EXPECT_EQ(formats::messages::sentence(QStringLiteral("\"a.lock\" cannot be locked"),
                                          QStringLiteral("Permission denied")),
              QStringLiteral("\"a.lock\" cannot be locked: Permission denied."));
    // With an empty reason the colon goes too, so the text does not end in ": .".
    EXPECT_EQ(formats::messages::sentence(QStringLiteral("\"a.lock\" cannot be locked"), {}),
              QStringLiteral("\"a.lock\" cannot be locked."));
}

// Builds BDF texts whose stated numbers are passed apart from the content they describe, so that a
// test can make the two disagree.
class CountedRefusals : public testsupport::TempFolderTest {
protected:
    // The number goes into CHARS as given and is not compared with the glyphs. These must be whole
    // blocks ending in a newline, because ENDFONT follows directly.
    static QByteArray bdf(int chars, const QByteArray& glyphs) {
        // STARTPROPERTIES must stay equal to the number of property lines after it, here 2, and
        // the ascent of 6 and descent of 1 add up to the box height of 7.
        return "STARTFONT 2.1\nFONT test\nSIZE 7 72 72\nFONTBOUNDINGBOX 5 7 0 -1\nSTARTPROPERTIES 2\n"
               "FONT_ASCENT 6\nFONT_DESCENT 1\nENDPROPERTIES\nCHARS " +
               QByteArray::number(chars) + "\n" + glyphs + "ENDFONT\n";
    }

    // The height reaches the BBX line alone: glyph(65, 2, "80\n") states 2 rows and holds 1.
    static QByteArray glyph(int encoding, int height, const QByteArray& rows) {
        // A box 1 dot wide still takes a whole byte a row in BDF, so 80 (binary 1000 0000) is its
        // one dot set.
        return "STARTCHAR g" + QByteArray::number(encoding) + "\nENCODING " + QByteArray::number(encoding) +
               "\nSWIDTH 857 0\nDWIDTH 6 0\nBBX 1 " + QByteArray::number(height) + " 0 0\nBITMAP\n" + rows +
               "ENDCHAR\n";
    }
};

TEST_F(CountedRefusals, BdfCountsItsGlyphsAndBitmapRows) {
    const QByteArray a = glyph(65, 1, "80\n");
    const QByteArray b = glyph(66, 1, "80\n");
    // Each font has one mismatch. The last two keep CHARS at 1 for their single glyph, so that the
    // bitmap rows are what is refused.
    const struct {
        const char* file;
        QByteArray text;
        const char* detail;
    } cases[] = {
        {"one-char.bdf", bdf(1, a + b), "CHARS gives 1 glyph, but the font has 2"},
        {"two-chars.bdf", bdf(2, a), "CHARS gives 2 glyphs, but the font has 1"},
        {"one-row.bdf", bdf(1, glyph(65, 2, "80\n")),
         "(encoding 65) has 1 bitmap row, but its BBX height is 2"},
        {"two-rows.bdf", bdf(1, glyph(65, 3, "80\n80\n")),
         "(encoding 65) has 2 bitmap rows, but its BBX height is 3"},
    };
    for (const auto& c : cases) {
        const formats::ReadResult result = formats::bdf::read(written(c.file, c.text));
        EXPECT_EQ(result.status, formats::ReadStatus::NotBdf) << c.file;
        // The row details start in mid-sentence, so the text is searched for and not compared
        // whole.
        EXPECT_TRUE(result.detail.contains(QLatin1String(c.detail)))
            << c.file << ": " << result.detail.toStdString();
        // The leading space keeps a number that ends in 1, such as 11, from matching.
        EXPECT_FALSE(result.detail.contains(QLatin1String(" 1 glyphs"))) << c.file;
    }
}

TEST(CountedPasteRefusals, TextCountsTheCharactersOfARow) {
    const struct {
        const char* row;
        const char* reason;
    } cases[] = {
        {"#", "line 3 of the text has 1 character, not 5 dots"},
        {"##", "line 3 of the text has 2 characters, not 5 dots"},
    };
    for (const auto& c : cases) {
        const QString text = QStringLiteral("65\n#####\n") + QLatin1String(c.row) +
                             QStringLiteral("\n#####\n#####\n#####\n#####\n#####\n");
        const formats::glyphclip::Decoded decoded = formats::glyphclip::decodeText(text);
        EXPECT_EQ(decoded.reason, QLatin1String(c.reason)) << c.row;
        EXPECT_TRUE(decoded.glyphs.empty());
    }
}

TEST_F(CountedRefusals, SheetBitmapCountsTheBitsOfAPixel) {
    // The two-colour sheet without its colour table, its header then saying 1 or 2 bits a pixel.
    const QByteArray noTable = testsupport::sheetBitmapWithoutColourTable();
    const struct {
        const char* file;
        char bits;
        const char* detail;
    } cases[] = {
        {"one.bmp", 1, "The picture has 1 bit per pixel but no colour table for them"},
        {"two.bmp", 2, "The picture has 2 bits per pixel but no colour table for them"},
    };
    for (const auto& c : cases) {
        QByteArray bytes = noTable;
        // Byte 28 is the low byte of the BMP header's bits per pixel, stored low byte first, so
        // this one byte can hold 1 or 2.
        bytes[28] = c.bits;
        const formats::ReadResult result = formats::sheetbitmap::read(written(c.file, bytes));
        EXPECT_EQ(result.status, formats::ReadStatus::NotSheetBitmap) << c.file;
        EXPECT_EQ(result.detail, QLatin1String(c.detail)) << c.file;
    }
}

} // namespace
