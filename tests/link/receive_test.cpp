// Receiving through the link layer from a simulated TI-83 Plus that holds programs at the far end of
// libticables' virtual link: a font sent comes back byte for byte, only font programs are offered, and
// each way a reception can fail.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "formats/compiled.h"
#include "link/calclink.h"
#include "tests/link/simulated_calculator.h"
#include "tests/support/fonts.h"

namespace {

using calclink::Cable;
using calclink::Memory;
using calclink::ReceiveOutcome;

// A protected program of any data, as a calculator holds it.
QByteArray programFile(const QByteArray& name, const QByteArray& data) {
    const qsizetype size = data.size();
    return heldProgram(QByteArray(1, char(size & 0xFF)) + char(size >> 8) + char(0x06) +
                       name.leftJustified(8, '\0') + QByteArray(2, '\0') + data);
}

calclink::ReceiveRequest receiving(const QString& program = {}) {
    calclink::ReceiveRequest request;
    request.cable = Cable::Virtual;
    request.program = program;
    return request;
}

constexpr qint64 kFailureBound = 40000;

class Receive : public ::testing::Test {
protected:
    // Files in a temporary folder for the calculator to hold.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(testsupport::writeAll(path, bytes));
        return path;
    }
    // A program of a font program's size that is not one: its marker's "kestrali" altered.
    QByteArray notAFont() const {
        QByteArray bytes = formats::compiled::encode(testsupport::stripedFont(2), "GAME");
        bytes[77] = 'K';
        return bytes;
    }
    QTemporaryDir m_dir;
};

// Fonts sent to the calculator, into RAM and Archive, come back: the variable's data byte for byte, so
// the glyphs and the program Compile writes under the same name. Only programs of a font program's
// size are fetched, and of those only the ones carrying the marker are offered. (The computer's end of
// the virtual link lasts one transfer: a calculator that took a variable then holds it as its file.)
TEST_F(Receive, FontsSentComeBackByteForByteAndOnlyFontsAreOffered) {
    const struct {
        model::FontDots dots;
        const char* name;
        Memory memory;
    } sent[] = {
        {testsupport::randomFont(31u), "FONTA", Memory::Ram},
        {testsupport::patternFont(), "F2", Memory::Archive},
    };
    QStringList holds = {
        file(QStringLiteral("game.8xp"), notAFont()),
        file(QStringLiteral("tiny.8xp"), programFile("TINY", QByteArray("\x02\x00\xBB\x6D", 4)))};
    for (const auto& font : sent) {
        SimulatedCalculator taking(QStringLiteral("take"));
        ASSERT_TRUE(taking.ready());
        calclink::Request request;
        request.program = formats::compiled::encode(font.dots, font.name);
        request.cable = Cable::Virtual;
        request.memory = font.memory;
        calclink::Transfer transfer(request);
        ASSERT_TRUE(transfer.run().sent());
        ASSERT_EQ(taking.finish(), 0);
        holds << file(QString::fromLatin1(font.name) + QStringLiteral(".8xp"),
                      heldProgram(taking.received()));
    }

    SimulatedCalculator calculator(QStringLiteral("hold"), holds);
    ASSERT_TRUE(calculator.ready());
    calclink::Reception every(receiving());
    const calclink::ReceiveResult all = every.run();
    ASSERT_EQ(all.outcome, ReceiveOutcome::Received) << calclink::message(all).toStdString();
    EXPECT_EQ(every.permille(), 1000);
    ASSERT_EQ(all.fonts.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(sent[i].name);
        const calclink::ReceivedProgram& program = all.fonts[i];
        const QByteArray original = formats::compiled::encode(sent[i].dots, sent[i].name);
        EXPECT_EQ(program.name, QString::fromLatin1(sent[i].name));
        EXPECT_EQ(program.memory, sent[i].memory);
        // The variable: its data size, type and name, and its data, as Compile wrote them.
        EXPECT_EQ(program.file.mid(57, 11), original.mid(57, 11));
        EXPECT_EQ(program.file.mid(72, 1805), original.mid(72, 1805));
        const formats::ReadResult read = formats::compiled::decode(program.file);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.dots, sent[i].dots);
        EXPECT_EQ(formats::compiled::encode(read.dots, sent[i].name), original);
    }
    EXPECT_TRUE(calclink::message(all).isEmpty());
    // GAME, of a font's size, was fetched and left out; TINY was not even fetched.
    EXPECT_EQ(calculator.finish(), 0) << calculator.errors().toStdString();
    EXPECT_EQ(calculator.said(), (QStringList{QStringLiteral("sent GAME"), QStringLiteral("sent FONTA"),
                                              QStringLiteral("sent F2")}));

    // One program by its name, in any case: that one alone is fetched.
    SimulatedCalculator again(QStringLiteral("hold"), holds);
    ASSERT_TRUE(again.ready());
    calclink::Reception one(receiving(QStringLiteral("f2")));
    const calclink::ReceiveResult named = one.run();
    ASSERT_EQ(named.outcome, ReceiveOutcome::Received) << calclink::message(named).toStdString();
    ASSERT_EQ(named.fonts.size(), 1u);
    EXPECT_EQ(named.program, QStringLiteral("F2"));
    EXPECT_EQ(formats::compiled::decode(named.fonts[0].file).dots, testsupport::patternFont());
    EXPECT_EQ(again.finish(), 0);
    EXPECT_EQ(again.said(), QStringList{QStringLiteral("sent F2")});
}

