#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

#include "cli/commandline.h"
#include "cli/send.h"

// fontconv --receive: a font program brought back from a calculator through link/, written as OUTPUT.
namespace fontconv {

struct ReceiveArguments {
    QCommandLineOption receive{
        QStringLiteral("receive"),
        QStringLiteral("Bring the font program NAME back from a TI-83 Plus or TI-84 Plus (through --cable, "
                       "--port) and write its font as OUTPUT, the only file named, of any kind fontconv "
                       "writes."),
        QStringLiteral("NAME")};
    QList<QCommandLineOption> all() const { return {receive}; }
};

// Nothing when --receive is not given; else the exit status of the reception: 0 when the program came
// back whole, was a font program and OUTPUT was written; 1 when not (nothing is written then); 2 for a
// usage error. Failures are told on the standard error.
std::optional<int> receiveCommand(const QCommandLineParser& parser, const Options& options,
                                  const ReceiveArguments& arguments, const SendArguments& link);

} // namespace fontconv
