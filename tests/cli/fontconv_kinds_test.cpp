// fontconv run as a process on every row of the table of file kinds: a sample of every extension of
// every kind the table reads goes in as INPUT and as --base, every kind it writes comes out as
// OUTPUT, and each option is taken with the kinds that take it and refused with every other.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

#include "formats/bdf.h"
#include "formats/fonttext.h"
#include "formats/importing.h"
#include "formats/kinds.h"
#include "model/chartable.h"
#include "tests/cli/fontconv_run.h"
#include "tests/support/fonts.h"
#include "tests/support/kind_samples.h"
#include "tests/support/temp_folder.h"
#include "tests/support/x11_fonts.h"

namespace {

using fontconvtest::fontconv;
using fontconvtest::Outcome;
using formats::Capability;
using formats::FileKind;
using formats::Setting;

// A BDF font of one glyph, all set, for character 200 (FontSpecific: by character number): laid over
// a base, it changes that character only.
const QByteArray kOneGlyph = "STARTFONT 2.1\nFONTBOUNDINGBOX 5 7 0 -1\nSTARTPROPERTIES 1\n"
                             "CHARSET_REGISTRY \"FontSpecific\"\nENDPROPERTIES\nCHARS 1\n"
                             "STARTCHAR full\nENCODING 200\nBBX 5 7 0 -1\nBITMAP\n"
                             "F8\nF8\nF8\nF8\nF8\nF8\nF8\nENDCHAR\nENDFONT\n";

class FontconvKinds : public testsupport::TempFolderTest {
protected:
    // The font of a font text file fontconv wrote, or a clear one when it wrote none.
    model::FontDots written(const QString& name) const {
        const formats::ReadResult read = formats::fonttext::read(path(name));
        EXPECT_TRUE(read.ok()) << name.toStdString();
        return read.dots;
    }
    // Each extension of each kind that can do any of the capabilities, with its kind.
    static std::vector<std::pair<const FileKind*, QString>> extensions(formats::Capabilities any) {
        std::vector<std::pair<const FileKind*, QString>> list;
        for (const FileKind& kind : formats::fileKinds())
            if (kind.canAny(any))
                for (const char* suffix : kind.suffixes)
                    list.emplace_back(&kind, QLatin1String(suffix));
        return list;
    }

