// fontconv --text-art, --git-text and --diff run as processes on files of every kind they read (the
// README's git recipe is run for real by tests/install/git_recipe_test.sh).

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

#include "formats/bdf.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/gittext.h"
#include "formats/glyphclip.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"
#include "tests/support/fonts.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

namespace {

namespace glyphclip = formats::glyphclip;
using testsupport::writeAll;

struct Outcome {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program in the folder; fontconv when none is named.
Outcome run(const QString& folder, const QStringList& arguments,
            const QString& program = QStringLiteral(FONTCONV_PATH),
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// The run's exit status and standard output as given; its standard error holding `err`, or empty
// when that is null.
void expectOutcome(const Outcome& result, int exitCode, const QByteArray& out, const char* err) {
    EXPECT_EQ(result.exitCode, exitCode) << result.err.constData();
    EXPECT_TRUE(result.out == out) << result.out.left(400).constData();
    if (err)
        EXPECT_TRUE(result.err.contains(err)) << result.err.constData();
    else
        EXPECT_EQ(result.err, QByteArray());
}

class FontsAsText : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_changed[65][3] = {0, 1, 1, 1, 0};
        m_changed[200] = m_dots[201];
        // The same font in every kind fontconv reads it from, and the changed one as a BDF font.
        const std::vector<std::pair<const char*, QByteArray>> files = {
            {"font.8xfont", formats::fonttext::encode(m_dots)},
            {"font.8xp", formats::compiled::encode(m_dots, "FONT")},
            {"font.bmp", formats::sheetbitmap::encode(m_dots, 2, false)},
            {"font.png", formats::sheetpng::encode(m_dots, 3)},
            {"font.bdf", formats::bdf::encode(m_dots)},
            {"changed.bdf", formats::bdf::encode(m_changed)},
            {"changed.8xp", formats::compiled::encode(m_changed, "CHANGED")},
            {"broken.8xfont", "255 0 255\r\n"},
            {"notes.txt", "65\r\n"},
        };
        for (const auto& [name, bytes] : files)
            ASSERT_TRUE(writeAll(path(name), bytes));
    }

