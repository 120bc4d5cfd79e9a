// fontconv: converts a font between the files the editor reads and writes, with no window and no
// display. The bytes written are those of the editor: the same formats library writes them.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "formats/calcscreen.h"
#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/glyphclip.h"
#include "formats/kinds.h"
#include "formats/messages.h"
#include "formats/picturegrid.h"
#include "link/sendcommand.h"
#include "model/chartable.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // a file could not be read, was refused or could not be written
constexpr int kExitUsage = 2;
// The farthest --shift moves glyphs, in dots either way.
constexpr int kLongestShift = 1000;

using formats::FileKind;
using formats::Kind;

// One line on the standard error: the program, the file it concerns and what happened.
void report(const QString& subject, QString message) {
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "fontconv: %s: %s\n", qPrintable(subject), qPrintable(message));
}

// How INPUT is read: --base and --shift, which only fonts of an imported kind take.
struct InputOptions {
    QString base;                     // the font the input's glyphs are laid over; empty: a clear one
    formats::ImportOptions importing; // the shift
};

// The dots of a font file of a kind fontconv reads, a failure reported on the standard error. A font of
// an imported kind goes through Import: its glyphs fitted into the cell (for a base, the characters
// without a glyph clear).
std::optional<model::FontDots> readDots(const FileKind& kind, const QString& path,
                                        const formats::ImportOptions& options = {}) {
    if (kind.imported) {
        const formats::ImportResult result = formats::importFile(path, options);
        if (!result.ok()) {
            report(path, formats::messages::failure(result, formats::messages::Shown::OneLine));
            return std::nullopt;
        }
        return result.fit.dots;
    }
    formats::ReadNotes notes;
    const formats::ReadResult result = kind.read(path, notes);
    if (!result.ok()) {
        report(path, formats::messages::failure(result, formats::messages::Shown::OneLine));
        return std::nullopt;
    }
    return result.dots;
}

// The font of INPUT: a font of an imported kind laid over the base (or a clear font), with the
// summary of what was placed, left out and cut on the standard error; any other kind as read.
std::optional<model::FontDots> readInput(const FileKind& kind, const QString& input,
                                         const InputOptions& options) {
    if (!kind.imported)
        return readDots(kind, input);
    model::FontDots dots{};
    if (!options.base.isEmpty()) {
        const std::optional<model::FontDots> base =
            readDots(*formats::kindBySuffix(options.base), options.base);
        if (!base)
            return std::nullopt;
        dots = *base;
    }
    const formats::ImportResult result = formats::importFile(input, options.importing);
    if (!result.ok()) {
        report(input, formats::messages::failure(result, formats::messages::Shown::OneLine));
        return std::nullopt;
    }
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (result.fit.placed.test(std::size_t(n)))
            dots[std::size_t(n)] = result.fit.dots[std::size_t(n)];
    // A font that gave every character its glyph whole, and nothing more, goes without a word.
    if (result.fit.placed.all() && result.fit.withoutPlace == 0 && result.fit.cutDots == 0)
        return dots;
    std::bitset<model::kGlyphCount> everything;
    everything.set();
    report(input, formats::messages::importSummary(result.fit, everything,
                                                   options.base.isEmpty() ? formats::messages::Others::Cleared
                                                                          : formats::messages::Others::Kept,
                                                   formats::messages::Shown::OneLine));
    return dots;
}

