// fontconv run as a process on files in a temporary folder.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

#include "formats/assembly.h"
#include "formats/bdf.h"
#include "formats/cheader.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/hexlines.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"
#include "model/charnames.h"
#include "model/chartable.h"
#include "tests/cli/fontconv_run.h"
#include "tests/support/fonts.h"
#include "tests/support/kind_samples.h"
#include "tests/support/signal_at_rename.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x11_fonts.h"

namespace {

using fontconvtest::fontconv;
using fontconvtest::Outcome;

using testsupport::readAll;
using testsupport::writeAll;

// Runs fontconv on files in temporary folders and holds its outputs against the bytes of the
// format encoders, and its status and messages against fixed texts: 0 for a conversion done, 1 for
// one refused or failed, 2 for a wrong command line. A test writes its inputs, calls the shared
// fontconv() and reads the results back. Listing a folder before and after a run, hidden files
// included, shows anything left behind, a temporary file too. Tests that need a signal, raw
// argument bytes or another program start a QProcess of their own, and those that depend on tools
// or mounts a machine may lack are skipped there.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class Fontconv : public testsupport::TempFolderTest {
protected:
    // Inputs and expected outputs are both encoded from this one font, so a conversion passes only
    // when reading lost nothing and writing agrees with the encoder.
    const model::FontDots m_dots = testsupport::sampleFont();
};

TEST_F(Fontconv, ConvertsEveryInputKindToEveryOutputKindByteForByte) {
    // The same font in each file, so one expected result per output serves for all inputs. IN2.BDF
    // shows that the case of the extension does not matter; in4.bmp and in3.png show that a
    // picture's scale is found from the picture, as it is told nowhere else.
    const std::vector<std::pair<QString, QByteArray>> inputs = {
        {QStringLiteral("in.8xfont"), formats::fonttext::encode(m_dots)},
        {QStringLiteral("in.8xp"), formats::compiled::encode(m_dots, "SAMPLE")},
        {QStringLiteral("in.bmp"), formats::sheetbitmap::encode(m_dots, 1, true)},
        {QStringLiteral("in4.bmp"), formats::sheetbitmap::encode(m_dots, 4, false)},
        {QStringLiteral("in.bdf"), formats::bdf::encode(m_dots)},
        {QStringLiteral("IN2.BDF"), formats::bdf::encode(m_dots)},
        {QStringLiteral("in3.png"), formats::sheetpng::encode(m_dots, 3)},
    };
    struct Output {
        QString name;
        QStringList options;
        QByteArray expected;
    };
    // Names inside the outputs come from the file name unless an option gives them: Font1.8xp
    // holds the program Font1, out.bdf the family out, and 9-font.H the identifier font_9_font,
    // with the dash made an underscore. The rows without options show the defaults: right
    // alignment for assembly, and scale 1 for pictures, with bitmaps in black and white unless
    // --color is given.
    const std::vector<Output> outputs = {
        {QStringLiteral("out.8xfont"), {}, formats::fonttext::encode(m_dots)},
        {QStringLiteral("Font1.8xp"), {}, formats::compiled::encode(m_dots, "Font1")},
        {QStringLiteral("out.8xp"),
         {QStringLiteral("--name"), QStringLiteral("abcdefgh")},
         formats::compiled::encode(m_dots, "abcdefgh")},
        {QStringLiteral("out.z80"),
         {},
         formats::assembly::encode(m_dots, formats::assembly::Alignment::Right)},
        {QStringLiteral("out.asm"),
         {QStringLiteral("--align"), QStringLiteral("left")},
         formats::assembly::encode(m_dots, formats::assembly::Alignment::Left)},
        {QStringLiteral("OUT.Z80"),
         {QStringLiteral("--align=right")},
         formats::assembly::encode(m_dots, formats::assembly::Alignment::Right)},
        {QStringLiteral("out.bmp"), {}, formats::sheetbitmap::encode(m_dots, 1, true)},
        {QStringLiteral("out3.bmp"),
         {QStringLiteral("--scale"), QStringLiteral("3"), QStringLiteral("--color")},
         formats::sheetbitmap::encode(m_dots, 3, false)},
        {QStringLiteral("out2.BMP"),
         {QStringLiteral("--scale=2")},
         formats::sheetbitmap::encode(m_dots, 2, true)},
        {QStringLiteral("out.bdf"), {}, formats::bdf::encode(m_dots, formats::bdf::Order::Unicode, "out")},
        {QStringLiteral("out.h"), {}, formats::cheader::encode(m_dots, "font_out", model::kCharNames)},
        {QStringLiteral("9-font.H"), {}, formats::cheader::encode(m_dots, "font_9_font", model::kCharNames)},
        {QStringLiteral("out.hex"), {}, formats::hexlines::encode(m_dots)},
        {QStringLiteral("out.png"), {}, formats::sheetpng::encode(m_dots, 1)},
        {QStringLiteral("out4.png"), {QStringLiteral("--scale=4")}, formats::sheetpng::encode(m_dots, 4)},
    };
    // Seven inputs by fifteen outputs make 105 runs of the program, each with a name for both
    // files in its failure message.
    for (const auto& [input, bytes] : inputs) {
        ASSERT_TRUE(writeAll(path(input), bytes));
        for (const Output& output : outputs) {
            // The options stand behind the two file names here, so the command line has to accept
            // them there as well as in front.
            const Outcome run = fontconv(m_dir.path(), QStringList{input, output.name} + output.options);
            EXPECT_EQ(run.exitCode, 0) << input.toStdString() << " -> " << output.name.toStdString();
            EXPECT_EQ(run.err, QByteArray()) << input.toStdString() << " -> " << output.name.toStdString();
            // Compared inside EXPECT_TRUE, so a failure names the two files and does not print
            // their whole contents.
            EXPECT_TRUE(readAll(path(output.name)) == output.expected)
                << input.toStdString() << " -> " << output.name.toStdString();
            // The output names repeat for each input; a file left behind could let the next input
            // pass without having been converted.
            QFile::remove(path(output.name));
        }
    }
}

