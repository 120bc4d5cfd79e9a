/*
 * Drives the editor's file commands from the menu action to the bytes on disk. A test queues
 * answers in the seam, triggers an action, and then reads the recorded dialogs and message boxes,
 * the two glyph tables and the files written. Answers have to be queued before the trigger, and
 * the seam is cleared between commands so that counts and indexes refer to the latest one. A
 * dialog without a queued answer counts as cancelled. Expected file contents come from the format
 * encoders, so these tests cover the commands around the formats rather than the formats
 * themselves.
 */
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "formats/assembly.h"
#include "formats/bdf.h"
#include "formats/cheader.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/hexlines.h"
#include "formats/kinds.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"
#include "model/charnames.h"
#include "platform/application.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/fonts.h"

namespace {

class FileCommands : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        // The box for unexpected errors carries this title as its caption, which
        // FullDiskKeepsTheOldFile checks.
        platform::setApplicationTitle(QStringLiteral("Kestrali Font Editor v1.40"));
        start();
        // Drops what starting the form recorded, so the first command's dialog is at index 0.
        seam.clear();
    }
    TForm1& f() { return *form; }
};

// Opening a font text file replaces the working and the default dots, keeps the selection and
// redraws the selected glyph. Glyph 65 is chosen beforehand so that a reset to another character
// would show.
TEST_F(FileCommands, OpenLoadsBothTablesAndShowsTheCurrentGlyph) {
    const QString file = path(QStringLiteral("a.8xfont"));
    const model::FontDots dots = testsupport::stripedFont(1);
    ASSERT_TRUE(formats::fonttext::write(file, dots).ok());
    f().SelectChar(65);
    seam.fileAnswers = {file};
    f().Open1->trigger();

    const auto requests = seam.fileRequests();
    // An ASSERT, because the lines below index the list; an empty one would be read out of bounds.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].title, QStringLiteral("Open from 8xfont file..."));
    EXPECT_EQ(requests[0].nameFilters, QStringList({QStringLiteral("Kestrali Font File(*.8xfont) (*.8xfont)"),
                                                    QStringLiteral("All Files(*.*) (*)")}));
    EXPECT_EQ(requests[0].defaultExt, QStringLiteral("8xfont"));
    EXPECT_EQ(model::dotsOf(f().Glyphs), dots);
    EXPECT_EQ(model::dotsOf(f().DefaultGlyphs), dots);
    EXPECT_EQ(f().CurrentChar, 65);
    // Samples the centre of each cell, clear of the grid lines at multiples of 30: column 4, row 6
    // is pixel (135, 195).
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(f().Image2->pixel(30 * c + 15, 30 * r + 15),
                      dots[65][r][c] ? 0xFF000000u : 0xFFFFFFFFu);
    // The names belong to the form and are not replaced with the dots.
    EXPECT_EQ(f().Glyphs[65].Name, "A");
}