const char kDescription[] =
    "Converts a 5 x 7 calculator font from one file kind to another.\n"
    "\n"
    "INPUT, by its extension (in any case):\n"
    "  .8xfont  font text file\n"
    "  .8xp     compiled font program\n"
    "  .bmp     font sheet bitmap, as the editor writes it; with --grid, any BMP picture\n"
    "  .png     font sheet PNG, as the editor writes it; with --grid, any PNG picture\n"
    "  .gif     with --grid, a GIF picture (its first frame)\n"
    "  .bdf     BDF font (by Unicode code point in ISO10646 and ISO8859-1 fonts, by the code page's\n"
    "           characters in ISO8859-2 to -16, KOI8-R, CP1251 and other 8-bit code pages, else\n"
    "           encodings 0 to 255)\n"
    "  .pcf .pcf.gz .fnt .fon .ttf .otf .otb .ttc\n"
    "           fonts FreeType reads: X11 PCF, Windows FNT and FON, TrueType and OpenType (bitmap\n"
    "           strikes, and outlines drawn at the size whose capitals fill 6 rows)\n"
    "\n"
    "A font or picture INPUT (any but .8xfont and .8xp) is imported as the editor's Import does: each\n"
    "glyph stands on the cell's baseline (between rows 5 and 6) at its origin, and dots outside the 5 x 7\n"
    "cell are cut. The characters it has no glyph for are clear, or with --base FONT (any font file\n"
    "fontconv reads) kept from FONT; --shift DX,DY moves every glyph by whole dots (right and down)\n"
    "before the cut. A font whose glyphs are all far larger than the cell (over 10 x 14 dots) is\n"
    "refused. Unless every character got its glyph whole and the font had no other, one line on the\n"
    "standard error sums up the import: glyphs placed, characters without a glyph, glyphs with no place\n"
    "in the font, dots cut.\n"
    "\n"
    "OUTPUT, by its extension: .8xfont, .8xp, .z80 or .asm (assembly source), .bmp, .bdf, and:\n"
    "  .h       C header: static const unsigned char NAME[256][7], the .8xp row bytes, NAME the\n"
    "           output's base name made a C identifier after font_ (int.h gives font_int)\n"
    "  .hex     hex lines: 256 lines, glyph k's 7 row bytes as 14 hex digits on line k\n"
    "  .png     font sheet picture, the pixels of the .bmp\n"
    "\n"
    "Each option belongs to its output kinds; given with another, it is a usage error:\n"
    "  --name to .8xp, --align to .z80 and .asm, --scale to .bmp and .png (and to a --grid picture),\n"
    "  --color to .bmp.\n"
    "\n"
    "With --grid CWxCH[+X+Y][,GAP], INPUT is a picture read as a grid of character cells of CW x CH\n"
    "pixels, the first at pixel (X, Y) (default 0, 0), GAP pixels apart (default 0), row by row as many as\n"
    "fit, the first for character --first (default 0). Each cell's glyph is its top-left 5 x 7 dots of\n"
    "--scale x --scale pixels (default 1); a dot is set when its pixels are darker than --threshold\n"
    "percent lightness (default 50), transparent pixels counting as white. Characters with no cell are\n"
    "left clear. --scale then is the picture's, and the OUTPUT sheet's as well when it is one.\n"
    "\n"
    "With --text TEXT, OUTPUT is a .png picture of the calculator's 96 x 64 screen showing TEXT in the\n"
    "font (--zoom, --cell and --inverse belong to --text). A character of TEXT that no character of the\n"
    "font stands for shows as a hollow box, and the standard error says how many there were.\n"
    "\n"
    "With --send, fontconv sends INPUT's compiled font program (the .8xp bytes, named by --name or\n"
    "INPUT's base name) to a TI-83 Plus or TI-84 Plus through a link cable (--cable, --port), into RAM\n"
    "or with --archive into Archive. It exits 0 only when the calculator took the whole program; else\n"
    "one line on the standard error says why (no cable, no calculator answering, a refusal, a transfer\n"
    "broken off) and the exit status is 1. With a calculator on a SilverLink cable:\n"
    "    fontconv --send --name MYFONT --archive myfont.8xfont\n"
    "\n"
    "With --text-art, fontconv prints FONT (a file of any kind it reads as INPUT) on the standard output\n"
    "as text: for each glyph its number and name on a line, 7 lines of 5 characters (# a set dot, . a\n"
    "clear one) and an empty line, the text Paste from Other Programs takes. With --diff, it compares the\n"
    "fonts A and B (of any kinds it reads): for each glyph that differs, a line with its number and name,\n"
    "then A's glyph and B's side by side; exit status 0 when they are the same (nothing is printed), 1\n"
    "when they differ, 2 on trouble, as diff's. For git diff to show .8xfont and .8xp files as glyphs:\n"
    "  printf '*.8xfont diff=fontedit\\n*.8xp diff=fontedit\\n' >> .gitattributes\n"
    "  git config diff.fontedit.textconv \"fontconv --text-art\"\n"
    "\n"
    "A file name that begins with \"-\" follows \"--\", after the options:\n"
    "  fontconv -- -draft.8xfont draft.bdf\n"
    "\n"
    "Exit status: 0 done; 1 a file could not be read, was refused or could not be written, or the\n"
    "font name is not valid; 2 a usage error. A failed run leaves an existing OUTPUT as it was.\n"
    "\n"
    "Examples:\n"
    "  fontconv myfont.8xfont myfont.8xp\n"
    "  fontconv --name BIGFONT big_font.8xfont big_font.8xp\n"
    "  fontconv myfont.8xfont myfont.h\n"
    "  fontconv --grid 12x16+2+2,4 --scale 2 --first 32 sprites.png myfont.8xfont\n"
    "  fontconv --base myfont.8xfont --shift 0,-1 5x8.bdf merged.8xfont";

