/*
 * Turns parsed command-line options into the settings for reading one font file and writing
 * another, and words the usage error when they do not fit. inputOf and outputOf work alike: they
 * find the file kind, refuse given options that do not apply to it, then check the values and
 * store them in the caller's structure. One table ties options to the settings a kind can take,
 * and serves both these checks and the help text. A failure returns null with the message in
 * wrong, and the structure may by then be partly filled.
 */
#include "cli/commandline.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "formats/freetypefont.h"
#include "formats/messages.h"
#include "formats/picturegrid.h"
#include "formats/sourcefont.h"
#include "model/chartable.h"

namespace fontconv {

namespace {

using formats::FileKind;
using formats::Setting;
using Screen = SettingOption::Screen;

// clang-format off
const std::array<SettingOption, 11> kSettingOptions = {{
    {&Options::pixelSize, Setting::PixelSize, true, Screen::Any,
     "--%1 applies to a font of several sizes or of outlines (%2), not to %3."},
    {&Options::grid, Setting::Grid, true, Screen::Any, "--%1 reads a picture (%2), not %3."},
    {&Options::name, Setting::Name, false},
    {&Options::align, Setting::Alignment, false},
    {&Options::text, Setting::Screen, false},
    {&Options::scale, Setting::Scale, false, Screen::Without},
    {&Options::zoom, Setting::Scale, false, Screen::With},
    {&Options::color, Setting::Colour, false},
    {&Options::calculatorOrder, Setting::CalculatorOrder, false},
    {&Options::cell, Setting::Screen, false},
    {&Options::inverse, Setting::Screen, false},
}};
// clang-format on

// The setting option of a member of Options.
const SettingOption& settingOf(QCommandLineOption Options::*option) {
    // The member must have an entry in the table, since the search result is dereferenced as it
    // is; base, shift, first and threshold have none. The reference is to a static entry, so
    // callers may keep it.
    return *std::find_if(kSettingOptions.begin(), kSettingOptions.end(),
                         [option](const SettingOption& entry) { return entry.option == option; });
}

// The test for --base and --shift, which follow a capability of the kind and not a setting in the
// table.
bool imported(const FileKind& kind) {
    return kind.can(formats::Capability::Import);
}

// The grid of --grid, --scale, --first and --threshold, or the usage error that says what is wrong.
std::optional<formats::GridOptions> gridOf(const QCommandLineParser& parser, const Options& arguments,
                                           QString& wrong) {
    // Groups 1 and 2 are the cell size, 3 and 4 the origin, which comes whole or not at all, and 5
    // the gap. Nine digits at most keep each number within an int.
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,9})x([0-9]{1,9})(?:\\+([0-9]{1,9})\\+([0-9]{1,9}))?(?:,([0-9]{1,9}))?$"));
    const QString given = parser.value(arguments.grid);
    const QRegularExpressionMatch match = form.match(given);
    if (!match.hasMatch()) {
        wrong = QStringLiteral("--grid takes CWxCH[+X+Y][,GAP] in pixels, such as 12x16+2+2,4, not \"%1\".")
                    .arg(given);
        return std::nullopt;
    }
    // A group that took no part in the match is captured as empty and counts as 0: "12x16,4" gives
    // a cell of 12 by 16, origin 0,0 and gap 4.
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
    // Text that is no number becomes -1, which is below every lower limit here, so one range test
    // refuses both kinds of mistake. Options not given pass through the same test with their
    // default values.
    for (const auto& number : numbers) {
        *number.value = wholeNumber(parser.value(*number.option)).value_or(-1);
        if (*number.value < number.least || *number.value > number.most) {
            // The user's text is put in last, so a percent sign in it is not taken for a place
            // marker.
            wrong = QStringLiteral("--%1 takes %2 to %3 with --grid, not \"%4\".")
                        .arg(number.option->names().constFirst())
                        .arg(number.least)
                        .arg(number.most)
                        .arg(parser.value(*number.option));
            return std::nullopt;
        }
    }
    // The single numbers are in range by now; this judges the grid as a whole, and an empty answer
    // means it is accepted.
    if (const QString range = formats::picturegrid::checkOptions(grid); !range.isEmpty()) {
        wrong = QStringLiteral("--grid %1: %2").arg(given, range);
        return std::nullopt;
    }
    return grid;
}

} // namespace

