// fontconv --receive run as a process, the simulated TI-83 Plus at the far end of the virtual link (the
// test hook FONTEDIT_TEST_CABLE=vti) holding programs: a font sent by fontconv --send comes back byte
// for byte into any kind fontconv writes, and each failure is one line, exit status 1 and no OUTPUT.
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

#include "formats/bdf.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "link/calclink.h"
#include "tests/link/simulated_calculator.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs fontconv as a separate process against a simulated calculator and checks the exit status,
// both output streams and the files left in the folder. The fixture first sends a random font with
// fontconv --send and wraps the bytes that arrived as a program file, then puts a damaged font
// program beside it; simulators that hold programs are given both paths. A test starts its
// simulator and waits for ready() before it runs fontconv, so that the far end is up when the link
// is opened. Where the simulator's own account is wanted, finish() comes first and said() or
// received() after it.
struct ProcessRun {
    // fontconv() returns a default ProcessRun for a run that timed out or crashed. -1 equals none
    // of the statuses 0, 1 and 2 expected here, so such a run fails at the check of its exit code.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Blocks until the process has ended, so a test may read the files in the folder straight after
// the call. QProcess collects both streams while it waits, so reading them at the end loses
// nothing.
ProcessRun fontconv(const QString& folder, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTEDIT_TEST_CABLE"), QStringLiteral("vti"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FONTCONV_PATH), arguments);
    // waitForFinished() is also false when the program could not be started, so a wrong
    // FONTCONV_PATH gives -1 just as a hang of 60 seconds does. A process still running then is
    // killed by the destructor of QProcess.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

class FontconvReceive : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_TRUE(testsupport::writeAll(path("myfont.8xfont"), formats::fonttext::encode(m_dots)));
        // The calculator holds MYFONT as fontconv --send left it, and a program of a font's size that
        // is no font.
        SimulatedCalculator taking(QStringLiteral("take"));
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on with
        // programs missing from the calculator.
        ASSERT_TRUE(taking.ready());
        const ProcessRun sent = fontconv(folder(), {"--send", "--name", "MYFONT", "myfont.8xfont"});
        ASSERT_EQ(sent.exitCode, 0) << sent.err.toStdString();
        // The transfer has to have ended well before received() is used below; half a program
        // would make every later comparison fail for the wrong reason.
        ASSERT_EQ(taking.finish(), 0);
        QByteArray game = formats::compiled::encode(testsupport::patternFont(), "GAME");
        // Index 80 lies within bytes 74 to 84, where a font program has its marker. The size and
        // the name GAME stay as they were, so the program is found and sent, and is refused only
        // once it is looked at as a font.
        game[80] = 'S'; // "kestrali" no more
        // Index 0 is the program that was really sent, index 1 the damaged one. Both lie in a
        // subfolder, so files(), which lists the plain files of the top folder, does not show
        // them.
        m_holds = {path("held/myfont.8xp"), path("held/game.8xp")};
        ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("held")));
        // Later tests start from the bytes that crossed the link and not from a fresh encode, so
        // what --receive returns depends on what --send delivered.
        ASSERT_TRUE(testsupport::writeAll(m_holds[0], heldProgram(taking.received())));
        ASSERT_TRUE(testsupport::writeAll(m_holds[1], game));
    }
    QString folder() const { return m_dir.path(); }
    // The files of the folder but the calculator's.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

    // The font behind every expected result: SetUp writes it to myfont.8xfont and sends it, and
    // the tests encode it again to compare. It must not change after SetUp.
    const model::FontDots m_dots = testsupport::randomFont(43u);
    QStringList m_holds;
};