// Whether every argument reads as text in the locale's encoding: Qt decodes the others with
// replacement characters, which would name a file other than the one given.
bool argumentsAreText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        if (QString::fromLocal8Bit(given).toLocal8Bit() != given)
            return false;
    }
    return true;
}

// ---- Text on the calculator screen: --text and its options ----

struct TextOptions {
    QCommandLineOption text{
        QStringLiteral("text"),
        QStringLiteral("Write OUTPUT (.png) as the calculator screen showing TEXT in the font: "
                       "\"\\n\" starts a new line, \"\\NNN\" is character NNN, \"\\\\\" a "
                       "backslash."),
        QStringLiteral("TEXT")};
    QCommandLineOption zoom{QStringLiteral("zoom"),
                            QStringLiteral("Picture pixels per screen pixel with --text."),
                            QStringLiteral("1-8"), QStringLiteral("1")};
    QCommandLineOption cell{
        QStringLiteral("cell"),
        QStringLiteral("Character cells of 6 x 8 (8 lines) or 6 x 7 (9 lines) with --text."),
        QStringLiteral("6x8|6x7"), QStringLiteral("6x8")};
    QCommandLineOption inverse{QStringLiteral("inverse"), QStringLiteral("Light dots on dark with --text.")};
};

// The picture of --text: the font read from INPUT, written to OUTPUT as PNG. The options of the other
// output kinds are usage errors here.
int writeTextPicture(const QCommandLineParser& parser, const TextOptions& options, const FileKind& inputKind,
                     const QString& input, const InputOptions& inputOptions, const QString& output,
                     const std::vector<const QCommandLineOption*>& otherOptions,
                     const std::function<int(const QString&)>& usageError) {
    if (QFileInfo(output).suffix().toLower() != QLatin1String("png"))
        return usageError(
            QStringLiteral("--text writes a PNG picture: %1 does not end in .png.").arg(output));
    for (const QCommandLineOption* option : otherOptions) {
        if (parser.isSet(*option))
            return usageError(
                QStringLiteral("--%1 does not apply to %2.").arg(option->names().constFirst(), output));
    }
    formats::calcscreen::Options screen;
    bool zoomOk = false;
    screen.zoom = parser.value(options.zoom).toInt(&zoomOk);
    if (!zoomOk || screen.zoom < formats::calcscreen::kMinZoom || screen.zoom > formats::calcscreen::kMaxZoom)
        return usageError(QStringLiteral("--zoom takes 1 to 8, not \"%1\".").arg(parser.value(options.zoom)));
    const QString cell = parser.value(options.cell);
    if (cell == QLatin1String("6x7"))
        screen.cellHeight = 7;
    else if (cell != QLatin1String("6x8"))
        return usageError(QStringLiteral("--cell takes 6x8 or 6x7, not \"%1\".").arg(cell));
    screen.inverse = parser.isSet(options.inverse);

    const std::optional<model::FontDots> dots = readInput(inputKind, input, inputOptions);
    if (!dots)
        return kExitFailed;
    const QList<uint> ucs4 = parser.value(options.text).toUcs4();
    const std::u32string text(ucs4.begin(), ucs4.end());
    const std::vector<int> codes = model::screenCodes(text, true, model::Unmapped::Mark);
    const QImage picture = formats::calcscreen::render(*dots, codes, screen);
    const formats::WriteResult written = formats::calcscreen::writePng(output, picture);
    if (!written.ok()) {
        report(output, formats::messages::failure(written, formats::messages::Shown::OneLine));
        return kExitFailed;
    }
    if (const auto missing = std::count(codes.begin(), codes.end(), model::kNotInFont); missing > 0)
        report(output,
               formats::messages::notInFont(int(missing)) + QStringLiteral(", drawn as hollow boxes"));
    return kExitOk;
}

