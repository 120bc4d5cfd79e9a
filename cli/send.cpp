/*
 * Checks a --send command line, turns the one font it names into a compiled program and hands that
 * to a calculator over a link cable. The arguments are tested first, then the program name, then
 * the font is read; the transfer is built only once all of these have passed. Wrong arguments end
 * in usageError, while a bad name, an unreadable font or a failed transfer is reported and gives
 * kExitFailed.
 */
#include "cli/send.h"

#include "cli/commandline.h"
#include "cli/console.h"
#include "document/fontname.h"
#include "formats/compiled.h"
#include "formats/importing.h"
#include "formats/messages.h"
#include "link/calclink.h"

namespace fontconv {

std::optional<int> sendCommand(const QCommandLineParser& parser, const SendArguments& arguments,
                               const QCommandLineOption& nameOption) {
    if (!parser.isSet(arguments.send)) {
        // Without this an option of the send given alone would be passed over in silence, and the
        // caller would go on as if it had not been typed.
        for (const QCommandLineOption& option : {arguments.cable, arguments.port, arguments.archive})
            if (parser.isSet(option))
                return usageError(QStringLiteral("--%1 needs --send.").arg(option.names().constFirst()));
        return std::nullopt;
    }
    const QStringList taken = {arguments.send.names().constFirst(), arguments.cable.names().constFirst(),
                               arguments.port.names().constFirst(), arguments.archive.names().constFirst(),
                               nameOption.names().constFirst()};
    // This is a list of what is allowed: a new option of the program is refused beside --send
    // until its name is added to taken.
    for (const QString& given : parser.optionNames())
        if (!taken.contains(given))
            return usageError(QStringLiteral("--%1 does not apply to --send.").arg(given));
    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 1)
        return usageError(QStringLiteral("--send takes one font file and no OUTPUT."));
    const QString& font = paths[0];
    if (!formats::kindBySuffix(font, formats::kReadable))
        return usageError(font + QStringLiteral(": ") +
                          QString::fromLatin1(formats::messages::kCannotReadKind));
    // Without --cable the value is the option's default, silverlink, so no isSet test is needed. A
    // null pointer means the word names no cable.
    const calclink::CableInfo* cable = calclink::cableByOption(parser.value(arguments.cable));
    if (!cable)
        return usageError(QStringLiteral("--cable takes silverlink, directlink, grey or black, not \"%1\".")
                              .arg(parser.value(arguments.cable)));
    // Text that is no whole number becomes -1, so the one range test refuses it together with 0
    // and 5. An absent --port gives the default 1.
    const int port = wholeNumber(parser.value(arguments.port)).value_or(-1);
    if (port < 1 || port > 4)
        return usageError(
            QStringLiteral("--port takes 1, 2, 3 or 4, not \"%1\".").arg(parser.value(arguments.port)));

    // The name as the editor's Compile checks it, by characters.
    const document::FontName name = document::fontNameFor(
        parser.isSet(nameOption) ? std::optional<QString>(parser.value(nameOption)) : std::nullopt, font);
    if (!name.ok()) {
        report(QStringLiteral("font name \"%1\"").arg(name.name), name.error);
        return kExitFailed;
    }
    const formats::FontRead read = formats::readFont(font);
    if (!read.ok()) {
        report(font, formats::messages::failure(read, formats::messages::Shown::OneLine));
        return kExitFailed;
    }

    calclink::Request request;
    request.program = formats::compiled::encode(read.dots, name.bytes);
    request.cable = cable->cable;
    request.port = port;
    request.memory = parser.isSet(arguments.archive) ? calclink::Memory::Archive : calclink::Memory::Ram;
    calclink::Transfer transfer(request);
    const calclink::Result result = transfer.run();
    if (!result.sent()) {
        report(font, calclink::message(result));
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace fontconv