// Sent, then received into each kind: the same bytes fontconv writes from the font file itself.
TEST_F(FontconvReceive, AFontSentComesBackByteForByteIntoAnyKind) {
    // Each row gives two routes to one output: over the link into back.8xp, say, and by plain
    // conversion into ref/back.8xp. OUTPUT has to stand last in both lists, because the loop takes
    // the files to compare and remove from last().
    const struct {
        QStringList receive; // fontconv's arguments that receive
        QStringList convert; // and those that write the same OUTPUT from the font file, under the
                             // same name in another folder (a BDF names its family after its file)
    } cases[] = {
        {{"--receive", "MYFONT", "back.8xp"}, {"--name", "MYFONT", "myfont.8xfont", "ref/back.8xp"}},
        // The name in any case; --name renames the program written.
        {{"--receive", "myFont", "--name", "OTHER", "back.8xp"},
         {"--name", "OTHER", "myfont.8xfont", "ref/back.8xp"}},
        {{"--receive", "MYFONT", "back.8xfont"}, {"myfont.8xfont", "ref/back.8xfont"}},
        {{"--receive", "MYFONT", "--cable", "grey", "--port", "2", "back.bdf"},
         {"myfont.8xfont", "ref/back.bdf"}},
        {{"--receive", "MYFONT", "--scale", "2", "--color", "back.bmp"},
         {"--scale", "2", "--color", "myfont.8xfont", "ref/back.bmp"}},
        {{"--receive", "MYFONT", "--text", "HI", "back.png"},
         {"--text", "HI", "myfont.8xfont", "ref/back.png"}},
    };
    // fontconv makes no missing folders for its OUTPUT, so ref has to be there before the first
    // reference run.
    ASSERT_TRUE(QDir(folder()).mkpath(QStringLiteral("ref")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receive.join(QLatin1Char(' ')).toStdString());
        // A fresh simulator for each row keeps said() to that row's transfer, so exactly one line
        // is expected below.
        SimulatedCalculator calculator(QStringLiteral("hold"), m_holds);
        ASSERT_TRUE(calculator.ready());
        const ProcessRun run = fontconv(folder(), c.receive);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        ASSERT_EQ(fontconv(folder(), c.convert).exitCode, 0);
        const QByteArray back = testsupport::readAll(path(c.receive.last()));
        // Two empty files would compare equal; this check keeps such a pair from passing.
        EXPECT_FALSE(back.isEmpty());
        EXPECT_EQ(back, testsupport::readAll(path(c.convert.last())));
        EXPECT_EQ(calculator.finish(), 0) << calculator.errors().toStdString();
        EXPECT_EQ(calculator.said(), QStringList{QStringLiteral("sent MYFONT")});
        // The first two rows both write back.8xp. Without the removal the second could pass or
        // fail on the file of the first.
        QFile::remove(path(c.receive.last()));
        QFile::remove(path(c.convert.last()));
    }
    // The program received is the one Compile writes.
    SimulatedCalculator calculator(QStringLiteral("hold"), m_holds);
    ASSERT_TRUE(calculator.ready());
    ASSERT_EQ(fontconv(folder(), {"--receive", "MYFONT", "back.8xp"}).exitCode, 0);
    // Compared with the encoder itself, so a mistake shared by the two fontconv runs of each row
    // above would still show here.
    EXPECT_EQ(testsupport::readAll(path("back.8xp")), formats::compiled::encode(m_dots, "MYFONT"));
}