// Nothing received, each told in its own words, within a bounded time.
TEST_F(Receive, EachFailureIsToldAndNothingIsReceived) {
    const QString font =
        file(QStringLiteral("font.8xp"), formats::compiled::encode(testsupport::sampleFont(), "FONT"));
    const QString game = file(QStringLiteral("game.8xp"), notAFont());
    const QString nothing = QStringLiteral(" Nothing was received.");
    const struct {
        const char* behaviour; // empty: no calculator
        QStringList holds;
        const char* asked;
        ReceiveOutcome outcome;
        QString told;
    } cases[] = {
        {"",
         {},
         "FONT",
         ReceiveOutcome::NoCalculator,
         "No calculator answers on the virtual link. Check that the calculator is on, shows the home screen, "
         "and that the cable is pushed fully into it." +
             nothing},
        {"hold-refuse",
         {font},
         "FONT",
         ReceiveOutcome::Refused,
         "The calculator refused to send the program FONT." + nothing},
        {"hold-refuse",
         {font},
         "",
         ReceiveOutcome::Refused,
         "The calculator refused to send its programs." + nothing},
        {"hold-ti83",
         {font},
         "",
         ReceiveOutcome::WrongCalculator,
         "The calculator on the virtual link is not a TI-83 Plus or TI-84 Plus (it answers with machine ID "
         "83)." +
             nothing},
        {"hold-break",
         {font},
         "FONT",
         ReceiveOutcome::BrokenOff,
         "The transfer on the virtual link broke off (timeout occurred while reading from the device)." +
             nothing},
        {"hold",
         {font, game},
         "NOPE",
         ReceiveOutcome::NoSuchProgram,
         "The calculator holds no program NOPE."},
        {"hold",
         {font, game},
         "game",
         ReceiveOutcome::NotAFont,
         "The program GAME on the calculator is not a font program."},
        {"hold", {game}, "", ReceiveOutcome::NoFont, "The calculator holds no font program."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.behaviour) + " " + c.asked);
        std::unique_ptr<SimulatedCalculator> calculator;
        if (*c.behaviour) {
            calculator = std::make_unique<SimulatedCalculator>(QString::fromLatin1(c.behaviour), c.holds);
            ASSERT_TRUE(calculator->ready());
        }
        calclink::Reception reception(receiving(QString::fromLatin1(c.asked)));
        QElapsedTimer clock;
        clock.start();
        const calclink::ReceiveResult result = reception.run();
        std::printf("[ timing ] %s: %s after %lld ms\n", *c.behaviour ? c.behaviour : "no calculator",
                    qPrintable(calclink::message(result)), static_cast<long long>(clock.elapsed()));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_FALSE(result.received());
        EXPECT_TRUE(result.fonts.empty());
        EXPECT_LT(reception.permille(), 1000);
        EXPECT_LT(clock.elapsed(), kFailureBound);
        EXPECT_EQ(calclink::message(result), c.told);
    }
}

