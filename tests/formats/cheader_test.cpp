// The C header: compiled by a C compiler, its array holds the compiled font program's row bytes.
#include "formats/cheader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <tuple>

#include "formats/compiled.h"
#include "formats/fileio.h"
#include "model/charnames.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

namespace cheader = formats::cheader;

// The base class supplies the temporary folder m_dir and path(), which names a file in it.
class CHeader : public testsupport::TempFolderTest {};

// Each header, included by a small C program that writes its array's bytes out, gives the row
// bytes of the .8xp, under the identifier of its file name and whatever the character names hold.
TEST_F(CHeader, ACCompilerReadsTheRowBytesOfTheCompiledProgram) {
    // The result is empty when no gcc is on the search path; the test is then skipped, not failed.
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (gcc.isEmpty())
        GTEST_SKIP() << "gcc is not installed";
    // A copy of the real names with a few replaced by text that could break out of a C comment or
    // upset the compiler inside one.
    std::array<const char*, model::kGlyphCount> hostile = model::kCharNames;
    // Unescaped, this would close the comment and declare a variable in the header.
    hostile[1] = "*/ int broken; /*";
    // Holds both an end and a start of a comment; a start inside a comment is a warning under
    // -Wall, and -Werror makes it fatal.
    hostile[2] = "a*/b/*c";
    hostile[3] = "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80";
    // A backslash at the end of a line joins the next line to it, which could pull code into a
    // comment.
    hostile[4] = "ends in a backslash \\";
    // Written as two literals so that the trigraph doesn't appear in this source either. With
    // -std=c99 gcc replaces trigraphs, and this one becomes a backslash.
    hostile[5] = "?"
                 "?/"; // a trigraph where a C compiler reads them
    hostile[6] = "R&&D";
    const struct {
        const char* file;
        const char* identifier;
        const std::array<const char*, model::kGlyphCount>* names; // null: written by cheader::write
        unsigned seed;
    } cases[] = {
        {"font.h", "font_font", nullptr, 1},
        {"9-font.h", "font_9_font", &hostile, 2},
        {"my font.v2.h", "font_my_font_v2", &hostile, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const model::FontDots dots = testsupport::randomFont(c.seed);
        const QString header = path(c.file);
        EXPECT_EQ(cheader::identifierFor(header), QByteArray(c.identifier));
        // encode takes the names as an argument, so the hostile ones go through it and writeFile;
        // the null case goes through write, which picks its own names.
        if (c.names) {
            ASSERT_TRUE(formats::writeFile(header, cheader::encode(dots, c.identifier, *c.names)).ok());
        } else {
            ASSERT_TRUE(cheader::write(header, dots).ok());
        }
        const QString source = path("dump.c");
        // The program sends the raw array to standard output. It returns 0 only if fwrite reports
        // 256 * 7 = 1792 bytes, so an array of another size or element width fails as well.
        ASSERT_TRUE(formats::writeFile(source, "#include <stdio.h>\n#include \"" + QByteArray(c.file) +
                                                   "\"\n"
                                                   "int main(void) {\n"
                                                   "    return fwrite(" +
                                                   QByteArray(c.identifier) + ", 1, sizeof " + c.identifier +
                                                   ", stdout) == 256 * 7 ? 0 : 1;\n"
                                                   "}\n")
                        .ok());
        QProcess compiler;
        // The relative names dump.c and dump, and the header that dump.c includes, are found in
        // the temporary folder.
        compiler.setWorkingDirectory(m_dir.path());
        compiler.start(gcc, {QStringLiteral("-std=c99"), QStringLiteral("-pedantic"), QStringLiteral("-Wall"),
                             QStringLiteral("-Wextra"), QStringLiteral("-Werror"), QStringLiteral("-o"),
                             QStringLiteral("dump"), QStringLiteral("dump.c")});
        // False if gcc could not be started or is still running after 60 seconds; the exit code
        // means something only after this.
        ASSERT_TRUE(compiler.waitForFinished(60000));
        ASSERT_EQ(compiler.exitCode(), 0) << compiler.readAllStandardError().constData();
        QProcess dump;
        dump.start(path("dump"), {});
        ASSERT_TRUE(dump.waitForFinished(60000));
        EXPECT_EQ(dump.exitCode(), 0);
        const QByteArray program = formats::compiled::encode(dots, "FONT");
        // The .8xp has other bytes around the rows, so only the 1792 from kRowBytesOffset on are
        // compared.
        EXPECT_EQ(dump.readAllStandardOutput(),
                  program.mid(formats::compiled::kRowBytesOffset, model::kGlyphCount * model::kGlyphHeight));
    }
}

// Whatever the file is called, the header compiles as C99 and as C++17, included with the standard
// library by a program that uses the array, and distinct names give distinct arrays: keywords of
// either language, names the libraries declare (main, free, exit, errno), names they reserve
// (__x, _Bool, _Upper), names of no ASCII letter at all.
TEST_F(CHeader, EveryFileNameGivesAHeaderBothCompilersTake) {
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    const QString gxx = QStandardPaths::findExecutable(QStringLiteral("g++"));
    if (gcc.isEmpty() || gxx.isEmpty())
        GTEST_SKIP() << "gcc or g++ is not installed";
    // The two names in escaped bytes differ only in their accented letter, é or è, so dropping
    // letters outside ASCII would give both the same identifier.
    const char* const names[] = {
        "int.h",      "while.h",    "_Bool.h", "class.h",  "main.h",   "free.h",          "exit.h",
        "errno.h",    "NULL.h",     "EOF.h",   "__x.h",    "_Upper.h", "a__b.h",          "9.h",
        "\xc3\xa9.h", "\xc3\xa8.h", "..h",     "size_t.h", "std.h",    "kestrali_font.h",
    };
    QStringList identifiers;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString file = QString::fromUtf8(name);
        ASSERT_TRUE(cheader::write(path(file), testsupport::sampleFont()).ok());
        const QByteArray identifier = cheader::identifierFor(path(file));
        // Checked before this identifier is added to the list, or it would always find itself.
        EXPECT_FALSE(identifiers.contains(QString::fromLatin1(identifier))) << identifier.constData();
        identifiers += QString::fromLatin1(identifier);
        // The body is shared by both languages; only the library header put before it differs.
        // That header comes first, so the font header has to live with the names the library has
        // already declared. 0x0E is binary 01110, the three middle dots of the top row of A.
        const QByteArray use = "#include \"" + QByteArray(name) + "\"\nint main(void) {\n    return " +
                               identifier + "[65][0] == 0x0E ? EXIT_SUCCESS : EXIT_FAILURE;\n}\n";
        ASSERT_TRUE(formats::writeFile(path("use.c"), "#include <stdlib.h>\n" + use).ok());
        ASSERT_TRUE(formats::writeFile(path("use.cpp"), "#include <cstdlib>\n" + use).ok());
        for (const auto& [compiler, standard, source] :
             {std::tuple{gcc, QStringLiteral("-std=c99"), QStringLiteral("use.c")},
              std::tuple{gxx, QStringLiteral("-std=c++17"), QStringLiteral("use.cpp")}}) {
            QProcess process;
            process.setWorkingDirectory(m_dir.path());
            // -fsyntax-only checks the source without linking or running it, so this test shows
            // that the header is accepted, and the one above that its bytes are right.
            process.start(compiler, {standard, QStringLiteral("-fsyntax-only"),
                                     QStringLiteral("-pedantic-errors"), QStringLiteral("-Wall"),
                                     QStringLiteral("-Wextra"), QStringLiteral("-Werror"), source});
            ASSERT_TRUE(process.waitForFinished(60000));
            EXPECT_EQ(process.exitCode(), 0)
                << source.toStdString() << ": " << process.readAllStandardError().constData();
        }
    }
}

TEST(CHeaderNames, IdentifiersAndComments) {
    // The folder and the last suffix are dropped and font_ is put in front, so a leading digit or
    // a keyword does no harm. Characters outside ASCII become u and their code point in hex, and
    // underscores at the ends or in a row are reduced: a__b.h gives font_a_b. When nothing usable
    // is left, the fallback stands in.
    const struct {
        const char* path;
        const char* identifier;
    } identifiers[] = {
        {"/some/folder/Font_1.h", "font_Font_1"},
        {"9-font.h", "font_9_font"},
        {"caf\xc3\xa9.h", "font_caf_u00E9"},
        {"\xc3\xa9.h", "font_u00E9"},
        {"\xf0\x9f\x98\x80.h", "font_u1F600"},
        {"a__b.h", "font_a_b"},
        {"_Bool.h", "font_Bool"},
        {"size_.h", "font_size"},
        {".h", cheader::kFallbackIdentifier},
        {"..h", cheader::kFallbackIdentifier},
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
