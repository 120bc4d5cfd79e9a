#pragma once

// fontconv started as a process (FONTCONV_PATH, given by the test's CMake target) in a folder, as the
// tests of tests/cli run it.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace fontconvtest {

struct Outcome {
    int exitCode = -1; // -1: it did not end by itself within a minute, or crashed
    QByteArray out;
    QByteArray err;
};

// Runs fontconv in the folder with the arguments; without an environment given, with the test's own.
inline Outcome fontconv(const QString& folder, const QStringList& arguments,
                        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(FONTCONV_PATH), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace fontconvtest
