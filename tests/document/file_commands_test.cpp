// The file commands on a document, without a window: real files in a temporary folder, what each
// command gives back to show (the first line the editor has always shown, and the system's reason on
// the second), and what it does to the fonts and their history.
#include <QDir>
#include <QFileInfo>
#include <QUndoStack>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include "document/FontDocument.h"
#include "document/editcommands.h"
#include "document/filecommands.h"
#include "formats/assembly.h"
#include "formats/bdf.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "tests/support/fonts.h"
#include "tests/support/temp_folder.h"

namespace {

using model::FontDots;
namespace messages = formats::messages;

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class FileCommands : public testsupport::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_working = testsupport::stripedFont(3);
        m_defaults = testsupport::stripedFont(4);
        doc.replaceFont(m_working, &m_defaults);
        doc.undoStack()->clear();
    }
    FontDots working() const { return model::dotsOf(doc.glyphs()); }
    FontDots defaults() const { return model::dotsOf(doc.defaultGlyphs()); }
    // Nothing changed: both fonts and the history as they were.
    void expectUnchanged() const {
        EXPECT_EQ(working(), m_working);
        EXPECT_EQ(defaults(), m_defaults);
        EXPECT_EQ(doc.undoStack()->count(), 0);
    }

    FontDocument doc;
    FontDots m_working{};
    FontDots m_defaults{};
};

TEST_F(FileCommands, OpenReplacesBothFontsAsOneStepAndTheWorkIsTheFiles) {
    const QString file = path("a.8xfont");
    ASSERT_TRUE(formats::fonttext::write(file, testsupport::stripedFont(5)).ok());
    const document::Outcome outcome = document::openFontText(doc, file);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.text(), QString());
    EXPECT_EQ(working(), testsupport::stripedFont(5));
    EXPECT_EQ(defaults(), testsupport::stripedFont(5));
    EXPECT_EQ(doc.fileName(), QFileInfo(file).absoluteFilePath());
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    EXPECT_EQ(working(), m_working);
    EXPECT_EQ(defaults(), m_defaults);
}

// A file that cannot be opened: the first line, then the system's reason; a file of other contents:
// its message alone. Nothing changes either way.
TEST_F(FileCommands, ReadsThatFailSayWhyAndChangeNothing) {
    ASSERT_TRUE(testsupport::writeAll(path("garbage.8xfont"), " 0 \r\n 255 \r\nhello\r\n"));
    ASSERT_TRUE(testsupport::writeAll(path("plain.8xp"), QByteArray(1879, 'x')));
    const QString missing = systemReason(ENOENT);
    const struct {
        const char* file;
        bool compiled;
        const char* message;
        QString reason;
    } cases[] = {
        {"missing.8xfont", false, messages::kFileOpenError, missing},
        {"no/such/folder/a.8xfont", false, messages::kFileOpenError, missing},
        {"garbage.8xfont", false, messages::kNotFontTextFile, {}},
        {"missing.8xp", true, messages::kFileOpenError, missing},
        {"plain.8xp", true, messages::kNotTiFile, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const document::Outcome outcome =
            c.compiled ? document::decompile(doc, path(c.file)) : document::openFontText(doc, path(c.file));
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, QString::fromLatin1(c.message));
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(outcome.text(), c.reason.isEmpty() ? outcome.message : outcome.message + "\n" + c.reason);
        expectUnchanged();
        EXPECT_EQ(doc.fileName(), QString());
    }
}