    const model::FontDots m_dots = testsupport::sampleFont();
    QStringList m_missing; // samples whose fonts or tools are not installed
};

// What fontconv gives for each sample, as INPUT, is the font the sample holds where that is known, else
// what the editor's Import gives (a PCF font: what its BDF form gives, read by our own BDF reader); as
// --base under a font of one glyph, the same with that glyph.
TEST_F(FontconvKinds, ReadsEveryExtensionOfEveryReadKindAsInputAndAsBase) {
    ASSERT_TRUE(testsupport::writeAll(path("one.bdf"), kOneGlyph));
    const QString fiveBySeven = testsupport::x11Bdf(QStringLiteral("5x7"), m_dir.path());
    m_missing = testsupport::forEachSample(
        formats::kReadable, m_dir.path(), m_dots,
        [&](const FileKind& kind, const QString& suffix, const testsupport::KindSample& sample) {
            SCOPED_TRACE(suffix.toStdString());
            const Outcome run = fontconv(m_dir.path(), {sample.path, QStringLiteral("out.8xfont")});
            ASSERT_EQ(run.exitCode, 0) << run.err.constData();
            // Fonts of the editor's own kinds go without a word; an imported font says what it left out.
            if (sample.dots) {
                EXPECT_EQ(run.err.isEmpty(), kind.can(Capability::ReadWhole)) << run.err.constData();
            }
            model::FontDots expected{};
            if (sample.dots) {
                expected = *sample.dots;
            } else if (kind.kind == formats::Kind::PcfFont && !fiveBySeven.isEmpty()) {
                ASSERT_EQ(fontconv(m_dir.path(), {fiveBySeven, QStringLiteral("bdf.8xfont")}).exitCode, 0);
                expected = written(QStringLiteral("bdf.8xfont"));
            } else {
                const formats::ImportResult imported = formats::importFile(sample.path, {});
                ASSERT_TRUE(imported.ok()) << imported.detail.toStdString();
                expected = imported.fit.dots;
                EXPECT_NE(expected[65], model::GlyphDots{}) << "A";
            }
            EXPECT_EQ(written(QStringLiteral("out.8xfont")), expected);

            const Outcome based =
                fontconv(m_dir.path(), {QStringLiteral("--base"), sample.path, QStringLiteral("one.bdf"),
                                        QStringLiteral("based.8xfont")});
            ASSERT_EQ(based.exitCode, 0) << based.err.constData();
            expected[200] = testsupport::filledFont(1)[200];
            EXPECT_EQ(written(QStringLiteral("based.8xfont")), expected);
        });
    if (!m_missing.isEmpty())
        GTEST_SKIP() << m_missing.join(QStringLiteral("; ")).toStdString();
}

// Every extension of every kind the table writes is written as OUTPUT, byte for byte as the kind's
// writer writes it; what the table reads back gives the font again.
TEST_F(FontconvKinds, WritesEveryExtensionOfEveryWrittenKindAsOutput) {
    ASSERT_TRUE(testsupport::writeAll(path("in.8xfont"), formats::fonttext::encode(m_dots)));
    ASSERT_TRUE(QDir().mkpath(path("direct")));
    for (const auto& [kind, suffix] : extensions(Capability::Write)) {
        SCOPED_TRACE(suffix.toStdString() + " " + kind->name);
        const QString output = QStringLiteral("out.") + suffix;
        QStringList arguments = {QStringLiteral("in.8xfont"), output};
        formats::WriteOptions options;
        options.name = "out";
        if (kind->takes(Setting::Screen)) {
            arguments += {QStringLiteral("--text"), QStringLiteral("AB")};
            options.text = model::screenCodes(U"AB", true);
        }
        const Outcome run = fontconv(m_dir.path(), arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(run.err, QByteArray());
        ASSERT_TRUE(kind->write(path(QStringLiteral("direct/") + output), m_dots, options).ok());
        EXPECT_EQ(testsupport::readAll(path(output)),
                  testsupport::readAll(path(QStringLiteral("direct/") + output)));
        const FileKind* reader = formats::kindBySuffix(output, formats::kReadable);
        if (!reader || kind->takes(Setting::Screen))
            continue;
        ASSERT_EQ(fontconv(m_dir.path(), {output, QStringLiteral("back.8xfont")}).exitCode, 0);
        EXPECT_EQ(written(QStringLiteral("back.8xfont")), m_dots);
    }
}

// Each option of fontconv, an example of it, and the kinds it applies to: of INPUT or of OUTPUT.
struct OptionRow {
    const char* name;
    QStringList example;
    bool input;
    bool (*takes)(const FileKind&);
};
const OptionRow kOptions[] = {
    {"--pixel-size",
     {"--pixel-size", "12"},
     true,
     [](const FileKind& k) { return k.takes(Setting::PixelSize); }},
    {"--grid", {"--grid", "6x8+1+1"}, true, [](const FileKind& k) { return k.takes(Setting::Grid); }},
    {"--first",
     {"--grid", "6x8+1+1", "--first", "1"},
     true,
     [](const FileKind& k) { return k.takes(Setting::Grid); }},
    {"--threshold",
     {"--grid", "6x8+1+1", "--threshold", "40"},
     true,
     [](const FileKind& k) { return k.takes(Setting::Grid); }},
    {"--base", {"--base", "in.8xfont"}, true, [](const FileKind& k) { return k.can(Capability::Import); }},
    {"--shift", {"--shift", "0,1"}, true, [](const FileKind& k) { return k.can(Capability::Import); }},
    {"--name", {"--name", "ABC"}, false, [](const FileKind& k) { return k.takes(Setting::Name); }},
    {"--align", {"--align", "left"}, false, [](const FileKind& k) { return k.takes(Setting::Alignment); }},
    {"--color", {"--color"}, false, [](const FileKind& k) { return k.takes(Setting::Colour); }},
    {"--calculator-order",
     {"--calculator-order"},
     false,
     [](const FileKind& k) { return k.takes(Setting::CalculatorOrder); }},
    // The screen's scale is its zoom, and its options need --text, which chooses it.
    {"--scale",
     {"--scale", "2"},
     false,
     [](const FileKind& k) { return k.takes(Setting::Scale) && !k.takes(Setting::Screen); }},
    {"--zoom",
     {"--zoom", "2"},
     false,
     [](const FileKind& k) { return k.takes(Setting::Scale) && k.takes(Setting::Screen); }},
    {"--text", {"--text", "A"}, false, [](const FileKind& k) { return k.takes(Setting::Screen); }},
    {"--cell", {"--cell", "6x7"}, false, [](const FileKind& k) { return k.takes(Setting::Screen); }},
    {"--inverse", {"--inverse"}, false, [](const FileKind& k) { return k.takes(Setting::Screen); }},
};

// The extensions of the kinds that do what is asked, and fit.
QStringList extensionsWhere(formats::Capabilities any, bool (*fits)(const FileKind&) = nullptr) {
    QStringList list;
    for (const FileKind& kind : formats::fileKinds())
        if (kind.canAny(any) && (!fits || fits(kind)))
            for (const char* suffix : kind.suffixes)
                list += QLatin1Char('.') + QLatin1String(suffix);
    list.removeDuplicates();
    list.sort();
    return list;
}

// Each option is taken with every kind the table says takes its setting, and is a usage error with
// every other kind (exit 2, nothing written).
TEST_F(FontconvKinds, EachOptionGoesWithTheKindsThatTakeItOnly) {
    ASSERT_TRUE(testsupport::writeAll(path("in.8xfont"), formats::fonttext::encode(m_dots)));
    m_missing = testsupport::forEachSample(
        formats::kReadable, m_dir.path(), m_dots,
        [&](const FileKind& kind, const QString& suffix, const testsupport::KindSample& sample) {
            for (const OptionRow& option : kOptions) {
                if (!option.input)
                    continue;
                SCOPED_TRACE(suffix.toStdString() + " " + option.name);
                QFile::remove(path("out.8xfont"));
                const Outcome run = fontconv(
                    m_dir.path(), option.example + QStringList{sample.path, QStringLiteral("out.8xfont")});
                EXPECT_EQ(run.exitCode, option.takes(kind) ? 0 : 2) << run.err.constData();
                EXPECT_EQ(QFile::exists(path("out.8xfont")), option.takes(kind));
            }
        });
    for (const auto& [kind, suffix] : extensions(Capability::Write)) {
        const QString output = QStringLiteral("out.") + suffix;
        const QStringList text = kind->takes(Setting::Screen) ? QStringList{"--text", "A"} : QStringList{};
        for (const OptionRow& option : kOptions) {
            // --text chooses the kind it belongs to, by OUTPUT's extension (fontconv_text_test.cpp).
            if (option.input || option.example.front() == QLatin1String("--text"))
                continue;
            SCOPED_TRACE(output.toStdString() + " " + kind->name + " " + option.name);
            QFile::remove(path(output));
            const Outcome run =
                fontconv(m_dir.path(), text + option.example + QStringList{"in.8xfont", output});
            EXPECT_EQ(run.exitCode, option.takes(*kind) ? 0 : 2) << run.err.constData();
            EXPECT_EQ(QFile::exists(path(output)), option.takes(*kind));
        }
    }
    if (!m_missing.isEmpty())
        GTEST_SKIP() << m_missing.join(QStringLiteral("; ")).toStdString();
}

// ---- What the help, the README and readme.html say fontconv and Import read and write ----

QString fileText(const QString& name) {
    QFile file(QStringLiteral(FONTEDIT_SOURCE_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The text from the first line that starts with `from` to the next that starts with `to`.
QString section(const QString& text, const QString& from, const QString& to) {
    const qsizetype start = text.indexOf(QLatin1Char('\n') + from);
    const qsizetype end = text.indexOf(QLatin1Char('\n') + to, start + 1);
    EXPECT_GE(start, 0) << from.toStdString();
    return text.mid(start, end < 0 ? -1 : end - start);
}

// The tables of a Markdown or HTML text, each a list of rows of cells (as written, markup and all).
std::vector<std::vector<QStringList>> tables(const QString& text) {
    std::vector<std::vector<QStringList>> found;
    if (text.contains(QLatin1String("<table>"))) {
        static const QRegularExpression table(QStringLiteral("<table>(.*?)</table>"),
                                              QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression cell(QStringLiteral("<t[dh]>(.*?)</t[dh]>"),
                                             QRegularExpression::DotMatchesEverythingOption);
        for (const QRegularExpressionMatch& t : table.globalMatch(text)) {
            found.emplace_back();
            for (const QRegularExpressionMatch& r : row.globalMatch(t.captured(1))) {
                QStringList cells;
                for (const QRegularExpressionMatch& c : cell.globalMatch(r.captured(1)))
                    cells += c.captured(1).simplified();
                found.back().push_back(cells);
            }
        }
        return found;
    }
    bool inTable = false;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('|'))) {
            inTable = false;
            continue;
        }
        if (line.startsWith(QLatin1String("|---")))
            continue;
        if (!inTable)
            found.emplace_back();
        inTable = true;
        // Cells between the bars that are not escaped.
        QStringList cells = line.mid(1).split(QRegularExpression(QStringLiteral("(?<!\\\\)\\|")));
        cells.removeLast();
        for (QString& c : cells)
            c = c.trimmed();
        found.back().push_back(cells);
    }
    return found;
}

// The table whose first header cell is the one given.
std::vector<QStringList> tableHeaded(const QString& text, const QString& header) {
    for (const auto& table : tables(text))
        if (!table.empty() && !table.front().isEmpty() && table.front().front() == header)
            return {table.begin() + 1, table.end()};
    ADD_FAILURE() << "no table headed " << header.toStdString();
    return {};
}

// The names in code (backticks or <code>) of a cell that begin with `start`: extensions or options.
QStringList codesIn(const QString& cell, const QString& start) {
    static const QRegularExpression code(QStringLiteral("(?:`|<code>)([^`<]+)(?:`|</code>)"));
    QStringList found;
    for (const QRegularExpressionMatch& m : code.globalMatch(cell))
        if (m.captured(1).startsWith(start))
            found += m.captured(1).section(QLatin1Char(' '), 0, 0);
    return found;
}

QStringList sorted(QStringList list) {
    list.removeDuplicates();
    list.sort();
    return list;
}

// The fontconv sections of the README and readme.html list the kinds as the table has them (read as
// they are, imported, written) and each option with the kinds it applies to; their tables of file
// kinds list what Import reads; the help lists what fontconv reads and writes.
TEST(FontconvDocuments, SayWhatTheTableReadsAndWrites) {
    const QString readme = fileText(QStringLiteral("README.md"));
    const QString html = fileText(QStringLiteral("data/readme.html"));
    const struct {
        const char* document;
        QString fontconv; // its fontconv section
        QString kinds;    // its table of file kinds, and the column that names what reads them
        int readColumn;
    } documents[] = {
        {"README.md", section(readme, QStringLiteral("## fontconv"), QStringLiteral("## ")),
         section(readme, QStringLiteral("## The file kinds"), QStringLiteral("## ")), 2},
        {"readme.html", section(html, QStringLiteral("<h2 id=\"fontconv\">"), QStringLiteral("<h2")),
         section(html, QStringLiteral("<h2 id=\"files\">"), QStringLiteral("<h2")), 2},
    };
    const QStringList readWhole = sorted(
        extensionsWhere(Capability::ReadWhole, [](const FileKind& k) { return !k.can(Capability::Import); }));
    const QStringList imported = extensionsWhere(Capability::Import);
    const QStringList writtenOnes = extensionsWhere(Capability::Write);
    for (const auto& d : documents) {
        SCOPED_TRACE(d.document);
        QStringList claimedWhole;
        QStringList claimedImported;
        QStringList claimedWritten;
        QStringList listed;
        for (const QStringList& row : tableHeaded(d.fontconv, QStringLiteral("Extension"))) {
            ASSERT_EQ(row.size(), 4) << row.join(QLatin1Char('|')).toStdString();
            const QStringList extensions = codesIn(row[0], QStringLiteral("."));
            listed += extensions;
            if (row[2].startsWith(QLatin1String("read as it is")))
                claimedWhole += extensions;
            else if (row[2].startsWith(QLatin1String("imported")))
                claimedImported += extensions;
            else
                EXPECT_EQ(row[2], QStringLiteral("no"));
            if (row[3].startsWith(QLatin1String("yes")))
                claimedWritten += extensions;
            else
                EXPECT_EQ(row[3], QStringLiteral("no"));
        }
        EXPECT_EQ(sorted(listed), extensionsWhere(formats::kReadable | Capability::Write));
        EXPECT_EQ(sorted(claimedWhole), readWhole);
        EXPECT_EQ(sorted(claimedImported), imported);
        EXPECT_EQ(sorted(claimedWritten), writtenOnes);

        QStringList claimedOptions;
        for (const QStringList& row : tableHeaded(d.fontconv, QStringLiteral("Option"))) {
            ASSERT_EQ(row.size(), 3);
            const bool input = row[1].contains(QLatin1String("INPUT"));
            const QStringList appliesTo = row[1].startsWith(QLatin1String("imported INPUT"))
                                              ? imported
                                              : sorted(codesIn(row[1], QStringLiteral(".")));
            for (const QString& name : codesIn(row[0], QStringLiteral("--"))) {
                SCOPED_TRACE(name.toStdString());
                claimedOptions += name;
                const auto option =
                    std::find_if(std::begin(kOptions), std::end(kOptions),
                                 [&name](const OptionRow& o) { return name == QLatin1String(o.name); });
                ASSERT_NE(option, std::end(kOptions));
                EXPECT_EQ(input, option->input);
                EXPECT_EQ(appliesTo,
                          extensionsWhere(input ? formats::kReadable : Capability::Write, option->takes));
            }
        }
        QStringList allOptions;
        for (const OptionRow& option : kOptions)
            allOptions += QLatin1String(option.name);
        EXPECT_EQ(sorted(claimedOptions), sorted(allOptions));

        // The table of file kinds: the extensions whose reading command is Import.
        QStringList importedClaim;
        for (const QStringList& row : tableHeaded(d.kinds, QStringLiteral("Extension")))
            if (row.value(d.readColumn).contains(QLatin1String("Import")))
                importedClaim += codesIn(row[0], QStringLiteral("."));
        EXPECT_EQ(sorted(importedClaim), imported);
    }

    // The help: the extensions of its lists of INPUT and OUTPUT kinds.
    const Outcome help = fontconv(QDir::tempPath(), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    const QString text = QString::fromLocal8Bit(help.out);
    const auto listed = [&text](const QString& from, const QString& to) {
        QStringList extensions;
        for (const QString& line : section(text, from, to).split(QLatin1Char('\n')))
            // A kind's line begins with its extensions.
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                if (!line.startsWith(QLatin1String("  .")) || !word.startsWith(QLatin1Char('.')))
                    break;
                extensions += word;
            }
        return sorted(extensions);
    };
    EXPECT_EQ(listed(QStringLiteral("INPUT, by its extension"), QStringLiteral("OUTPUT")),
              extensionsWhere(formats::kReadable));
    EXPECT_EQ(listed(QStringLiteral("OUTPUT, by its extension"), QStringLiteral("Each option")), writtenOnes);
}

// --pixel-size takes whole numbers from 1 to 64, digits only; each size draws DejaVu Sans's outlines
// at that size.
TEST_F(FontconvKinds, PixelSizeIsOneTo64) {
    if (!QFile::copy(testsupport::kDejaVuTtf, path("dejavu.ttf")))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const struct {
        const char* size;
        int exitCode;
    } cases[] = {{"1", 0},  {"8", 0},  {"64", 0},  {"0", 2}, {"65", 2},
                 {"+8", 2}, {" 8", 2}, {"8px", 2}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const Outcome run = fontconv(m_dir.path(), {QStringLiteral("--pixel-size=") + QLatin1String(c.size),
                                                    "dejavu.ttf", "out.8xfont"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.err.contains("--pixel-size takes 1 to 64")) << run.err.constData();
            continue;
        }
        formats::ImportOptions options;
        options.pixelSize = QByteArray(c.size).toInt();
        EXPECT_EQ(written(QStringLiteral("out.8xfont")),
                  formats::importFile(path("dejavu.ttf"), options).fit.dots);
    }
}

// A BDF font in the calculator's order: FontSpecific, glyph NNN (by its standard name, "A" for 65) at
// ENCODING NNN in order 0 to 255, which fontconv and Import read back as the same font, byte for byte;
// FontForge, when installed, opens it in its own Custom encoding with the glyphs in that order.
TEST_F(FontconvKinds, CalculatorOrderBdfReadsBackAsTheSameFont) {
    const QString fontforge = QStandardPaths::findExecutable(QStringLiteral("fontforge"));
    const struct {
        const char* name;
        model::FontDots dots;
    } fonts[] = {
        {"sample", testsupport::sampleFont()},
        {"pattern", testsupport::patternFont()},
        {"random", testsupport::randomFont(26u)},
        {"full", testsupport::filledFont(1)},
        {"clear", model::FontDots{}},
    };
    for (const auto& font : fonts) {
        SCOPED_TRACE(font.name);
        const QByteArray text = formats::fonttext::encode(font.dots);
        ASSERT_TRUE(testsupport::writeAll(path("in.8xfont"), text));
        Outcome run = fontconv(m_dir.path(), {"--calculator-order", "in.8xfont", "calculator.bdf"});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const QByteArray bdf = testsupport::readAll(path("calculator.bdf"));
        EXPECT_TRUE(bdf.contains("\nCHARSET_REGISTRY \"FontSpecific\"\n"));
        EXPECT_FALSE(bdf.contains("ISO10646"));
        static const QRegularExpression glyph(
            QStringLiteral("STARTCHAR (\\S+)\n(?:COMMENT [^\n]*\n)?ENCODING (\\d+)\n"));
        int next = 0;
        for (const QRegularExpressionMatch& m : glyph.globalMatch(QString::fromLatin1(bdf))) {
            EXPECT_EQ(m.captured(1).toLatin1(), formats::bdf::glyphName(next));
            EXPECT_EQ(m.captured(2).toInt(), next);
            ++next;
        }
        EXPECT_EQ(next, model::kGlyphCount);

        run = fontconv(m_dir.path(), {"calculator.bdf", "back.8xfont"});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        EXPECT_EQ(run.err, QByteArray());
        EXPECT_TRUE(testsupport::readAll(path("back.8xfont")) == text);
        const formats::ImportResult imported = formats::importFile(path("calculator.bdf"), {});
        ASSERT_TRUE(imported.ok()) << imported.detail.toStdString();
        EXPECT_TRUE(imported.fit.placed.all());
        EXPECT_EQ(imported.fit.dots, font.dots);

        if (fontforge.isEmpty())
            continue;
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(
            fontforge,
            {"-lang=py", "-c",
             "import fontforge, sys\n"
             "font = fontforge.open(sys.argv[1])\n"
             "print(font.encoding)\n"
             "print(' '.join('%d:%s' % (g.encoding, g.glyphname) for g in font.glyphs('encoding')))\n",
             "calculator.bdf"});
        ASSERT_TRUE(process.waitForFinished(120000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], "Custom");
        const QList<QByteArray> glyphs = lines[1].split(' ');
        ASSERT_EQ(glyphs.size(), model::kGlyphCount);
        for (int n = 0; n < model::kGlyphCount; ++n)
            EXPECT_EQ(glyphs[n], QByteArray::number(n) + ':' + formats::bdf::glyphName(n));
        EXPECT_EQ(glyphs[65], "65:A");
    }
}

} // namespace
