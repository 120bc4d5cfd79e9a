// The C header: compiled by a C compiler, its array holds the compiled font program's row bytes.
#include "formats/cheader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "formats/compiled.h"
#include "formats/fileio.h"
#include "model/charnames.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

namespace cheader = formats::cheader;

class CHeader : public testsupport::TempFolderTest {};

// Each header, included by a small C program that writes its array's bytes out, gives the row
// bytes of the .8xp, under the identifier of its file name and whatever the character names hold.
TEST_F(CHeader, ACCompilerReadsTheRowBytesOfTheCompiledProgram) {
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        GTEST_SKIP() << "gcc is not installed";
    std::array<const char*, model::kGlyphCount> hostile = model::kCharNames;
    hostile[1] = "*/ int broken; /*";
    hostile[2] = "a*/b/*c";
    hostile[3] = "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80";
    hostile[4] = "ends in a backslash \\";
    hostile[5] = "?"
                 "?/"; // a trigraph where a C compiler reads them
    hostile[6] = "R&&D";
    const struct {
        const char* file;
        const char* identifier;
        const std::array<const char*, model::kGlyphCount>* names; // null: written by cheader::write
        unsigned seed;
    } cases[] = {
        {"font.h", "font", nullptr, 1},
        {"9-font.h", "_9_font", &hostile, 2},
        {"my font.v2.h", "my_font_v2", &hostile, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const model::FontDots dots = testsupport::randomFont(c.seed);
        const QString header = path(c.file);
        EXPECT_EQ(cheader::identifierFor(header), QByteArray(c.identifier));
        if (c.names) {
            ASSERT_TRUE(formats::writeFile(header, cheader::encode(dots, c.identifier, *c.names)).ok());
        } else {
            ASSERT_TRUE(cheader::write(header, dots).ok());
        }
        const QString source = path("dump.c");
        ASSERT_TRUE(formats::writeFile(source, "#include <stdio.h>\n#include \"" + QByteArray(c.file) +
                                                   "\"\n"
                                                   "int main(void) {\n"
                                                   "    return fwrite(" +
                                                   QByteArray(c.identifier) + ", 1, sizeof " + c.identifier +
                                                   ", stdout) == 256 * 7 ? 0 : 1;\n"
                                                   "}\n")
                        .ok());
        QProcess compiler;
        compiler.setWorkingDirectory(m_dir.path());
        compiler.start(gcc, {QStringLiteral("-std=c99"), QStringLiteral("-pedantic"), QStringLiteral("-Wall"),
                             QStringLiteral("-Wextra"), QStringLiteral("-Werror"), QStringLiteral("-o"),
                             QStringLiteral("dump"), QStringLiteral("dump.c")});
        ASSERT_TRUE(compiler.waitForFinished(60000));
        ASSERT_EQ(compiler.exitCode(), 0) << compiler.readAllStandardError().constData();
        QProcess dump;
        dump.start(path("dump"), {});
        ASSERT_TRUE(dump.waitForFinished(60000));
        EXPECT_EQ(dump.exitCode(), 0);
        const QByteArray program = formats::compiled::encode(dots, "FONT");
        EXPECT_EQ(dump.readAllStandardOutput(),
                  program.mid(formats::compiled::kRowBytesOffset, model::kGlyphCount * model::kGlyphHeight));
    }
}

TEST(CHeaderNames, IdentifiersAndComments) {
    const struct {
        const char* path;
        const char* identifier;
    } identifiers[] = {
        {"/some/folder/Font_1.h", "Font_1"}, {"9-font.h", "_9_font"},
        {"caf\xc3\xa9.h", "caf_"},           {".h", cheader::kFallbackIdentifier},
        {"", cheader::kFallbackIdentifier},
    };
    for (const auto& c : identifiers)
        EXPECT_EQ(cheader::identifierFor(QString::fromUtf8(c.path)), QByteArray(c.identifier)) << c.path;

    const struct {
        const char* name;
        const char* shown;
    } comments[] = {
        {"integral", "integral"},
        {"R&&D", "R&D"},
        {"*/", "* /"},
        {"/*/", "/ * /"},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", "cafU+00E9 U+1F600"},
    };
    for (const auto& c : comments)
        EXPECT_EQ(cheader::commentSafe(c.name), QByteArray(c.shown)) << c.name;
}

} // namespace
