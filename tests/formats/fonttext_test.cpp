/*
 * Checks the text form of a font: one number per dot, where 0 stands for a set dot and any other
 * number for a clear one. The in-memory tests pin the exact bytes that encode gives, then feed
 * decode its own output and hand-made variants to fix what counts as a number, a separator and the
 * end of the input. The FontTextFile tests repeat the round trip through write and read on real
 * paths, and add what only files show: failed opens, reading in pieces and stopping early. Random
 * fonts come from fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "formats/fonttext.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

using formats::ReadStatus;
namespace fonttext = formats::fonttext;

// n copies of a number, one per line with the given line end.
QByteArray numbers(int n, const char* number, const char* lineEnd = "\r\n") {
    QByteArray out;
    for (int i = 0; i < n; ++i) {
        out += number;
        out += lineEnd;
    }
    return out;
}

TEST(FontText, AnAllClearFontIs8960LinesOf255) {
    // 256 glyphs of 7 rows by 5 columns make 8960 numbers, and " 255 " with its line end takes 7
    // bytes: 8960 * 7 = 62720.
    const QByteArray bytes = fonttext::encode(model::FontDots{});
    EXPECT_EQ(bytes.size(), 62720);
    EXPECT_EQ(bytes, numbers(8960, " 255 "));
}

TEST(FontText, ASetDotIsALineOfZeroTwoBytesShorter) {
    model::FontDots dots{};
    dots[0][0][0] = 1;
    const QByteArray bytes = fonttext::encode(dots);
    EXPECT_EQ(bytes.size(), 62718);
    EXPECT_TRUE(bytes.startsWith(" 0 \r\n 255 \r\n"));

    const model::FontDots random = testsupport::randomFont(7);
    // Each set dot trades a 7-byte line for the 5-byte " 0 " line, so the size depends on the
    // number of set dots alone and not on where they are.
    EXPECT_EQ(fonttext::encode(random).size(), 62720 - 2 * testsupport::setDotCount(random));
    EXPECT_EQ(fonttext::encode(testsupport::filledFont(1)), numbers(8960, " 0 "));
}

TEST(FontText, NumbersRunByCharacterThenRowThenColumn) {
    const struct {
        int glyph, row, column;
    } cases[] = {{0, 0, 0}, {0, 0, 4}, {0, 1, 0}, {0, 6, 4}, {1, 0, 0}, {65, 3, 2}, {255, 6, 4}};
    for (const auto& c : cases) {
        model::FontDots dots{};
        dots[c.glyph][c.row][c.column] = 1;
        // Splitting at the line feed leaves the carriage return on each piece, and an empty piece
        // after the last line end, which the loop below does not reach.
        const QList<QByteArray> lines = fonttext::encode(dots).split('\n');
        // A glyph takes 35 numbers and a row 5. Glyph 65, row 3, column 2 gives 2275 + 15 + 2 =
        // 2292, and the last case, {255, 6, 4}, gives 8959.
        const int k = 35 * c.glyph + 5 * c.row + c.column;
        for (int i = 0; i < 8960; ++i)
            ASSERT_EQ(lines[i], i == k ? " 0 \r" : " 255 \r") << k << " line " << i;

        // The reader puts number k back in the same place.
        const formats::ReadResult read = fonttext::decode(fonttext::encode(dots));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.dots, dots);
    }
}

TEST(FontText, EncodedFontsDecodeToTheSameDots) {
    for (unsigned seed = 0; seed < 20; ++seed) {
        const model::FontDots dots = testsupport::randomFont(seed);
        const formats::ReadResult read = fonttext::decode(fonttext::encode(dots));
        ASSERT_TRUE(read.ok()) << seed;
        EXPECT_EQ(read.dots, dots) << seed;
    }
}

TEST(FontText, OnlyZeroIsASetDot) {
    // The long numbers guard against overflow: 4294967296 is 2 to the 32nd, which would become 0,
    // a set dot, if it were cut to 32 bits. Signs and leading zeros do not change the value, so
    // "-0" and "000" are set and "0010" is clear.
    const struct {
        const char* number;
        std::uint8_t dot;
    } cases[] = {{"0", 1},          {"-0", 1},         {"+0", 1}, {"000", 1},  {"1", 0},
                 {"255", 0},        {"-1", 0},         {"+7", 0}, {"0010", 0}, {"99999999999999999999999", 0},
                 {"4294967296", 0}, {"-2147483648", 0}};
    for (const auto& c : cases) {
        const QByteArray text = QByteArray(c.number) + " " + numbers(8959, "255", " ");
        const formats::ReadResult read = fonttext::decode(text);
        ASSERT_TRUE(read.ok()) << c.number;
        EXPECT_EQ(read.dots[0][0][0], c.dot) << c.number;
        // The neighbour must stay clear, which shows that the number under test was taken as
        // exactly one number.
        EXPECT_EQ(read.dots[0][0][1], 0) << c.number;
    }
}

TEST(FontText, AnyWhiteSpaceSeparatesNumbers) {
    const model::FontDots dots = testsupport::randomFont(3);
    const QByteArray own = fonttext::encode(dots);
    QByteArray lf = own;
    lf.replace("\r\n", "\n");
    QByteArray oneLine = own;
    oneLine.replace("\r\n", "\t");
    QByteArray sevenPerLine;
    // simplified() trims the ends and turns each run of white space into one blank, so the split
    // yields just the 8960 numbers with no empty entries.
    const QList<QByteArray> values = own.simplified().split(' ');
    for (int i = 0; i < values.size(); ++i)
        sevenPerLine += values[i] + (i % 7 == 6 ? "\r\n" : "  ");
    for (const QByteArray& text : {lf, oneLine, sevenPerLine, "\v\f" + own + "\n\n  "}) {
        const formats::ReadResult read = fonttext::decode(text);
        ASSERT_TRUE(read.ok()) << read.detail.toStdString();
        EXPECT_EQ(read.dots, dots);
    }
}

TEST(FontText, ASignStartsTheNextNumber) {
    // As the C scan format " %d " reads: "0-0" is the two numbers 0 and -0, "1+0" are 1 and +0.
    const formats::ReadResult read = fonttext::decode("0-0 1+0" + numbers(8956, " 1"));
    ASSERT_TRUE(read.ok()) << read.detail.toStdString();
    EXPECT_EQ(read.dots[0][0][0], 1);
    EXPECT_EQ(read.dots[0][0][1], 1);
    EXPECT_EQ(read.dots[0][0][2], 0);
    EXPECT_EQ(read.dots[0][0][3], 1);
    EXPECT_EQ(read.dots[0][0][4], 0);
}

TEST(FontText, WhatFollowsThe8960thNumberIsIgnored) {
    const model::FontDots dots = testsupport::randomFont(4);
    const QByteArray own = fonttext::encode(dots);
    // The last tail needs its explicit length, because a plain C string would end at its zero
    // byte.
    for (const QByteArray& tail :
         {QByteArray(" 0 0 0\r\n"), QByteArray("not a number"), QByteArray("-"), QByteArray("\x00\xFF", 2)}) {
        const formats::ReadResult read = fonttext::decode(own + tail);
        ASSERT_TRUE(read.ok()) << tail.toStdString();
        EXPECT_EQ(read.dots, dots);
    }
    // The 8960th number ends at the first byte that is no digit, even without white space after it.
    const formats::ReadResult glued = fonttext::decode(numbers(8959, "255") + "0abc");
    ASSERT_TRUE(glued.ok());
    // Glyph 255, row 6, column 4 is the place of number 8959 counted from 0, the final one.
    EXPECT_EQ(glued.dots[255][6][4], 1);
}

TEST(FontText, ByteTwentySixEndsTheInput) {
    const model::FontDots dots = testsupport::randomFont(5);
    const QByteArray own = fonttext::encode(dots);
    const formats::ReadResult after = fonttext::decode(own + "\x1A" + "garbage 0 0 0");
    ASSERT_TRUE(after.ok());
    EXPECT_EQ(after.dots, dots);

    // A number directly before it is complete.
    QByteArray glued = own;
    glued.chop(3); // the last line's trailing blank and line end
    // The "9" stands in its own literal because a hex escape takes in every hex digit that follows
    // it. Byte 26 must keep this digit from joining the last number: a final "0" read as "09"
    // would turn a set dot clear.
    const formats::ReadResult gluedRead = fonttext::decode(glued + "\x1A" + "9");
    ASSERT_TRUE(gluedRead.ok());
    EXPECT_EQ(gluedRead.dots, dots);

    // Before the last number it cuts the font short.
    const formats::ReadResult early = fonttext::decode(numbers(100, " 0 ") + "\x1A" + numbers(8860, " 0 "));
    // The two runs hold 100 + 8860 = 8960 numbers, so only the byte between them can cause the
    // refusal.
    EXPECT_EQ(early.status, ReadStatus::NotFontText);
}

TEST(FontText, TooFewNumbersOrTextThatIsNoNumberIsRefused) {
    // Where a bad piece stands before or between the runs, the good numbers alone still add up to
    // 8960, so it is the piece that is refused and not the count. The runs of 35 and 8959 test the
    // count, the latter also with a lone sign, which does not pass for the missing number.
    const QByteArray cases[] = {
        "",
        "   \r\n\r\n",
        numbers(35, " 0 "),
        numbers(8959, " 0 "),
        "abc" + numbers(8960, " 0 "),
        numbers(100, " 0 ") + "x" + numbers(8860, " 0 "),
        numbers(100, " 0 ") + "1.5" + numbers(8860, " 0 "),
        numbers(100, " 0 ") + "- 1" + numbers(8860, " 0 "),
        numbers(100, " 0 ") + "+" + numbers(8860, " 0 "),
        numbers(8959, " 0 ") + "-",
        numbers(100, " 0 ") + "0x10" + numbers(8860, " 0 "),
        numbers(100, " 0 ") + QByteArray(" \0 ", 3) + numbers(8860, " 0 "),
    };
    for (const QByteArray& text : cases) {
        const formats::ReadResult read = fonttext::decode(text);
        EXPECT_EQ(read.status, ReadStatus::NotFontText) << text.left(40).toStdString();
        EXPECT_FALSE(read.detail.isEmpty());
        EXPECT_EQ(read.dots, model::FontDots{}); // nothing half-read is handed on
    }
}

class FontTextFile : public testsupport::TempFolderTest {};

TEST_F(FontTextFile, WrittenFilesReadBack) {
    const model::FontDots dots = testsupport::randomFont(11);
    const QString file = path("font.8xfont");
    ASSERT_TRUE(fonttext::write(file, dots).ok());
    EXPECT_EQ(testsupport::readAll(file), fonttext::encode(dots));
    const formats::ReadResult read = fonttext::read(file);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.dots, dots);
}

TEST_F(FontTextFile, AMissingFileOrAFolderCannotBeOpened) {
    // The folder does exist, yet it must be reported as a failed open and not as bad font text.
    for (const QString& file : {QString(), path("missing.8xfont"), m_dir.path()}) {
        const formats::ReadResult read = fonttext::read(file);
        EXPECT_EQ(read.status, ReadStatus::OpenFailed) << file.toStdString();
        EXPECT_FALSE(read.detail.isEmpty());
    }
}

// The file is read in pieces: a number, and a sign, may straddle the border between two of them.
TEST_F(FontTextFile, NumbersAcrossPieceBordersReadWhole) {
    for (const char* straddling : {"01", "-1", "+0"}) {
        // 65535 blanks put the first character at offset 65535 and the second at 65536, on either
        // side of the 64 KiB border.
        const QByteArray text = QByteArray(64 * 1024 - 1, ' ') + straddling + numbers(8959, " 0");
        const QString file = path("big.8xfont");
        ASSERT_TRUE(testsupport::writeAll(file, text));
        const formats::ReadResult read = fonttext::read(file);
        ASSERT_TRUE(read.ok()) << straddling;
        // Only "+0" is a set dot. Were "01" split at the border, its 0 would count as a number of
        // its own and set the dot.
        EXPECT_EQ(read.dots[0][0][0], straddling[1] == '0' ? 1 : 0) << straddling;
        EXPECT_EQ(fonttext::decode(text).dots, read.dots);
    }
}

// Behind the font comes an endless stream of digits (a pipe that a writer keeps filling): reading
// stops after the last number of the font, long before the writer's cap of 256 MiB.
TEST_F(FontTextFile, ReadingStopsAfterTheLastNumber) {
    const QString fifo = path("endless.8xfont");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    const auto savedHandler = std::signal(SIGPIPE, SIG_IGN); // the writer learns of the closed end by EPIPE

    const model::FontDots dots = testsupport::randomFont(12);
    std::atomic<qint64> written = 0;
    // Opening a pipe for writing blocks until a reader opens it, so the writer needs a thread of
    // its own. It uses this test's locals by reference and must be joined before they go.
    std::thread writer([&] {
        const int fd = open(QFile::encodeName(fifo).constData(), O_WRONLY);
        if (fd < 0)
            return;
        const QByteArray font = fonttext::encode(dots);
        const QByteArray digits = QByteArray("1234567890 ").repeated(6000);
        bool ok = ::write(fd, font.constData(), font.size()) == font.size();
        for (qint64 total = 0; ok && total < (qint64(256) << 20); total += digits.size()) {
            ok = ::write(fd, digits.constData(), digits.size()) == digits.size();
            // The block is counted even if its write failed, so the total is an upper bound on
            // what went into the pipe after the font.
            written += digits.size();
        }
        close(fd);
    });
    const formats::ReadResult read = fonttext::read(fifo);
    // The join comes before the assertions: a failing ASSERT returns from the test, and destroying
    // a thread that is still joinable ends the process.
    writer.join();
    // Restored only after the join, since until then the writer may still write to the closed
    // pipe, and the default action of SIGPIPE would kill the test run.
    std::signal(SIGPIPE, savedHandler);

    ASSERT_TRUE(read.ok()) << read.detail.toStdString();
    EXPECT_EQ(read.dots, dots);
    // The bound leaves room for what the pipe and the reader buffer ahead: at 66000 bytes a block,
    // it allows 254 blocks, against more than 4000 up to the writer's cap.
    EXPECT_LT(written.load(), qint64(16) << 20);
}

TEST_F(FontTextFile, AShortFileIsRefused) {
    const QString file = path("short.8xfont");
    // 35 numbers are one whole glyph, so even a file that ends neatly between two glyphs is
    // refused.
    ASSERT_TRUE(testsupport::writeAll(file, numbers(35, " 0 ")));
    const formats::ReadResult read = fonttext::read(file);
    EXPECT_EQ(read.status, ReadStatus::NotFontText);
    EXPECT_FALSE(read.detail.isEmpty());
}

} // namespace
