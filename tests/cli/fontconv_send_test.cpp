// fontconv --send run as a process, the simulated TI-83 Plus at the far end of the virtual link
// (the test hook FONTEDIT_TEST_CABLE=vti): what the calculator receives against the .8xp fontconv
// writes, and the exit status and the one line of each failure.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "formats/bdf.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "link/calclink.h"
#include "tests/link/simulated_calculator.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

struct ProcessRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// With virtualLink false fontconv is left to the real cables, as a user would start it. The call
// returns only when the process has ended or a minute has passed.
ProcessRun fontconv(const QString& folder, const QStringList& arguments, bool virtualLink = true) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed first in either case, so that a value inherited from the shell cannot send a run
    // with virtualLink false over the virtual link.
    environment.remove(QStringLiteral("FONTEDIT_TEST_CABLE"));
    if (virtualLink)
        environment.insert(QStringLiteral("FONTEDIT_TEST_CABLE"), QStringLiteral("vti"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FONTCONV_PATH), arguments);
    // A run that hangs, crashes or never starts returns the default ProcessRun, whose -1 matches
    // no status that a test expects.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

class FontconvSend : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(testsupport::writeAll(path("myfont.8xfont"), formats::fonttext::encode(m_dots)));
        // other.bdf holds another font than myfont.8xfont, so a run that sent the wrong file would
        // show in the bytes received.
        ASSERT_TRUE(
            testsupport::writeAll(path("other.bdf"), formats::bdf::encode(testsupport::patternFont())));
    }
    QString folder() const { return m_dir.path(); }
    const model::FontDots m_dots = testsupport::randomFont(41u);
};

