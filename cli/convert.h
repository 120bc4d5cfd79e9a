#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <functional>

#include "cli/commandline.h"

// fontconv's work once its options are read: a font converted from INPUT to OUTPUT, and fonts printed
// as text (--text-art, --git-text, --diff).
namespace fontconv {

// INPUT read (laid over --base when imported) and written as OUTPUT; the exit status.
int convert(const QCommandLineParser& parser, const Options& options);

// --text-art FONT, --git-text FONT or --diff A B; no other option belongs to them. The exit status.
int fontsAsText(const QCommandLineParser& parser, const QCommandLineOption& textArt,
                const QCommandLineOption& diff, const QCommandLineOption& gitText);

} // namespace fontconv