TEST_F(Receive, CancelStopsTheReceptionAndNothingIsReceived) {
    SimulatedCalculator calculator(
        QStringLiteral("hold-slow"),
        {file(QStringLiteral("font.8xp"), formats::compiled::encode(testsupport::sampleFont(), "SLOW"))});
    ASSERT_TRUE(calculator.ready());
    calclink::Reception reception(receiving());
    reception.start();
    QElapsedTimer clock;
    clock.start();
    int seen = 0;
    while (reception.permille() < 300 && !reception.finished() && clock.elapsed() < 20000) {
        EXPECT_GE(reception.permille(), seen);
        seen = reception.permille();
        QThread::msleep(5);
    }
    ASSERT_FALSE(reception.finished());
    clock.restart();
    reception.cancel();
    const calclink::ReceiveResult result = reception.wait();
    std::printf("[ timing ] cancel during the data: ended %lld ms after Cancel\n",
                static_cast<long long>(clock.elapsed()));
    EXPECT_EQ(result.outcome, ReceiveOutcome::Cancelled);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_TRUE(result.fonts.empty());
    EXPECT_EQ(calclink::message(result), QStringLiteral("Receiving was cancelled. Nothing was received."));
}

// Another program holds the cable's lock: told at once, the calculator never asked.
TEST_F(Receive, ACableInUseIsToldAtOnce) {
    const QString lock = calclink::lockPath(Cable::Virtual, 1);
    ASSERT_FALSE(QFile::exists(lock));
    {
        QFile held(lock);
        ASSERT_TRUE(held.open(QIODevice::WriteOnly));
        held.write(QByteArray::number(QCoreApplication::applicationPid()).rightJustified(10, ' ') + '\n');
    }
    SimulatedCalculator calculator(
        QStringLiteral("hold"),
        {file(QStringLiteral("font.8xp"), formats::compiled::encode(testsupport::sampleFont(), "BUSY"))});
    ASSERT_TRUE(calculator.ready());
    calclink::Reception reception(receiving(QStringLiteral("BUSY")));
    QElapsedTimer clock;
    clock.start();
    const calclink::ReceiveResult result = reception.run();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(result.outcome, ReceiveOutcome::InUse);
    EXPECT_EQ(calclink::message(result),
              QStringLiteral("The virtual link is in use by another program (its lock %1 names process %2). "
                             "Nothing was received.")
                  .arg(lock)
                  .arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(calculator.said().isEmpty());
    QFile::remove(lock);
}

} // namespace

namespace {

// The real USB cables: this machine has none plugged in, so a reception through one fails at once.
TEST(ReceiveThroughACable, AUsbCableThatIsNotThereFailsAtOnce) {
    const std::vector<Cable> found = calclink::probeCables();
    for (const Cable cable : {Cable::SilverLink, Cable::DirectLink}) {
        if (std::find(found.begin(), found.end(), cable) != found.end())
            continue; // a real cable is plugged in here
        calclink::ReceiveRequest request;
        request.cable = cable;
        calclink::Reception reception(request);
        QElapsedTimer clock;
        clock.start();
        const calclink::ReceiveResult result = reception.run();
        EXPECT_EQ(result.outcome, ReceiveOutcome::NoCable);
        EXPECT_LT(clock.elapsed(), 3000);
        const QString name = calclink::cableName(cable, 1);
        EXPECT_TRUE(calclink::message(result).startsWith(name.left(1).toUpper() + name.mid(1) +
                                                         QStringLiteral(" could not be opened")))
            << calclink::message(result).toStdString();
        EXPECT_TRUE(calclink::message(result).endsWith(QStringLiteral(" Nothing was received.")));
    }
}

} // namespace