TEST_F(FontconvSend, TheCalculatorReceivesTheProgramFontconvWritesByteForByte) {
    // The .8xp has to stand last in compile, as the loop reads it through last(). archive has to
    // agree with the --archive in send. The first two rows differ in that option alone, so they
    // show that it changes where the program goes and not its bytes.
    const struct {
        QStringList compile; // fontconv's arguments that write the .8xp
        QStringList send;    // and those that send the same font
        bool archive;
    } cases[] = {
        {{"--name", "BIG", "myfont.8xfont", "big.8xp"}, {"--send", "--name", "BIG", "myfont.8xfont"}, false},
        {{"--name", "BIG", "myfont.8xfont", "big.8xp"},
         {"--send", "--archive", "--name", "BIG", "myfont.8xfont"},
         true},
        // The name defaults to the file's base name, as a .8xp's defaults to OUTPUT's.
        {{"myfont.8xfont", "myfont.8xp"}, {"--send", "myfont.8xfont"}, false},
        // Any font fontconv reads, a foreign one through Import.
        {{"other.bdf", "other.8xp"},
         {"--send", "--archive", "--cable", "grey", "--port", "2", "other.bdf"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.send.join(QLatin1Char(' ')).toStdString());
        // The expected program is compiled by fontconv in a run of its own, so the test ties
        // --send to what the user would get as a file.
        ASSERT_EQ(fontconv(folder(), c.compile).exitCode, 0);
        const QByteArray program = testsupport::readAll(path(c.compile.last()));
        SimulatedCalculator calculator(QStringLiteral("take"));
        ASSERT_TRUE(calculator.ready());
        const ProcessRun run = fontconv(folder(), c.send);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        // finish() has to give 0 before received() means anything; the simulator's errors are
        // printed when it does not.
        EXPECT_EQ(calculator.finish(), 0) << calculator.errors().toStdString();
        // expectedReception() puts the program file and the archive flag into the form in which
        // the simulator reports a transfer, so one comparison covers both.
        EXPECT_EQ(calculator.received(), expectedReception(program, c.archive));
    }
}

// Not sent: exit status 1 and one line on the standard error saying why.
TEST_F(FontconvSend, EachFailureIsOneLineAndExitStatusOne) {
    // A null line means that the exact words are not compared, as for missing.8xfont; the checks
    // for one newline and for the prefix still apply to it. The case 9lives starts no simulator,
    // and its message is about the name, so the name is checked before the link is opened.
    const struct {
        const char* behaviour; // the simulated calculator's; empty: none
        QStringList arguments;
        bool virtualLink;
        const char* line;
    } cases[] = {
        {"",
         {"--send", "--name", "F", "myfont.8xfont"},
         true,
         "fontconv: myfont.8xfont: No calculator answers on the SilverLink cable. Check that the calculator "
         "is "
         "on, shows the home screen, and that the cable is pushed fully into it. The calculator did not take "
         "the font program F.\n"},
        {"memory",
         {"--send", "--archive", "--cable", "black", "--name", "F", "myfont.8xfont"},
         true,
         "fontconv: myfont.8xfont: The calculator has not enough free memory in Archive for the font program "
         "F.\n"},
        {"exit",
         {"--send", "--name", "F", "myfont.8xfont"},
         true,
         "fontconv: myfont.8xfont: The calculator refused the font program F.\n"},
        {"quiet-end",
         {"--send", "--cable", "directlink", "--name", "F", "myfont.8xfont"},
         true,
         "fontconv: myfont.8xfont: The transfer on the DirectLink USB cable broke off (timeout occurred "
         "while "
         "reading from the device). The calculator did not take the font program F.\n"},
        {"",
         {"--send", "--name", "9lives", "myfont.8xfont"},
         true,
         "fontconv: font name \"9lives\": The first character must be an alphabet.\n"},
        {"", {"--send", "missing.8xfont"}, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        std::unique_ptr<SimulatedCalculator> calculator;
        // An empty string begins with its terminating zero, so this is false for the cases that
        // run with nobody at the far end.
        if (*c.behaviour) {
            calculator = std::make_unique<SimulatedCalculator>(QString::fromLatin1(c.behaviour));
            ASSERT_TRUE(calculator->ready());
        }
        const ProcessRun run = fontconv(folder(), c.arguments, c.virtualLink);
        EXPECT_EQ(run.exitCode, 1);
        // Checked for all cases, since the one without an exact line would otherwise be free to
        // print several.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("fontconv: ")) << run.err.toStdString();
        if (c.line) {
            EXPECT_EQ(run.err, QByteArray(c.line));
        }
        if (calculator) {
            // In each failing case with a simulator it ends with 3, not with the 0 of a completed
            // transfer, and it reports no program, not even a part of one.
            EXPECT_EQ(calculator->finish(), 3);
            EXPECT_TRUE(calculator->received().isEmpty());
        }
    }
}

// The real USB cables are not on this machine: without the test hook fontconv fails at once.
TEST_F(FontconvSend, ACableThatIsNotThereIsOneLine) {
    // With a real cable plugged in the open could succeed and the run would go on to a real
    // calculator, so the test only makes sense where the probe finds none.
    if (!calclink::probeCables().empty())
        GTEST_SKIP() << "a real cable is plugged in here";
    const ProcessRun run = fontconv(folder(), {"--send", "--name", "F", "myfont.8xfont"}, false);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    // No --cable is given, so the message also shows that SilverLink is the default. The reason in
    // the brackets can differ between machines and is left out of the comparison.
    EXPECT_TRUE(run.err.startsWith("fontconv: myfont.8xfont: The SilverLink cable could not be opened ("))
        << run.err.toStdString();
}

// fontconv alone in a folder, without its calculator link module or with a file of that name that is
// no module: it converts as ever, and --send and --receive each say on one line why nothing went over
// the cable.
TEST_F(FontconvSend, WithoutItsCalculatorLinkModuleSendAndReceiveAreOneLine) {
    const QString alone = path("alone");
    ASSERT_TRUE(QDir().mkpath(alone));
    // QFile::copy() keeps the file's permissions, so the copy can be started.
    ASSERT_TRUE(QFile::copy(QStringLiteral(FONTCONV_PATH), alone + QStringLiteral("/fontconv")));
    // The module is expected beside the program: the messages below name it by this full path in
    // the folder of the copy.
    const QString module = alone + QStringLiteral("/" LINK_MODULE);
    // The order matters. The round without a module has to come first, because the second one
    // writes a file under the module's name and leaves it there.
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "a file that is no module" : "no module");
        if (broken) {
            ASSERT_TRUE(testsupport::writeAll(module, QByteArrayLiteral("not a module\n")));
        }
        // With no module, %1 becomes its path and " is missing)", which closes the bracket. With a
        // file that is no module it becomes the path and a colon; the loader's own reason follows
        // and is not compared.
        const QByteArray loaded =
            QStringLiteral("The calculator link could not be loaded (%1")
                .arg(broken ? module + QStringLiteral(": ") : module + QStringLiteral(" is missing)"))
                .toUtf8();
        const struct {
            QStringList arguments;
            const char* ends;
        } cases[] = {
            {{"--send", "--name", "F", "myfont.8xfont"}, " Nothing was sent.\n"},
            {{"--receive", "F", "back.8xfont"}, " Nothing was received.\n"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
            // Started directly, because the helper above runs FONTCONV_PATH and not the copy.
            QProcess process;
            process.setWorkingDirectory(folder());
            process.start(alone + QStringLiteral("/fontconv"), c.arguments);
            ASSERT_TRUE(process.waitForFinished(60000));
            const QByteArray err = process.readAllStandardError();
            EXPECT_EQ(process.exitCode(), 1);
            EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(loaded)) << err.toStdString();
            EXPECT_TRUE(err.endsWith(c.ends)) << err.toStdString();
        }
        EXPECT_FALSE(QFile::exists(path("back.8xfont")));
        // A plain conversion has to work in the same folder, so the module may be loaded only when
        // the link is used and not when the program starts.
        QProcess convert;
        convert.setWorkingDirectory(folder());
        convert.start(alone + QStringLiteral("/fontconv"),
                      {QStringLiteral("myfont.8xfont"), QStringLiteral("f.8xp")});
        ASSERT_TRUE(convert.waitForFinished(60000));
        EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
        // remove() fails when there is no such file, so this also checks that f.8xp was written,
        // and the second round has to write it anew.
        EXPECT_TRUE(QFile::remove(path("f.8xp")));
    }
}