// The writers: the bytes of their kind, the work matched to the file for the editor's own kinds, and
// a target that cannot be made reported with the system's reason.
TEST_F(FileCommands, WritersWriteTheirKindOrSayWhyNot) {
    ASSERT_TRUE(QDir().mkpath(path("folder.8xfont")));
    const struct {
        const char* file;
        std::function<document::Outcome(const QString&)> command;
        QByteArray bytes;
        bool matches; // the work then comes from the file
        bool saved;   // nothing of the work is unsaved then
    } cases[] = {
        {"a.8xfont", [this](const QString& p) { return document::saveFontText(doc, p); },
         formats::fonttext::encode(m_working), true, true},
        {"r.z80",
         [this](const QString& p) {
             return document::saveAssembly(doc, p, formats::assembly::Alignment::Right);
         },
         formats::assembly::encode(m_working, formats::assembly::Alignment::Right), false, false},
        {"l.asm",
         [this](const QString& p) {
             return document::saveAssembly(doc, p, formats::assembly::Alignment::Left);
         },
         formats::assembly::encode(m_working, formats::assembly::Alignment::Left), false, false},
        {"FONT.8xp", [this](const QString& p) { return document::compileTo(doc, p); },
         formats::compiled::encode(m_working, "FONT"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        doc.setFileFont({}, QString());
        const document::Outcome outcome = c.command(path(c.file));
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(testsupport::readAll(path(c.file)), c.bytes);
        EXPECT_EQ(doc.fileName(), c.matches ? QFileInfo(path(c.file)).absoluteFilePath() : QString());
        EXPECT_EQ(doc.modified(), !c.saved);

        const document::Outcome failed = c.command(path("no/such/folder/") + QString::fromLatin1(c.file));
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.text(), QString::fromLatin1(messages::kFileOpenError) + "\n" + systemReason(ENOENT));
    }
    const document::Outcome ontoFolder = document::saveFontText(doc, path("folder.8xfont"));
    EXPECT_EQ(ontoFolder.text(),
              QString::fromLatin1(messages::kFileOpenError) + "\n" + path("folder.8xfont") + " is a folder");
    EXPECT_FALSE(QDir().exists(path("no")));
    expectUnchanged();
}

TEST_F(FileCommands, CompileChecksTheNameAndReportsWhatItWrote) {
    const QString folder = path("programs") + "/";
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        const char* typed;
        const char* error; // nullptr: written
    } cases[] = {
        {"Font2", nullptr},
        {"", messages::kNameLength},
        {"1abc", messages::kNameFirstDigit},
        {"a_b", messages::kNameInvalid},
        {"../up", messages::kNameInvalid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        const document::Outcome outcome = document::compile(doc, folder, typed);
        EXPECT_EQ(outcome.ok, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(outcome.text(), QString::fromLatin1(c.error));
        } else {
            EXPECT_EQ(outcome.text(), QStringLiteral("Complie completed!"));
            EXPECT_EQ(testsupport::readAll(folder + typed + ".8xp"),
                      formats::compiled::encode(m_working, "Font2"));
        }
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Font2.8xp")});
    EXPECT_FALSE(QFileInfo::exists(path("up.8xp")));
    // Compile To takes the file's base name, checked the same way.
    const document::Outcome badName = document::compileTo(doc, path("my font.8xp"));
    EXPECT_EQ(badName.text(), QString::fromLatin1(messages::kNameInvalid));
    EXPECT_FALSE(QFileInfo::exists(path("my font.8xp")));

    // The bytes a send takes are those Compile writes; a name that does not pass gives none.
    const document::SendProgram send = document::sendProgram(doc, QStringLiteral("Font2"));
    EXPECT_TRUE(send.name.ok());
    EXPECT_EQ(send.bytes, testsupport::readAll(folder + "Font2.8xp"));
    const document::SendProgram refused = document::sendProgram(doc, QStringLiteral("9"));
    EXPECT_EQ(refused.name.error, QString::fromLatin1(messages::kNameFirstDigit));
    EXPECT_TRUE(refused.bytes.isEmpty());
}

// A program written holds the work (nothing is unsaved afterwards), but the work still comes from the font
// it came from: the font file opened, or none for a new font; never the program.
TEST_F(FileCommands, ACompiledProgramIsNeverTheFontTheWorkCameFrom) {
    const QString font = path("a.8xfont");
    ASSERT_TRUE(formats::fonttext::write(font, testsupport::stripedFont(5)).ok());
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "opened from a file" : "a new font");
        if (opened)
            ASSERT_TRUE(document::openFontText(doc, font).ok);
        else
            doc.setFileFont(FontDots{}, QString());
        document::editAll(doc, document::GlyphOperation::Inverse);
        ASSERT_TRUE(doc.modified());
        EXPECT_TRUE(document::compileTo(doc, path("PROG.8xp")).ok);
        EXPECT_FALSE(doc.modified());
        EXPECT_EQ(doc.fileName(), opened ? QFileInfo(font).absoluteFilePath() : QString());
        document::editAll(doc, document::GlyphOperation::Inverse);
        EXPECT_TRUE(document::compile(doc, m_dir.path() + "/", QStringLiteral("PROG2")).ok);
        EXPECT_FALSE(doc.modified());
        EXPECT_EQ(doc.fileName(), opened ? QFileInfo(font).absoluteFilePath() : QString());
    }
}

