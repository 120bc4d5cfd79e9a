#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>

#include "formats/kinds.h"
#include "formats/options.h"

// fontconv's options of converting, and what they are checked against: the settings of the file kinds
// of INPUT and OUTPUT.
namespace fontconv {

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
    // The options of converting, in the order the help lists them.
    QList<QCommandLineOption> all() const;
};

// An option that gives a setting of a kind, and whether it is one of reading INPUT or of writing OUTPUT.
// The option applies to the kinds that take the setting; a screen's scale is its zoom, so --scale
// gives the scale of the kinds without a screen and --zoom that of the screen.
struct SettingOption {
    QCommandLineOption Options::*option;
    formats::Setting setting;
    bool reading;
    enum class Screen { Any, Without, With } screen = Screen::Any;
    // Only for an option of reading: what fontconv says of it given with another kind (%1 the option,
    // %2 the extensions it applies to, %3 INPUT).
    const char* refusal = nullptr;

    bool appliesTo(const formats::FileKind& kind) const;
};

// Every option that gives a setting, in the order the help lists them beside a kind.
std::span<const SettingOption> settingOptions();

// The extensions of the kind: ".pcf .pcf.gz".
QStringList suffixesOf(const formats::FileKind& kind);
// The extensions of the kinds that fit: ".fnt .fon .ttf".
QString suffixesWhere(const std::function<bool(const formats::FileKind&)>& fits);

// A whole number as every numeric option takes it: decimal digits only (no plus sign, no space, at most
// nine), with a minus sign first where the option takes negative numbers; nothing for any other text.
std::optional<int> wholeNumber(const QString& text, bool negative = false);

// The option given more than once, by its long name, among those the parser knows; empty when each is
// given at most once.
QString givenTwice(const QCommandLineParser& parser, const QList<QCommandLineOption>& known);

// Whether every argument reads as text in the locale's encoding: Qt decodes the others with
// replacement characters, which would name a file other than the one given.
bool argumentsAreText(int argc, char* argv[]);

// How INPUT is read: --base, --shift, --pixel-size and --grid, which only fonts of an imported kind take.
struct InputOptions {
    QString base;                     // the font the input's glyphs are laid over; empty: a clear one
    formats::ImportOptions importing; // the shift, the pixel size and the grid
};

// What INPUT is read as, and how: --base, --shift, --pixel-size and --grid checked against its kind.
// Null and the usage error's words when an option does not fit.
const formats::FileKind* inputOf(const QCommandLineParser& parser, const Options& options,
                                 const QString& input, InputOptions& reading, QString& wrong);

// What OUTPUT is written as, and how: the options of writing checked against its kind. Null and the
// usage error's words when an option does not fit.
const formats::FileKind* outputOf(const QCommandLineParser& parser, const Options& options,
                                  const QString& output, bool gridded, formats::WriteOptions& writing,
                                  QString& wrong);

} // namespace fontconv
