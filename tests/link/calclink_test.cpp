// The link layer against a simulated TI-83 Plus at the far end of libticables' virtual link: the
// variable it receives, byte for byte, and each way a send can fail.
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <gtest/gtest.h>

#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/hexlines.h"
#include "link/calclink.h"
#include "tests/link/simulated_calculator.h"
#include "tests/support/fonts.h"

namespace {

using calclink::Cable;
using calclink::Memory;
using calclink::Outcome;

calclink::Request virtualRequest(const QByteArray& program, Memory memory = Memory::Ram) {
    calclink::Request request;
    request.program = program;
    request.cable = Cable::Virtual;
    request.memory = memory;
    return request;
}

// Each step waits kTimeoutTenths of the library's own clock, the process's processor time: on a
// machine busy with other work that takes longer by the clock on the wall.
constexpr qint64 kFailureBound = 40000;

TEST(CalculatorLink, TheCalculatorReceivesTheCompiledProgramByteForByte) {
    const struct {
        model::FontDots dots;
        const char* name;
        Memory memory;
        const char* stored;
    } cases[] = {
        {testsupport::randomFont(26u), "MyFont", Memory::Ram, "RAM"},
        {testsupport::patternFont(), "F2", Memory::Archive, "Archive"},
        {testsupport::filledFont(0x1F), "ABCDEFGH", Memory::Ram, "RAM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCalculator calculator(QStringLiteral("take"));
        ASSERT_TRUE(calculator.ready()) << calculator.errors().toStdString();
        const QByteArray program = formats::compiled::encode(c.dots, c.name);
        calclink::Transfer transfer(virtualRequest(program, c.memory));
        const calclink::Result result = transfer.run();
        EXPECT_EQ(result.outcome, Outcome::Sent) << calclink::message(result).toStdString();
        EXPECT_EQ(transfer.permille(), 1000);
        EXPECT_EQ(calculator.finish(), 0) << calculator.errors().toStdString();
        EXPECT_EQ(calculator.received(), expectedReception(program, c.memory == Memory::Archive));
        EXPECT_EQ(calclink::message(result),
                  QStringLiteral("The calculator took the font program %1 into %2.")
                      .arg(QString::fromLatin1(c.name).toUpper(), QString::fromLatin1(c.stored)));
    }
}

// The layout an application on the calculator reads, as the calculator received it.
TEST(CalculatorLink, WhatAnApplicationFindsOnTheCalculator) {
    model::FontDots dots = testsupport::randomFont(5u);
    dots[65][0] = {1, 0, 0, 0, 0}; // glyph 65's top row: the leftmost dot alone
    dots[65][6] = {0, 0, 0, 0, 1}; // its bottom row: the rightmost dot alone
    for (const bool archive : {false, true}) {
        SimulatedCalculator calculator(QStringLiteral("take"));
        ASSERT_TRUE(calculator.ready());
        calclink::Transfer transfer(
            virtualRequest(formats::compiled::encode(dots, "abc1"), archive ? Memory::Archive : Memory::Ram));
        ASSERT_TRUE(transfer.run().sent());
        ASSERT_EQ(calculator.finish(), 0);
        const QByteArray got = calculator.received();
        ASSERT_EQ(got.size(), 13 + 1805);
        const auto byte = [&got](int i) { return static_cast<unsigned char>(got[i]); };
        // The header: data size, type 06h (protected program), the name in upper case, zero-filled.
        EXPECT_EQ(byte(0) | byte(1) << 8, 1805);
        EXPECT_EQ(byte(2), 0x06);
        EXPECT_EQ(got.mid(3, 8), QByteArray("ABC1\0\0\0\0", 8));
        EXPECT_EQ(byte(12), archive ? 0x80 : 0x00);
        // The data: the program's size, the assembly token, ret, the mark, the row bytes.
        const QByteArray data = got.mid(13);
        const auto at = [&data](int i) { return static_cast<unsigned char>(data[i]); };
        EXPECT_EQ(at(0) | at(1) << 8, 1803);
        EXPECT_EQ(data.mid(2, 3), QByteArray("\xBB\x6D\xC9", 3));
        EXPECT_EQ(data.mid(5, 8), QByteArray("kestrali"));
        EXPECT_EQ(at(13 + 7 * 65 + 0), 0x10);
        EXPECT_EQ(at(13 + 7 * 65 + 6), 0x01);
        for (int n = 0; n < 256; ++n)
            for (int r = 0; r < 7; ++r) {
                const int expected = dots[std::size_t(n)][std::size_t(r)][0] << 4 |
                                     dots[std::size_t(n)][std::size_t(r)][1] << 3 |
                                     dots[std::size_t(n)][std::size_t(r)][2] << 2 |
                                     dots[std::size_t(n)][std::size_t(r)][3] << 1 |
                                     dots[std::size_t(n)][std::size_t(r)][4];
                ASSERT_EQ(at(13 + 7 * n + r), expected) << n << " " << r;
            }
        // The hex lines export holds the same row bytes.
        const QList<QByteArray> lines = formats::hexlines::encode(dots).split('\n');
        EXPECT_EQ(lines[65], data.mid(13 + 7 * 65, 7).toHex().toUpper());
        EXPECT_EQ(lines[255], data.mid(13 + 7 * 255, 7).toHex().toUpper());
    }
}

// A helper thread sends while the caller polls, as the editor does.
TEST(CalculatorLink, ASendOnAHelperThreadEndsWithTheSameBytes) {
    SimulatedCalculator calculator(QStringLiteral("slow"));
    ASSERT_TRUE(calculator.ready());
    const QByteArray program = formats::compiled::encode(testsupport::stripedFont(3), "SLOW");
    calclink::Transfer transfer(virtualRequest(program));
    transfer.start();
    int seen = 0;
    std::vector<int> steps;
    while (!transfer.finished()) {
        const int now = transfer.permille();
        EXPECT_GE(now, seen);
        if (now != seen)
            steps.push_back(now);
        seen = now;
        QThread::msleep(20);
    }
    EXPECT_EQ(transfer.wait().outcome, Outcome::Sent);
    // The bar moved through the data, not in one jump at the end.
    EXPECT_GE(steps.size(), 5u);
    EXPECT_EQ(calculator.finish(), 0);
    EXPECT_EQ(calculator.received(), expectedReception(program, false));
}

TEST(CalculatorLink, ACalculatorThatRefusesTheProgramIsReported) {
    const struct {
        const char* behaviour;
        Outcome outcome;
        const char* text;
    } cases[] = {
        {"skip", Outcome::Refused, "The calculator refused the font program REFUSE."},
        {"exit", Outcome::Refused, "The calculator refused the font program REFUSE."},
        {"memory", Outcome::NoMemory,
         "The calculator has not enough free memory in RAM for the font program REFUSE."},
        {"ti83", Outcome::WrongCalculator,
         "The calculator on the virtual link is not a TI-83 Plus or TI-84 Plus (it answers with machine ID "
         "83). "
         "The calculator did not take the font program REFUSE."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        SimulatedCalculator calculator(QString::fromLatin1(c.behaviour));
        ASSERT_TRUE(calculator.ready());
        calclink::Transfer transfer(
            virtualRequest(formats::compiled::encode(testsupport::sampleFont(), "Refuse")));
        const calclink::Result result = transfer.run();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_FALSE(result.sent());
        EXPECT_LT(transfer.permille(), 1000);
        EXPECT_EQ(calclink::message(result), QString::fromLatin1(c.text));
        EXPECT_EQ(calculator.finish(), 3);
        EXPECT_TRUE(calculator.received().isEmpty());
    }
}

// Nothing at the far end, or a calculator that stops answering part way: a failure within a bounded
// time, never a send reported as done.
TEST(CalculatorLink, ACalculatorThatStopsAnsweringEndsTheSendInBoundedTime) {
    const struct {
        const char* behaviour; // empty: no calculator at all
        Outcome outcome;
        const char* text;
    } cases[] = {
        {"", Outcome::NoCalculator,
         "No calculator answers on the virtual link. Check that the calculator is on, shows the home screen, "
         "and that the cable is pushed fully into it. The calculator did not take the font program QUIET."},
        {"quiet-header", Outcome::NoCalculator, nullptr},
        {"quiet-data", Outcome::BrokenOff,
         "The transfer on the virtual link broke off (timeout occurred while writing to the device). The "
         "calculator did not take the font program QUIET."},
        {"quiet-end", Outcome::BrokenOff,
         "The transfer on the virtual link broke off (timeout occurred while reading from the device). The "
         "calculator did not take the font program QUIET."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behaviour);
        std::unique_ptr<SimulatedCalculator> calculator;
        if (*c.behaviour) {
            calculator = std::make_unique<SimulatedCalculator>(QString::fromLatin1(c.behaviour));
            ASSERT_TRUE(calculator->ready());
        }
        calclink::Transfer transfer(
            virtualRequest(formats::compiled::encode(testsupport::sampleFont(), "Quiet")));
        QElapsedTimer clock;
        clock.start();
        const calclink::Result result = transfer.run();
        const qint64 took = clock.elapsed();
        std::printf("[ timing ] %s: %s after %lld ms\n", *c.behaviour ? c.behaviour : "no calculator",
                    qPrintable(calclink::message(result)), static_cast<long long>(took));
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_LT(transfer.permille(), 1000);
        EXPECT_LT(took, kFailureBound);
        if (c.text) {
            EXPECT_EQ(calclink::message(result), QString::fromLatin1(c.text));
        }
        if (calculator) {
            EXPECT_TRUE(calculator->received().isEmpty());
        }
    }
}

TEST(CalculatorLink, CancelStopsTheSendAndNothingIsReportedSent) {
    // Cancelled while the data goes out.
    {
        SimulatedCalculator calculator(QStringLiteral("slow"));
        ASSERT_TRUE(calculator.ready());
        calclink::Transfer transfer(
            virtualRequest(formats::compiled::encode(testsupport::sampleFont(), "Stop")));
        transfer.start();
        QElapsedTimer clock;
        clock.start();
        while (transfer.permille() < 200 && !transfer.finished() && clock.elapsed() < 20000)
            QThread::msleep(5);
        ASSERT_FALSE(transfer.finished());
        clock.restart();
        transfer.cancel();
        const calclink::Result result = transfer.wait();
        std::printf("[ timing ] cancel during the data: ended %lld ms after Cancel\n",
                    static_cast<long long>(clock.elapsed()));
        EXPECT_EQ(result.outcome, Outcome::Cancelled);
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_LT(transfer.permille(), 1000);
        EXPECT_EQ(
            calclink::message(result),
            QStringLiteral("Sending was cancelled. The calculator did not take the font program STOP."));
        EXPECT_EQ(calculator.finish(), 3);
        EXPECT_TRUE(calculator.received().isEmpty());
    }
    // Cancelled before the first packet: nothing goes out at all.
    {
        calclink::Transfer transfer(
            virtualRequest(formats::compiled::encode(testsupport::sampleFont(), "Stop")));
        transfer.cancel();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(transfer.run().outcome, Outcome::Cancelled);
        EXPECT_LT(clock.elapsed(), 1000);
    }
}

// The real cables: this machine has none plugged in, so they fail at once as not opened, in words
// that say what to do, not the libraries' ("unable to use USB pseudo file system").
TEST(CalculatorLink, AUsbCableThatIsNotThereFailsAtOnce) {
    QElapsedTimer probing;
    probing.start();
    const std::vector<Cable> found = calclink::probeCables();
    std::printf("[ timing ] probing the USB cables: %lld ms\n", static_cast<long long>(probing.elapsed()));
    // Where the USB devices cannot be reached at all the probe does not even try.
    if (!calclink::usbReachable()) {
        EXPECT_TRUE(found.empty());
        EXPECT_LT(probing.elapsed(), 500);
    }
    for (const Cable cable : {Cable::SilverLink, Cable::DirectLink}) {
        if (std::find(found.begin(), found.end(), cable) != found.end())
            continue; // a real cable is plugged in here
        calclink::Request request =
            virtualRequest(formats::compiled::encode(testsupport::sampleFont(), "NoCable"));
        request.cable = cable;
        calclink::Transfer transfer(request);
        QElapsedTimer clock;
        clock.start();
        const calclink::Result result = transfer.run();
        std::printf("[ timing ] %s: %s after %lld ms\n", qPrintable(calclink::cableName(cable, 1)),
                    qPrintable(calclink::message(result)), static_cast<long long>(clock.elapsed()));
        EXPECT_EQ(result.outcome, Outcome::NoCable);
        EXPECT_LT(clock.elapsed(), 3000);
        const QString name = calclink::cableName(cable, 1);
        const QString told = calclink::message(result);
        EXPECT_TRUE(
            told.startsWith(name.left(1).toUpper() + name.mid(1) + QStringLiteral(" could not be opened (")))
            << told.toStdString();
        EXPECT_EQ(result.fault, calclink::usbReachable() ? calclink::CableFault::NotPluggedIn
                                                         : calclink::CableFault::NoUsb);
        EXPECT_TRUE(told.contains(QStringLiteral("Plug the cable into the computer and into the calculator, "
                                                 "switch the calculator on, and try again.")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("pseudo file system"))) << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("failed to open"))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("The calculator did not take the font program NOCABLE.")))
            << told.toStdString();
    }
}

