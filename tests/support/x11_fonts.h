#pragma once

// The X11 misc fonts that xfonts-base installs, made BDF files by pcf2bdf at run time.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

// The folder of the installed X11 misc fonts.
inline QString x11MiscFolder() {
    return QStringLiteral("/usr/share/fonts/X11/misc");
}

// /usr/share/fonts/X11/misc/NAME.pcf.gz written as NAME.bdf into the folder by pcf2bdf; the path, or
// empty when pcf2bdf or the font is not installed (or pcf2bdf fails).
inline QString x11Bdf(const QString& name, const QString& folder) {
    const QString pcf2bdf = QStandardPaths::findExecutable(QStringLiteral("pcf2bdf"));
    const QString pcf = x11MiscFolder() + QLatin1Char('/') + name + QStringLiteral(".pcf.gz");
    if (pcf2bdf.isEmpty() || !QFile::exists(pcf))
        return {};
    const QString bdf = QDir(folder).filePath(name + QStringLiteral(".bdf"));
    QProcess process;
    process.start(pcf2bdf, {QStringLiteral("-o"), bdf, pcf});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0 || !QFile::exists(bdf))
        return {};
    return bdf;
}

} // namespace testsupport
