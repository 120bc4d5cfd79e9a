#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The simulated TI-83 Plus (simulated_calculator.cpp) run as a process of its own at the first end of
// the virtual link, ready when start() returns.
class SimulatedCalculator {
public:
    explicit SimulatedCalculator(const QString& behaviour) {
        m_process.setProgram(QStringLiteral(SIMULATED_CALCULATOR_PATH));
        m_process.setArguments({behaviour, m_dir.filePath(QStringLiteral("received"))});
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
    // The 13 bytes of the variable's header it received, then the variable's data.
    QByteArray received() const {
        QFile file(m_dir.filePath(QStringLiteral("received")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
};

// What a calculator receives for a compiled font program file: the variable's header as the file
// holds it (data size, type, name, version: bytes 57 to 68), the archive flag (0 in RAM, 80h in
// Archive), then the variable's data (bytes 72 to 1876).
inline QByteArray expectedReception(const QByteArray& program, bool archive) {
    return program.mid(57, 12) + char(archive ? 0x80 : 0x00) + program.mid(72, 1805);
}
