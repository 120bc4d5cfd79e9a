#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The simulated TI-83 Plus (simulated_calculator.cpp) run as a process of its own at the first end of
// the virtual link, ready when start() returns; holding the programs of the files given, for the
// behaviours that hold.
class SimulatedCalculator {
public:
    explicit SimulatedCalculator(const QString& behaviour, const QStringList& programs = {}) {
        m_process.setProgram(QStringLiteral(SIMULATED_CALCULATOR_PATH));
        m_process.setArguments(QStringList{behaviour, m_dir.filePath(QStringLiteral("received"))} + programs);
        m_process.start();
        // It says "ready" once its end of the link is open: the sender's end may be opened then.
        while (m_process.state() != QProcess::NotRunning && !m_process.canReadLine())
            m_process.waitForReadyRead(100);
        m_ready = m_process.readLine().trimmed() == "ready";
    }
    ~SimulatedCalculator() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    SimulatedCalculator(const SimulatedCalculator&) = delete;
    SimulatedCalculator& operator=(const SimulatedCalculator&) = delete;

    bool ready() const { return m_ready; }
    // Its exit status once it ended (0: it took a whole variable), -1 if it is still running after
    // the time given.
    int finish(int milliseconds = 20000) {
        if (!m_process.waitForFinished(milliseconds))
            return -1;
        return m_process.exitCode();
    }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }
    // What a holding calculator said so far, a line each: "sent NAME".
    QStringList said() {
        m_said += QString::fromLatin1(m_process.readAllStandardOutput());
        QStringList lines = m_said.split(QLatin1Char('\n'));
        lines.removeAll(QString());
        return lines;
    }
    // The 13 bytes of the variable's header it received, then the variable's data.
    QByteArray received() const {
        QFile file(m_dir.filePath(QStringLiteral("received")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
    QString m_said;
};

// What a calculator receives for a compiled font program file: the variable's header as the file
// holds it (data size, type, name, version: bytes 57 to 68), the archive flag (0 in RAM, 80h in
// Archive), then the variable's data (bytes 72 to 1876).
inline QByteArray expectedReception(const QByteArray& program, bool archive) {
    return program.mid(57, 12) + char(archive ? 0x80 : 0x00) + program.mid(72, 1805);
}

// A program variable file (.8xp) holding the variable a calculator received (the 13 bytes of its
// header, then its data: what received() gives), as a calculator that took it holds it: the
// signature, a comment, the header, the data and the checksum of offsets 55 on.
inline QByteArray heldProgram(const QByteArray& received) {
    const auto word = [](qsizetype value) {
        return QByteArray(1, char(value & 0xFF)) + char(value >> 8 & 0xFF);
    };
    const QByteArray data = received.mid(13);
    const QByteArray section = word(13) + received.left(13) + word(data.size()) + data;
    int sum = 0;
    for (const char byte : section)
        sum += static_cast<unsigned char>(byte);
    return QByteArray("**TI83F*\x1A\x0A\x00", 11) +
           QByteArray("held by the calculator").leftJustified(42, '\0') + word(section.size()) + section +
           word(sum & 0xFFFF);
}
