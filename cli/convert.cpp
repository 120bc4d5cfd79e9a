#include "cli/convert.h"

#include <algorithm>
#include <bitset>
#include <optional>

#include "cli/console.h"
#include "document/fontname.h"
#include "formats/gittext.h"
#include "formats/glyphforms.h"
#include "formats/importing.h"
#include "formats/messages.h"
#include "model/chartable.h"

namespace fontconv {

namespace {

using formats::FileKind;

// The font of a file of a kind fontconv reads, as readFont reads it, with the options of reading; a
// failure reported on the standard error.
std::optional<formats::FontRead> readReported(const QString& path,
                                              const formats::ImportOptions& options = {}) {
    formats::FontRead read = formats::readFont(path, options);
    if (!read.ok()) {
        report(path, formats::messages::failure(read, formats::messages::Shown::OneLine));
        return std::nullopt;
    }
    return read;
}

// The font of INPUT: a font of an imported kind laid over the base (or a clear font), with the
// summary of what was placed, left out and cut on the standard error; any other kind as read.
std::optional<model::FontDots> readInput(const QString& input, const InputOptions& options) {
    model::FontDots dots{};
    if (!options.base.isEmpty()) {
        const std::optional<formats::FontRead> base = readReported(options.base);
        if (!base)
            return std::nullopt;
        dots = base->dots;
    }
    const std::optional<formats::FontRead> read = readReported(input, options.importing);
    if (!read)
        return std::nullopt;
    if (!read->imported)
        return read->dots;
    const formats::FitResult& fit = *read->imported;
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (fit.placed.test(std::size_t(n)))
            dots[std::size_t(n)] = fit.dots[std::size_t(n)];
    // A font that gave every character its glyph whole, and nothing more, goes without a word.
    if (fit.placed.all() && fit.withoutPlace == 0 && fit.cutDots == 0)
        return dots;
    std::bitset<model::kGlyphCount> everything;
    everything.set();
    report(input, formats::messages::importSummary(fit, everything,
                                                   options.base.isEmpty() ? formats::messages::Others::Cleared
                                                                          : formats::messages::Others::Kept,
                                                   formats::messages::Shown::OneLine));
    return dots;
}

// The compiled program's name: --name, or OUTPUT's base name; checked by characters, as the editor's
// Compile command checks a typed one (the name passed on is ASCII). False when it is no valid name,
// reported on the standard error.
bool nameOf(const QCommandLineParser& parser, const Options& options, const QString& output,
            formats::WriteOptions& writing) {
    const std::optional<QString> given =
        parser.isSet(options.name) ? std::optional<QString>(parser.value(options.name)) : std::nullopt;
    const document::FontName name = document::fontNameFor(given, output);
    writing.name = name.name.toLatin1();
    if (name.ok())
        return true;
    report(QStringLiteral("font name \"%1\"").arg(name.name), name.error);
    return false;
}

// A font file of any kind fontconv reads as INPUT; the trouble on the standard error, and whether the
// kind was known, when it cannot be read.
std::optional<model::FontDots> readFont(const QString& path, bool& knownKind) {
    knownKind = formats::kindBySuffix(path, formats::kReadable) != nullptr;
    if (!knownKind) {
        report(path, QString::fromLatin1(formats::messages::kCannotReadKind));
        return std::nullopt;
    }
    return readInput(path, {});
}

} // namespace

int convert(const QCommandLineParser& parser, const Options& options) {
    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 2)
        return usageError(QStringLiteral("Give one INPUT and one OUTPUT file."));
    const QString& input = paths[0];
    const QString& output = paths[1];
    QString wrong;
    InputOptions reading;
    if (!inputOf(parser, options, input, reading, wrong))
        return usageError(wrong);
    formats::WriteOptions writing;
    const FileKind* outputKind =
        outputOf(parser, options, output, reading.importing.grid.has_value(), writing, wrong);
    if (!outputKind)
        return usageError(wrong);
    if (outputKind->takes(formats::Setting::Name) && !nameOf(parser, options, output, writing))
        return kExitFailed;

    const std::optional<model::FontDots> dots = readInput(input, reading);
    if (!dots)
        return kExitFailed;
    const formats::WriteResult written = outputKind->write(output, *dots, writing);
    if (!written.ok()) {
        report(output, formats::messages::failure(written, formats::messages::Shown::OneLine));
        return kExitFailed;
    }
    if (const auto missing = std::count(writing.text.begin(), writing.text.end(), model::kNotInFont);
        missing > 0)
        report(output,
               formats::messages::notInFont(int(missing)) + QStringLiteral(", drawn as hollow boxes"));
    return kExitOk;
}

int fontsAsText(const QCommandLineParser& parser, const QCommandLineOption& textArt,
                const QCommandLineOption& diff, const QCommandLineOption& gitText) {
    const bool comparing = parser.isSet(diff);
    const bool forGit = parser.isSet(gitText);
    if (comparing && parser.isSet(textArt))
        return usageError(QStringLiteral("Give --text-art or --diff, not both."));
    if (forGit && (comparing || parser.isSet(textArt)))
        return usageError(QStringLiteral("Give --git-text without --%1.")
                              .arg(comparing ? QStringLiteral("diff") : QStringLiteral("text-art")));
    const QString own = comparing ? QStringLiteral("diff")
                        : forGit  ? QStringLiteral("git-text")
                                  : QStringLiteral("text-art");
    for (const QString& option : parser.optionNames()) {
        if (option != own)
            return usageError(QStringLiteral("--%1 does not apply to --%2.").arg(option, own));
    }
    const QStringList fonts = parser.positionalArguments();
    bool knownKind = true;
    if (!comparing) {
        if (fonts.size() != 1)
            return usageError(QStringLiteral("--%1 takes one FONT.").arg(own));
        const std::optional<model::FontDots> dots = readFont(fonts[0], knownKind);
        if (!dots)
            return knownKind ? kExitFailed : kExitUsage;
        return print(forGit ? formats::gittext::encode(*dots) : formats::glyphclip::textArt(*dots))
                   ? kExitOk
                   : kExitFailed;
    }
    // As diff's: 0 the same, 1 they differ, 2 trouble.
    constexpr int kSame = 0, kDiffer = 1, kTrouble = 2;
    if (fonts.size() != 2)
        return usageError(QStringLiteral("--diff takes two fonts, A and B."));
    const std::optional<model::FontDots> a = readFont(fonts[0], knownKind);
    const std::optional<model::FontDots> b = a ? readFont(fonts[1], knownKind) : std::nullopt;
    if (!a || !b)
        return kTrouble;
    const QString differences = formats::glyphclip::sideBySide(*a, *b);
    if (differences.isEmpty())
        return kSame;
    return print(differences) ? kDiffer : kTrouble;
}

} // namespace fontconv
