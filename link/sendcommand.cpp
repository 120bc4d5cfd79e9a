/*
 * Carries out a send asked for on the command line and gives the exit code, or no value when no
 * send was asked for, so the caller can go on with its other work. The checks run from cheap to
 * costly: options, file kind, cable, port and font name come before the font is read, and the
 * cable is used last. Mistakes in the arguments end through hooks.usageError; a bad name, an
 * unreadable font or a failed transfer gives 1.
 */
#include "link/sendcommand.h"

#include <QFileInfo>

#include "formats/compiled.h"
#include "formats/messages.h"
#include "link/calclink.h"

namespace calclink {

std::optional<int> sendCommand(const QCommandLineParser& parser, const SendArguments& arguments,
                               const QCommandLineOption& nameOption, const SendHooks& hooks) {
    if (!parser.isSet(arguments.send)) {
        for (const QCommandLineOption& option : {arguments.cable, arguments.port, arguments.archive})
            if (parser.isSet(option))
                return hooks.usageError(
                    QStringLiteral("--%1 needs --send.").arg(option.names().constFirst()));
        return std::nullopt;
    }
    // A list of what is allowed, not of what is forbidden: an option added to the program later is
    // refused together with --send until it is named here.
    const QStringList taken = {arguments.send.names().constFirst(), arguments.cable.names().constFirst(),
                               arguments.port.names().constFirst(), arguments.archive.names().constFirst(),
                               nameOption.names().constFirst()};
    for (const QString& given : parser.optionNames())
        if (!taken.contains(given))
            return hooks.usageError(QStringLiteral("--%1 does not apply to --send.").arg(given));
    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 1)
        return hooks.usageError(QStringLiteral("--send takes one font file and no OUTPUT."));
    const QString& font = paths[0];
    const formats::FileKind* kind = formats::kindBySuffix(font, formats::kReadable);
    if (!kind)
        return hooks.usageError(QStringLiteral("%1: cannot read this kind of file.").arg(font));
    const CableInfo* cable = cableByOption(parser.value(arguments.cable));
    if (!cable)
        return hooks.usageError(
            QStringLiteral("--cable takes silverlink, directlink, grey or black, not \"%1\".")
                .arg(parser.value(arguments.cable)));
    // toInt clears portOk for empty or non-numeric text, so "", "x", "0" and "5" all end in the
    // same usage error.
    bool portOk = false;
    const int port = parser.value(arguments.port).toInt(&portOk);
    if (!portOk || port < 1 || port > 4)
        return hooks.usageError(
            QStringLiteral("--port takes 1, 2, 3 or 4, not \"%1\".").arg(parser.value(arguments.port)));

    // The name as the editor's Compile checks it, by characters.
    const bool named = parser.isSet(nameOption);
    // completeBaseName drops just the last suffix: "my.font.fnt" gives "my.font", which then has
    // to pass the same check as a typed name.
    const QString name = named ? parser.value(nameOption) : QFileInfo(font).completeBaseName();
    const formats::compiled::NameCheck check = formats::compiled::checkTypedName(name);
    if (check != formats::compiled::NameCheck::Ok) {
        QString message = QString::fromLatin1(formats::compiled::nameCheckMessage(check));
        if (!named)
            message += QLatin1Char(' ') + QString::fromLatin1(formats::messages::kNameFromOutput).arg(font);
        hooks.report(QStringLiteral("font name \"%1\"").arg(name), message);
        return 1;
    }
    // Nothing is reported here when reading fails, so the hook has to tell the user itself.
    const std::optional<model::FontDots> dots = hooks.read(*kind, font);
    if (!dots)
        return 1;

    Request request;
    request.program = formats::compiled::encode(*dots, name.toLatin1());
    request.cable = cable->cable;
    request.port = port;
    request.memory = parser.isSet(arguments.archive) ? Memory::Archive : Memory::Ram;
    Transfer transfer(request);
    // run() blocks this thread until the transfer has ended.
    const Result result = transfer.run();
    if (!result.sent()) {
        hooks.report(font, message(result));
        return 1;
    }
    return 0;
}

} // namespace calclink