TEST_F(FontconvSend, UsageErrorsAreExitStatusTwo) {
    // The file notes.txt does not exist, yet the status is 2 and not the 1 of a missing file: its
    // kind is refused by the name before anything is opened. The value vti is refused for --cable,
    // so the virtual link is reached through the environment alone.
    const struct {
        QStringList arguments;
        const char* what;
    } cases[] = {
        {{"--send", "myfont.8xfont", "out.8xp"}, "--send takes one font file and no OUTPUT."},
        {{"--send"}, "--send takes one font file and no OUTPUT."},
        {{"--send", "--cable", "vti", "myfont.8xfont"},
         "--cable takes silverlink, directlink, grey or black, not \"vti\"."},
        {{"--send", "--port", "5", "myfont.8xfont"}, "--port takes 1, 2, 3 or 4, not \"5\"."},
        {{"--archive", "myfont.8xfont", "out.8xp"}, "--archive needs --send."},
        {{"--cable", "grey", "myfont.8xfont", "out.8xp"}, "--cable needs --send."},
        {{"--send", "--scale", "2", "myfont.8xfont"}, "--scale does not apply to --send."},
        {{"--send", "--text", "HI", "myfont.8xfont"}, "--text does not apply to --send."},
        {{"--send", "notes.txt"}, "notes.txt: cannot read this kind of file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessRun run = fontconv(folder(), c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        // The usage follows the first line, so only the beginning of the stream is compared.
        EXPECT_TRUE(run.err.startsWith("fontconv: " + QByteArray(c.what) + "\n")) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("out.8xp")));
}

// The help tells the options of --send, and its example runs: with the calculator at the far end of
// the link, it receives MYFONT in Archive.
TEST_F(FontconvSend, TheHelpTellsTheSendOptionsAndItsExampleRuns) {
    const ProcessRun run = fontconv(folder(), {"--help"});
    ASSERT_EQ(run.exitCode, 0);
    // The help is wrapped to lines; with each run of white space made one blank, the phrases below
    // match wherever the breaks fall.
    const QString help = QString::fromUtf8(run.out).simplified();
    for (const char* text :
         {"--send", "--cable <CABLE>",
          "silverlink, directlink (the TI-84 Plus's own USB cable), grey or black", "--port <1-4>",
          "/dev/ttyS0 to /dev/ttyS3", "--archive", "store the program in the calculator's Archive",
          "It exits 0 only when the calculator took the whole program"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(text))) << text;
    // The arguments of the last line that begins with "fontconv --send ", without the program's
    // name. Splitting at single blanks is enough as long as the example has no quotes.
    QStringList example;
    for (const QString& line : QString::fromUtf8(run.out).split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("fontconv --send ")))
            example = line.trimmed().split(QLatin1Char(' ')).mid(1);
    ASSERT_EQ(example.join(QLatin1Char(' ')), QStringLiteral("--send --name MYFONT --archive myfont.8xfont"));
    SimulatedCalculator calculator(QStringLiteral("take"));
    ASSERT_TRUE(calculator.ready());
    EXPECT_EQ(fontconv(folder(), example).exitCode, 0);
    EXPECT_EQ(calculator.finish(), 0);
    // The name MYFONT and the true for Archive follow from the example's own --name and --archive;
    // the font is the myfont.8xfont of SetUp.
    EXPECT_EQ(calculator.received(), expectedReception(formats::compiled::encode(m_dots, "MYFONT"), true));
}

} // namespace