TEST_F(Fontconv, RefusalsExitWithOneLineNamingTheFile) {
    // Only index 80 changes, which lies in bytes 74 to 84, the marker. The signature in the first
    // 11 bytes stays right, so the file passes that check and is refused by the later one.
    QByteArray wrongMarker = formats::compiled::encode(m_dots, "A");
    wrongMarker[80] = 'X';
    // Every glyph 11 x 15 dots: far larger than the cell.
    QByteArray tooLarge = "STARTFONT 2.1\nFONTBOUNDINGBOX 11 15 0 -3\nCHARS 2\n";
    // FFE0 is one row of such a glyph: eleven set bits, filled up with five clear ones to two
    // whole bytes. It is repeated for the 15 rows, and the two glyphs agree with the CHARS 2
    // above.
    for (const char* encoding : {"65", "66"})
        tooLarge += "STARTCHAR g\nENCODING " + QByteArray(encoding) + "\nBBX 11 15 0 -3\nBITMAP\n" +
                    QByteArray("FFE0\n").repeated(15) + "ENDCHAR\n";
    tooLarge += "ENDFONT\n";
    const QByteArray text = "hello\r\n";
    // A font of `count` glyphs (0 or 1), encoded as given, in the registry given.
    const auto oneGlyph = [](const QByteArray& encoding, int count = 1,
                             const QByteArray& registry = "FontSpecific") {
        // CHARS is written from count, and the glyph block below only for a count above 0. So the
        // font without glyphs is still a well-formed file, and is refused for being empty and not
        // for its syntax.
        QByteArray font = "STARTFONT 2.1\nFONTBOUNDINGBOX 5 7 0 -1\nSTARTPROPERTIES 1\nCHARSET_REGISTRY \"" +
                          registry + "\"\nENDPROPERTIES\nCHARS " + QByteArray::number(count) + "\n";
        if (count > 0)
            font += "STARTCHAR a\nENCODING " + encoding + "\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n";
        return font + "ENDFONT\n";
    };
    const QString notBdf = QString::fromLatin1(formats::messages::kNotBdfFont);
    const QString notSheet = QString::fromLatin1(formats::messages::kNotSheetBitmap);
    struct Case {
        QString input;
        QByteArray bytes; // the input file's contents; none for a missing file
        QStringList arguments;
        QString line;               // the line on the standard error
        bool detailFollows = false; // the line goes on with the reason of the refusal
    };
    const QString openError = QString::fromLatin1(formats::messages::kFileOpenError);
    // Made with strerror() from the error number, so the test does not depend on the wording of
    // the C library it runs with.
    const QString noSuchFile = QString::fromLocal8Bit(std::strerror(ENOENT));
    // 8960 is one number per dot: 256 characters of 5 by 7 dots. big.bmp is a sheet at scale 5,
    // one above the largest that --scale takes. 256 is one past the last character code, and 8364
    // is the euro sign, which no character has. A bad program name taken from OUTPUT gets the
    // advice to use --name; one given by --name does not. For ABCDEFGHI, nine characters, the
    // length is the reason.
    const std::vector<Case> cases = {
        {"missing.8xfont",
         {},
         {"missing.8xfont", "out.bdf"},
         "fontconv: missing.8xfont: " + openError + " " + noSuchFile},
        {"short.8xfont",
         " 0 \r\n 255 \r\n",
         {"short.8xfont", "out.bdf"},
         "fontconv: short.8xfont: This file is not a Font File(*.8xfont)! The text ends after 2 of 8960 "
         "numbers."},
        {"text.8xp",
         text,
         {"text.8xp", "out.bdf"},
         "fontconv: text.8xp: This file is not a TI-83 Plus File(*.8xp)! The first 11 bytes are not the "
         "TI-83 "
         "Plus file signature."},
        {"other.8xp",
         wrongMarker,
         {"other.8xp", "out.bdf"},
         "fontconv: other.8xp: This file is not a Font File(*.8xp)! Bytes 74 to 84 are not the font program "
         "marker."},
        {"text.bmp", text, {"text.bmp", "out.bdf"}, "fontconv: text.bmp: " + notSheet, true},
        {"big.bmp",
         formats::sheetbitmap::encode(m_dots, 5, true),
         {"big.bmp", "out.8xfont"},
         "fontconv: big.bmp: " + notSheet,
         true},
        {"text.bdf", text, {"text.bdf", "out.8xfont"}, "fontconv: text.bdf: " + notBdf, true},
        // libpng's own line stays in the reason.
        {"cut.png",
         formats::sheetpng::encode(m_dots, 1).first(400),
         {"cut.png", "out.8xfont"},
         "fontconv: cut.png: " + QString::fromLatin1(formats::messages::kNotPicture),
         true},
        {"large.bdf",
         tooLarge,
         {"large.bdf", "out.8xfont"},
         "fontconv: large.bdf: " + QString::fromLatin1(formats::messages::kFontTooLarge),
         true},
        // Fonts with no glyph for any of the 256 characters.
        {"none.bdf", oneGlyph("", 0), {"none.bdf", "out.8xfont"}, "fontconv: none.bdf: " + notBdf, true},
        {"unencoded.bdf",
         oneGlyph("-1"),
         {"unencoded.bdf", "out.8xfont"},
         "fontconv: unencoded.bdf: " + notBdf,
         true},
        {"high.bdf", oneGlyph("256"), {"high.bdf", "out.8xfont"}, "fontconv: high.bdf: " + notBdf, true},
        {"euro.bdf",
         oneGlyph("8364", 1, "ISO10646"),
         {"euro.bdf", "out.8xfont"},
         "fontconv: euro.bdf: " + notBdf,
         true},
        {"in.bdf",
         formats::bdf::encode(m_dots),
         {"in.bdf", "1font.8xp"},
         "fontconv: font name \"1font\": The first character must be an alphabet. The name comes from "
         "1font.8xp; give one with --name."},
        {"in.bdf",
         formats::bdf::encode(m_dots),
         {"in.bdf", "big_font.8xp"},
         "fontconv: font name \"big_font\": Including invalid character(s). Please use [A-Za-z0-9]. The name "
         "comes from big_font.8xp; give one with --name."},
        {"in.bdf",
         formats::bdf::encode(m_dots),
         {"in.bdf", "out.8xp", "--name", "A_B"},
         "fontconv: font name \"A_B\": Including invalid character(s). Please use [A-Za-z0-9]."},
        {"in.bdf",
         formats::bdf::encode(m_dots),
         {"in.bdf", "out.8xp", "--name", "ABCDEFGHI"},
         "fontconv: font name \"ABCDEFGHI\": Please enter 1 to 8 characters."},
        // Eight characters, one of them no letter of A to Z: the editor's message, not the length one.
        {"in.bdf",
         formats::bdf::encode(m_dots),
         {"in.bdf", "out.8xp", "--name", QStringLiteral("ABCDEFG\u00E9")},
         QStringLiteral("fontconv: font name \"ABCDEFG\u00E9\": Including invalid character(s). Please use "
                        "[A-Za-z0-9].")},
        {"in.bdf",
         formats::bdf::encode(m_dots),
         {"in.bdf", "out.8xp", "--name="},
         "fontconv: font name \"\": Please enter 1 to 8 characters."},
        {"in.bdf",
         formats::bdf::encode(m_dots),
         {"in.bdf", "no/such/folder/out.bmp"},
         "fontconv: no/such/folder/out.bmp: " + openError + " " + noSuchFile},
    };
    for (const Case& c : cases) {
        // A folder for each case, because many of them write in.bdf and the listing has to hold
        // nothing but the case's own files.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // The case without contents has a null QByteArray, so nothing is written and the input is
        // really missing. An empty array would count as contents and give an empty file.
        if (!c.bytes.isNull()) {
            ASSERT_TRUE(writeAll(dir.filePath(c.input), c.bytes));
        }
        // Listed after the input is written and before fontconv runs, so any difference at the end
        // is fontconv's doing.
        const QStringList before = entries(dir.path());
        const Outcome run = fontconv(dir.path(), c.arguments);
        // Messages come in the encoding of the locale. They are decoded before the comparison
        // because one case has a letter outside ASCII in its name.
        const QString err = QString::fromLocal8Bit(run.err);
        EXPECT_EQ(run.exitCode, 1) << c.line.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.line.toStdString();
        // One newline in all, and that at the very end: a single complete line.
        EXPECT_TRUE(err.endsWith(QLatin1Char('\n')) && err.count(QLatin1Char('\n')) == 1)
            << err.toStdString();
        // Where a reason follows, only the fixed start and the blank after it are compared;
        // otherwise the line has to match to its end.
        if (c.detailFollows) {
            EXPECT_TRUE(err.startsWith(c.line + QLatin1Char(' '))) << err.toStdString();
        } else {
            EXPECT_EQ(err, c.line + QLatin1Char('\n'));
        }
        // No OUTPUT, not even an empty one, and no temporary file may be left after a refusal.
        EXPECT_EQ(entries(dir.path()), before) << "something was written: " << c.line.toStdString();
    }
    // The refusal says how large the glyphs are and asks for a smaller size.
    ASSERT_TRUE(writeAll(path(QStringLiteral("large.bdf")), tooLarge));
    const Outcome run = fontconv(m_dir.path(), {QStringLiteral("large.bdf"), QStringLiteral("out.bmp")});
    EXPECT_TRUE(run.err.contains("is 11 x 15") && run.err.contains("smaller size")) << run.err.constData();
}

