#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

// fontconv --send: the compiled font program of a font file sent to a calculator through link/.
namespace fontconv {

struct SendArguments {
    QCommandLineOption send{
        QStringLiteral("send"),
        QStringLiteral(
            "Send the font INPUT (the only file named) to a TI-83 Plus or TI-84 Plus as the compiled "
            "font program, named by --name (default: INPUT's base name).")};
    QCommandLineOption cable{
        QStringLiteral("cable"),
        QStringLiteral("The link cable of --send and --receive: silverlink, directlink (the TI-84 "
                       "Plus's own USB cable), grey or black (serial)."),
        QStringLiteral("CABLE"), QStringLiteral("silverlink")};
    QCommandLineOption port{
        QStringLiteral("port"),
        QStringLiteral("With --send or --receive, the serial port of a grey or black cable "
                       "(1 to 4: /dev/ttyS0 to /dev/ttyS3), or which USB cable (1 the "
                       "first)."),
        QStringLiteral("1-4"), QStringLiteral("1")};
    QCommandLineOption archive{QStringLiteral("archive"),
                               QStringLiteral("With --send, store the program in the calculator's Archive, "
                                              "not in RAM.")};
    QList<QCommandLineOption> all() const { return {send, cable, port, archive}; }
};

// Nothing when neither --send nor an option of it is given; else the exit status of the send: 0 when
// the calculator took the whole program, 1 when it did not (or the font could not be read, or the
// name is no font name), 2 for a usage error. Failures are told on the standard error.
std::optional<int> sendCommand(const QCommandLineParser& parser, const SendArguments& arguments,
                               const QCommandLineOption& nameOption);

} // namespace fontconv