    const model::FontDots m_dots = testsupport::sampleFont();
    model::FontDots m_changed = m_dots;
};

// Every kind read gives the same text art: the clipboard's text form of every glyph with its name.
// Refusals: a file that cannot be read (1), a kind it does not read or a wrong command line (2).
TEST_F(FontsAsText, TextArt) {
    const QByteArray art = glyphclip::textArt(m_dots).toUtf8();
    ASSERT_TRUE(art.startsWith("0 (None)\n.....\n"));
    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray out;
        const char* err; // the standard error contains this; empty when null
    };
    const auto textArt = [](const char* name) {
        return QStringList{QStringLiteral("--text-art"), QString::fromUtf8(name)};
    };
    const Case cases[] = {
        {textArt("font.8xfont"), 0, art, nullptr},
        {textArt("font.8xp"), 0, art, nullptr},
        {textArt("font.bmp"), 0, art, nullptr},
        {textArt("font.png"), 0, art, nullptr},
        {textArt("font.bdf"), 0, art, nullptr},
        {{QStringLiteral("--text-art"), QStringLiteral("--"), QStringLiteral("font.8xp")}, 0, art, nullptr},
        {textArt("broken.8xfont"), 1, {}, "fontconv: broken.8xfont: "},
        {textArt("missing.8xp"), 1, {}, "fontconv: missing.8xp: "},
        {textArt("notes.txt"), 2, {}, "fontconv: notes.txt: cannot read this kind of file."},
        {{QStringLiteral("--text-art")}, 2, {}, "--text-art takes one FONT."},
        {{QStringLiteral("--text-art"), QStringLiteral("font.8xp"), QStringLiteral("font.bdf")},
         2,
         {},
         "--text-art takes one FONT."},
        {{QStringLiteral("--text-art"), QStringLiteral("--scale=2"), QStringLiteral("font.8xp")},
         2,
         {},
         "--scale does not apply to --text-art."},
        {{QStringLiteral("--text-art"), QStringLiteral("--diff"), QStringLiteral("font.8xp")},
         2,
         {},
         "Give --text-art or --diff, not both."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        expectOutcome(run(m_dir.path(), c.arguments), c.exitCode, c.out, c.err);
    }
}

// --git-text prints any kind read in git's text form; it takes one FONT and no other option.
TEST_F(FontsAsText, GitText) {
    const QByteArray text = formats::gittext::encode(m_dots).toUtf8();
    ASSERT_TRUE(text.startsWith("0 (None)\n   U+E000 uniE000\n"));
    const auto gitText = [](std::initializer_list<const char*> arguments) {
        QStringList list{QStringLiteral("--git-text")};
        for (const char* argument : arguments)
            list.append(QString::fromUtf8(argument));
        return list;
    };
    const struct {
        QStringList arguments;
        int exitCode;
        QByteArray out;
        const char* err; // the standard error contains this; empty when null
    } cases[] = {
        {gitText({"font.8xfont"}), 0, text, nullptr},
        {gitText({"font.8xp"}), 0, text, nullptr},
        {gitText({"font.bdf"}), 0, text, nullptr},
        {gitText({"--", "font.png"}), 0, text, nullptr},
        {gitText({"broken.8xfont"}), 1, {}, "fontconv: broken.8xfont: "},
        {gitText({"notes.txt"}), 2, {}, "fontconv: notes.txt: cannot read this kind of file."},
        {gitText({}), 2, {}, "--git-text takes one FONT."},
        {gitText({"font.8xp", "font.bdf"}), 2, {}, "--git-text takes one FONT."},
        {gitText({"--scale=2", "font.8xp"}), 2, {}, "--scale does not apply to --git-text."},
        {gitText({"--text-art", "font.8xp"}), 2, {}, "Give --git-text without --text-art."},
        {gitText({"--diff", "font.8xp", "font.bdf"}), 2, {}, "Give --git-text without --diff."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        expectOutcome(run(m_dir.path(), c.arguments), c.exitCode, c.out, c.err);
    }
}

// As diff: nothing and 0 for the same font in any two kinds, the glyphs that differ side by side and 1,
// 2 when a font cannot be read.
TEST_F(FontsAsText, Diff) {
    const QByteArray differences = glyphclip::sideBySide(m_dots, m_changed).toUtf8();
    ASSERT_TRUE(differences.startsWith("65 A\n"));
    ASSERT_TRUE(differences.contains("\n200 "));
    struct Case {
        const char* a;
        const char* b;
        int exitCode;
        QByteArray out;
        const char* err; // the standard error contains this; empty when null
    };
    const Case cases[] = {
        {"font.8xfont", "font.8xfont", 0, {}, nullptr},
        {"font.8xfont", "font.8xp", 0, {}, nullptr},
        {"font.png", "font.bdf", 0, {}, nullptr},
        {"font.bmp", "font.8xp", 0, {}, nullptr},
        {"font.8xfont", "changed.8xp", 1, differences, nullptr},
        {"font.png", "changed.bdf", 1, differences, nullptr},
        {"changed.bdf", "font.8xp", 1, glyphclip::sideBySide(m_changed, m_dots).toUtf8(), nullptr},
        {"font.8xp", "broken.8xfont", 2, {}, "fontconv: broken.8xfont: "},
        {"missing.8xfont", "font.8xp", 2, {}, "fontconv: missing.8xfont: "},
        {"font.8xp", "notes.txt", 2, {}, "fontconv: notes.txt: cannot read this kind of file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        expectOutcome(
            run(m_dir.path(), {QStringLiteral("--diff"), QString::fromUtf8(c.a), QString::fromUtf8(c.b)}),
            c.exitCode, c.out, c.err);
    }
    for (const QStringList& wrong : {QStringList{QStringLiteral("--diff"), QStringLiteral("font.8xp")},
                                     QStringList{QStringLiteral("--diff"), QStringLiteral("--name=A"),
                                                 QStringLiteral("font.8xp"), QStringLiteral("font.bdf")}}) {
        const Outcome result = run(m_dir.path(), wrong);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.contains("Usage: fontconv")) << result.err.constData();
    }
}

// The standard output on a full disk: the text is not all out, so the run fails, saying why.
TEST_F(FontsAsText, FullStandardOutput) {
    ASSERT_TRUE(QDir().mkpath(path("disk")));
    SmallDisk disk(path("disk"), 64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.fill());
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--text-art"), QStringLiteral("font.8xp")}, 1},
        {{QStringLiteral("--git-text"), QStringLiteral("font.8xp")}, 1},
        {{QStringLiteral("--diff"), QStringLiteral("font.8xp"), QStringLiteral("changed.bdf")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setStandardOutputFile(path("disk/out.txt"));
        process.start(QStringLiteral(FONTCONV_PATH), c.arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_EQ(process.readAllStandardError(), "fontconv: standard output: No space left on device\n");
    }
}

// The help names the three commands, in the usage lines and among the options, and gives the git
// recipe (which the install tests run as the README gives it).
TEST_F(FontsAsText, Help) {
    const Outcome help = run(m_dir.path(), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: fontconv [options] [--] INPUT OUTPUT\n"
                                    "       fontconv --text-art [--] FONT\n"
                                    "       fontconv --diff [--] A B\n"
                                    "       fontconv --git-text [--] FONT\n"))
        << help.out.constData();
    for (const char* line :
         {"  --text-art ", "  --diff ", "  --git-text ", "\n  fontconv=~/fontedit/fontconv\n",
          "\n  printf '*.8xfont diff=fontedit\\n*.8xp diff=fontedit\\n' >> .gitattributes\n",
          "\n  git config diff.fontedit.textconv \"'$fontconv' --git-text\"\n"})
        EXPECT_TRUE(help.out.contains(line)) << line;
}

} // namespace
