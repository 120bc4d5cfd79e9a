// Hex lines: line k is glyph k's row bytes of the compiled font program in upper-case hex.
#include "formats/hexlines.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "formats/compiled.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

class HexLines : public testsupport::TempFolderTest {};

TEST_F(HexLines, EachLineHoldsOneGlyphsRowBytesOfTheCompiledProgram) {
    for (const unsigned seed : {1u, 2u}) {
        const model::FontDots dots = testsupport::randomFont(seed);
        const QString file = path("font.hex");
        ASSERT_TRUE(formats::hexlines::write(file, dots).ok());
        const QByteArray written = testsupport::readAll(file);
        ASSERT_TRUE(written.endsWith('\n'));
        const QList<QByteArray> lines = written.chopped(1).split('\n');
        ASSERT_EQ(lines.size(), model::kGlyphCount);
        const QByteArray program = formats::compiled::encode(dots, "FONT");
        const QRegularExpression fourteenDigits(QStringLiteral("^[0-9A-F]{14}$"));
        for (int k = 0; k < model::kGlyphCount; ++k) {
            EXPECT_TRUE(fourteenDigits.match(QString::fromLatin1(lines[k])).hasMatch()) << k;
            EXPECT_EQ(QByteArray::fromHex(lines[k]),
                      program.mid(formats::compiled::kRowBytesOffset + model::kGlyphHeight * k,
                                  model::kGlyphHeight))
                << k;
        }
    }
}

} // namespace