// ---- A picture read as a grid of cells: --grid and its options ----

struct GridArguments {
    QCommandLineOption grid{QStringLiteral("grid"),
                            QStringLiteral("Read INPUT, a picture, as a grid of cells of CW x CH pixels, the "
                                           "first at pixel (X, Y), GAP pixels apart."),
                            QStringLiteral("CWxCH[+X+Y][,GAP]")};
    QCommandLineOption first{QStringLiteral("first"),
                             QStringLiteral("The character of the first cell of --grid."),
                             QStringLiteral("0-255"), QStringLiteral("0")};
    QCommandLineOption threshold{
        QStringLiteral("threshold"),
        QStringLiteral("With --grid, a dot is set when its pixels are darker than this percent lightness."),
        QStringLiteral("1-100"), QStringLiteral("50")};
};

// A whole number of decimal digits only (no sign, no space), or -1.
int digits(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    return number.match(text).hasMatch() ? text.toInt() : -1;
}

// The grid of --grid, --scale, --first and --threshold, or the usage error that says what is wrong.
std::optional<formats::GridOptions> gridOf(const QCommandLineParser& parser, const GridArguments& arguments,
                                           const QCommandLineOption& scaleOption, QString& wrong) {
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,9})x([0-9]{1,9})(?:\\+([0-9]{1,9})\\+([0-9]{1,9}))?(?:,([0-9]{1,9}))?$"));
    const QString given = parser.value(arguments.grid);
    const QRegularExpressionMatch match = form.match(given);
    if (!match.hasMatch()) {
        wrong = QStringLiteral("--grid takes CWxCH[+X+Y][,GAP] in pixels, such as 12x16+2+2,4, not \"%1\".")
                    .arg(given);
        return std::nullopt;
    }
    const auto part = [&match](int n) { return match.captured(n).isEmpty() ? 0 : match.captured(n).toInt(); };
    formats::GridOptions grid;
    grid.cellWidth = part(1);
    grid.cellHeight = part(2);
    grid.x = part(3);
    grid.y = part(4);
    grid.gap = part(5);
    const struct {
        const QCommandLineOption* option;
        int* value;
        int least;
        int most;
    } numbers[] = {
        {&scaleOption, &grid.scale, 1, formats::picturegrid::kMaxScale},
        {&arguments.first, &grid.first, 0, model::kGlyphCount - 1},
        {&arguments.threshold, &grid.threshold, 1, formats::picturegrid::kMaxThreshold},
    };
    for (const auto& number : numbers) {
        *number.value = digits(parser.value(*number.option));
        if (*number.value < number.least || *number.value > number.most) {
            wrong = QStringLiteral("--%1 takes %2 to %3 with --grid, not \"%4\".")
                        .arg(number.option->names().constFirst())
                        .arg(number.least)
                        .arg(number.most)
                        .arg(parser.value(*number.option));
            return std::nullopt;
        }
    }
    if (const QString range = formats::picturegrid::checkOptions(grid); !range.isEmpty()) {
        wrong = QStringLiteral("--grid %1: %2").arg(given, range);
        return std::nullopt;
    }
    return grid;
}

// ---- Fonts as text: --text-art and --diff ----

// A font file of any kind fontconv reads as INPUT; the trouble on the standard error, and whether the
// kind was known, when it cannot be read.
std::optional<model::FontDots> readFont(const QString& path, bool& knownKind) {
    const FileKind* kind = formats::readableKindBySuffix(path);
    knownKind = kind && (kind->readable() || kind->imported);
    if (!knownKind) {
        report(path, QStringLiteral("cannot read this kind of file."));
        return std::nullopt;
    }
    return readInput(*kind, path, {});
}