Options::Options() {
    // This description is set here and not beside the member because it lists the extensions found
    // by asking every file kind, so it follows the table of kinds.
    const SettingOption& sizes = settingOf(&Options::pixelSize);
    pixelSize.setDescription(
        QStringLiteral(
            "The size of a %1 INPUT in pixels: the bitmap strike of that height, or the nearest, "
            "or the outlines drawn at it (default: the strike of 7 pixels or the nearest, outlines "
            "at the largest size at which the capitals and digits keep every dot).")
            .arg(suffixesWhere([&sizes](const FileKind& kind) { return sizes.appliesTo(kind); })));
}

// The list holds copies, without help. The parser looks options up by name, so the members
// themselves still serve for isSet and value.
QList<QCommandLineOption> Options::all() const {
    return {name, align, scale,   color, calculatorOrder, base,     shift, pixelSize, text,
            zoom, cell,  inverse, grid,  first,           threshold};
}

bool SettingOption::appliesTo(const FileKind& kind) const {
    // Unless any kind will do, having a screen must agree with what the entry asks for. For a kind
    // that takes both Scale and Screen, --zoom applies and --scale does not; for one that takes
    // Scale alone it is the reverse.
    const bool screenFits = screen == Screen::Any || kind.takes(Setting::Screen) == (screen == Screen::With);
    return kind.takes(setting) && screenFits;
}

std::span<const SettingOption> settingOptions() {
    return kSettingOptions;
}

QStringList suffixesOf(const FileKind& kind) {
    QStringList list;
    for (const char* suffix : kind.suffixes)
        list += QLatin1Char('.') + QLatin1String(suffix);
    return list;
}

QString suffixesWhere(const std::function<bool(const FileKind&)>& fits) {
    QStringList list;
    for (const FileKind& kind : formats::fileKinds())
        if (fits(kind))
            list += suffixesOf(kind);
    // Kinds may share an extension; the first mention stays, so the order is that of the kinds.
    list.removeDuplicates();
    return list.join(QLatin1Char(' '));
}

std::optional<int> wholeNumber(const QString& text, bool negative) {
    // Nine digits, at most 999999999, always fit an int, so toInt below cannot overflow. Leading
    // zeros are accepted ("007" is 7), while a tenth digit is refused even where the value would
    // fit.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    static const QRegularExpression signedDigits(QStringLiteral("^-?[0-9]{1,9}$"));
    if (!(negative ? signedDigits : digits).match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

QString givenTwice(const QCommandLineParser& parser, const QList<QCommandLineOption>& known) {
    // The parser lists a name for each time an option was found, so repeats are still visible
    // here, whereas value would give only the last one.
    const QStringList given = parser.optionNames();
    for (const QCommandLineOption& option : known) {
        // Any of the option's names counts, so -h together with --help makes two.
        const auto times = std::count_if(given.begin(), given.end(), [&option](const QString& name) {
            return option.names().contains(name);
        });
        if (times > 1)
            return option.names().constLast();
    }
    return {};
}

bool argumentsAreText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        // Bytes that do not decode fail to survive the way back. In a UTF-8 locale a lone byte E9
        // becomes U+FFFD, which encodes as EF BF BD and so differs.
        if (QString::fromLocal8Bit(given).toLocal8Bit() != given)
            return false;
    }
    return true;
}