// Not received: exit status 1, one line on the standard error saying why, and no OUTPUT, nor a change
// to one that was there.
TEST_F(FontconvReceive, EachFailureIsOneLineAndNothingIsWritten) {
    ASSERT_TRUE(testsupport::writeAll(path("kept.8xfont"), "an earlier OUTPUT"));
    // With an empty behaviour no simulator is started. In the first case that is the failure
    // itself. In the last the message is about the name 9lives although nobody would answer, so
    // the name is checked before the link is tried.
    const struct {
        const char* behaviour; // the simulated calculator's; empty: none
        QStringList arguments;
        const char* line;
    } cases[] = {
        {"",
         {"--receive", "MYFONT", "out.8xfont"},
         "fontconv: out.8xfont: No calculator answers on the SilverLink cable. Check that the calculator is "
         "on, "
         "shows the home screen, and that the cable is pushed fully into it. Nothing was received.\n"},
        {"hold-refuse",
         {"--receive", "MYFONT", "--cable", "black", "kept.8xfont"},
         "fontconv: kept.8xfont: The calculator refused to send the program MYFONT. Nothing was received.\n"},
        {"hold",
         {"--receive", "NOPE", "out.bdf"},
         "fontconv: out.bdf: The calculator holds no program NOPE.\n"},
        {"hold",
         {"--receive", "game", "out.8xp"},
         "fontconv: out.8xp: The program GAME on the calculator is not a font program.\n"},
        {"hold-break",
         {"--receive", "MYFONT", "--cable", "directlink", "out.8xfont"},
         "fontconv: out.8xfont: The transfer on the DirectLink USB cable broke off (timeout occurred while "
         "reading from the device). Nothing was received.\n"},
        {"hold-ti83",
         {"--receive", "MYFONT", "out.8xfont"},
         "fontconv: out.8xfont: The calculator on the SilverLink cable is not a TI-83 Plus or TI-84 Plus (it "
         "answers with machine ID 83). Nothing was received.\n"},
        {"",
         {"--receive", "9lives", "out.8xfont"},
         "fontconv: font name \"9lives\": The first character must be an alphabet.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // The simulator is optional, and it is destroyed at the end of each round, so a case
        // without one cannot reach that of the case before.
        std::unique_ptr<SimulatedCalculator> calculator;
        if (*c.behaviour) {
            calculator = std::make_unique<SimulatedCalculator>(QString::fromLatin1(c.behaviour), m_holds);
            ASSERT_TRUE(calculator->ready());
        }
        const ProcessRun run = fontconv(folder(), c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        // The whole stream is compared, its single newline included, so a second line or a stray
        // message of a library fails the case.
        EXPECT_EQ(run.err, QByteArray(c.line));
        EXPECT_TRUE(run.out.isEmpty());
        // The list is sorted by name and holds no folders. A partly written out.8xfont, out.bdf or
        // out.8xp would appear in it as a third entry.
        EXPECT_EQ(files(), (QStringList{QStringLiteral("kept.8xfont"), QStringLiteral("myfont.8xfont")}));
        EXPECT_EQ(testsupport::readAll(path("kept.8xfont")), QByteArray("an earlier OUTPUT"));
    }
}

TEST_F(FontconvReceive, UsageErrorsAreExitStatusTwo) {
    // No simulator runs in this test. A run that got as far as the link would end with status 1,
    // as in the test above, so status 2 shows that it stopped at its arguments.
    const struct {
        QStringList arguments;
        const char* what;
    } cases[] = {
        {{"--receive", "MYFONT"}, "--receive takes one OUTPUT file."},
        {{"--receive", "MYFONT", "myfont.8xfont", "out.8xp"}, "--receive takes one OUTPUT file."},
        {{"--receive", "MYFONT", "--send", "out.8xp"}, "Give --send or --receive, not both."},
        {{"--receive", "MYFONT", "--archive", "out.8xp"}, "--archive does not apply to --receive."},
        {{"--receive", "MYFONT", "--base", "myfont.8xfont", "out.8xp"},
         "--base does not apply to --receive."},
        {{"--receive", "MYFONT", "--cable", "vti", "out.8xp"},
         "--cable takes silverlink, directlink, grey or black, not \"vti\"."},
        {{"--receive", "MYFONT", "--port", "+2", "out.8xp"}, "--port takes 1, 2, 3 or 4, not \"+2\"."},
        {{"--receive", "MYFONT", "--name", "X", "out.bdf"}, "--name does not apply to out.bdf."},
        {{"--receive", "MYFONT", "out.txt"}, "out.txt: cannot write this kind of file."},
        {{"--receive", "A", "--receive", "B", "out.8xp"}, "--receive is given more than once."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const ProcessRun run = fontconv(folder(), c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        // Only the first line is compared, because the usage follows it on the same stream.
        EXPECT_TRUE(run.err.startsWith("fontconv: " + QByteArray(c.what) + "\n")) << run.err.toStdString();
    }
    EXPECT_EQ(files(), QStringList{QStringLiteral("myfont.8xfont")});
}

// The help tells --receive, and its example runs: the calculator holding MYFONT, the font comes back.
TEST_F(FontconvReceive, TheHelpTellsReceiveAndItsExampleRuns) {
    const ProcessRun run = fontconv(folder(), {"--help"});
    ASSERT_EQ(run.exitCode, 0);
    // simplified() turns each run of white space, newlines included, into one blank, so a phrase
    // that the help breaks over two lines is still found.
    const QString help = QString::fromUtf8(run.out).simplified();
    for (const char* text :
         {"fontconv --receive NAME [options] [--] OUTPUT", "--receive <NAME>",
          "The link cable of --send and --receive", "With --send or --receive, the serial port",
          "It exits 0 only when the program came back whole and is a font program"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(text))) << text;
    // Taken from the text as printed, where lines are still apart. mid(1) drops the word fontconv.
    // When several lines match, such as the usage with NAME in it, the last one counts.
    QStringList example;
    for (const QString& line : QString::fromUtf8(run.out).split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("fontconv --receive ")))
            example = line.trimmed().split(QLatin1Char(' ')).mid(1);
    ASSERT_EQ(example.join(QLatin1Char(' ')), QStringLiteral("--receive MYFONT myfont.8xfont"));
    // SetUp wrote a file under the very name the example uses for its OUTPUT. With it gone, the
    // file read at the end can only come from the calculator.
    ASSERT_TRUE(QFile::remove(path("myfont.8xfont")));
    SimulatedCalculator calculator(QStringLiteral("hold"), m_holds);
    ASSERT_TRUE(calculator.ready());
    EXPECT_EQ(fontconv(folder(), example).exitCode, 0);
    EXPECT_EQ(testsupport::readAll(path("myfont.8xfont")), formats::fonttext::encode(m_dots));
}

} // namespace