// A serial port this computer does not have: told so by its device file, at once.
TEST(CalculatorLink, ASerialPortThatIsNotThereIsNamed) {
    for (int port = 4; port >= 1; --port) {
        if (QFile::exists(calclink::serialDevice(port)))
            continue;
        calclink::Request request =
            virtualRequest(formats::compiled::encode(testsupport::sampleFont(), "NoPort"));
        request.cable = Cable::GreySerial;
        request.port = port;
        calclink::Transfer transfer(request);
        QElapsedTimer clock;
        clock.start();
        const calclink::Result result = transfer.run();
        EXPECT_LT(clock.elapsed(), 3000);
        EXPECT_EQ(result.outcome, Outcome::NoCable);
        EXPECT_EQ(result.fault, calclink::CableFault::NoSuchPort);
        EXPECT_EQ(
            calclink::message(result),
            QStringLiteral("The grey serial cable on port %1 could not be opened (this computer has no "
                           "serial port /dev/ttyS%2). Plug the cable into a serial port of the computer and "
                           "pick that port. The calculator did not take the font program NOPORT.")
                .arg(port)
                .arg(port - 1));
        return;
    }
    GTEST_SKIP() << "this computer has all four serial ports";
}

// Why a cable could not be opened: what the libraries find plugged in, and the serial port's device
// file; then each fault in words that say what to do.
TEST(CalculatorLink, WhyACableCouldNotBeOpenedIsToldInTheUsersWords) {
    using calclink::CableFault;
    EXPECT_EQ(calclink::usbFault(Cable::SilverLink, false, {}), CableFault::NoUsb);
    EXPECT_EQ(calclink::usbFault(Cable::SilverLink, true, {}), CableFault::NotPluggedIn);
    EXPECT_EQ(calclink::usbFault(Cable::SilverLink, true, {Cable::DirectLink}), CableFault::NotPluggedIn);
    EXPECT_EQ(calclink::usbFault(Cable::DirectLink, true, {Cable::SilverLink, Cable::DirectLink}),
              CableFault::NotPermitted);

    QTemporaryDir folder;
    const QByteArray missing = QFile::encodeName(folder.filePath(QStringLiteral("ttyS9")));
    EXPECT_EQ(calclink::serialFault(missing.constData()), CableFault::NoSuchPort);
    const QByteArray inFile = QFile::encodeName(folder.filePath(QStringLiteral("file/ttyS0")));
    QFile plain(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(calclink::serialFault(inFile.constData()), CableFault::NoSuchPort);
    EXPECT_EQ(calclink::serialDevice(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(calclink::serialDevice(4), QStringLiteral("/dev/ttyS3"));

    const QString plugIn = QStringLiteral(
        "Plug the cable into the computer and into the calculator, switch the calculator on, and try again.");
    const struct {
        Cable cable;
        int port;
        CableFault fault;
        const char* reason; // the libraries' words
        const char* begins;
        QString advises;
        const char* onLinux; // what Linux users are told besides
    } cases[] = {
        {Cable::SilverLink, 1, CableFault::NoUsb, "unable to use USB pseudo file system",
         "The SilverLink cable could not be opened (this program finds no USB devices on this computer). ",
         plugIn, "\"ls -l /dev/bus/usb/BUS/DEVICE\" shows whether you may use it."},
        {Cable::DirectLink, 1, CableFault::NotPluggedIn, "failed to open the USB device",
         "The DirectLink USB cable could not be opened (the computer finds none plugged in). ", plugIn,
         "\"lsusb\""},
        {Cable::SilverLink, 2, CableFault::NotPermitted, "failed to open the USB device",
         "The SilverLink cable could not be opened (it is plugged in, but you may not use it, or another "
         "program holds it).",
         QString(), "A udev rule for Texas Instruments devices"},
        {Cable::BlackSerial, 2, CableFault::NotPermitted, "unable to open serial device",
         "The black serial cable on port 2 could not be opened (you may not use /dev/ttyS1).", QString(),
         "\"ls -l /dev/ttyS1\" shows the group that may use it (usually dialout)"},
        {Cable::GreySerial, 3, CableFault::NoSuchPort, "unable to use serial (/dev/ttySx) device",
         "The grey serial cable on port 3 could not be opened (this computer has no serial port "
         "/dev/ttyS2). ",
         QStringLiteral("Plug the cable into a serial port of the computer and pick that port."), nullptr},
        // Nothing better known: the libraries' words, as before.
        {Cable::GreySerial, 1, CableFault::Unknown, "unable to issue a specific command on serial device",
         "The grey serial cable on port 1 could not be opened (unable to issue a specific command on serial "
         "device). Check that it is plugged in and that you may use it.",
         QString(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begins);
        calclink::Result result;
        result.outcome = Outcome::NoCable;
        result.fault = c.fault;
        result.reason = QString::fromLatin1(c.reason);
        result.variable = QStringLiteral("FONT");
        result.cable = c.cable;
        result.port = c.port;
        const QString told = calclink::message(result);
        EXPECT_TRUE(told.startsWith(QString::fromLatin1(c.begins))) << told.toStdString();
        EXPECT_TRUE(told.contains(c.advises)) << told.toStdString();
        EXPECT_EQ(told.contains(QString::fromLatin1(c.reason)), c.fault == CableFault::Unknown)
            << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral(" The calculator did not take the font program FONT.")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QLatin1Char('\n')));
#ifdef Q_OS_LINUX
        if (c.onLinux) {
            EXPECT_TRUE(told.contains(QString::fromLatin1(c.onLinux))) << told.toStdString();
        }
#endif
    }
}

// The ID of a process that has ended.
qint64 endedProcess() {
    QProcess process;
    process.start(QStringLiteral("true"));
    const qint64 pid = process.waitForStarted() ? process.processId() : 0;
    process.waitForFinished();
    return pid;
}

// A cable's lock file naming a process, as a serial program writes it.
bool writeLock(const QString& path, qint64 pid) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(QByteArray::number(pid).rightJustified(10, ' ') + '\n') == 11;
}

// Another program holding a cable's lock while it runs: with flock on the file, as this program
// holds it, or only naming itself in the file, as serial programs that take the file alone do. The
// file names `named`, or the holder itself.
class LockHolder {
public:
    LockHolder(const QString& path, bool withFlock, qint64 named = 0) : m_path(path) {
        if (withFlock)
            m_process.start(QStringLiteral("flock"), {QStringLiteral("-n"), path, QStringLiteral("-c"),
                                                      QStringLiteral("echo held; exec sleep 60")});
        else
            m_process.start(QStringLiteral("sh"),
                            {QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 60")});
        while (m_process.state() != QProcess::NotRunning && !m_process.canReadLine())
            m_process.waitForReadyRead(100);
        m_held = m_process.readLine() == "held\n" && writeLock(path, named ? named : m_process.processId());
    }
    ~LockHolder() {
        m_process.kill();
        m_process.waitForFinished(5000);
        QFile::remove(m_path);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool held() const { return m_held; }
    qint64 pid() const { return m_process.processId(); }

private:
    QString m_path;
    QProcess m_process;
    bool m_held = false;
};

// Two fontconv --send started together on one link: one takes the cable, the other is told at once,
// in its one line and exit status 1, that the cable is in use, and the calculator stores the one
// program whole. Before the lock they interleaved, and the calculator could store one program's name
// with the other's glyphs while both exited 0. The calculator reads slowly, so that the second send
// always comes while the first holds the cable.
TEST(CalculatorLink, OfTwoSendsStartedTogetherOneIsSentAndTheOtherToldTheCableIsInUse) {
    const QString lock = calclink::lockPath(Cable::Virtual, 1);
    QTemporaryDir folder;
    const char* names[] = {"FONTA", "FONTB"};
    for (int attempt = 0; attempt < 10; ++attempt) {
        SCOPED_TRACE(attempt);
        QByteArray programs[2];
        std::unique_ptr<QProcess> sends[2];
        SimulatedCalculator calculator(QStringLiteral("slow"));
        ASSERT_TRUE(calculator.ready());
        for (int i = 0; i < 2; ++i) {
            const model::FontDots dots = testsupport::randomFont(unsigned(100 + 2 * attempt + i));
            const QString font = folder.filePath(QString::fromLatin1(names[i]) + QStringLiteral(".8xfont"));
            ASSERT_TRUE(testsupport::writeAll(font, formats::fonttext::encode(dots)));
            programs[i] = formats::compiled::encode(dots, names[i]);
            sends[i] = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("FONTEDIT_TEST_CABLE"), QStringLiteral("vti"));
            sends[i]->setProcessEnvironment(environment);
            sends[i]->setProgram(QStringLiteral(FONTCONV_PATH));
            sends[i]->setArguments(
                {QStringLiteral("--send"), QStringLiteral("--name"), QString::fromLatin1(names[i]), font});
        }
        QElapsedTimer clock;
        clock.start();
        sends[0]->start();
        sends[1]->start();
        qint64 pids[2] = {};
        for (int i = 0; i < 2; ++i)
            pids[i] = sends[i]->waitForStarted() ? sends[i]->processId() : 0;
        qint64 ended[2] = {-1, -1};
        while ((ended[0] < 0 || ended[1] < 0) && clock.elapsed() < 30000) {
            for (int i = 0; i < 2; ++i)
                if (ended[i] < 0 && sends[i]->waitForFinished(5))
                    ended[i] = clock.elapsed();
        }
        ASSERT_TRUE(ended[0] >= 0 && ended[1] >= 0) << "a send still runs after 30 s";
        const int won = sends[0]->exitCode() == 0 ? 0 : 1;
        const int lost = 1 - won;
        EXPECT_EQ(sends[won]->exitCode(), 0) << sends[won]->readAllStandardError().toStdString();
        EXPECT_EQ(sends[lost]->exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(sends[lost]->readAllStandardError()),
                  QStringLiteral(
                      "fontconv: %1: The SilverLink cable is in use by another program (its lock %2 names "
                      "process %3). The calculator did not take the font program %4.\n")
                      .arg(sends[lost]->arguments().last(), lock)
                      .arg(pids[won])
                      .arg(QString::fromLatin1(names[lost])));
        // Told at once, while the other still sends.
        EXPECT_LT(ended[lost], ended[won]);
        EXPECT_LT(ended[lost], 5000);
        EXPECT_EQ(calculator.finish(), 0) << calculator.errors().toStdString();
        EXPECT_EQ(calculator.received(), expectedReception(programs[won], false));
        EXPECT_FALSE(QFile::exists(lock));
    }
}

// A lock another program holds is told at once, the cable untouched (with nothing at the far end, or
// no such cable, a send that opened it would end otherwise); a lock whose process has ended, or a
// file naming no process left long ago, is stale and taken over.
TEST(CalculatorLink, AHeldLockIsToldAtOnceAndAStaleOneDoesNotBlock) {
    const struct {
        Cable cable;
        int port;
        bool withFlock;
        bool namesEnded; // the file names a process that has ended
    } held[] = {
        {Cable::Virtual, 1, false, false},
        {Cable::Virtual, 1, true, true}, // the flock tells, whatever the file names
        {Cable::SilverLink, 1, false, false},
        {Cable::DirectLink, 2, true, false},
        {Cable::GreySerial, 4, false, false}, // LCK..ttyS3
    };
    for (const auto& c : held) {
        const QString path = calclink::lockPath(c.cable, c.port);
        SCOPED_TRACE(path.toStdString());
        if (QFile::exists(path))
            continue; // a program on this machine holds it, or left it
        const qint64 ended = c.namesEnded ? endedProcess() : 0;
        LockHolder holder(path, c.withFlock, ended);
        ASSERT_TRUE(holder.held());
        calclink::Request request =
            virtualRequest(formats::compiled::encode(testsupport::sampleFont(), "Held"));
        request.cable = c.cable;
        request.port = c.port;
        calclink::Transfer transfer(request);
        QElapsedTimer clock;
        clock.start();
        const calclink::Result result = transfer.run();
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(result.outcome, Outcome::InUse) << calclink::message(result).toStdString();
        const QString cable = calclink::cableName(c.cable, c.port);
        EXPECT_TRUE(calclink::message(result).startsWith(
            cable.left(1).toUpper() + cable.mid(1) +
            QStringLiteral(" is in use by another program (its lock ") + path))
            << calclink::message(result).toStdString();
        // The other's lock stays as it was.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().trimmed().toLongLong(), ended ? ended : holder.pid());
    }

    const QString lock = calclink::lockPath(Cable::Virtual, 1);
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "an empty lock file of a minute ago" : "a lock naming an ended process");
        ASSERT_TRUE(writeLock(lock, endedProcess()));
        if (empty) {
            QFile file(lock);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                         QFileDevice::FileModificationTime));
        }
        SimulatedCalculator calculator(QStringLiteral("take"));
        ASSERT_TRUE(calculator.ready());
        const QByteArray program = formats::compiled::encode(testsupport::sampleFont(), "Stale");
        calclink::Transfer transfer(virtualRequest(program));
        const calclink::Result result = transfer.run();
        EXPECT_EQ(result.outcome, Outcome::Sent) << calclink::message(result).toStdString();
        EXPECT_EQ(calculator.finish(), 0);
        EXPECT_EQ(calculator.received(), expectedReception(program, false));
        EXPECT_FALSE(QFile::exists(lock));
        QFile::remove(lock);
    }
}