const FileKind* inputOf(const QCommandLineParser& parser, const Options& options, const QString& input,
                        InputOptions& reading, QString& wrong) {
    // The kind comes from the name's extension alone and is settled first, because every later
    // check depends on it.
    const FileKind* kind = formats::kindBySuffix(input, formats::kReadable);
    if (!kind) {
        wrong = input + QStringLiteral(": ") + QString::fromLatin1(formats::messages::kCannotReadKind);
        return nullptr;
    }
    // Each option of reading, the kinds it applies to, and what it says of another (%1 the option,
    // %2 the extensions it applies to, %3 INPUT): --base and --shift any imported kind, the others the
    // kinds that take their setting.
    struct Belonging {
        const QCommandLineOption* option;
        std::function<bool(const FileKind&)> fits;
        const char* refusal;
    };
    const auto ofSetting = [&options](QCommandLineOption Options::*member) {
        // The lambda keeps a reference to the static table entry, so it stays valid after this
        // call. Only entries for reading carry a refusal text, so only those members may be
        // passed.
        const SettingOption& entry = settingOf(member);
        return Belonging{&(options.*member),
                         [&entry](const FileKind& other) { return entry.appliesTo(other); }, entry.refusal};
    };
    const char* importedOnly = "--%1 applies to an imported INPUT (%2), not to %3.";
    const Belonging belongings[] = {
        {&options.base, imported, importedOnly},
        {&options.shift, imported, importedOnly},
        ofSetting(&Options::pixelSize),
        ofSetting(&Options::grid),
    };
    // The first misfit in the order above is the one reported. Only options really given are
    // tested, as defaults must not count against a kind.
    for (const Belonging& belonging : belongings) {
        if (parser.isSet(*belonging.option) && !belonging.fits(*kind)) {
            // All three texts go in with one call, so markers inside the file name are not
            // replaced in turn.
            wrong = QString::fromLatin1(belonging.refusal)
                        .arg(belonging.option->names().constFirst(), suffixesWhere(belonging.fits), input);
            return nullptr;
        }
    }
    if (parser.isSet(options.base)) {
        reading.base = parser.value(options.base);
        // An empty name is refused because an empty base means a clear font later on. Only the
        // extension is checked here.
        if (reading.base.isEmpty() || !formats::kindBySuffix(reading.base, formats::kReadable)) {
            wrong = QStringLiteral("--base %1: ").arg(reading.base) +
                    QString::fromLatin1(formats::messages::kCannotReadKind);
            return nullptr;
        }
    }
    const QStringList shift = parser.value(options.shift).split(QLatin1Char(','));
    // value gives an empty string past the end of the list, so "3" leaves dy without a number and
    // is refused below, as "1,2,3" is by its size. Without --shift the default "0,0" passes and
    // moves nothing.
    const std::optional<int> dx = wholeNumber(shift.value(0), true);
    const std::optional<int> dy = wholeNumber(shift.value(1), true);
    if (shift.size() != 2 || !dx || !dy || std::abs(*dx) > formats::kMaxShift ||
        std::abs(*dy) > formats::kMaxShift) {
        wrong = QStringLiteral("--shift takes DX,DY, two whole numbers from -%1 to %1, not \"%2\".")
                    .arg(formats::kMaxShift)
                    .arg(parser.value(options.shift));
        return nullptr;
    }
    reading.importing.fit = {*dx, *dy};
    // This option has no default value, so the field is left as it came unless a size was given.
    if (parser.isSet(options.pixelSize)) {
        reading.importing.pixelSize = wholeNumber(parser.value(options.pixelSize)).value_or(-1);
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
        // Both have default values, so only isSet can tell that they were given. --scale is not
        // refused here because it may belong to OUTPUT, which outputOf decides.
        for (const QCommandLineOption* option : {&options.first, &options.threshold}) {
            if (parser.isSet(*option)) {
                wrong = QStringLiteral("--%1 needs --grid.").arg(option->names().constFirst());
                return nullptr;
            }
        }
    }
    return kind;
}