TEST_F(FileCommands, DecompileReplacesTheWorkingFontAlone) {
    const QString program = path("p.8xp");
    ASSERT_TRUE(formats::compiled::write(program, testsupport::stripedFont(8), "P").ok());
    EXPECT_TRUE(document::decompile(doc, program).ok);
    EXPECT_EQ(working(), testsupport::stripedFont(8));
    EXPECT_EQ(defaults(), m_defaults);
    EXPECT_EQ(doc.fileName(), QFileInfo(program).absoluteFilePath());
    EXPECT_EQ(doc.undoStack()->count(), 1);
}

// A program brought back from the calculator: its glyphs become the working font as one step that
// Undo takes back; the work's file stays, so the work is told as changed. Bytes that are no font
// program change nothing.
TEST_F(FileCommands, AReceivedProgramReplacesTheWorkingFontAsOneUndoableStep) {
    const QString font = path("w.8xfont");
    ASSERT_TRUE(formats::fonttext::write(font, m_working).ok());
    ASSERT_TRUE(document::openFontText(doc, font).ok);
    doc.undoStack()->clear();
    const QByteArray notAFont = [] {
        QByteArray bytes = formats::compiled::encode(testsupport::stripedFont(8), "GAME");
        bytes[77] = 'K'; // the marker's "kestrali"
        return bytes;
    }();
    for (const QByteArray& refused : {notAFont, QByteArray("**TI83F*"), QByteArray()}) {
        EXPECT_FALSE(document::receiveFont(doc, refused).ok);
        EXPECT_EQ(working(), m_working);
        EXPECT_EQ(doc.undoStack()->count(), 0);
    }
    EXPECT_TRUE(document::receiveFont(doc, formats::compiled::encode(testsupport::stripedFont(8), "P")).ok);
    EXPECT_EQ(working(), testsupport::stripedFont(8));
    EXPECT_EQ(defaults(), m_working);
    EXPECT_EQ(doc.fileName(), QFileInfo(font).absoluteFilePath());
    EXPECT_TRUE(doc.modified());
    ASSERT_EQ(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    EXPECT_EQ(working(), m_working);
    EXPECT_FALSE(doc.modified());
}

TEST_F(FileCommands, ExportsAndTheBitmapSayWhyTheyFailed) {
    formats::WriteOptions options;
    EXPECT_TRUE(document::exportFont(doc, formats::Kind::Bdf, path("f.bdf"), options).ok);
    EXPECT_EQ(testsupport::readAll(path("f.bdf")),
              formats::bdf::encode(m_working, formats::bdf::Order::Unicode, "f"));
    // An export's failure is its box's text whole.
    const document::Outcome exportFailed =
        document::exportFont(doc, formats::Kind::Bdf, path("no/such/f.bdf"), options);
    EXPECT_FALSE(exportFailed.ok);
    EXPECT_EQ(exportFailed.text(), QString::fromLatin1(messages::kFileOpenError));

    EXPECT_TRUE(document::saveBitmap(doc, path("s.bmp"), 2, true).ok);
    const document::Outcome bitmapFailed = document::saveBitmap(doc, path("no/such/s.bmp"), 2, true);
    EXPECT_FALSE(bitmapFailed.ok);
    EXPECT_TRUE(bitmapFailed.message.startsWith(
        QStringLiteral("Cannot write file \"%1\". ").arg(QDir::toNativeSeparators(path("no/such/s.bmp")))));
    EXPECT_EQ(doc.fileName(), QString());
    expectUnchanged();
}

// Import: a file read once, its glyphs laid over the working font as one step, only over a selected
// run when there is one; the summary is the report.
TEST_F(FileCommands, ImportMergesAsOneStepWithinTheSelectedRun) {
    const QString file = path("in.bdf");
    ASSERT_TRUE(testsupport::writeAll(file, formats::bdf::encode(testsupport::stripedFont(7))));
    document::ImportSource source = document::readImport(file);
    ASSERT_TRUE(source.ok());
    const formats::ImportResult& result = source.file->result({});
    ASSERT_TRUE(result.ok());

    doc.selection().selectRun(70, 65);
    const document::Outcome merged = document::mergeImport(doc, file, result);
    EXPECT_TRUE(merged.ok);
    std::bitset<model::kGlyphCount> run;
    for (int g = 65; g <= 70; ++g)
        run.set(static_cast<std::size_t>(g));
    EXPECT_EQ(merged.message,
              messages::importSummary(result.fit, run, messages::Others::Kept, messages::Shown::Box));
    FontDots expected = m_working;
    for (int g = 65; g <= 70; ++g)
        if (result.fit.placed.test(static_cast<std::size_t>(g)))
            expected[g] = result.fit.dots[g];
    EXPECT_NE(expected, m_working);
    EXPECT_EQ(working(), expected);
    EXPECT_EQ(defaults(), m_defaults);
    EXPECT_EQ(doc.fileName(), QString()); // the file gave only part of the font
    EXPECT_EQ(doc.undoStack()->count(), 1);
    doc.undoStack()->undo();
    EXPECT_EQ(working(), m_working);

    // A refusal changes nothing; a file that cannot be read is refused before any option is asked.
    const document::Outcome refused = document::mergeImport(
        doc, file, formats::ImportResult{formats::ReadStatus::NotBdf, QStringLiteral("why"), {}});
    EXPECT_EQ(refused.text(), QString::fromLatin1(messages::kNotBdfFont) + "\nwhy");
    const document::ImportSource missing = document::readImport(path("missing.bdf"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.refused.text(), QString::fromLatin1(messages::kFileOpenError));
    ASSERT_TRUE(testsupport::writeAll(path("not.bdf"), "STARTFONT nothing"));
    const document::ImportSource notBdf = document::readImport(path("not.bdf"));
    EXPECT_FALSE(notBdf.ok());
    EXPECT_TRUE(notBdf.refused.text().startsWith(QString::fromLatin1(messages::kNotBdfFont)));
    doc.undoStack()->clear();
    expectUnchanged();
}

TEST_F(FileCommands, TheComparedFontIsReadWholeOrAsImportReadsIt) {
    FontDots other = m_working;
    other[33][0][0] ^= 1;
    other[200][6][4] ^= 1;
    ASSERT_TRUE(formats::fonttext::write(path("c.8xfont"), other).ok());
    const document::ComparedRead whole = document::readComparedFont(path("c.8xfont"));
    ASSERT_TRUE(whole.font.has_value());
    EXPECT_TRUE(whole.font->has.all());
    std::bitset<model::kGlyphCount> differing;
    differing.set(33).set(200);
    EXPECT_EQ(document::differingGlyphs(doc.glyphs(), *whole.font), differing);

    ASSERT_TRUE(testsupport::writeAll(path("c.bdf"), formats::bdf::encode(other)));
    const document::ComparedRead imported = document::readComparedFont(path("c.bdf"));
    ASSERT_TRUE(imported.font.has_value());
    EXPECT_EQ(document::differingGlyphs(doc.glyphs(), *imported.font), differing);
    EXPECT_TRUE(imported.font->has.test(33));
    EXPECT_TRUE(imported.outcome.ok);
    EXPECT_TRUE(imported.outcome.message.isEmpty()); // every glyph given whole: nothing to say

    const document::ComparedRead missing = document::readComparedFont(path("missing.8xfont"));
    EXPECT_FALSE(missing.font.has_value());
    EXPECT_EQ(missing.outcome.text(), QString::fromLatin1(messages::kFileOpenError) + "\n" +
                                          path("missing.8xfont") + ": " + systemReason(ENOENT));
    expectUnchanged();
}

// A compared file that cannot be read is refused with the message of its kind, then the file and the
// reason, whichever way it is read.
TEST_F(FileCommands, AComparedFileThatCannotBeReadIsNamedWithTheReason) {
    ASSERT_TRUE(QDir().mkpath(path("folder.8xfont")));
    ASSERT_TRUE(testsupport::writeAll(path("garbage.8xfont"), " 0 \r\n 255 \r\nhello\r\n"));
    ASSERT_TRUE(testsupport::writeAll(path("text.bdf"), "no font at all\n"));
    const struct {
        const char* file;
        const char* message;
        QString reason; // empty: any, as long as there is one
    } cases[] = {
        {"missing.8xp", messages::kFileOpenError, systemReason(ENOENT)},
        {"missing.bdf", messages::kFileOpenError, systemReason(ENOENT)},
        {"no/such/folder/a.8xfont", messages::kFileOpenError, systemReason(ENOENT)},
        {"folder.8xfont", messages::kFileOpenError, {}},
        {"garbage.8xfont", messages::kNotFontTextFile, {}},
        {"text.bdf", messages::kNotBdfFont, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const document::ComparedRead read = document::readComparedFont(path(c.file));
        EXPECT_FALSE(read.font.has_value());
        EXPECT_FALSE(read.outcome.ok);
        EXPECT_EQ(read.outcome.message, QString::fromLatin1(c.message));
        const QString named = path(c.file) + ": ";
        EXPECT_TRUE(read.outcome.reason.startsWith(named)) << read.outcome.reason.toStdString();
        if (c.reason.isEmpty()) {
            EXPECT_GT(read.outcome.reason.size(), named.size()) << read.outcome.reason.toStdString();
        } else {
            EXPECT_EQ(read.outcome.reason, named + c.reason);
        }
    }
    expectUnchanged();
}

// Start-up: a new work of a blank font, the file opened over it, and a history that starts there.
TEST_F(FileCommands, StartUpBeginsANewWorkAtTheStartFont) {
    doc.selection().selectRun(10, 20);
    doc.clipboard() = document::GlyphClipboard(m_working[1]);
    doc.reset();
    EXPECT_EQ(working(), FontDots{});
    EXPECT_EQ(defaults(), FontDots{});
    EXPECT_EQ(doc.clipboard(), document::GlyphClipboard());
    EXPECT_EQ(doc.glyphs()[65].Name, "A");

    const document::Outcome missing = document::openStartFont(doc, path("default.8xfont"));
    EXPECT_EQ(missing.message, QString::fromLatin1(messages::kFileOpenError));
    EXPECT_EQ(working(), FontDots{});
    EXPECT_FALSE(doc.modified());
    EXPECT_FALSE(doc.canUndo());

    ASSERT_TRUE(formats::fonttext::write(path("default.8xfont"), m_working).ok());
    EXPECT_TRUE(document::openStartFont(doc, path("default.8xfont")).ok);
    EXPECT_EQ(working(), m_working);
    EXPECT_EQ(defaults(), m_working);
    EXPECT_FALSE(doc.modified());
    EXPECT_FALSE(doc.canUndo());
}

} // namespace
