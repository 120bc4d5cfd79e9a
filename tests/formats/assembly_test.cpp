/*
 * Checks the assembly source written for a font, from single rows up to the whole file. Fonts are
 * encoded in both alignments, and linesOf cuts out one character's block so that its lines can be
 * compared with literal text or with the compiled program. That comparison ties the two formats
 * together, so a change to the row bits in one of them alone fails here. The last test goes
 * through a real file in a temporary folder.
 */
#include <gtest/gtest.h>

#include "formats/assembly.h"
#include "formats/compiled.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

namespace assembly = formats::assembly;
using assembly::Alignment;

// Each string is one row, leftmost dot first, and a '1' sets the dot. The outline is not symmetric
// top to bottom, so rows written in the wrong order would show.
model::GlyphDots glyphA() {
    const char* rows[7] = {"01110", "10001", "10001", "11111", "10001", "10001", "00000"};
    model::GlyphDots g{};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            g[r][c] = rows[r][c] == '1';
    return g;
}

// The 8 lines of character i, without their line ends.
QList<QByteArray> linesOf(const QByteArray& source, int i) {
    const QList<QByteArray> lines = source.split('\n');
    QList<QByteArray> out;
    for (int k = 0; k < 8; ++k)
        out.push_back(lines[8 * i + k].chopped(1));
    return out;
}

// The five dots fill the low bits, so 01110 becomes 00001110. Only the first row carries the
// label, and the empty eighth entry is the blank line after the character.
TEST(Assembly, WorkedExampleRightAligned) {
    model::FontDots dots{};
    dots[65] = glyphA();
    const QList<QByteArray> expected = {
        "chr065:\t.db %00001110", "\t.db %00010001", "\t.db %00010001", "\t.db %00011111",
        "\t.db %00010001",        "\t.db %00010001", "\t.db %00000000", ""};
    EXPECT_EQ(linesOf(assembly::encode(dots, Alignment::Right), 65), expected);
}

// Here the dots fill the high bits and three zeros follow: 01110 becomes 01110000.
TEST(Assembly, WorkedExampleLeftAligned) {
    model::FontDots dots{};
    dots[65] = glyphA();
    const QList<QByteArray> expected = {
        "chr065:\t.db %01110000", "\t.db %10001000", "\t.db %10001000", "\t.db %11111000",
        "\t.db %10001000",        "\t.db %10001000", "\t.db %00000000", ""};
    EXPECT_EQ(linesOf(assembly::encode(dots, Alignment::Left), 65), expected);
}

TEST(Assembly, AnAllClearFontIn2048Lines) {
    for (Alignment alignment : {Alignment::Right, Alignment::Left}) {
        const QByteArray source = assembly::encode(model::FontDots{}, alignment);
        EXPECT_EQ(source.size(), 30976);
        // The three equal counts together rule out a '\r' or '\n' standing alone.
        EXPECT_EQ(source.count("\r\n"), 2048);
        EXPECT_EQ(source.count('\n'), 2048);
        EXPECT_EQ(source.count('\r'), 2048);
        EXPECT_TRUE(source.startsWith("chr000:\t.db %00000000\r\n"));
        EXPECT_TRUE(source.endsWith("chr255:\t.db %00000000\r\n" +
                                    QByteArray("\t.db %00000000\r\n").repeated(6) + "\r\n"));
        EXPECT_EQ(source.right(4), "\r\n\r\n");
        for (int i = 0; i < 256; ++i) {
            const QList<QByteArray> lines = linesOf(source, i);
            EXPECT_EQ(lines[0],
                      QByteArray("chr") + QByteArray::number(i).rightJustified(3, '0') + ":\t.db %00000000");
            for (int r = 1; r < 7; ++r)
                EXPECT_EQ(lines[r], "\t.db %00000000");
            EXPECT_EQ(lines[7], "");
        }
    }
}

TEST(Assembly, FullRows) {
    model::FontDots dots{};
    dots[0][0] = {1, 1, 1, 1, 1};
    EXPECT_TRUE(assembly::encode(dots, Alignment::Right).startsWith("chr000:\t.db %00011111\r\n"));
    EXPECT_TRUE(assembly::encode(dots, Alignment::Left).startsWith("chr000:\t.db %11111000\r\n"));
}

// Read as base 2, a right-aligned row is the compiled program's row byte; left-aligned, that byte
// shifted left by three.
TEST(Assembly, RowsAreTheCompiledRowBytes) {
    const model::FontDots dots = testsupport::randomFont(21);
    const QByteArray program = formats::compiled::encode(dots, "A");
    const QByteArray right = assembly::encode(dots, Alignment::Right);
    const QByteArray left = assembly::encode(dots, Alignment::Left);
    EXPECT_EQ(right.size(), assembly::kFileSize);
    EXPECT_EQ(left.size(), assembly::kFileSize);
    for (int i = 0; i < 256; ++i) {
        const QList<QByteArray> rightLines = linesOf(right, i);
        const QList<QByteArray> leftLines = linesOf(left, i);
        for (int r = 0; r < 7; ++r) {
            // Row bytes start at offset 85 of the program, seven to a character: row 2 of
            // character 65 is at 85 + 455 + 2 = 542.
            const unsigned rowByte = static_cast<unsigned char>(program[85 + 7 * i + r]);
            bool ok = false;
            EXPECT_EQ(rightLines[r].right(8).toUInt(&ok, 2), rowByte);
            EXPECT_TRUE(ok);
            // A row byte is at most 31, and 31 << 3 = 248 still fits the eight digits.
            EXPECT_EQ(leftLines[r].right(8).toUInt(&ok, 2), rowByte << 3);
            EXPECT_TRUE(ok);
        }
    }
}

class AssemblyFile : public testsupport::TempFolderTest {};

TEST_F(AssemblyFile, WriteStoresTheSource) {
    const model::FontDots dots = testsupport::randomFont(22);
    const QString file = m_dir.filePath("font.z80");
    ASSERT_TRUE(assembly::write(file, dots, Alignment::Left).ok());
    EXPECT_EQ(testsupport::readAll(file), assembly::encode(dots, Alignment::Left));
    // A missing folder is reported as a failed open, so write does not create it.
    EXPECT_EQ(assembly::write(m_dir.filePath("no/such/folder.z80"), dots, Alignment::Right).status,
              formats::WriteStatus::OpenFailed);
}

} // namespace
