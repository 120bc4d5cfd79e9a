// fontconv: converts a font between the files the editor reads and writes, with no window and no
// display. The bytes written are those of the editor: the same formats library writes them.
//
// options.* reads the options of converting against the file kinds, help.* says what they do,
// convert.* does the work, send.* sends a font to a calculator, receive.* brings one back from it and
// console.* says how it went.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <optional>

#include "cli/commandline.h"
#include "cli/console.h"
#include "cli/convert.h"
#include "cli/help.h"
#include "cli/receive.h"
#include "cli/send.h"
#include "formats/fileio.h"

int main(int argc, char* argv[]) {
    using namespace fontconv;
    // Ended by a signal while writing, fontconv leaves no temporary file beside OUTPUT.
    formats::installSignalCleanup();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fontconv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FONTEDIT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    const Options options;
    // Our own help option: the built-in one adds --help-all, which only lists Qt's options.
    parser.addOption(options.help);
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addOptions(options.all());
    const QCommandLineOption textArtOption(
        QStringLiteral("text-art"),
        QStringLiteral(
            "Print the glyphs of FONT, the one file given, as text (# and .) on the standard output."));
    const QCommandLineOption diffOption(
        QStringLiteral("diff"),
        QStringLiteral(
            "Compare the fonts A and B, the two files given, glyph by glyph: print the glyphs that "
            "differ side by side; exit 0 when none does, 1 when some do."));
    const QCommandLineOption gitTextOption(
        QStringLiteral("git-text"),
        QStringLiteral("Print the glyphs of FONT, the one file given, as text for git's diff: each glyph "
                       "framed, its rows numbered, under its number and name."));
    parser.addOptions({textArtOption, diffOption, gitTextOption});
    const SendArguments sendArguments;
    parser.addOptions(sendArguments.all());
    const ReceiveArguments receiveArguments;
    parser.addOptions(receiveArguments.all());
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The font to read."));
    parser.addPositionalArgument(QStringLiteral("OUTPUT"), QStringLiteral("The file to write."));

    if (!argumentsAreText(argc, argv))
        return usageError(QStringLiteral("An argument is not valid text in the locale's encoding; rename "
                                         "the file with valid characters."));
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    // An option given twice is refused, not the last one taken.
    if (const QString twice =
            givenTwice(parser, QList<QCommandLineOption>{options.help, versionOption} + options.all() +
                                   QList{textArtOption, diffOption, gitTextOption} + sendArguments.all() +
                                   receiveArguments.all());
        !twice.isEmpty())
        return usageError(QStringLiteral("--%1 is given more than once.").arg(twice));
    if (parser.isSet(options.help)) {
        // The help starts with the usage line under the program's name, not the path it was started by.
        const QString help =
            QString::fromLatin1(kUsage) + QLatin1Char('\n') + parser.helpText().section(QLatin1Char('\n'), 1);
        std::fputs(qPrintable(help), stdout);
        return kExitOk;
    }
    if (parser.isSet(versionOption))
        parser.showVersion();
    if (parser.isSet(textArtOption) || parser.isSet(diffOption) || parser.isSet(gitTextOption))
        return fontsAsText(parser, textArtOption, diffOption, gitTextOption);
    // --receive NAME OUTPUT: a font program brought back from a calculator.
    if (const std::optional<int> received = receiveCommand(parser, options, receiveArguments, sendArguments))
        return *received;
    // --send FONT: the compiled font program sent to a calculator.
    if (const std::optional<int> sent = sendCommand(parser, sendArguments, options.name))
        return *sent;
    return convert(parser, options);
}