TEST_F(FileCommands, FilesThatCannotBeLoadedChangeNothing) {
    // Makes the working font differ from the clear default one, so a failed load that emptied it
    // or copied one table to the other is noticed.
    f().Glyphs[3].Dots[1][1] = 1;
    const model::FontDots glyphsBefore = model::dotsOf(f().Glyphs);
    const model::FontDots defaultsBefore = model::dotsOf(f().DefaultGlyphs);
    QFile garbage(path(QStringLiteral("garbage.8xfont")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(" 0 \r\n 255 \r\nhello\r\n");
    // Closing writes out QFile's buffer; the command opens the same path by itself and must find
    // the full contents.
    garbage.close();
    QFile notTi(path(QStringLiteral("plain.8xp")));
    ASSERT_TRUE(notTi.open(QIODevice::WriteOnly));
    notTi.write(QByteArray(1879, 'x'));
    notTi.close();
    // A proper font program with one byte altered: it must still pass as a calculator file and
    // fail as a font, which is a different message from that for plain.8xp.
    QByteArray otherProgram = formats::compiled::encode(testsupport::stripedFont(2), "A");
    otherProgram[80] = 'X'; // inside "kestrali"
    QFile other(path(QStringLiteral("other.8xp")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(otherProgram);
    other.close();

    // A file that cannot be opened: the system's reason on the second line. A file of the wrong
    // contents: the message alone.
    const QString missing = QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(ENOENT));
    const struct {
        QAction* command;
        QString file;
        const char* message;
        QString reason;
    } cases[] = {
        {f().Open1, path(QStringLiteral("missing.8xfont")), formats::messages::kFileOpenError, missing},
        {f().Open1, path(QStringLiteral("no/such/folder/a.8xfont")), formats::messages::kFileOpenError,
         missing},
        {f().Open1, garbage.fileName(), formats::messages::kNotFontTextFile, {}},
        {f().DecompileD1, path(QStringLiteral("missing.8xp")), formats::messages::kFileOpenError, missing},
        {f().DecompileD1, notTi.fileName(), formats::messages::kNotTiFile, {}},
        {f().DecompileD1, other.fileName(), formats::messages::kNotFontProgram, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        seam.clear();
        seam.fileAnswers = {c.file};
        c.command->trigger();
        const auto messages = seam.messages();
        ASSERT_EQ(messages.size(), 1u);
        // The reason brings its own line break with it, so for wrong contents the text must end
        // with the message.
        EXPECT_EQ(messages[0].text, QString::fromLatin1(c.message) + c.reason);
        EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(messages[0].icon, platform::Icon::None);
        EXPECT_EQ(model::dotsOf(f().Glyphs), glyphsBefore);
        EXPECT_EQ(model::dotsOf(f().DefaultGlyphs), defaultsBefore);
    }
}

// No answer is queued, so each dialog returns as cancelled. Every command must have asked exactly
// once, then shown no box, changed no glyph and left no file in the folder.
TEST_F(FileCommands, CancelledDialogsDoNothing) {
    const model::FontDots before = model::dotsOf(f().Glyphs);
    for (QAction* command : {f().Open1, f().SaveS1, f().DecompileD1, f().RightalignedR1, f().LeftalignedL1,
                             f().N1001, f().N4001}) {
        seam.clear();
        command->trigger();
        EXPECT_EQ(seam.fileRequests().size(), 1u) << command->objectName().toStdString();
        EXPECT_TRUE(seam.messages().empty());
    }
    EXPECT_EQ(model::dotsOf(f().Glyphs), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// Each save command must write exactly what its encoder returns for the working font, under the
// typed name completed with the dialog's extension. The name "right" becomes right.z80, while
// "left.asm" already has an extension and keeps it.
TEST_F(FileCommands, WritersProduceTheFormatsBytes) {
    model::setDots(f().Glyphs, testsupport::stripedFont(3));
    // Read back from the form, so the expected bytes are made from the dots the commands will see.
    const model::FontDots dots = model::dotsOf(f().Glyphs);
    const struct {
        QAction* command;
        const char* typed; // without extension: the dialog's default extension is added
        const char* written;
        QByteArray bytes;
        const char* title;
    } cases[] = {
        {f().SaveS1, "font", "font.8xfont", formats::fonttext::encode(dots), "Save to 8xfont file..."},
        {f().RightalignedR1, "right", "right.z80",
         formats::assembly::encode(dots, formats::assembly::Alignment::Right),
         "Save As ASM file(Right aligned)..."},
        {f().LeftalignedL1, "left.asm", "left.asm",
         formats::assembly::encode(dots, formats::assembly::Alignment::Left),
         "Save As ASM file(Left aligned)..."},
        {f().N1001, "one", "one.bmp", formats::sheetbitmap::encode(dots, 1, true), "Save As Bitmap(100%)..."},
        {f().N3001, "three", "three.bmp", formats::sheetbitmap::encode(dots, 3, true),
         "Save As Bitmap(300%)..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        seam.clear();
        seam.fileAnswers = {path(QString::fromLatin1(c.typed))};
        c.command->trigger();
        EXPECT_TRUE(seam.messages().empty());
        ASSERT_EQ(seam.fileRequests().size(), 1u);
        EXPECT_TRUE(seam.fileRequests()[0].save);
        EXPECT_EQ(seam.fileRequests()[0].title, QString::fromLatin1(c.title));
        EXPECT_EQ(readAll(path(QString::fromLatin1(c.written))), c.bytes);
    }
    // The colour mode: "&Monochro BMP" switched off writes the colour file.
    f().N1bitbitmap1->trigger();
    // The switch and the menu's check mark have to move together; both are tested again after
    // switching back.
    EXPECT_FALSE(f().MonochromeBmp);
    EXPECT_FALSE(f().N1bitbitmap1->isChecked());
    seam.fileAnswers = {path(QStringLiteral("colour.bmp"))};
    f().N2001->trigger();
    // The last argument is false for colour, where the table above passes true; the 2 stands for
    // the 200 % command.
    EXPECT_EQ(readAll(path(QStringLiteral("colour.bmp"))), formats::sheetbitmap::encode(dots, 2, false));
    f().N1bitbitmap1->trigger();
    EXPECT_TRUE(f().MonochromeBmp);
    EXPECT_TRUE(f().N1bitbitmap1->isChecked());
    // Saving leaves the default font alone.
    EXPECT_EQ(model::dotsOf(f().DefaultGlyphs), model::FontDots{});
}

// The shared dialogs offer the name last chosen in them, with the extension of the kind the
// command reads or writes, so a remembered font name never leads to writing assembler over it.
TEST_F(FileCommands, SharedDialogsRememberTheLastName) {
    const QString font = path(QStringLiteral("start.8xfont"));
    ASSERT_TRUE(formats::fonttext::write(font, testsupport::stripedFont(4)).ok());
    const struct {
        QAction* command;
        std::optional<QString> chosen; // nothing: cancelled
        QString offered;               // the name the dialog starts with
    } steps[] = {
        {f().Open1, font, QString()},
        {f().DecompileD1, std::nullopt, path(QStringLiteral("start.8xp"))},
        {f().Open1, std::nullopt, font},
        {f().DecompileD1, path(QStringLiteral("prog.8xp")), path(QStringLiteral("start.8xp"))},
        {f().Open1, std::nullopt, path(QStringLiteral("prog.8xfont"))},
        {f().SaveS1, path(QStringLiteral("mine")), QString()},
        {f().RightalignedR1, std::nullopt, path(QStringLiteral("mine.z80"))},
        {f().LeftalignedL1, path(QStringLiteral("left.asm")), path(QStringLiteral("mine.z80"))},
        {f().RightalignedR1, std::nullopt, path(QStringLiteral("left.asm"))}, // .asm is of this kind
        {f().SaveS1, std::nullopt, path(QStringLiteral("left.8xfont"))},
        {f().N1001, path(QStringLiteral("sheet.bmp")), QString()},
        {f().N2001, std::nullopt, path(QStringLiteral("sheet.bmp"))},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command->objectName().toStdString() + " " + step.offered.toStdString());
        seam.clear();
        seam.fileAnswers = {step.chosen};
        step.command->trigger();
        const auto requests = seam.fileRequests();
        ASSERT_EQ(requests.size(), 1u);
        // This is the name the dialog opened with, not the one answered.
        EXPECT_EQ(requests[0].fileName, step.offered);
    }
    // Save As "mine.8xfont", then Enter on what the assembly export offers: the font stays.
    seam.clear();
    seam.fileAnswers = {path(QStringLiteral("mine.8xfont"))};
    f().SaveS1->trigger();
    // Kept to show below that the export did not touch the font file.
    const QByteArray fontBytes = readAll(path(QStringLiteral("mine.8xfont")));
    // Two missing files would compare as equal, so the font must have contents.
    ASSERT_FALSE(fontBytes.isEmpty());
    seam.clear();
    f().RightalignedR1->trigger(); // cancelled: what does it offer?
    ASSERT_EQ(seam.fileRequests().size(), 1u);
    const QString offered = seam.fileRequests()[0].fileName;
    EXPECT_EQ(offered, path(QStringLiteral("mine.z80")));
    seam.clear();
    // Answers with the offered name unchanged, as pressing Enter in the dialog would.
    seam.fileAnswers = {offered};
    f().RightalignedR1->trigger();
    EXPECT_EQ(readAll(path(QStringLiteral("mine.8xfont"))), fontBytes);
    EXPECT_FALSE(readAll(path(QStringLiteral("mine.z80"))).isEmpty());
}

// Three rounds on one existing file: No and then cancel, No and then another name, and Yes. The
// first two must leave the old bytes, and the last must replace them without showing the dialog
// again.
TEST_F(FileCommands, ReplacingAFileAsksFirst) {
    const QString file = path(QStringLiteral("keep.8xfont"));
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Not a font, so the old contents cannot be mistaken for freshly written ones.
    existing.write("old");
    existing.close();
    // No goes back to the dialog with the name still in it; there the user cancels.
    seam.fileAnswers = {path(QStringLiteral("keep")), std::nullopt};
    seam.messageAnswers = {platform::Answer::No};
    f().SaveS1->trigger();
    auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].buttons, platform::Buttons::YesNo);
    // The name was typed without an extension, yet the question has it: the extension is added
    // before the command looks for an existing file.
    EXPECT_EQ(messages[0].text, QStringLiteral("keep.8xfont already exists.\nDo you want to replace it?"));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Save to 8xfont file..."));
    auto requests = seam.fileRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The second dialog opens with the completed path, not with the bare name typed.
    EXPECT_EQ(requests[1].fileName, file);
    EXPECT_EQ(requests[1].title, QStringLiteral("Save to 8xfont file..."));
    EXPECT_EQ(readAll(file), QByteArray("old"));

    // No, then another name in the same dialog: that one is written, the old file stays.
    seam.clear();
    seam.fileAnswers = {file, path(QStringLiteral("other"))};
    seam.messageAnswers = {platform::Answer::No};
    f().SaveS1->trigger();
    // Two requests from a single trigger: the refusal leads back to the dialog instead of ending
    // the command.
    EXPECT_EQ(seam.fileRequests().size(), 2u);
    EXPECT_EQ(readAll(file), QByteArray("old"));
    EXPECT_EQ(readAll(path(QStringLiteral("other.8xfont"))),
              formats::fonttext::encode(model::dotsOf(f().Glyphs)));

    seam.clear();
    seam.fileAnswers = {file};
    seam.messageAnswers = {platform::Answer::Yes};
    f().SaveS1->trigger();
    EXPECT_EQ(seam.fileRequests().size(), 1u);
    EXPECT_EQ(readAll(file), formats::fonttext::encode(model::dotsOf(f().Glyphs)));
}

// Uses three different states, clear, font 5 and font 6, so the tables show which file filled
// which: the text file both, the program the working one alone.
TEST_F(FileCommands, DecompileReadsTheGlyphsBackAndDefaultStillRestoresTheFontText) {
    const QString text = path(QStringLiteral("base.8xfont"));
    ASSERT_TRUE(formats::fonttext::write(text, testsupport::stripedFont(5)).ok());
    f().LoadFontFile(text);
    const QString program = path(QStringLiteral("prog.8xp"));
    ASSERT_TRUE(formats::compiled::write(program, testsupport::stripedFont(6), "PROG").ok());
    f().SelectChar(200);
    seam.fileAnswers = {program};
    f().DecompileD1->trigger();
    EXPECT_TRUE(seam.messages().empty());
    EXPECT_EQ(model::dotsOf(f().Glyphs), testsupport::stripedFont(6));
    EXPECT_EQ(model::dotsOf(f().DefaultGlyphs), testsupport::stripedFont(5));
    EXPECT_EQ(f().CurrentChar, 200);
    EXPECT_EQ(f().Glyphs[200].Name, "Tau(Lower case)");
    // Restores just the current glyph, 200, from the text font although the program was read
    // later.
    f().DefaultZ1Click();
    EXPECT_EQ(f().Glyphs[200].Dots, testsupport::stripedFont(5)[200]);
}

TEST_F(FileCommands, CompileChecksTheNameThenWritesIntoTheProgramsFolder) {
    // The rows also fix the order of the checks: length first, then invalid characters, then a
    // leading digit. The name 1ABC is refused for its digit, but 1_ for its underscore, and a name
    // of nine characters for its length even if one of them is invalid.
    const struct {
        const char* typed;
        const char* message; // nullptr: accepted
    } cases[] = {
        {"Z", nullptr},
        {"abc", nullptr},
        {"ABCDEFGH", nullptr},
        {"", formats::messages::kNameLength},
        {"ABCDEFGHI", formats::messages::kNameLength},
        {"1ABC", formats::messages::kNameFirstDigit},
        {"AB_C", formats::messages::kNameInvalid},
        {"A B", formats::messages::kNameInvalid},
        {"Caf\xc3\xa9", formats::messages::kNameInvalid},
        // Counted in characters: 8 with an accented one is an invalid character, 9 too many.
        {"ABCDEFG\xc3\xa9", formats::messages::kNameInvalid},
        {"\xe2\x82\xac", formats::messages::kNameInvalid},
        {"ABCDEFGH\xc3\xa9", formats::messages::kNameLength},
        {"1\xc3\xa9", formats::messages::kNameInvalid},
        {"1_", formats::messages::kNameInvalid},
    };
    model::setDots(f().Glyphs, testsupport::stripedFont(7));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        seam.clear();
        const QString typed = QString::fromUtf8(c.typed);
        seam.inputAnswers = {typed};
        f().CombileC1->trigger();
        // The input box has to come first; a message ahead of it would stand at index 0.
        ASSERT_FALSE(seam.calls.empty());
        EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Input);
        EXPECT_EQ(seam.calls[0].input.caption, QStringLiteral("Compile"));
        EXPECT_EQ(seam.calls[0].input.prompt, QStringLiteral("Enter the font name(1 to 8 characters)."));
        // The box opens empty each time, also after a name was accepted in an earlier case.
        EXPECT_EQ(seam.calls[0].input.text, QString());
        const auto messages = seam.messages();
        ASSERT_EQ(messages.size(), 1u);
        // The folder is joined without a separator, so programFolder() has to end with one.
        const QString output = platform::programFolder() + typed + QStringLiteral(".8xp");
        if (c.message) {
            EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
            // An empty name would give a path of the folder and the bare extension, which says
            // nothing about this case.
            if (!typed.isEmpty()) {
                EXPECT_FALSE(QFile::exists(output));
            }
        } else {
            EXPECT_EQ(messages[0].text, QStringLiteral("Complie completed!"));
            EXPECT_EQ(messages[0].caption, QStringLiteral("Compiling"));
            // Accepted names consist of plain letters and digits, so the conversion to Latin-1
            // loses nothing.
            EXPECT_EQ(readAll(output),
                      formats::compiled::encode(testsupport::stripedFont(7), typed.toLatin1()));
            // The file went to the program's folder, so the test takes it away again itself.
            QFile::remove(output);
        }
    }
    seam.clear();
    // No input answer is queued, so the box is cancelled; neither an error nor a completion
    // message may follow.
    f().CombileC1->trigger(); // cancelled
    EXPECT_TRUE(seam.messages().empty());
}

// File > Export: each command asks for a file of its kind, with the kind's filter and extension, and
// writes the working font; Compile To writes the program wherever it is asked to.
TEST_F(FileCommands, ExportsWriteEveryKind) {
    model::setDots(f().Glyphs, testsupport::stripedFont(8));
    const model::FontDots dots = model::dotsOf(f().Glyphs);
    // The commands do not create folders, so the one used by the Compile To row must be there
    // beforehand.
    QDir().mkpath(path(QStringLiteral("sub")));
    // Some formats store a name taken from the file name. BDF and the compiled program take the
    // base name, so sub/Font2 gives Font2 without its folder. A C identifier can neither begin
    // with a digit nor hold a hyphen, so 9-font becomes font_9_font.
    const struct {
        QAction* command;
        const char* typed; // without extension: the dialog's default extension is added
        const char* written;
        formats::Kind kind;
        QByteArray bytes;
        const char* title;
    } cases[] = {
        {f().BDFFontB1, "font", "font.bdf", formats::Kind::Bdf,
         formats::bdf::encode(dots, formats::bdf::Order::Unicode, "font"), "Export BDF Font..."},
        {f().BDFCalculatorOrder1, "calculator", "calculator.bdf", formats::Kind::Bdf,
         formats::bdf::encode(dots, formats::bdf::Order::Calculator, "calculator"),
         "Export BDF Font (Calculator Order)..."},
        {f().CHeaderC1, "9-font", "9-font.h", formats::Kind::CHeader,
         formats::cheader::encode(dots, "font_9_font", model::kCharNames), "Export C Header..."},
        {f().HexLinesH1, "rows", "rows.hex", formats::Kind::HexLines, formats::hexlines::encode(dots),
         "Export Hex Lines..."},
        {f().PNGSheetP1, "sheet", "sheet.png", formats::Kind::SheetPng,
         formats::sheetpng::encode(dots, TForm1::kPngSheetScale), "Export PNG Sheet(400%)..."},
        {f().CompileToT1, "sub/Font2", "sub/Font2.8xp", formats::Kind::Compiled,
         formats::compiled::encode(dots, "Font2"), "Compile To..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        seam.clear();
        seam.fileAnswers = {path(QString::fromLatin1(c.typed))};
        c.command->trigger();
        const auto requests = seam.fileRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(requests[0].save);
        EXPECT_EQ(requests[0].title, QString::fromLatin1(c.title));
        const formats::FileKind& kind = formats::fileKind(c.kind);
        // QList::value gives an empty string for a missing entry, so a dialog without filters
        // fails this check instead of reading past the list.
        EXPECT_TRUE(requests[0].nameFilters.value(0).contains(QStringLiteral("*.") +
                                                              QLatin1String(kind.suffixes.front())));
        EXPECT_EQ(requests[0].defaultExt, QLatin1String(kind.suffixes.front()));
        const QString written = path(QString::fromLatin1(c.written));
        EXPECT_EQ(readAll(written), c.bytes);
        // Kinds that can be read as a whole font are also read back from the written file and must
        // return the same dots.
        if (kind.can(formats::Capability::ReadWhole)) {
            EXPECT_EQ(kind.read(written).dots, dots);
        }
        const auto messages = seam.messages();
        // Compile To is the one command in this table that reports success; the others finish
        // silently.
        if (c.kind == formats::Kind::Compiled) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, QStringLiteral("Complie completed!"));
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }

    // Replacing a file asks first; a file that cannot be written is reported as Save As reports it.
    seam.clear();
    // The loop above has written rows.hex, so this export meets an existing file.
    seam.fileAnswers = {path(QStringLiteral("rows.hex"))};
    seam.messageAnswers = {platform::Answer::Yes};
    f().HexLinesH1->trigger();
    // The one box is the question itself: no error and no completion message comes after the Yes.
    ASSERT_EQ(seam.messages().size(), 1u);
    EXPECT_EQ(seam.messages()[0].buttons, platform::Buttons::YesNo);
    seam.clear();
    seam.fileAnswers = {path(QStringLiteral("no/such/folder/font.h"))};
    f().CHeaderC1->trigger();
    ASSERT_EQ(seam.messages().size(), 1u);
    EXPECT_EQ(seam.messages()[0].text, QString::fromLatin1(formats::messages::kFileOpenError));
    EXPECT_EQ(seam.messages()[0].caption, QStringLiteral("Error"));
}

// Save As, the assembly exports and Compile To into a folder that does not exist, or onto a folder:
// "File open error!" and the reason on the next line; nothing is written.
TEST_F(FileCommands, WritersThatCannotCreateTheirFileSayWhy) {
    const QString noFolder = path(QStringLiteral("no/such/folder"));
    // A folder whose name looks like a font file, so it gets past the dialog and fails at writing.
    const QString aFolder = path(QStringLiteral("taken.8xfont"));
    ASSERT_TRUE(QDir().mkpath(aFolder));
    const QString open = QString::fromLatin1(formats::messages::kFileOpenError) + QLatin1Char('\n');
    // The reason is taken from strerror, as the system words it, so the test does not depend on a
    // fixed English text.
    const QString missing = open + QString::fromLocal8Bit(std::strerror(ENOENT));
    const struct {
        QAction* command;
        QString file;
        QString text;
    } cases[] = {
        {f().SaveS1, noFolder + QStringLiteral("/font.8xfont"), missing},
        {f().SaveS1, aFolder, open + aFolder + QStringLiteral(" is a folder")},
        {f().RightalignedR1, noFolder + QStringLiteral("/right.z80"), missing},
        {f().LeftalignedL1, noFolder + QStringLiteral("/left.asm"), missing},
        {f().CompileToT1, noFolder + QStringLiteral("/FONT.8xp"), missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        seam.clear();
        seam.fileAnswers = {c.file};
        // Queued for each case but needed where the path exists; with a missing folder there is
        // nothing to replace.
        seam.messageAnswers = {platform::Answer::Yes}; // replacing the folder "taken.8xfont"
        c.command->trigger();
        const auto messages = seam.messages();
        // The count is left open because the folder case may ask about replacing first; the error
        // has to be the last box.
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().text, c.text);
        EXPECT_EQ(messages.back().caption, QStringLiteral("Error"));
    }
    // The failed commands must not have created the missing folders on their way.
    EXPECT_FALSE(QFileInfo::exists(noFolder));
    EXPECT_TRUE(QFileInfo(aFolder).isDir());
}

// Compile To: the file's base name is the font name, checked as Compile checks a typed one.
TEST_F(FileCommands, CompileToRefusesAFileNameThatIsNoFontName) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"1abc.8xp", formats::messages::kNameFirstDigit},
        {"my font.8xp", formats::messages::kNameInvalid},
        {"font.v2.8xp", formats::messages::kNameInvalid},
        {"ABCDEFGHI.8xp", formats::messages::kNameLength},
        {"caf\xc3\xa9.8xp", formats::messages::kNameInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        seam.clear();
        const QString file = path(QString::fromUtf8(c.file));
        seam.fileAnswers = {file};
        f().CompileToT1->trigger();
        const auto messages = seam.messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
        // The refusal must come before the file is opened, or an empty one would be left behind.
        EXPECT_FALSE(QFile::exists(file));
    }
}