TEST_F(Fontconv, UsageErrorsExitWithTwoAndTheUsage) {
    // These three files exist and are well formed, so the cases that use them are refused for
    // their arguments and not for what reading them found.
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.bdf")), formats::bdf::encode(m_dots)));
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.z80")), formats::assembly::encode(m_dots, {})));
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.8xfont")), formats::fonttext::encode(m_dots)));
    // The scales run from 1 to 4, so 0 and 5 are the nearest values outside. An option that does
    // not apply to the kind of OUTPUT is refused and not ignored, such as --name with a bitmap.
    // --base and --shift need an input that is imported, so in.8xfont does not take them. In
    // 0,1001 both parts are whole numbers, and it is refused for its size.
    const std::vector<QStringList> cases = {
        {},
        {"in.bdf"},
        {"in.bdf", "out.bdf", "third.bdf"},
        {"in.txt", "out.bdf"},
        {"in.z80", "out.bdf"},
        {"in.bdf", "out.png", "--color"},
        {"in.bdf", "out.png", "--scale", "5"},
        {"in.bdf", "out.h", "--scale", "2"},
        {"in.bdf", "out.hex", "--name", "ABC"},
        {"in.bdf", "out"},
        {"in.bdf", "out.bmp", "--scale", "0"},
        {"in.bdf", "out.bmp", "--scale", "5"},
        {"in.bdf", "out.bmp", "--scale", "two"},
        {"in.bdf", "out.bmp", "--scale"},
        {"in.bdf", "out.z80", "--align", "middle"},
        {"in.bdf", "out.bdf", "--scale", "2"},
        {"in.bdf", "out.8xfont", "--color"},
        {"in.bdf", "out.bmp", "--name", "ABC"},
        {"in.bdf", "out.8xp", "--align", "left"},
        {"in.bdf", "out.bdf", "--frobnicate"},
        {"in.z80", "out.bdf", "--base", "in.bdf"},
        {"in.8xfont", "out.bdf", "--base", "in.bdf"},
        {"in.8xfont", "out.bdf", "--shift", "1,1"},
        {"in.bdf", "out.bdf", "--base", "in.z80"},
        {"in.bdf", "out.bdf", "--base", "in.txt"},
        {"in.bdf", "out.bdf", "--base="},
        {"in.bdf", "out.bdf", "--shift", "1"},
        {"in.bdf", "out.bdf", "--shift", "1,2,3"},
        {"in.bdf", "out.bdf", "--shift", "a,1"},
        {"in.bdf", "out.bdf", "--shift", "1.5,0"},
        {"in.bdf", "out.bdf", "--shift", "0,1001"},
        {"in.bdf", "out.bdf", "--shift"},
    };
    // Taken once before all cases: none of them may write anything, so the same list has to hold
    // after the last.
    const QStringList before = entries(m_dir.path());
    for (const QStringList& arguments : cases) {
        const Outcome run = fontconv(m_dir.path(), arguments);
        const QString joined = arguments.join(QLatin1Char(' '));
        EXPECT_EQ(run.exitCode, 2) << joined.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << joined.toStdString();
        // The reason comes first and the usage starts on a line of its own after it, both on the
        // standard error; the standard output stays empty.
        EXPECT_TRUE(run.err.startsWith("fontconv: ") && run.err.contains("\nUsage: ")) << run.err.constData();
    }
    EXPECT_EQ(entries(m_dir.path()), before);
}

// Every numeric option takes the same numbers: decimal digits (a minus sign first for --shift's), with
// no plus sign, space or anything else; another spelling is refused in the option's own words, and a
// number taken goes on to read INPUT, which is not there.
TEST_F(Fontconv, EveryNumericOptionTakesTheSameNumbers) {
    // Every capital N in a row is replaced, alone or inside an argument: with 2, "0,N" becomes
    // "0,2". So no file name or option in these rows may contain a capital N of its own.
    const struct {
        const char* option;
        QStringList arguments; // "N" stands for the number
    } options[] = {
        {"pixel-size", {"--pixel-size", "N", "in.ttf", "out.8xfont"}},
        {"scale", {"--scale", "N", "in.8xfont", "out.bmp"}},
        {"zoom", {"--text", "A", "--zoom", "N", "in.8xfont", "out.png"}},
        {"scale", {"--grid", "6x8", "--scale", "N", "in.png", "out.8xfont"}},
        {"first", {"--grid", "6x8", "--first", "N", "in.png", "out.8xfont"}},
        {"threshold", {"--grid", "6x8", "--threshold", "N", "in.png", "out.8xfont"}},
        {"shift", {"--shift", "N,0", "in.bdf", "out.8xfont"}},
        {"shift", {"--shift", "0,N", "in.bdf", "out.8xfont"}},
        {"port", {"--send", "in.8xfont", "--port", "N"}},
    };
    // A leading zero is allowed and changes nothing: 02 is the decimal number 2.
    const QStringList taken = {"2", "02"};
    // Apart from the empty one, strtol() or strtod() would read a number from each of these,
    // skipping blanks in front or stopping at the first character that does not fit. They show
    // that the whole text has to be digits.
    const QStringList refused = {" 2", "2 ", "\t2", "+2", "2x", "0x2", "2.0", "2e0", ""};
    for (const auto& option : options) {
        const auto run = [&option, this](const QString& number) {
            // A copy, so the row keeps its N for the next number.
            QStringList arguments = option.arguments;
            for (QString& argument : arguments)
                argument.replace(QLatin1Char('N'), number);
            SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
            return fontconv(m_dir.path(), arguments);
        };
        for (const QString& number : taken) {
            const Outcome outcome = run(number);
            // Status 1 means that the number was accepted and the run failed later, at the missing
            // INPUT. Had the number been refused, the status would be 2.
            EXPECT_EQ(outcome.exitCode, 1)
                << option.option << " " << number.toStdString() << ": " << outcome.err.constData();
        }
        for (const QString& number : refused) {
            const Outcome outcome = run(number);
            EXPECT_EQ(outcome.exitCode, 2) << option.option << " \"" << number.toStdString() << "\"";
            // The message has to name the option and say what it takes, so an error about the
            // missing file or about another option does not count.
            EXPECT_TRUE(outcome.err.startsWith("fontconv: --" + QByteArray(option.option) + " takes "))
                << outcome.err.constData();
        }
    }
    // --shift's numbers are signed.
    EXPECT_EQ(fontconv(m_dir.path(), {"--shift", "-2,-0", "in.bdf", "out.8xfont"}).exitCode, 1);
}

