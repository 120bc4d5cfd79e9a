/*
 * Handles --receive from its arguments to the written file. Everything the user typed is checked
 * first: conflicting options, the single OUTPUT, cable, port, output kind and names. Then the
 * program is fetched over the cable, decoded in memory and handed to the output kind's writer. A
 * mistake in the arguments thus ends the run before a transfer starts.
 */
#include "cli/receive.h"

#include "cli/console.h"
#include "document/fontname.h"
#include "formats/compiled.h"
#include "formats/messages.h"
#include "link/calclink.h"

namespace fontconv {

std::optional<int> receiveCommand(const QCommandLineParser& parser, const Options& options,
                                  const ReceiveArguments& arguments, const SendArguments& link) {
    // An empty result tells main() to go on to the next command; any value, 0 included, ends the
    // program with that status.
    if (!parser.isSet(arguments.receive))
        return std::nullopt;
    if (parser.isSet(link.send))
        return usageError(QStringLiteral("Give --send or --receive, not both."));
    // The options of reading a font and of storing one on the calculator have no font to read here.
    for (const QCommandLineOption* option : {&link.archive, &options.base, &options.shift, &options.pixelSize,
                                             &options.grid, &options.first, &options.threshold})
        if (parser.isSet(*option))
            return usageError(
                QStringLiteral("--%1 does not apply to --receive.").arg(option->names().constFirst()));
    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 1)
        return usageError(QStringLiteral("--receive takes one OUTPUT file."));
    const QString& output = paths[0];
    const calclink::CableInfo* cable = calclink::cableByOption(parser.value(link.cable));
    if (!cable)
        return usageError(QStringLiteral("--cable takes silverlink, directlink, grey or black, not \"%1\".")
                              .arg(parser.value(link.cable)));
    // Text that gives no number becomes -1, so it fails the same range test as 0 or 5 and gets the
    // same message.
    const int port = wholeNumber(parser.value(link.port)).value_or(-1);
    if (port < 1 || port > 4)
        return usageError(
            QStringLiteral("--port takes 1, 2, 3 or 4, not \"%1\".").arg(parser.value(link.port)));
    // OUTPUT's kind and its options, as any conversion's; a compiled program written keeps the name
    // it has on the calculator unless --name gives another.
    QString wrong;
    formats::WriteOptions writing;
    // The false says that no picture grid is being read, where convert() passes whether --grid was
    // given.
    const formats::FileKind* kind = outputOf(parser, options, output, false, writing, wrong);
    if (!kind)
        return usageError(wrong);

    // The name as Compile checks it, by characters: a font program bears such a name.
    const document::FontName name = document::checkFontName(parser.value(arguments.receive));
    // An invalid name ends with status 1, not the usage status 2, as it does in convert().
    if (!name.ok()) {
        report(QStringLiteral("font name \"%1\"").arg(name.name), name.error);
        return kExitFailed;
    }
    if (kind->takes(formats::Setting::Name)) {
        // Without --name the file takes the name just checked for the calculator. A given --name
        // changes the written file alone; the request below still asks for the --receive name.
        const document::FontName given =
            parser.isSet(options.name) ? document::checkFontName(parser.value(options.name)) : name;
        if (!given.ok()) {
            report(QStringLiteral("font name \"%1\"").arg(given.name), given.error);
            return kExitFailed;
        }
        writing.name = given.bytes.toUpper();
    }

    calclink::ReceiveRequest request;
    request.cable = cable->cable;
    request.port = port;
    request.program = name.name;
    calclink::Reception reception(request);
    const calclink::ReceiveResult result = reception.run();
    if (!result.received()) {
        report(output, calclink::message(result));
        return kExitFailed;
    }
    const formats::ReadResult font = formats::compiled::decode(result.fonts.front().file);
    // OUTPUT is first written here, after the whole program has arrived, so a broken transfer
    // leaves an existing file as it was.
    const formats::WriteResult written = kind->write(output, font.dots, writing);
    if (!written.ok()) {
        report(output, formats::messages::failure(written, formats::messages::Shown::OneLine));
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace fontconv