// A failed write never costs the old file: the text formats say "File write error!" and why, the bitmap's
// failure reaches the standard error box.
TEST_F(FileCommands, FullDiskKeepsTheOldFile) {
    const QString mountPoint = path(QStringLiteral("small"));
    QDir().mkpath(mountPoint);
    // Mounting needs privileges that an ordinary user lacks, so the test is skipped there. The
    // tiny file system makes writes fail with a real "no space" error.
    if (mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=40k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    // Unmounts when the test body is left in whatever way, including a failed ASSERT or an
    // exception, and so before the fixture is taken down with the folder around it.
    struct Unmount {
        QByteArray target;
        ~Unmount() { umount(target.constData()); }
    } unmount{mountPoint.toLocal8Bit()};
    const QString file = mountPoint + QStringLiteral("/font.8xfont");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // Short enough to fit, and the contents that must survive the failed save.
    old.write("the old font");
    old.close();
    model::setDots(f().Glyphs, testsupport::stripedFont(8));

    // Called directly, so no dialog and no question about replacing come up, and the write error
    // is the single message.
    f().SaveFontFile(file);
    auto messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("File write error!\n") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
    // The new contents did not fit, yet the old file is whole: the save must not empty it before
    // the new data is written.
    EXPECT_EQ(readAll(file), QByteArray("the old font"));

    seam.clear();
    f().N1bitbitmap1->trigger(); // the colour file: 600 kB at 400 %
    // Given without an extension; the message below must name the completed big.bmp.
    seam.fileAnswers = {mountPoint + QStringLiteral("/big")};
    f().N4001->trigger();
    messages = seam.messages();
    ASSERT_EQ(messages.size(), 1u);
    // The application title instead of "Error", and an icon, tell this general box from the one
    // the text formats use.
    EXPECT_EQ(messages[0].caption, QStringLiteral("Kestrali Font Editor v1.40"));
    EXPECT_EQ(messages[0].icon, platform::Icon::Error);
    EXPECT_TRUE(messages[0].text.endsWith(QLatin1Char('.')));
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("big.bmp")));
    // The failed bitmap must leave neither big.bmp nor a partial file in the listing.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files), QStringList({QStringLiteral("font.8xfont")}));
}

} // namespace
