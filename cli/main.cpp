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
#include <optional>
#include <vector>

#include "document/fontname.h"
#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/freetypefont.h"
#include "formats/glyphclip.h"
#include "formats/kinds.h"
#include "formats/messages.h"
#include "formats/picturegrid.h"
#include "link/sendcommand.h"
#include "model/chartable.h"

namespace {

constexpr char kUsage[] = "Usage: fontconv [options] [--] INPUT OUTPUT\n"
                          "       fontconv --text-art [--] FONT\n"
                          "       fontconv --diff [--] A B";
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1; // a file could not be read, was refused or could not be written
constexpr int kExitUsage = 2;

using formats::FileKind;
using formats::Kind;

// One line on the standard error: the program, the file it concerns and what happened.
void report(const QString& subject, QString message) {
    message.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "fontconv: %s: %s\n", qPrintable(subject), qPrintable(message));
}

// How INPUT is read: --base, --shift, --pixel-size and --grid, which only fonts of an imported kind take.
struct InputOptions {
    QString base;                     // the font the input's glyphs are laid over; empty: a clear one
    formats::ImportOptions importing; // the shift, the pixel size and the grid
};

// The dots of a font file of a kind fontconv reads, a failure reported on the standard error. A font of
// an imported kind goes through Import: its glyphs fitted into the cell (for a base, the characters
// without a glyph clear).
std::optional<model::FontDots> readDots(const FileKind& kind, const QString& path,
                                        const formats::ImportOptions& options = {}) {
    if (kind.can(formats::Capability::Import)) {
        const formats::ImportResult result = formats::importFile(path, options);
        if (!result.ok()) {
            report(path, formats::messages::failure(result, formats::messages::Shown::OneLine));
            return std::nullopt;
        }
        return result.fit.dots;
    }
    const formats::ReadResult result = kind.read(path);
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
    if (!kind.can(formats::Capability::Import))
        return readDots(kind, input);
    model::FontDots dots{};
    if (!options.base.isEmpty()) {
        const std::optional<model::FontDots> base =
            readDots(*formats::kindBySuffix(options.base, formats::kReadable), options.base);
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

// ---- The options ----

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help.")};
    QCommandLineOption name{
        QStringLiteral("name"),
        QStringLiteral(
            "Variable name of the compiled font program: 1 to 8 letters and digits, a letter first "
            "(default: the base name of OUTPUT)."),
        QStringLiteral("NAME")};
    QCommandLineOption align{
        QStringLiteral("align"),
        QStringLiteral("Dots in the low (right) or high (left) bits of the assembly rows."),
        QStringLiteral("right|left"), QStringLiteral("right")};
    QCommandLineOption scale{
        QStringLiteral("scale"),
        QStringLiteral("Pixels per dot of the font sheet bitmap or PNG written (1 to 4), and of the picture "
                       "read with --grid (1 to 64)."),
        QStringLiteral("1-64"), QStringLiteral("1")};
    QCommandLineOption color{QStringLiteral("color"),
                             QStringLiteral("Write the bitmap in 24-bit colour, not two colours.")};
    QCommandLineOption calculatorOrder{
        QStringLiteral("calculator-order"),
        QStringLiteral(
            "Write the BDF font in the calculator's order: CHARSET_REGISTRY \"FontSpecific\", each "
            "glyph's ENCODING its character's number (0 to 255), not its Unicode code point.")};
    QCommandLineOption base{
        QStringLiteral("base"),
        QStringLiteral("Lay the glyphs of an imported INPUT over this font (any font file "
                       "fontconv reads); without it the characters INPUT has no glyph for "
                       "are clear."),
        QStringLiteral("FONT")};
    QCommandLineOption shift{
        QStringLiteral("shift"),
        QStringLiteral(
            "Move every glyph of an imported INPUT DX dots right and DY dots down (negative: left, "
            "up) before the dots outside the cell are cut."),
        QStringLiteral("DX,DY"), QStringLiteral("0,0")};
    QCommandLineOption pixelSize{QStringLiteral("pixel-size"), QString(), QStringLiteral("1-64")};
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

    Options();
};

// The extensions of the kind: ".pcf .pcf.gz".
QStringList suffixesOf(const FileKind& kind) {
    QStringList list;
    for (const char* suffix : kind.suffixes)
        list += QLatin1Char('.') + QLatin1String(suffix);
    return list;
}

// The extensions of the kinds that fit: ".fnt .fon .ttf".
QString suffixesWhere(bool (*fits)(const FileKind&)) {
    QStringList list;
    for (const FileKind& kind : formats::fileKinds())
        if (fits(kind))
            list += suffixesOf(kind);
    list.removeDuplicates();
    return list.join(QLatin1Char(' '));
}

bool imported(const FileKind& kind) {
    return kind.can(formats::Capability::Import);
}

bool takesPixelSize(const FileKind& kind) {
    return kind.takes(formats::Setting::PixelSize);
}

bool takesGrid(const FileKind& kind) {
    return kind.takes(formats::Setting::Grid);
}

Options::Options() {
    pixelSize.setDescription(
        QStringLiteral(
            "The size of a %1 INPUT in pixels: the bitmap strike of that height, or the nearest, "
            "or the outlines drawn at it (default: the strike of 7 pixels or the nearest, outlines "
            "at the size whose capitals fill 6 rows).")
            .arg(suffixesWhere(takesPixelSize)));
}

// The options that go with each setting of a kind, as the help lists them beside the kind.
QStringList optionsOf(const FileKind& kind, bool reading) {
    using formats::Setting;
    const struct {
        Setting setting;
        bool reading;
        const char* names;
    } options[] = {
        {Setting::Grid, true, "--grid"},
        {Setting::PixelSize, true, "--pixel-size"},
        {Setting::Name, false, "--name"},
        {Setting::Alignment, false, "--align"},
        {Setting::Screen, false, "--text"},
        {Setting::Scale, false, "--scale"},
        {Setting::Colour, false, "--color"},
        {Setting::CalculatorOrder, false, "--calculator-order"},
        {Setting::Screen, false, "--cell, --inverse"},
    };
    QStringList names;
    for (const auto& option : options) {
        if (option.reading != reading || !kind.takes(option.setting))
            continue;
        // The screen's scale is its zoom.
        if (option.setting == Setting::Scale && kind.takes(Setting::Screen))
            names += QStringLiteral("--zoom");
        else
            names += QLatin1String(option.names);
    }
    return names;
}

// Words filled into lines of at most kHelpWidth characters, each line but the first indented.
constexpr int kHelpWidth = 104;
QString filled(const QString& words, int first, int indent) {
    QString text;
    int column = first;
    for (const QString& word : words.split(QLatin1Char(' '))) {
        if (column > indent && column + 1 + word.size() > kHelpWidth) {
            text += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (column > indent || (column == indent && !text.isEmpty())) {
            text += QLatin1Char(' ');
            ++column;
        }
        text += word;
        column += int(word.size());
    }
    return text;
}

// The kinds the table reads (whole, or imported) or writes, a line each: its extensions, what it is
// and the options that go with it.
QString kindList(formats::Capability capability) {
    constexpr int kIndent = 11;
    QString list;
    for (const FileKind& kind : formats::fileKinds()) {
        const bool reading = capability != formats::Capability::Write;
        if (!kind.can(capability) ||
            (capability == formats::Capability::ReadWhole && kind.can(formats::Capability::Import)))
            continue;
        QString line = QStringLiteral("  ") + suffixesOf(kind).join(QLatin1Char(' '));
        if (line.size() + 1 > kIndent)
            line += QLatin1Char('\n') + QString(kIndent, QLatin1Char(' '));
        else
            line = line.leftJustified(kIndent);
        QString about = QLatin1String(kind.about);
        if (const char* more = reading ? kind.aboutReading : kind.aboutWriting; *more != '\0')
            about += QStringLiteral(", ") + QLatin1String(more);
        if (const QStringList options = optionsOf(kind, reading); !options.isEmpty())
            about += QStringLiteral(" (") + options.join(QStringLiteral(", ")) + QLatin1Char(')');
        list += line + filled(about, kIndent, kIndent) + QLatin1Char('\n');
    }
    return list;
}

QString description() {
    return QStringLiteral("Converts a 5 x 7 calculator font from one file kind to another.\n"
                          "\n"
                          "INPUT, by its extension (in any case), read as it is:\n") +
           kindList(formats::Capability::ReadWhole) +
           QStringLiteral("or imported as the editor's Import does (below):\n") +
           kindList(formats::Capability::Import) + QStringLiteral("\nOUTPUT, by its extension:\n") +
           kindList(formats::Capability::Write) +
           QStringLiteral(
               "\n"
               "Each option belongs to the kinds it is listed with; given with another, it is a usage "
               "error.\n"
               "\n"
               "An imported INPUT is read as the editor's Import reads it: each glyph stands on the cell's\n"
               "baseline (between rows 5 and 6) at its origin, and dots outside the 5 x 7 cell are cut. The\n"
               "characters it has no glyph for are clear, or with --base FONT (any font file fontconv "
               "reads)\n"
               "kept from FONT; --shift DX,DY moves every glyph by whole dots (right and down) before the "
               "cut.\n"
               "A font whose glyphs are all far larger than the cell (over 10 x 14 dots) is refused. Unless\n"
               "every character got its glyph whole and the font had no other, one line on the standard "
               "error\n"
               "sums up the import: glyphs placed, characters without a glyph, glyphs with no place in the\n"
               "font, dots cut.\n"
               "\n"
               "With --grid CWxCH[+X+Y][,GAP], INPUT is a picture read as a grid of character cells of CW x "
               "CH\n"
               "pixels, the first at pixel (X, Y) (default 0, 0), GAP pixels apart (default 0), row by row "
               "as\n"
               "many as fit, the first for character --first (default 0). Each cell's glyph is its top-left\n"
               "5 x 7 dots of --scale x --scale pixels (default 1); a dot is set when its pixels are darker\n"
               "than --threshold percent lightness (default 50), transparent pixels counting as white.\n"
               "Characters with no cell are left clear. --scale then is the picture's, and the OUTPUT "
               "sheet's\n"
               "as well when it is one.\n"
               "\n"
               "With --text TEXT, OUTPUT is a .png picture of the calculator's 96 x 64 screen showing TEXT "
               "in\n"
               "the font. A character of TEXT that no character of the font stands for shows as a hollow "
               "box,\n"
               "and the standard error says how many there were.\n"
               "\n"
               "With --send, fontconv sends INPUT's compiled font program (the .8xp bytes, named by --name "
               "or\n"
               "INPUT's base name) to a TI-83 Plus or TI-84 Plus through a link cable (--cable, --port), "
               "into RAM\n"
               "or with --archive into Archive. It exits 0 only when the calculator took the whole program; "
               "else\n"
               "one line on the standard error says why (no cable, no calculator answering, a refusal, a "
               "transfer\n"
               "broken off) and the exit status is 1. With a calculator on a SilverLink cable:\n"
               "    fontconv --send --name MYFONT --archive myfont.8xfont\n"
               "\n"
               "With --text-art, fontconv prints FONT (a file of any kind it reads as INPUT) on the standard "
               "output\n"
               "as text: for each glyph its number and name on a line, 7 lines of 5 characters (# a set dot, "
               ". a\n"
               "clear one) and an empty line, the text Paste from Other Programs takes. With --diff, it "
               "compares the\n"
               "fonts A and B (of any kinds it reads): for each glyph that differs, a line with its number "
               "and name,\n"
               "then A's glyph and B's side by side; exit status 0 when they are the same (nothing is "
               "printed), 1\n"
               "when they differ, 2 on trouble, as diff's. For git diff to show .8xfont and .8xp files as "
               "glyphs:\n"
               "  printf '*.8xfont diff=fontedit\\n*.8xp diff=fontedit\\n' >> .gitattributes\n"
               "  git config diff.fontedit.textconv \"fontconv --text-art\"\n"
               "\n"
               "A file name that begins with \"-\" follows \"--\", after the options:\n"
               "  fontconv -- -draft.8xfont draft.bdf\n"
               "\n"
               "Exit status: 0 done; 1 a file could not be read, was refused or could not be written, or "
               "the\n"
               "font name is not valid; 2 a usage error. A failed run leaves an existing OUTPUT as it was.\n"
               "\n"
               "Examples:\n"
               "  fontconv myfont.8xfont myfont.8xp\n"
               "  fontconv --name BIGFONT big_font.8xfont big_font.8xp\n"
               "  fontconv myfont.8xfont myfont.h\n"
               "  fontconv --grid 12x16+2+2,4 --scale 2 --first 32 sprites.png myfont.8xfont\n"
               "  fontconv --base myfont.8xfont --shift 0,-1 5x8.bdf merged.8xfont\n"
               "  fontconv --pixel-size 9 DejaVuSans.ttf dejavu.8xfont\n"
               "  fontconv --calculator-order myfont.8xfont myfont.bdf");
}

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

// ---- Reading the values of options ----

// A whole number of decimal digits only (no sign, no space), or -1.
int digits(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    return number.match(text).hasMatch() ? text.toInt() : -1;
}

// The grid of --grid, --scale, --first and --threshold, or the usage error that says what is wrong.
std::optional<formats::GridOptions> gridOf(const QCommandLineParser& parser, const Options& arguments,
                                           QString& wrong) {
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
        {&arguments.scale, &grid.scale, 1, formats::picturegrid::kMaxScale},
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

// A usage error: what is wrong, the usage line and where to find the rest.
int usageError(const QString& what) {
    std::fprintf(stderr, "fontconv: %s\n%s\nRun \"fontconv --help\" for the file kinds and options.\n",
                 qPrintable(what), qPrintable(QString::fromLatin1(kUsage)));
    return kExitUsage;
}

// What INPUT is read as, and how: --base, --shift, --pixel-size and --grid checked against its kind.
// Null and the usage error's words when an option does not fit.
const FileKind* inputOf(const QCommandLineParser& parser, const Options& options, const QString& input,
                        InputOptions& reading, QString& wrong) {
    const FileKind* kind = formats::kindBySuffix(input, formats::kReadable);
    if (!kind) {
        wrong = QStringLiteral("%1: cannot read this kind of file.").arg(input);
        return nullptr;
    }
    // Each option of reading, the kinds it applies to, and what it says of another (%1 the option,
    // %2 the extensions it applies to, %3 INPUT).
    const struct {
        const QCommandLineOption* option;
        bool (*fits)(const FileKind&);
        const char* refusal;
    } belongings[] = {
        {&options.base, imported, "--%1 applies to an imported INPUT (%2), not to %3."},
        {&options.shift, imported, "--%1 applies to an imported INPUT (%2), not to %3."},
        {&options.pixelSize, takesPixelSize,
         "--%1 applies to a font of several sizes or of outlines (%2), not to %3."},
        {&options.grid, takesGrid, "--%1 reads a picture (%2), not %3."},
    };
    for (const auto& [option, fits, refusal] : belongings) {
        if (parser.isSet(*option) && !fits(*kind)) {
            wrong =
                QString::fromLatin1(refusal).arg(option->names().constFirst(), suffixesWhere(fits), input);
            return nullptr;
        }
    }
    if (parser.isSet(options.base)) {
        reading.base = parser.value(options.base);
        if (reading.base.isEmpty() || !formats::kindBySuffix(reading.base, formats::kReadable)) {
            wrong = QStringLiteral("--base %1: cannot read this kind of file.").arg(reading.base);
            return nullptr;
        }
    }
    const QStringList shift = parser.value(options.shift).split(QLatin1Char(','));
    bool dxOk = false;
    bool dyOk = false;
    const int dx = shift.value(0).trimmed().toInt(&dxOk);
    const int dy = shift.value(1).trimmed().toInt(&dyOk);
    if (shift.size() != 2 || !dxOk || !dyOk || std::abs(dx) > formats::kMaxShift ||
        std::abs(dy) > formats::kMaxShift) {
        wrong = QStringLiteral("--shift takes DX,DY, two whole numbers from -%1 to %1, not \"%2\".")
                    .arg(formats::kMaxShift)
                    .arg(parser.value(options.shift));
        return nullptr;
    }
    reading.importing.fit = {dx, dy};
    if (parser.isSet(options.pixelSize)) {
        reading.importing.pixelSize = digits(parser.value(options.pixelSize));
        if (reading.importing.pixelSize < 1 ||
            reading.importing.pixelSize > formats::freetypefont::kMaxPixelSize) {
            wrong = QStringLiteral("--pixel-size takes 1 to %1, not \"%2\".")
                        .arg(formats::freetypefont::kMaxPixelSize)
                        .arg(parser.value(options.pixelSize));
            return nullptr;
        }
    }
    if (parser.isSet(options.grid)) {
        reading.importing.grid = gridOf(parser, options, wrong);
        if (!reading.importing.grid)
            return nullptr;
    } else {
        for (const QCommandLineOption* option : {&options.first, &options.threshold}) {
            if (parser.isSet(*option)) {
                wrong = QStringLiteral("--%1 needs --grid.").arg(option->names().constFirst());
                return nullptr;
            }
        }
    }
    return kind;
}

// What OUTPUT is written as, and how: the options of writing checked against its kind. Null and the
// usage error's words when an option does not fit.
const FileKind* outputOf(const QCommandLineParser& parser, const Options& options, const QString& output,
                         bool gridded, formats::WriteOptions& writing, QString& wrong) {
    using formats::Setting;
    // --text writes the calculator screen; otherwise the extension tells.
    const bool screen = parser.isSet(options.text);
    const FileKind* kind = screen ? &formats::fileKind(formats::Kind::CalcScreen)
                                  : formats::kindBySuffix(output, formats::Capability::Write);
    if (!kind) {
        wrong = QStringLiteral("%1: cannot write this kind of file.").arg(output);
        return nullptr;
    }
    if (!kind->supportsSuffix(output)) {
        wrong = QStringLiteral("--text writes a PNG picture: %1 does not end in .%2.")
                    .arg(output, kind->defaultSuffix());
        return nullptr;
    }
    // The option that sets the kind's scale: the screen's is its zoom.
    const QCommandLineOption& scale = kind->takes(Setting::Screen) ? options.zoom : options.scale;
    // Each option of writing and the setting it needs (--scale with --grid is the picture's, whatever
    // OUTPUT is).
    const struct {
        const QCommandLineOption* option;
        bool applies;
    } belongings[] = {
        {&options.name, kind->takes(Setting::Name)},
        {&options.align, kind->takes(Setting::Alignment)},
        {&options.color, kind->takes(Setting::Colour)},
        {&options.calculatorOrder, kind->takes(Setting::CalculatorOrder)},
        {&options.scale, gridded || (&scale == &options.scale && kind->takes(Setting::Scale))},
        {&options.zoom, &scale == &options.zoom && kind->takes(Setting::Scale)},
        {&options.cell, kind->takes(Setting::Screen)},
        {&options.inverse, kind->takes(Setting::Screen)},
        // Deliberately so: the screen shows a font file as it stands, never a picture's grid.
        {&options.grid, !kind->takes(Setting::Screen)},
    };
    for (const auto& [option, applies] : belongings) {
        if (!parser.isSet(*option) || applies)
            continue;
        // The screen's options select nothing by themselves.
        if (!screen && (option == &options.zoom || option == &options.cell || option == &options.inverse))
            wrong = QStringLiteral("--%1 needs --text.").arg(option->names().constFirst());
        else
            wrong = QStringLiteral("--%1 does not apply to %2.").arg(option->names().constFirst(), output);
        return nullptr;
    }

    if (kind->takes(Setting::Scale)) {
        writing.scale = digits(parser.value(scale));
        if (writing.scale < 1 || writing.scale > kind->maxScale) {
            wrong = QStringLiteral("--%1 takes 1 to %2 for %3, not \"%4\".")
                        .arg(scale.names().constFirst())
                        .arg(kind->maxScale)
                        .arg(output, parser.value(scale));
            return nullptr;
        }
    }
    const QString align = parser.value(options.align);
    if (align == QLatin1String("left"))
        writing.alignment = formats::assembly::Alignment::Left;
    else if (align != QLatin1String("right")) {
        wrong = QStringLiteral("--align takes right or left, not \"%1\".").arg(align);
        return nullptr;
    }
    writing.monochrome = !parser.isSet(options.color);
    writing.calculatorOrder = parser.isSet(options.calculatorOrder);
    const QString cell = parser.value(options.cell);
    if (cell == QLatin1String("6x7"))
        writing.cellHeight = 7;
    else if (cell != QLatin1String("6x8")) {
        wrong = QStringLiteral("--cell takes 6x8 or 6x7, not \"%1\".").arg(cell);
        return nullptr;
    }
    writing.inverse = parser.isSet(options.inverse);
    if (screen) {
        const QList<uint> ucs4 = parser.value(options.text).toUcs4();
        writing.text =
            model::screenCodes(std::u32string(ucs4.begin(), ucs4.end()), true, model::Unmapped::Mark);
    }
    return kind;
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

// ---- Fonts as text: --text-art and --diff ----

// A font file of any kind fontconv reads as INPUT; the trouble on the standard error, and whether the
// kind was known, when it cannot be read.
std::optional<model::FontDots> readFont(const QString& path, bool& knownKind) {
    const FileKind* kind = formats::kindBySuffix(path, formats::kReadable);
    knownKind = kind != nullptr;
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
    parser.setApplicationDescription(description());
    const Options options;
    // Our own help option: the built-in one adds --help-all, which only lists Qt's options.
    parser.addOption(options.help);
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addOptions({options.name, options.align, options.scale, options.color, options.calculatorOrder,
                       options.base, options.shift, options.pixelSize, options.text, options.zoom,
                       options.cell, options.inverse, options.grid, options.first, options.threshold});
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

    if (!argumentsAreText(argc, argv))
        return usageError(QStringLiteral("An argument is not valid text in the locale's encoding; rename "
                                         "the file with valid characters."));
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(options.help)) {
        // The help starts with the usage line under the program's name, not the path it was started by.
        const QString help =
            QString::fromLatin1(kUsage) + QLatin1Char('\n') + parser.helpText().section(QLatin1Char('\n'), 1);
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
    if (const std::optional<int> sent = calclink::sendCommand(parser, sendArguments, options.name, sendHooks))
        return *sent;

    const QStringList paths = parser.positionalArguments();
    if (paths.size() != 2)
        return usageError(QStringLiteral("Give one INPUT and one OUTPUT file."));
    const QString& input = paths[0];
    const QString& output = paths[1];
    QString wrong;
    InputOptions reading;
    const FileKind* inputKind = inputOf(parser, options, input, reading, wrong);
    if (!inputKind)
        return usageError(wrong);
    formats::WriteOptions writing;
    const FileKind* outputKind =
        outputOf(parser, options, output, reading.importing.grid.has_value(), writing, wrong);
    if (!outputKind)
        return usageError(wrong);
    if (outputKind->takes(formats::Setting::Name) && !nameOf(parser, options, output, writing))
        return kExitFailed;

    const std::optional<model::FontDots> dots = readInput(*inputKind, input, reading);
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