// An option given twice is a usage error that names it, whether it takes a value or not, however it
// is spelled, and whatever else is given.
TEST_F(Fontconv, AnOptionGivenTwiceIsAUsageError) {
    // value tells whether the option is followed by a value. A new option of fontconv needs its
    // row here to be covered.
    const struct {
        const char* option;
        bool value;
    } options[] = {
        {"name", true},
        {"align", true},
        {"scale", true},
        {"color", false},
        {"calculator-order", false},
        {"base", true},
        {"shift", true},
        {"pixel-size", true},
        {"text", true},
        {"zoom", true},
        {"cell", true},
        {"inverse", false},
        {"grid", true},
        {"first", true},
        {"threshold", true},
        {"text-art", false},
        {"diff", false},
        {"git-text", false},
        {"send", false},
        {"cable", true},
        {"port", true},
        {"archive", false},
        {"help", false},
        {"version", false},
    };
    for (const auto& option : options) {
        const QString name = QStringLiteral("--") + QLatin1String(option.option);
        // The value 2 is used for all of them, even where it makes no sense, as for --align. The
        // repetition is still what gets reported, so it has to be found before the values are
        // looked at.
        const QStringList once = option.value ? QStringList{name, QStringLiteral("2")} : QStringList{name};
        // Once with both uses next to each other in front, once with the files between them. For
        // --scale that is "--scale 2 --scale 2 in.8xfont out.bmp" and "--scale=1 in.8xfont out.bmp
        // --scale 2", which also mixes the two ways to write a value.
        const QStringList spellings[] = {
            once + once + QStringList{"in.8xfont", "out.bmp"},
            option.value ? QStringList{name + QStringLiteral("=1"), "in.8xfont", "out.bmp", name, "2"}
                         : QStringList{"in.8xfont", name, "out.bmp", name},
        };
        for (const QStringList& arguments : spellings) {
            const Outcome run = fontconv(m_dir.path(), arguments);
            const std::string joined = arguments.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(run.exitCode, 2) << joined;
            EXPECT_TRUE(run.out.isEmpty()) << joined;
            // Cut at the first newline, since the usage comes after it. The input does not exist,
            // so reaching it would give another message.
            EXPECT_EQ(run.err.left(run.err.indexOf('\n')).toStdString(),
                      "fontconv: " + name.toStdString() + " is given more than once.")
                << joined;
        }
    }
    // A short name and its long one are the same option.
    const Outcome help = fontconv(m_dir.path(), {"-h", "--help"});
    // Help asked for once ends with 0; asked for twice it is a usage error like any other option.
    EXPECT_EQ(help.exitCode, 2);
    EXPECT_TRUE(help.err.startsWith("fontconv: --help is given more than once.\n")) << help.err.constData();
}

