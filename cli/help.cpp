/*
 * Builds the long middle part of --help as one string. The lists of file kinds come from the table
 * of kinds and the settings table, so a kind or option added there shows up here by itself, while
 * the prose around them is fixed text. description() asks kindList() for one list per capability
 * and paragraph() for each block of prose, and both wrap their words through filled(). Each piece
 * ends its own last line, which lets description() put a blank line between two pieces with a
 * single newline.
 */
#include "cli/help.h"

#include <QStringList>
#include <initializer_list>

#include "cli/commandline.h"
#include "formats/kinds.h"

namespace fontconv {

namespace {

using formats::FileKind;

// Words filled into lines of at most kHelpWidth characters, each line but the first indented.
constexpr int kHelpWidth = 104;
// Wraps greedily, word by word, with column counting the characters already on the current line.
// The first argument is the column where the caller's text already stands, so a list entry can
// begin beside its extensions. Both callers pass the same value for first and indent, and that
// equality is how the first word is known to need no space before it. The result has no newline at
// its end; the callers add it.
QString filled(const QString& words, int first, int indent) {
    QString text;
    int column = first;
    for (const QString& word : words.split(QLatin1Char(' '))) {
        // The 1 is the space that would go before the word. At column 98 a word of 5 characters
        // ends at 104 and stays, while one of 6 would reach 105 and moves down. Because a break
        // needs column to be past the indent, a word longer than a whole line is put down unbroken
        // and leaves no empty line above it.
        if (column > indent && column + 1 + word.size() > kHelpWidth) {
            text += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
        } else if (column > indent || (column == indent && !text.isEmpty())) {
            // Splitting keeps empty words, so two spaces in a row in the source text come out as
            // two. The second half of the condition covers an empty word that was placed right
            // after a break: column still equals indent then, but the text is no longer empty.
            text += QLatin1Char(' ');
            ++column;
        }
        text += word;
        column += int(word.size());
    }
    return text;
}

// The options that go with the settings of a kind, as the help lists them beside the kind.
QStringList optionsOf(const FileKind& kind, bool reading) {
    // Needed just for the option names, since a settings entry holds a pointer to a member of
    // Options and not the option itself. Being static, it is built on the first call and shared by
    // the later ones.
    static const Options options;
    QStringList names;
    // An entry has to match the direction as well as the kind, so a kind that is both read and
    // written can show different options in the INPUT and OUTPUT lists.
    for (const SettingOption& entry : settingOptions())
        if (entry.reading == reading && entry.appliesTo(kind))
            names += QStringLiteral("--") + (options.*entry.option).names().constFirst();
    return names;
}

// The kinds the table reads (whole, or imported) or writes, a line each: its extensions, what it is
// and the options that go with it.
QString kindList(formats::Capability capability) {
    constexpr int kIndent = 11;
    QString list;
    for (const FileKind& kind : formats::fileKinds()) {
        // Reading whole and importing both count as reading; this picks the matching description
        // and options below.
        const bool reading = capability != formats::Capability::Write;
        // A kind that can be both read whole and imported is left to the Import list, so that it
        // does not appear twice under INPUT.
        if (!kind.can(capability) ||
            (capability == formats::Capability::ReadWhole && kind.can(formats::Capability::Import)))
            continue;
        QString line = QStringLiteral("  ") + suffixesOf(kind).join(QLatin1Char(' '));
        // The description starts in column 11 and needs at least one space before it. Extensions
        // of 8 characters make a line of 10 with the two leading spaces, and padding adds the one
        // space. With 9 characters the line is 11 long, so the description goes on a new line,
        // indented to the same column.
        if (line.size() + 1 > kIndent)
            line += QLatin1Char('\n') + QString(kIndent, QLatin1Char(' '));
        else
            line = line.leftJustified(kIndent);
        QString about = QLatin1String(kind.about);
        // An empty string means there is nothing to add for this direction. The pointer itself
        // must not be null, as its first character is read without a test.
        if (const char* more = reading ? kind.aboutReading : kind.aboutWriting; *more != '\0')
            about += QStringLiteral(", ") + QLatin1String(more);
        if (const QStringList options = optionsOf(kind, reading); !options.isEmpty())
            about += QStringLiteral(" (") + options.join(QStringLiteral(", ")) + QLatin1Char(')');
        // Both branches above leave the text at column kIndent, which is why filled() gets it as
        // the starting column too. If the two differed, the first line would be measured wrongly
        // or start with an extra space.
        list += line + filled(about, kIndent, kIndent) + QLatin1Char('\n');
    }
    return list;
}

// A paragraph of prose, its sentences filled into lines, and the lines given after it as they stand
// (commands to type, indented).
QString paragraph(std::initializer_list<const char*> sentences,
                  std::initializer_list<const char*> lines = {}) {
    QStringList words;
    for (const char* sentence : sentences)
        words += QString::fromUtf8(sentence);
    // The sentences are joined before they are wrapped, so a sentence goes on along the line where
    // the one before it ended. How they are divided among the arguments does not show in the
    // output.
    QString text = filled(words.join(QLatin1Char(' ')), 0, 0) + QLatin1Char('\n');
    // These lines skip filled() because a break inside a command would change what the user copies
    // into a shell. They may therefore run past kHelpWidth and must bring their own indentation.
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QLatin1Char('\n');
    return text;
}

} // namespace

// Runs at every start, not just for --help, because main() hands the result to the parser before
// it parses the arguments. The defaults, limits, screen size and exit statuses named in the prose
// are plain text and do not follow the code: a change to kExitFailed or to the default of
// --threshold has to be made here by hand as well. The examples at the end are not wrapped, and
// the string stops without a newline.
QString description() {
    return QStringLiteral("Converts a 5 x 7 calculator font from one file kind to another.\n"
                          "\n"
                          "INPUT, by its extension (in any case), read as it is:\n") +
           kindList(formats::Capability::ReadWhole) +
           QStringLiteral("or imported as the editor's Import does (below):\n") +
           kindList(formats::Capability::Import) + QStringLiteral("\nOUTPUT, by its extension:\n") +
           kindList(formats::Capability::Write) + QLatin1Char('\n') +
           paragraph({"Each option belongs to the kinds it is listed with; given with another, it is a usage "
                      "error."}) +
           QLatin1Char('\n') +
           paragraph({
               "An imported INPUT is read as the editor's Import reads it: each glyph stands on the cell's "
               "baseline (between rows 5 and 6) at its origin, and dots outside the 5 x 7 cell are cut.",
               "The characters it has no glyph for are clear, or with --base FONT (any font file fontconv "
               "reads) kept from FONT; --shift DX,DY moves every glyph by whole dots (right and down) before "
               "the cut.",
               "A font whose glyphs are all far larger than the cell (over 10 x 14 dots) is refused.",
               "Unless every character got its glyph whole and the font had no other, one line on the "
               "standard error sums up the import: glyphs placed, characters without a glyph, glyphs with no "
               "place in the font, dots cut.",
           }) +
           QLatin1Char('\n') +
           paragraph({
               "With --grid CWxCH[+X+Y][,GAP], INPUT is a picture read as a grid of character cells of CW x "
               "CH pixels, the first at pixel (X, Y) (default 0, 0), GAP pixels apart (default 0), row by "
               "row as many as fit, the first for character --first (default 0).",
               "Each cell's glyph is its top-left 5 x 7 dots of --scale x --scale pixels (default 1); a dot "
               "is set when its pixels are darker than --threshold percent lightness (default 50), "
               "transparent pixels counting as white.",
               "Characters with no cell are left clear.",
               "--scale then is the picture's, and the OUTPUT sheet's as well when it is one.",
           }) +
           QLatin1Char('\n') +
           paragraph({
               "With --text TEXT, OUTPUT is a .png picture of the calculator's 96 x 64 screen showing TEXT "
               "in the font.",
               "A character of TEXT that no character of the font stands for shows as a hollow box, and the "
               "standard error says how many there were.",
           }) +
           QLatin1Char('\n') +
           paragraph(
               {
                   "With --send, fontconv sends INPUT's compiled font program (the .8xp bytes, named by "
                   "--name or INPUT's base name) to a TI-83 Plus or TI-84 Plus through a link cable "
                   "(--cable, "
                   "--port), into RAM or with --archive into Archive.",
                   "It exits 0 only when the calculator took the whole program; else one line on the "
                   "standard error says why (no cable, no calculator answering, a refusal, a transfer broken "
                   "off) and the exit status is 1.",
                   "With a calculator on a SilverLink cable:",
               },
               {"    fontconv --send --name MYFONT --archive myfont.8xfont"}) +
           QLatin1Char('\n') +
           paragraph(
               {
                   "With --receive NAME, fontconv brings the font program NAME back from a TI-83 Plus or "
                   "TI-84 Plus through a link cable (--cable, --port) and writes its font as OUTPUT, the one "
                   "file given, of any kind it writes (a compiled program keeps the name NAME unless --name "
                   "gives another).",
                   "It exits 0 only when the program came back whole and is a font program; else one line "
                   "on the standard error says why (no cable, no calculator answering, no program NAME, a "
                   "program that is not a font, a refusal, a transfer broken off), nothing is written and "
                   "the exit status is 1.",
                   "With a calculator on a SilverLink cable:",
               },
               {"    fontconv --receive MYFONT myfont.8xfont"}) +
           QLatin1Char('\n') +
           paragraph(
               {
                   "With --text-art, fontconv prints FONT (a file of any kind it reads as INPUT) on the "
                   "standard output as text: for each glyph its number and name on a line, 7 lines of 5 "
                   "characters (# a set dot, . a clear one) and an empty line, the text Paste from Other "
                   "Programs takes.",
                   "With --diff, it compares the fonts A and B (of any kinds it reads): for each glyph that "
                   "differs, a line with its number and name, then A's glyph and B's side by side; exit "
                   "status 0 when they are the same (nothing is printed), 1 when they differ, 2 on trouble, "
                   "as diff's.",
                   "With --git-text, it prints FONT as text for git's diff: each glyph under its number and "
                   "name, then its code point and glyph name, then its rows, numbered, in a frame.",
                   "For git diff and git log -p to show .8xfont and .8xp files as glyphs, each change "
                   "under a header that names its glyph, and git difftool -t fontedit to show them as "
                   "--diff does, run these lines in the repository, the first giving fontconv's full path "
                   "(~/fontedit/fontconv once installed for one user, build/run/fontconv in the source "
                   "folder after tools/run.sh):",
               },
               {"  fontconv=~/fontedit/fontconv",
                "  printf '*.8xfont diff=fontedit\\n*.8xp diff=fontedit\\n' >> .gitattributes",
                "  git config diff.fontedit.textconv \"'$fontconv' --git-text\"",
                "  git config diff.fontedit.xfuncname '^[0-9]+ .*$'",
                "  git config difftool.fontedit.cmd \"'$fontconv' --diff \\\"\\$LOCAL\\\" "
                "\\\"\\$REMOTE\\\"\""}) +
           QLatin1Char('\n') +
           paragraph({"A file name that begins with \"-\" follows \"--\", after the options:"},
                     {"  fontconv -- -draft.8xfont draft.bdf"}) +
           QLatin1Char('\n') +
           paragraph({
               "Exit status: 0 done; 1 a file could not be read, was refused or could not be written, or "
               "the font name is not valid; 2 a usage error.",
               "A failed run leaves an existing OUTPUT as it was.",
           }) +
           QStringLiteral("\n"
                          "Examples:\n"
                          "  fontconv myfont.8xfont myfont.8xp\n"
                          "  fontconv --name BIGFONT big_font.8xfont big_font.8xp\n"
                          "  fontconv myfont.8xfont myfont.h\n"
                          "  fontconv --grid 12x16+2+2,4 --scale 2 --first 32 sprites.png myfont.8xfont\n"
                          "  fontconv --base myfont.8xfont --shift 0,-1 5x8.bdf merged.8xfont\n"
                          "  fontconv --pixel-size 9 DejaVuSans.ttf dejavu.8xfont\n"
                          "  fontconv --calculator-order myfont.8xfont myfont.bdf");
}

} // namespace fontconv