// The text on the standard output, or false with the reason on the standard error.
bool print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) != std::size_t(bytes.size()) ||
        std::fflush(stdout) != 0) {
        report(QStringLiteral("standard output"), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// --text-art FONT, or --diff A B; no other option belongs to them.
int fontsAsText(const QCommandLineParser& parser, const QCommandLineOption& textArt,
                const QCommandLineOption& diff, const std::function<int(const QString&)>& usageError) {
    const bool comparing = parser.isSet(diff);
    if (comparing && parser.isSet(textArt))
        return usageError(QStringLiteral("Give --text-art or --diff, not both."));
    const QString own = comparing ? QStringLiteral("diff") : QStringLiteral("text-art");
    for (const QString& option : parser.optionNames()) {
        if (option != own)
            return usageError(QStringLiteral("--%1 does not apply to --%2.").arg(option, own));
    }
    const QStringList fonts = parser.positionalArguments();
    bool knownKind = true;
    if (!comparing) {
        if (fonts.size() != 1)
            return usageError(QStringLiteral("--text-art takes one FONT."));
        const std::optional<model::FontDots> dots = readFont(fonts[0], knownKind);
        if (!dots)
            return knownKind ? kExitFailed : kExitUsage;
        return print(formats::glyphclip::textArt(*dots)) ? kExitOk : kExitFailed;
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

} // namespace

int main(int argc, char* argv[]) {
    // Ended by a signal while writing, fontconv leaves no temporary file beside OUTPUT.
    formats::installSignalCleanup();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("fontconv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FONTEDIT_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    // Our own help option: the built-in one adds --help-all, which only lists Qt's options.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays this help."));
    parser.addOption(helpOption);
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption nameOption(
        QStringLiteral("name"),
        QStringLiteral(
            "Variable name of the compiled font program: 1 to 8 letters and digits, a letter first "
            "(default: the base name of OUTPUT)."),
        QStringLiteral("NAME"));
    const QCommandLineOption alignOption(
        QStringLiteral("align"),
        QStringLiteral("Dots in the low (right) or high (left) bits of the assembly rows."),
        QStringLiteral("right|left"), QStringLiteral("right"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Pixels per dot of the font sheet bitmap or PNG written (1 to 4), and of the picture "
                       "read with --grid (1 to 64)."),
        QStringLiteral("1-64"), QStringLiteral("1"));
    const QCommandLineOption colorOption(
        QStringLiteral("color"), QStringLiteral("Write the bitmap in 24-bit colour, not two colours."));
    const QCommandLineOption baseOption(
        QStringLiteral("base"),
        QStringLiteral("Lay the glyphs of a .bdf or .bmp INPUT over this font (any font file fontconv "
                       "reads); without it the characters INPUT has no glyph for are clear."),
        QStringLiteral("FONT"));
    const QCommandLineOption shiftOption(
        QStringLiteral("shift"),
        QStringLiteral("Move every glyph of a .bdf or .bmp INPUT DX dots right and DY dots down (negative: "
                       "left, up) before the dots outside the cell are cut."),
        QStringLiteral("DX,DY"), QStringLiteral("0,0"));
    parser.addOptions({nameOption, alignOption, scaleOption, colorOption, baseOption, shiftOption});
    const TextOptions textOptions;
    parser.addOptions({textOptions.text, textOptions.zoom, textOptions.cell, textOptions.inverse});
    const GridArguments gridArguments;
    parser.addOptions({gridArguments.grid, gridArguments.first, gridArguments.threshold});
    const QCommandLineOption textArtOption(
        QStringLiteral("text-art"),
        QStringLiteral(
            "Print the glyphs of FONT, the one file given, as text (# and .) on the standard output."));
    const QCommandLineOption diffOption(
        QStringLiteral("diff"),
        QStringLiteral(
            "Compare the fonts A and B, the two files given, glyph by glyph: print the glyphs that "
            "differ side by side; exit 0 when none does, 1 when some do."));
    parser.addOptions({textArtOption, diffOption});
    const calclink::SendArguments sendArguments;
    parser.addOptions(sendArguments.all());
    parser.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("The font to read."));
    parser.addPositionalArgument(QStringLiteral("OUTPUT"), QStringLiteral("The file to write."));

    // The help starts with the usage line under the program's name, not the path it was started by.
    const QString usage = QStringLiteral("Usage: fontconv [options] [--] INPUT OUTPUT\n"
                                         "       fontconv --text-art [--] FONT\n"
                                         "       fontconv --diff [--] A B");
    const QString help = usage + QLatin1Char('\n') + parser.helpText().section(QLatin1Char('\n'), 1);

    // A usage error: what is wrong, the usage line and where to find the rest.
    const auto usageError = [&usage](const QString& what) {
        std::fprintf(stderr, "fontconv: %s\n%s\nRun \"fontconv --help\" for the file kinds and options.\n",
                     qPrintable(what), qPrintable(usage));
        return kExitUsage;
    };

    if (!argumentsAreText(argc, argv))
        return usageError(QStringLiteral("An argument is not valid text in the locale's encoding; rename "
                                         "the file with valid characters."));
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption)) {
        std::fputs(qPrintable(help), stdout);
        return kExitOk;
    }
    if (parser.isSet(versionOption))
        parser.showVersion();
    if (parser.isSet(textArtOption) || parser.isSet(diffOption))
        return fontsAsText(parser, textArtOption, diffOption, usageError);
    // --send FONT: the compiled font program sent to a calculator (link/sendcommand.*).
    const calclink::SendHooks sendHooks{
        usageError, report, [](const FileKind& kind, const QString& path) { return readDots(kind, path); }};
    if (const std::optional<int> sent = calclink::sendCommand(parser, sendArguments, nameOption, sendHooks))
        return *sent;

    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 2)
        return usageError(QStringLiteral("Give one INPUT and one OUTPUT file."));
    const QString& input = paths[0];
    const QString& output = paths[1];
    // Each file's kind by its suffix, in any case.
    const FileKind* inputKind = formats::readableKindBySuffix(input);
    if (!inputKind || !(inputKind->readable() || inputKind->imported))
        return usageError(QStringLiteral("%1: cannot read this kind of file.").arg(input));
    InputOptions inputOptions;
    for (const QCommandLineOption* option : {&baseOption, &shiftOption}) {
        if (parser.isSet(*option) && !inputKind->imported)
            return usageError(
                QStringLiteral("--%1 applies to an imported INPUT (a font or a picture), not to %2.")
                    .arg(option->names().constFirst(), input));
    }
    if (parser.isSet(baseOption)) {
        inputOptions.base = parser.value(baseOption);
        const FileKind* baseKind = formats::kindBySuffix(inputOptions.base);
        if (inputOptions.base.isEmpty() || !baseKind || !(baseKind->readable() || baseKind->imported))
            return usageError(
                QStringLiteral("--base %1: cannot read this kind of file.").arg(inputOptions.base));
    }
    {
        const QStringList shift = parser.value(shiftOption).split(QLatin1Char(','));
        bool dxOk = false;
        bool dyOk = false;
        const int dx = shift.value(0).trimmed().toInt(&dxOk);
        const int dy = shift.value(1).trimmed().toInt(&dyOk);
        if (shift.size() != 2 || !dxOk || !dyOk || std::abs(dx) > kLongestShift ||
            std::abs(dy) > kLongestShift)
            return usageError(
                QStringLiteral("--shift takes DX,DY, two whole numbers from -%1 to %1, not \"%2\".")
                    .arg(kLongestShift)
                    .arg(parser.value(shiftOption)));
        inputOptions.importing.fit = {dx, dy};
    }
    // The calculator screen picture.
    if (parser.isSet(textOptions.text))
        return writeTextPicture(parser, textOptions, *inputKind, input, inputOptions, output,
                                {&nameOption, &alignOption, &scaleOption, &colorOption, &gridArguments.grid,
                                 &gridArguments.first, &gridArguments.threshold},
                                usageError);
    for (const QCommandLineOption* option : {&textOptions.zoom, &textOptions.cell, &textOptions.inverse}) {
        if (parser.isSet(*option))
            return usageError(QStringLiteral("--%1 needs --text.").arg(option->names().constFirst()));
    }
    // A grid of cells: a picture INPUT only; --first and --threshold belong to it.
    std::optional<formats::GridOptions> grid;
    if (parser.isSet(gridArguments.grid)) {
        if (inputKind->kind != Kind::Picture && inputKind->kind != Kind::SheetBitmap)
            return usageError(
                QStringLiteral("--grid reads a .png, .gif or .bmp picture, not %1.").arg(input));
        QString wrong;
        grid = gridOf(parser, gridArguments, scaleOption, wrong);
        if (!grid)
            return usageError(wrong);
    } else {
        for (const QCommandLineOption* option : {&gridArguments.first, &gridArguments.threshold}) {
            if (parser.isSet(*option))
                return usageError(QStringLiteral("--%1 needs --grid.").arg(option->names().constFirst()));
        }
    }

    const FileKind* outputKind = formats::kindBySuffix(output);
    if (!outputKind)
        return usageError(QStringLiteral("%1: cannot write this kind of file.").arg(output));

    // Each option and the output kinds it belongs to.
    struct Belonging {
        const QCommandLineOption* option;
        std::vector<Kind> kinds;
    };
    const Belonging belongings[] = {
        {&nameOption, {Kind::Compiled}},
        {&alignOption, {Kind::Assembly}},
        {&scaleOption, {Kind::SheetBitmap, Kind::SheetPng}},
        {&colorOption, {Kind::SheetBitmap}},
    };
    const auto misplaced = [&](const QCommandLineOption& option, const std::vector<Kind>& belongsTo) {
        // --scale with --grid is the picture's, whatever OUTPUT is.
        if (&option == &scaleOption && grid)
            return false;
        return parser.isSet(option) &&
               std::find(belongsTo.begin(), belongsTo.end(), outputKind->kind) == belongsTo.end();
    };
    for (const auto& [option, kinds] : belongings) {
        if (misplaced(*option, kinds))
            return usageError(
                QStringLiteral("--%1 does not apply to %2.").arg(option->names().constFirst(), output));
    }

    formats::WriteOptions settings;
    const QString align = parser.value(alignOption);
    if (align == QLatin1String("left"))
        settings.alignment = formats::assembly::Alignment::Left;
    else if (align != QLatin1String("right"))
        return usageError(QStringLiteral("--align takes right or left, not \"%1\".").arg(align));
    bool scaleOk = false;
    settings.scale = parser.value(scaleOption).toInt(&scaleOk);
    const bool sheetOutput = outputKind->kind == Kind::SheetBitmap || outputKind->kind == Kind::SheetPng;
    if ((!grid || sheetOutput) && (!scaleOk || settings.scale < 1 || settings.scale > 4))
        return usageError(QStringLiteral("--scale takes 1, 2, 3 or 4 for %1, not \"%2\".")
                              .arg(output, parser.value(scaleOption)));
    settings.monochrome = !parser.isSet(colorOption);

    if (outputKind->kind == Kind::Compiled) {
        const bool named = parser.isSet(nameOption);
        const QString name = named ? parser.value(nameOption) : QFileInfo(output).completeBaseName();
        // By characters, as the editor's Compile command: the name passed is ASCII.
        const formats::compiled::NameCheck check = formats::compiled::checkTypedName(name);
        settings.name = name.toLatin1();
        if (check != formats::compiled::NameCheck::Ok) {
            QString message = QString::fromLatin1(formats::compiled::nameCheckMessage(check));
            if (!named)
                message +=
                    QLatin1Char(' ') + QString::fromLatin1(formats::messages::kNameFromOutput).arg(output);
            report(QStringLiteral("font name \"%1\"").arg(name), message);
            return kExitFailed;
        }
    }

    inputOptions.importing.grid = grid;
    const std::optional<model::FontDots> dots = readInput(*inputKind, input, inputOptions);
    if (!dots)
        return kExitFailed;
    const formats::WriteResult written = outputKind->write(output, *dots, settings);
    if (!written.ok()) {
        report(output, formats::messages::failure(written, formats::messages::Shown::OneLine));
        return kExitFailed;
    }
    return kExitOk;
}