// The help names the program as "fontconv" however it was started, lists only its own options and
// shows examples; every example given runs.
TEST_F(Fontconv, HelpAndVersion) {
    const Outcome help = fontconv(m_dir.path(), {QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: fontconv [options] [--] INPUT OUTPUT\n")) << help.out.constData();
    EXPECT_TRUE(help.out.contains("--scale") && help.out.contains(".8xfont"));
    // Qt's command line parser can list --help-all by itself next to its help option; fontconv's
    // help must not show it.
    EXPECT_FALSE(help.out.contains("--help-all")) << help.out.constData();
    // The helper starts the program by its full path, so this fails if the help takes the name
    // from the command line.
    EXPECT_FALSE(help.out.contains(FONTCONV_PATH));
    const QStringList lines = QString::fromLocal8Bit(help.out).split(QLatin1Char('\n'));
    // Examples are the lines that begin with two blanks and the program's name. The usage line
    // does not match, as it begins with "Usage:".
    QStringList examples;
    for (const QString& line : lines)
        if (line.startsWith(QLatin1String("  fontconv ")))
            examples += line.trimmed();
    // If the layout of the help changed, no line might match and the loop below would test
    // nothing; the lower limit catches that.
    EXPECT_GE(examples.size(), 3) << help.out.constData();
    // The inputs that the examples name, from here down to sprites.png. An example added to the
    // help with a new input needs its file here, or its run ends with status 1.
    ASSERT_TRUE(writeAll(path(QStringLiteral("myfont.8xfont")), formats::fonttext::encode(m_dots)));
    ASSERT_TRUE(writeAll(path(QStringLiteral("5x8.bdf")), formats::bdf::encode(m_dots)));
    ASSERT_TRUE(writeAll(path(QStringLiteral("big_font.8xfont")), formats::fonttext::encode(m_dots)));
    ASSERT_TRUE(writeAll(path(QStringLiteral("-draft.8xfont")), formats::fonttext::encode(m_dots)));
    ASSERT_TRUE(QFile::copy(testsupport::kDejaVuTtf, path(QStringLiteral("DejaVuSans.ttf"))));
    QImage sprites(200, 100, QImage::Format_Mono);
    sprites.fill(1);
    ASSERT_TRUE(sprites.save(path(QStringLiteral("sprites.png")), "PNG"));
    for (const QString& example : examples) {
        // Split at single blanks with no shell between, so an example with quotes or wildcards
        // would not run here as it does when typed. The examples run in the order of the help in
        // one folder, and files written by an earlier one are there for the later ones.
        const Outcome run = fontconv(m_dir.path(), example.split(QLatin1Char(' ')).mid(1));
        EXPECT_EQ(run.exitCode, 0) << example.toStdString() << ": " << run.err.constData();
    }

    const Outcome version = fontconv(m_dir.path(), {QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // The number is written out, so it has to be changed here together with the program's version.
    EXPECT_EQ(version.out, "fontconv 1.40\n");
}

// A name that begins with "-" follows "--"; before it, it is taken for an option.
TEST_F(Fontconv, NamesThatBeginWithADashFollowTwoDashes) {
    ASSERT_TRUE(writeAll(path(QStringLiteral("-in.8xfont")), formats::fonttext::encode(m_dots)));
    // Both names stand behind the two dashes, and options are still read before them.
    Outcome run = fontconv(m_dir.path(), {"--scale", "2", "--", "-in.8xfont", "-out.bmp"});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(readAll(path(QStringLiteral("-out.bmp"))) == formats::sheetbitmap::encode(m_dots, 2, true));
    // The file does exist, so status 2 comes from taking -in.8xfont for an option and not from a
    // failed read.
    run = fontconv(m_dir.path(), {"-in.8xfont", "out.bmp"});
    EXPECT_EQ(run.exitCode, 2);
}

// An argument that is no valid text in the locale's encoding (byte 0xE9 under UTF-8) is refused as a
// usage error, not taken for a file of another name.
TEST_F(Fontconv, ArgumentsThatAreNoTextAreRefused) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks the other locale variables, so fontconv decodes its arguments as UTF-8
    // whatever the machine is set to. Under Latin-1 the same byte would be a valid letter and the
    // test would prove nothing.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // In UTF-8 the byte E9 opens a sequence of three bytes, and a dot cannot continue it, so the
    // name is invalid. The dot also ends the hex escape in this literal; a hex digit in its place
    // would be read as part of the escape.
    const QByteArray latin1Name = "caf\xe9.8xfont";
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.8xfont")), formats::fonttext::encode(m_dots)));
    // The system call takes the bytes as they are, while QFile would encode a QString first and
    // could not be relied on to produce this name. The file is a whole font, so a refusal of the
    // first command cannot come from a missing or bad input.
    const int fd = ::open((QFile::encodeName(m_dir.path()) + "/" + latin1Name).constData(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const QByteArray font = formats::fonttext::encode(m_dots);
    ASSERT_EQ(::write(fd, font.constData(), size_t(font.size())), font.size());
    ::close(fd);
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);

    // QProcess hands arguments over as UTF-8: the shell's printf makes the raw byte instead.
    for (const char* arguments : {"\"$FONTCONV\" \"$(printf 'caf\\351.8xfont')\" out.bdf",
                                  "\"$FONTCONV\" in.8xfont \"$(printf 'caf\\351.bdf')\""}) {
        // The doubled backslash reaches the shell as \351, which printf turns into one byte: octal
        // 351 is 3 x 64 + 5 x 8 + 1 = 233, or E9. The first command has that name as INPUT, the
        // second as OUTPUT.
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        // The path goes in through a variable that the script quotes, so a build folder with
        // blanks in its name needs no escaping.
        environment.insert(QStringLiteral("FONTCONV"), QStringLiteral(FONTCONV_PATH));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(arguments)});
        ASSERT_TRUE(process.waitForFinished(60000));
        // The shell passes on the status of its last command, so this is fontconv's own exit code.
        EXPECT_EQ(process.exitCode(), 2) << process.readAllStandardError().constData();
    }
    // The second command must not have written its OUTPUT under some replacement name, which would
    // show as a new entry.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), before);
}

TEST_F(Fontconv, RunsWithoutADisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these gone Qt finds neither a display server nor a chosen platform plugin, as on a
    // build machine. A fontconv that opened a display would fail in both runs below.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The input is a colour sheet at scale 2 and the outputs are other kinds or scales, so
    // pictures are both read and written without a display.
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.bmp")), formats::sheetbitmap::encode(m_dots, 2, false)));
    for (const auto& [output, expected] :
         {std::pair{QStringLiteral("out.bmp"), formats::sheetbitmap::encode(m_dots, 1, true)},
          std::pair{QStringLiteral("out.bdf"),
                    formats::bdf::encode(m_dots, formats::bdf::Order::Unicode, "out")}}) {
        const Outcome run = fontconv(m_dir.path(), {QStringLiteral("in.bmp"), output}, environment);
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_TRUE(readAll(path(output)) == expected) << output.toStdString();
    }
}

// Glyphs of a Unicode font whose code points no character has are left out, and fontconv says how many.
TEST_F(Fontconv, SaysWhichGlyphsOfAFontHaveNoPlace) {
    QByteArray font = formats::bdf::encode(m_dots);
    // 8364 is hexadecimal 20AC and 165 is A5; the message below shows them in that form after the
    // glyphs' names.
    const QByteArray extra = "STARTCHAR euro\nENCODING 8364\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n"
                             "STARTCHAR yen\nENCODING 165\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n";
    // Both replacements rely on the encoder's exact text. The count has to grow from 256 to 258
    // with the two glyphs, so that the file stays consistent and the glyphs are left out for their
    // code points alone.
    font.replace("CHARS 256\n", "CHARS 258\n");
    font.replace("ENDFONT\n", extra + "ENDFONT\n");
    ASSERT_TRUE(writeAll(path(QStringLiteral("extra.bdf")), font));
    const Outcome run = fontconv(m_dir.path(), {QStringLiteral("extra.bdf"), QStringLiteral("out.8xfont")});
    // Glyphs left out are reported on the standard error, but the conversion counts as done.
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err,
              QByteArray("fontconv: extra.bdf: 256 glyphs placed. 2 glyphs of the file have no place in "
                         "the font: euro (U+20AC), yen (U+00A5).\n"));
    // The two extra glyphs overwrite nothing: the result is the font as if they had not been
    // there.
    EXPECT_TRUE(readAll(path(QStringLiteral("out.8xfont"))) == formats::fonttext::encode(m_dots));
}

TEST_F(Fontconv, AFailedRunLeavesTheExistingOutputAsItWas) {
    const QByteArray old = "the old file\n";
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.bdf")), formats::bdf::encode(m_dots)));
    ASSERT_TRUE(writeAll(path(QStringLiteral("bad.8xp")), "not a TI file"));

    // A refused input.
    ASSERT_TRUE(writeAll(path(QStringLiteral("out.8xfont")), old));
    Outcome run = fontconv(m_dir.path(), {QStringLiteral("bad.8xp"), QStringLiteral("out.8xfont")});
    EXPECT_EQ(run.exitCode, 1);
    // The input is refused before OUTPUT is touched, so the old contents are still there and not
    // an empty file.
    EXPECT_EQ(readAll(path(QStringLiteral("out.8xfont"))), old);

    // A full disk: a tiny file system holding the old output has no room for the new one, whatever
    // its size: the compiled program, bitmaps inside and beyond the 16 KiB file buffer, the texts.
    const struct {
        const char* name;
        QStringList options;
        // Used only in the trace, to tell two rows with the same name apart.
        int size;
    } outputs[] = {
        {"out.8xp", {}, formats::compiled::kFileSize},
        {"out.bmp", {"--scale", "2"}, int(formats::sheetbitmap::encode(m_dots, 2, true).size())}, // 7286
        {"out.bmp", {"--scale", "3"}, int(formats::sheetbitmap::encode(m_dots, 3, true).size())}, // 15542
        {"out.z80", {}, formats::assembly::kFileSize},
        {"out.bdf", {}, int(formats::bdf::encode(m_dots, formats::bdf::Order::Unicode, "out").size())},
        {"out.8xfont", {}, int(formats::fonttext::encode(m_dots).size())},
    };
    for (const auto& output : outputs) {
        SCOPED_TRACE(testing::Message() << output.name << ", " << output.size << " bytes");
        const QString full = path(QStringLiteral("full"));
        // mkpath() is content with a folder that is already there, so later rounds pass as well.
        ASSERT_TRUE(QDir().mkpath(full));
        SmallDisk disk(full, 128);
        // GTEST_SKIP returns from the test at once. The refused input above has been checked by
        // then; the rounds here need the right to mount a file system.
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        const QString target = QStringLiteral("full/") + QString::fromLatin1(output.name);
        // The old output has to be written before fill() takes the remaining space, or there would
        // be no room for it.
        ASSERT_TRUE(writeAll(path(target), old));
        ASSERT_TRUE(disk.fill());
        run = fontconv(m_dir.path(), QStringList{QStringLiteral("in.bdf"), target} + output.options);
        EXPECT_EQ(run.exitCode, 1);
        // The reason is the system's text for a full disk. The other message, that the file could
        // not be opened, would mean that the run failed before it wrote anything.
        EXPECT_EQ(run.err, "fontconv: " + target.toLocal8Bit() + ": " + formats::messages::kFileWriteError +
                               " " + std::strerror(ENOSPC) + "\n");
        EXPECT_EQ(readAll(path(target)), old);
        // entries() shows hidden files too, so a half-written temporary file left on the full disk
        // would be found here.
        EXPECT_EQ(entries(full), QStringList{QString::fromLatin1(output.name)});
    }
}

// Ended by SIGTERM, SIGINT or SIGHUP when its temporary file is complete and named, just before the
// rename, fontconv ends by that signal, removes the temporary file and leaves the old OUTPUT byte for
// byte as it was.
TEST_F(Fontconv, ASignalWhileWritingLeavesNoTemporaryFile) {
    const QByteArray old = "the old file\n";
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.8xfont")), formats::fonttext::encode(m_dots)));
    // Each signal is paired with another kind of output, so three writers are covered with three
    // runs.
    const struct {
        int signalNumber;
        const char* output;
    } cases[] = {{SIGTERM, "out.bmp"}, {SIGINT, "out.8xp"}, {SIGHUP, "out.bdf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const QString output = QString::fromLatin1(c.output);
        // The old file has to be there first: the point is that the rename which would replace it
        // has not happened yet.
        ASSERT_TRUE(writeAll(path(output), old));
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        // The signal is tied to the rename onto this output, so it comes at the same point in
        // every run and the test does not depend on timing.
        process.setProcessEnvironment(testsupport::signalAtRenameEnvironment(
            QProcessEnvironment::systemEnvironment(), c.signalNumber, output));
        // As started from a terminal: whatever the test runner ignores, fontconv does not.
        process.setChildProcessModifier([] {
            // This runs in the child between fork and exec. A signal that is ignored stays ignored
            // across exec, and fontconv would then outlive it and finish the file.
            for (const int number : {SIGTERM, SIGINT, SIGHUP})
                std::signal(number, SIG_DFL);
        });
        process.start(QStringLiteral(FONTCONV_PATH), {QStringLiteral("in.8xfont"), output});
        ASSERT_TRUE(process.waitForFinished(60000));
        // On Unix QProcess reports a process ended by a signal as CrashExit, with the signal's
        // number as its exit code. A fontconv that cleaned up and then called exit() would show as
        // NormalExit and fail here, though its files might be right.
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(process.exitCode(), c.signalNumber);
        EXPECT_EQ(readAll(path(output)), old);
        // The input and the old output are all that may be left. The listing includes hidden
        // files, so the temporary file would be seen whatever its name.
        EXPECT_EQ(entries(m_dir.path()).join(QLatin1Char(' ')).toStdString(),
                  "in.8xfont " + output.toStdString());
        // The next round uses another output name, and its listing expects only that one beside
        // the input.
        QFile::remove(path(output));
    }
}

// A symbolic link loop as OUTPUT is refused with the system's reason and stays a link; a link to a
// file is followed, as before: the file is replaced and the link stays.
TEST_F(Fontconv, ASymbolicLinkLoopAsOutputIsRefused) {
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.8xfont")), formats::fonttext::encode(m_dots)));
    // The first argument is the target and the second the link. self.8xp leads to itself, and
    // a.bdf and b.bdf lead to each other. The targets are relative and so count from the folder of
    // the link.
    ASSERT_TRUE(QFile::link(QStringLiteral("self.8xp"), path(QStringLiteral("self.8xp"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("b.bdf"), path(QStringLiteral("a.bdf"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("a.bdf"), path(QStringLiteral("b.bdf"))));
    ASSERT_TRUE(writeAll(path(QStringLiteral("file.z80")), "old"));
    ASSERT_TRUE(QFile::link(QStringLiteral("file.z80"), path(QStringLiteral("link.z80"))));
    // QDir leaves out links that lead to nothing unless QDir::System is set. Without it the loops
    // would be missing from both lists, and their loss would go unnoticed.
    const QStringList before =
        QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    for (const char* loop : {"self.8xp", "a.bdf"}) {
        const Outcome run = fontconv(m_dir.path(), {QStringLiteral("in.8xfont"), QString::fromLatin1(loop)});
        EXPECT_EQ(run.exitCode, 1);
        // ELOOP is the system's error for too many links followed. The line has to give that
        // reason and not that the file is missing.
        EXPECT_EQ(run.err, QByteArray("fontconv: ") + loop + ": " + formats::messages::kFileOpenError + " " +
                               std::strerror(ELOOP) + "\n");
        EXPECT_TRUE(QFileInfo(path(loop)).isSymLink()) << loop;
    }
    const Outcome run = fontconv(m_dir.path(), {QStringLiteral("in.8xfont"), QStringLiteral("link.z80")});
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    // The new contents are in the file behind the link, in the default alignment for assembly.
    EXPECT_EQ(readAll(path(QStringLiteral("file.z80"))),
              formats::assembly::encode(m_dots, formats::assembly::Alignment::Right));
    // symLinkTarget() returns an absolute path even for a link made with a relative one, so it is
    // compared with path().
    EXPECT_EQ(QFileInfo(path(QStringLiteral("link.z80"))).symLinkTarget(), path(QStringLiteral("file.z80")));
    // The same names as before: no temporary file is left and no link has been removed.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
}

// The README's Makefile rules, taken from the README as they stand, build a program and an assembler
// include from fonts whose base names are no valid program names.
TEST_F(Fontconv, TheReadmesMakefileRulesWork) {
    const QString make = QStandardPaths::findExecutable(QStringLiteral("make"));
    if (make.isEmpty())
        GTEST_SKIP() << "make is not installed";
    QFile readme(QStringLiteral(FONTEDIT_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    // The first place where the README says "Makefile rules"; the code block is looked for from
    // there on, so the phrase has to stay in front of it.
    const qsizetype start = text.indexOf(QLatin1String("Makefile rules"));
    ASSERT_GE(start, 0);
    QString makefile;
    bool inBlock = false;
    // mid(1) drops the rest of the line with the phrase. Text before the block is passed over,
    // lines indented by four blanks are collected, and an empty line inside the block is kept.
    for (const QString& line : text.mid(start).split(QLatin1Char('\n')).mid(1)) {
        if (line.startsWith(QLatin1String("    "))) {
            inBlock = true;
            // Only the four blanks of the code block are cut, so a tab that begins a recipe line
            // stays, which make needs.
            makefile += line.mid(4) + QLatin1Char('\n');
        } else if (inBlock && !line.isEmpty()) {
            // The first line of ordinary text after the block ends it, so later code blocks of the
            // README are not drawn in.
            break;
        } else if (inBlock) {
            makefile += QLatin1Char('\n');
        }
    }
    // Makes sure that the block found is the one with the rules; with another, make would fail
    // with a less helpful message.
    ASSERT_TRUE(makefile.contains(QLatin1String("%.8xp: %.8xfont"))) << makefile.toStdString();
    ASSERT_TRUE(writeAll(path(QStringLiteral("Makefile")), makefile.toUtf8()));
    for (const char* font : {"big_font.8xfont", "2nd-try.8xfont", "plain.8xfont"})
        ASSERT_TRUE(writeAll(path(QString::fromLatin1(font)), formats::fonttext::encode(m_dots)));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rules call fontconv by its bare name. With its folder first in PATH, make finds the
    // program under test and not one that happens to be installed.
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(FONTCONV_PATH)).absolutePath() +
                                                   QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.setProcessEnvironment(environment);
    process.start(make, {"big_font.8xp", "2nd-try.8xp", "plain.8xp", "big_font.z80"});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    // The rules leave out what a program name cannot hold: big_font loses its underscore and
    // becomes bigfont, and 2nd-try loses its first digit and the dash and becomes ndtry. plain
    // stays as it is.
    EXPECT_TRUE(readAll(path(QStringLiteral("big_font.8xp"))) ==
                formats::compiled::encode(m_dots, "bigfont"));
    EXPECT_TRUE(readAll(path(QStringLiteral("2nd-try.8xp"))) == formats::compiled::encode(m_dots, "ndtry"));
    EXPECT_TRUE(readAll(path(QStringLiteral("plain.8xp"))) == formats::compiled::encode(m_dots, "plain"));
    // Left alignment is not fontconv's default, so it shows that the option in the README's rule
    // arrives.
    EXPECT_TRUE(readAll(path(QStringLiteral("big_font.z80"))) ==
                formats::assembly::encode(m_dots, formats::assembly::Alignment::Left));
}

// FontForge, when installed, opens a BDF that fontconv wrote: the file's name as its family, 256 glyphs,
// each with its character's code point from the character table and the name FontForge's own list of
// standard names (the Adobe Glyph List For New Fonts) gives that code point, so that it finds "A" by
// name; and the BDF it generates again from it converts back to the same font.
TEST_F(Fontconv, FontForgeRoundTripKeepsTheFont) {
    const QString fontforge = QStandardPaths::findExecutable(QStringLiteral("fontforge"));
    if (fontforge.isEmpty())
        GTEST_SKIP() << "FontForge is not installed";
    const QByteArray font = formats::fonttext::encode(m_dots);
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.8xfont")), font));
    ASSERT_EQ(fontconv(m_dir.path(), {QStringLiteral("in.8xfont"), QStringLiteral("Kestrali.bdf")}).exitCode,
              0);
    // Prints six lines that the checks below take by index: the family, the number of glyphs,
    // their code points, their names, the standard names for those code points, and the glyph
    // found as "A". A line added here shifts the indices. The last step writes a BDF again for the
    // way back.
    ASSERT_TRUE(writeAll(path(QStringLiteral("check.py")),
                         "import fontforge, sys\n"
                         "font = fontforge.open(sys.argv[1])\n"
                         "glyphs = list(font.glyphs())\n"
                         "print(font.familyname)\n"
                         "print(len(glyphs))\n"
                         "print(' '.join(str(g.unicode) for g in glyphs))\n"
                         "print(' '.join(g.glyphname for g in glyphs))\n"
                         "print(' '.join(fontforge.nameFromUnicode(g.unicode, 'AGL For New Fonts') "
                         "for g in glyphs))\n"
                         "print('%s %d' % (font['A'].glyphname, font['A'].unicode))\n"
                         "font.generate(sys.argv[2], 'bdf')\n"));
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    process.start(fontforge,
                  {QStringLiteral("-lang=py"), QStringLiteral("-script"), QStringLiteral("check.py"),
                   QStringLiteral("Kestrali.bdf"), QStringLiteral("back.")});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    // ASSERT, because the lines are indexed right below; a script that printed less would
    // otherwise make the test read past the end of the list.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "Kestrali");
    EXPECT_EQ(lines[1], "256");
    const QList<QByteArray> codePoints = lines[2].split(' ');
    const QList<QByteArray> names = lines[3].split(' ');
    const QList<QByteArray> standardNames = lines[4].split(' ');
    ASSERT_EQ(codePoints.size(), 256);
    ASSERT_EQ(names.size(), 256);
    ASSERT_EQ(standardNames.size(), 256);
    // Collects the characters the glyphs map to. The list has 256 entries, so 256 different values
    // mean that no character came twice and none is missing.
    std::set<int> characters;
    for (int i = 0; i < 256; ++i) {
        // FontForge gives -1 for a glyph without a code point. No character has that value, so the
        // glyph fails here before its empty result is used.
        const std::optional<int> character = model::charForCodePoint(char32_t(codePoints[i].toLong()));
        ASSERT_TRUE(character.has_value()) << codePoints[i].constData();
        // i is only the place in FontForge's order. The character number comes from the code
        // point, and the expected name has to be looked up by that number.
        EXPECT_EQ(names[i], formats::bdf::glyphName(*character)) << *character;
        EXPECT_EQ(names[i], standardNames[i]) << *character;
        characters.insert(*character);
    }
    EXPECT_EQ(characters.size(), 256u);
    EXPECT_EQ(lines[5], "A 65");

    // FontForge writes its own bounding boxes and glyph order; the code points place the glyphs.
    const QStringList written = QDir(m_dir.path()).entryList({QStringLiteral("back*.bdf")});
    ASSERT_EQ(written.size(), 1);
    // ISO10646 says that the ENCODING values are Unicode code points, and that is how fontconv has
    // to read them on the way back.
    EXPECT_TRUE(readAll(path(written[0])).contains("CHARSET_REGISTRY \"ISO10646\""));
    const Outcome back = fontconv(m_dir.path(), {written[0], QStringLiteral("back.8xfont")});
    EXPECT_EQ(back.exitCode, 0) << back.err.constData();
    // An empty standard error means that the import had nothing to report: no glyph left out, no
    // character without a glyph and no dots cut.
    EXPECT_EQ(back.err, QByteArray());
    EXPECT_TRUE(readAll(path(QStringLiteral("back.8xfont"))) == font);
}

} // namespace

// The X font tools, when installed: bdftopcf compiles a BDF that fontconv wrote without a word, and
// the BDF that pcf2bdf writes back from it (glyphs padded to the advance width) converts to the same font.
TEST_F(Fontconv, XFontToolsCompileTheBdf) {
    const QString bdftopcf = QStandardPaths::findExecutable(QStringLiteral("bdftopcf"));
    const QString pcf2bdf = QStandardPaths::findExecutable(QStringLiteral("pcf2bdf"));
    if (bdftopcf.isEmpty() || pcf2bdf.isEmpty())
        GTEST_SKIP() << "bdftopcf or pcf2bdf is not installed";
    const QByteArray font = formats::fonttext::encode(m_dots);
    ASSERT_TRUE(writeAll(path(QStringLiteral("in.8xfont")), font));
    ASSERT_EQ(fontconv(m_dir.path(), {QStringLiteral("in.8xfont"), QStringLiteral("font.bdf")}).exitCode, 0);
    // The order matters, as the second tool reads the font.pcf that the first one writes.
    for (const auto& [tool, arguments] : {std::pair{bdftopcf, QStringList{"-o", "font.pcf", "font.bdf"}},
                                          std::pair{pcf2bdf, QStringList{"-o", "back.bdf", "font.pcf"}}}) {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(tool, arguments);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << tool.toStdString();
        // Both tools print their warnings here and may still end with 0, so the empty stream is
        // checked as well as the exit code.
        EXPECT_EQ(process.readAllStandardError(), QByteArray()) << tool.toStdString();
    }
    const Outcome back = fontconv(m_dir.path(), {QStringLiteral("back.bdf"), QStringLiteral("back.8xfont")});
    EXPECT_EQ(back.exitCode, 0) << back.err.constData();
    // The padded glyphs have other bounding boxes than those fontconv wrote, so equal fonts show
    // that the import places dots by the box and not by their place in the bitmap.
    EXPECT_TRUE(readAll(path(QStringLiteral("back.8xfont"))) == font);
}

// The X11 misc fonts, made BDF by pcf2bdf: a 5 x 8 font stands one row too high for the cell, so its
// top row is cut, or with --shift 0,1 its bottom one; --base keeps the characters it has no glyph for;
// a 4 x 6 font sits in the cell whole, its top row and right column clear.
TEST_F(Fontconv, ImportsRealFontsOverABaseAndShifted) {
    // Each call leaves a BDF in the test's folder, which the runs below name as 5x8.bdf, 4x6.bdf
    // and 5x7.bdf. An empty result means that the tool or the font is not installed.
    const QString fiveByEight = testsupport::x11Bdf(QStringLiteral("5x8"), m_dir.path());
    const QString fourBySix = testsupport::x11Bdf(QStringLiteral("4x6"), m_dir.path());
    const QString fiveBySeven = testsupport::x11Bdf(QStringLiteral("5x7"), m_dir.path());
    if (fiveByEight.isEmpty() || fourBySix.isEmpty() || fiveBySeven.isEmpty())
        GTEST_SKIP() << "pcf2bdf or the X11 misc fonts (xfonts-base) are not installed";
    ASSERT_TRUE(writeAll(path(QStringLiteral("base.8xfont")), formats::fonttext::encode(m_dots)));
    // Runs one import and returns the font read back from output together with what fontconv said.
    // The output is added last and read as font text, so it has to be a .8xfont. The checks inside
    // do not stop the test, so a failed run shows up here and again in the comparisons.
    const auto convert = [this](const QStringList& arguments, const QString& output) {
        const Outcome run = fontconv(m_dir.path(), arguments + QStringList{output});
        EXPECT_EQ(run.exitCode, 0) << run.err.constData();
        // One line of summary, naming the input.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.constData();
        const formats::ReadResult read = formats::fonttext::read(path(output));
        EXPECT_TRUE(read.ok()) << output.toStdString();
        return std::pair{read.dots, QString::fromLocal8Bit(run.err)};
    };
    const auto [plain, plainSays] = convert({QStringLiteral("5x8.bdf")}, QStringLiteral("plain.8xfont"));
    const auto [down, downSays] =
        convert({QStringLiteral("--shift"), QStringLiteral("0,1"), QStringLiteral("5x8.bdf")},
                QStringLiteral("down.8xfont"));
    const auto [based, basedSays] =
        convert({QStringLiteral("--base"), QStringLiteral("base.8xfont"), QStringLiteral("5x8.bdf")},
                QStringLiteral("based.8xfont"));
    EXPECT_TRUE(plainSays.startsWith(QLatin1String("fontconv: 5x8.bdf: "))) << plainSays.toStdString();
    // The font fits the calculator badly in three ways, and each has to be reported: characters it
    // has no glyph for, glyphs with no place, and dots outside the cell. The long list of glyph
    // names is cut short with "and N more". The two words in the group tell a plain import from
    // one over a base.
    const QRegularExpression summary(QStringLiteral(
        "^fontconv: 5x8.bdf: \\d+ glyphs placed\\. \\d+ characters have no glyph in the file and "
        "(are clear|were kept)\\. \\d+ glyphs of the file have no place in the font: .+ and \\d+ "
        "more\\. \\d+ dots outside the cell were cut from \\d+ glyphs\\.\n$"));
    for (const QString& says : {plainSays, downSays, basedSays})
        EXPECT_TRUE(summary.match(says).hasMatch()) << says.toStdString();
    // The pattern accepts either wording for any run; these two lines pin which of them belongs to
    // which.
    EXPECT_TRUE(plainSays.contains(QLatin1String("are clear")));
    EXPECT_TRUE(basedSays.contains(QLatin1String("were kept")));

    // Character 0 (a private use code point) has no glyph in the font; printable ASCII has.
    EXPECT_EQ(plain[0], model::GlyphDots{});
    // Without a glyph in the file, the character comes from base.8xfont, which was written from
    // m_dots.
    EXPECT_EQ(based[0], m_dots[0]);
    // From 33 to 126, the printable ASCII characters but the blank, whose glyph has no dots and
    // would fail the check that something was drawn.
    for (int g = 33; g < 127; ++g) {
        // The calculator has other characters at some of these numbers. Only those that stand for
        // their own ASCII code are sure to have a glyph in the font.
        if (model::kCodePoints[g] != char32_t(g))
            continue;
        // A glyph of the file replaces that of the base as a whole, so the result is the same as
        // without a base.
        EXPECT_EQ(based[g], plain[g]) << g;
        EXPECT_NE(plain[g], model::GlyphDots{}) << g;
    }
    // Shifted down, every glyph shows the rows it showed one lower, and its top bitmap row above them.
    for (int g = 0; g < model::kGlyphCount; ++g)
        for (int r = 0; r + 1 < model::kGlyphHeight; ++r)
            EXPECT_EQ(down[g][r + 1], plain[g][r]) << g << " row " << r;

    const auto [small, smallSays] = convert({QStringLiteral("4x6.bdf")}, QStringLiteral("small.8xfont"));
    EXPECT_FALSE(smallSays.contains(QLatin1String("cut"))) << smallSays.toStdString();
    // The cell is 5 dots wide and 7 high. A font of 4 x 6 leaves row 0 and column 4 clear in all
    // the characters, which shows that it stands at the left and on the baseline, not centred or
    // stretched.
    for (int g = 0; g < model::kGlyphCount; ++g) {
        EXPECT_EQ(small[g][0], (std::array<std::uint8_t, 5>{})) << g;
        for (int r = 0; r < model::kGlyphHeight; ++r)
            EXPECT_EQ(small[g][r][4], 0) << g;
    }
    // A font with no dots at all would pass the loop above; character 65, the letter A, has to
    // show something.
    EXPECT_NE(small[65], model::GlyphDots{});
    const auto [exact, exactSays] = convert({QStringLiteral("5x7.bdf")}, QStringLiteral("exact.8xfont"));
    // 5 x 7 is exactly the size of the cell, so this font has to fit without losing a dot, where 5
    // x 8 lost a row.
    EXPECT_FALSE(exactSays.contains(QLatin1String("cut"))) << exactSays.toStdString();
}