const FileKind* outputOf(const QCommandLineParser& parser, const Options& options, const QString& output,
                         bool gridded, formats::WriteOptions& writing, QString& wrong) {
    // --text writes the calculator screen; otherwise the extension tells.
    const bool screen = parser.isSet(options.text);
    // With --text the kind is fixed without looking at OUTPUT, which is why the extension is
    // checked separately below.
    const FileKind* kind = screen ? &formats::fileKind(formats::Kind::CalcScreen)
                                  : formats::kindBySuffix(output, formats::Capability::Write);
    if (!kind) {
        wrong = output + QStringLiteral(": ") + QString::fromLatin1(formats::messages::kCannotWriteKind);
        return nullptr;
    }
    if (!kind->supportsSuffix(output)) {
        wrong = QStringLiteral("--text writes a PNG picture: %1 does not end in .%2.")
                    .arg(output, kind->defaultSuffix());
        return nullptr;
    }
    // The option that sets the kind's scale: the screen's is its zoom.
    const QCommandLineOption& scale = kind->takes(Setting::Screen) ? options.zoom : options.scale;
    // Each option of writing, in the order they are checked, and whether it applies: the kind takes its
    // setting, and --scale with --grid is the picture's, whatever OUTPUT is.
    const auto applies = [&kind](QCommandLineOption Options::*option) {
        return settingOf(option).appliesTo(*kind);
    };
    // With a grid, --scale is accepted even for a kind that has no scale, and is then left to
    // gridOf. Where the kind does take --scale, the one value serves both picture and output and
    // must also keep within the kind's own limit.
    const struct {
        const QCommandLineOption* option;
        bool applies;
    } belongings[] = {
        {&options.name, applies(&Options::name)},
        {&options.align, applies(&Options::align)},
        {&options.color, applies(&Options::color)},
        {&options.calculatorOrder, applies(&Options::calculatorOrder)},
        {&options.scale, gridded || applies(&Options::scale)},
        {&options.zoom, applies(&Options::zoom)},
        {&options.cell, applies(&Options::cell)},
        {&options.inverse, applies(&Options::inverse)},
        // Deliberately so: the screen shows a font file as it stands, never a picture's grid.
        {&options.grid, !kind->takes(Setting::Screen)},
    };
    for (const auto& [option, fits] : belongings) {
        if (!parser.isSet(*option) || fits)
            continue;
        // The screen's options select nothing by themselves.
        if (!screen && (option == &options.zoom || option == &options.cell || option == &options.inverse))
            wrong = QStringLiteral("--%1 needs --text.").arg(option->names().constFirst());
        else
            wrong = QStringLiteral("--%1 does not apply to %2.").arg(option->names().constFirst(), output);
        return nullptr;
    }

    // A kind without a scale leaves writing.scale untouched. Otherwise the option chosen above is
    // read, its default of 1 included, and text that is no number becomes -1 and fails the test.
    if (kind->takes(Setting::Scale)) {
        writing.scale = wholeNumber(parser.value(scale)).value_or(-1);
        if (writing.scale < 1 || writing.scale > kind->maxScale) {
            wrong = QStringLiteral("--%1 takes 1 to %2 for %3, not \"%4\".")
                        .arg(scale.names().constFirst())
                        .arg(kind->maxScale)
                        .arg(output, parser.value(scale));
            return nullptr;
        }
    }
    // Only "left" assigns; "right" keeps the alignment that writing came with, so the caller
    // should pass a fresh structure. --cell below works the same way, with 6x8 keeping the height.
    const QString align = parser.value(options.align);
    if (align == QLatin1String("left"))
        writing.alignment = formats::assembly::Alignment::Left;
    else if (align != QLatin1String("right")) {
        wrong = QStringLiteral("--align takes right or left, not \"%1\".").arg(align);
        return nullptr;
    }
    // The sense is turned round: giving --color makes monochrome false.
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
        // A character above U+FFFF takes two units in a QString; converting first makes it one
        // code, so it is looked up as one character.
        const QList<uint> ucs4 = parser.value(options.text).toUcs4();
        writing.text =
            model::screenCodes(std::u32string(ucs4.begin(), ucs4.end()), true, model::Unmapped::Mark);
    }
    return kind;
}

} // namespace fontconv