TEST(CalculatorLink, BytesThatAreNoProgramFileAreNotSent) {
    const QByteArray program = formats::compiled::encode(testsupport::sampleFont(), "Bad");
    QByteArray badChecksum = program;
    badChecksum[100] = char(badChecksum[100] ^ 0x01);
    for (const QByteArray& bytes : {QByteArray("not a calculator file"), program.left(500), badChecksum}) {
        calclink::Transfer transfer(virtualRequest(bytes));
        const calclink::Result result = transfer.run();
        EXPECT_EQ(result.outcome, Outcome::NotAProgram);
        EXPECT_TRUE(calclink::message(result).startsWith(
            QStringLiteral("The font program could not be prepared for sending")));
    }
}

TEST(CalculatorLink, TheUsersCablesAreTheRealOnesAndTheTestHookAloneReachesTheVirtualLink) {
    std::vector<std::string> options;
    for (const calclink::CableInfo& info : calclink::userCables()) {
        options.push_back(info.option);
        EXPECT_NE(info.cable, Cable::Virtual);
        EXPECT_EQ(calclink::cableByOption(QString::fromLatin1(info.option)), &info);
    }
    EXPECT_EQ(options, (std::vector<std::string>{"silverlink", "directlink", "grey", "black"}));
    EXPECT_EQ(calclink::cableByOption(QStringLiteral("vti")), nullptr);
    EXPECT_EQ(calclink::cableByOption(QStringLiteral("tie")), nullptr);

    const QByteArray previous = qgetenv("FONTEDIT_TEST_CABLE");
    qunsetenv("FONTEDIT_TEST_CABLE");
    EXPECT_EQ(calclink::effectiveCable(Cable::GreySerial), Cable::GreySerial);
    qputenv("FONTEDIT_TEST_CABLE", "vti");
    EXPECT_EQ(calclink::effectiveCable(Cable::GreySerial), Cable::Virtual);
    qputenv("FONTEDIT_TEST_CABLE", "tcp");
    EXPECT_EQ(calclink::effectiveCable(Cable::SilverLink), Cable::SilverLink);
    qputenv("FONTEDIT_TEST_CABLE", previous);
    if (previous.isNull())
        qunsetenv("FONTEDIT_TEST_CABLE");

    EXPECT_EQ(calclink::cableName(Cable::BlackSerial, 3), QStringLiteral("the black serial cable on port 3"));
    EXPECT_EQ(calclink::cableName(Cable::GreySerial, 1), QStringLiteral("the grey serial cable on port 1"));
}

// Under CTest each case runs in an IPC namespace of its own where the machine allows it, so that the
// virtual link's shared memory is not the one another run of the suite or an emulator uses.
TEST(CalculatorLink, TheLinkIsTheTestsOwnWhereTheMachineAllowsIt) {
    if (qgetenv("FONTEDIT_OWN_IPC_NAMESPACE") != "1")
        GTEST_SKIP() << "not started by CTest in a namespace of its own";
    const std::string outer = qgetenv("FONTEDIT_OUTER_IPC_NAMESPACE").toStdString();
    ASSERT_FALSE(outer.empty());
    EXPECT_NE(std::filesystem::read_symlink("/proc/self/ns/ipc").string(), outer);
}

} // namespace
