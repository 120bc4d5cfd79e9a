// The editor's writing commands on a full disk: each says so, and the old file stays as it was.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <cerrno>
#include <cstring>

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
#include "platform/application.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/small_disk.h"
#include "ui/PreviewWindow.h"

namespace {

class FullDisk : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        platform::setApplicationTitle(QStringLiteral("Kestrali Font Editor v1.40"));
        start();
        for (int n = 0; n < 256; ++n)
            form->Glyphs[n].Dots[n % 7][n % 5] = 1;
        seam.clear();
    }

    // The messages other than the question before replacing a file.
    std::vector<platform::MessageRequest> reports() const {
        std::vector<platform::MessageRequest> result;
        for (const platform::MessageRequest& message : seam.messages())
            if (message.buttons != platform::Buttons::YesNo)
                result.push_back(message);
        return result;
    }
};

// Every command that writes a file, at each size it writes (the compiled program, the two-colour
// bitmaps inside and beyond the 16 KiB file buffer, the colour bitmap, the texts, the exports), onto a
// disk with no free page, and with room for only part of the file (a short write): the text formats and
// the exports say "File write error!" with the system's reason on the next line, the bitmap's
// failure reaches the standard error box with the system's reason, not "Unknown error"; the old file
// stays byte for byte and nothing else is left.
TEST_F(FullDisk, EveryWriterKeepsTheOldFileAndSaysSo) {
    const model::FontDots dots = model::dotsOf(form->Glyphs);
    const QString textError = QString::fromLatin1(formats::messages::kFileWriteError);
    const QString bitmapError = QStringLiteral(". %1.").arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    const struct {
        QAction* command;
        const char* file;
        qsizetype size;      // of the file it would write
        bool colour = false; // the bitmap mode switched to colour first
        bool inProgramFolder = false;
        qint64 spare = 0; // free bytes left on the disk: room for part of the file, a short write
    } cases[] = {
        {form->CombileC1, "FULL.8xp", formats::compiled::kFileSize, false, true},
        {form->SaveS1, "font.8xfont", formats::fonttext::encode(dots).size()},
        {form->RightalignedR1, "right.z80", formats::assembly::kFileSize},
        {form->LeftalignedL1, "left.asm", formats::assembly::kFileSize},
        {form->N1001, "one.bmp", formats::sheetbitmap::encode(dots, 1, true).size()},
        {form->N2001, "two.bmp", formats::sheetbitmap::encode(dots, 2, true).size()},
        {form->N3001, "three.bmp", formats::sheetbitmap::encode(dots, 3, true).size()},
        {form->N4001, "four.bmp", formats::sheetbitmap::encode(dots, 4, true).size()},
        {form->N1001, "colour.bmp", formats::sheetbitmap::encode(dots, 1, false).size(), true},
        {form->N4001, "short.bmp", formats::sheetbitmap::encode(dots, 4, false).size(), true, false,
         32 * 1024},
        {form->SaveS1, "short.8xfont", formats::fonttext::encode(dots).size(), false, false, 32 * 1024},
        {form->BDFFontB1, "font.bdf",
         formats::bdf::encode(dots, formats::bdf::Order::Unicode, "font").size()},
        {form->CHeaderC1, "font.h", formats::cheader::encode(dots, "font", model::kCharNames).size()},
        {form->HexLinesH1, "font.hex", formats::hexlines::encode(dots).size()},
        {form->PNGSheetP1, "sheet.png", formats::sheetpng::encode(dots, 4).size()},
        {form->BDFFontB1, "short.bdf",
         formats::bdf::encode(dots, formats::bdf::Order::Unicode, "short").size(), false, false, 16 * 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << ", " << c.size << " bytes");
        // Compile writes into the program's folder: the small disk covers it, for this test only.
        const QString folder = c.inProgramFolder ? platform::programFolder() : path(QStringLiteral("small"));
        ASSERT_TRUE(QDir().mkpath(folder));
        SmallDisk disk(folder, 128);
        if (!disk.mounted())
            GTEST_SKIP() << disk.why();
        const QString target = QDir(folder).filePath(QString::fromLatin1(c.file));
        const QByteArray old = "the old file";
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(old) == old.size());
        file.close();
        ASSERT_TRUE(disk.fill(c.spare));

        if (form->MonochromeBmp == c.colour)
            form->N1bitbitmap1->trigger();
        seam.clear();
        if (c.inProgramFolder)
            seam.inputAnswers = {QFileInfo(target).completeBaseName()};
        else
            seam.fileAnswers = {target};
        c.command->trigger();

        const auto messages = reports();
        ASSERT_EQ(messages.size(), 1u);
        if (QFileInfo(target).suffix() == QLatin1String("bmp")) {
            EXPECT_EQ(messages[0].caption, QStringLiteral("Kestrali Font Editor v1.40"));
            EXPECT_EQ(messages[0].icon, platform::Icon::Error);
            EXPECT_EQ(messages[0].text,
                      QStringLiteral("Cannot write file \"%1\"").arg(QDir::toNativeSeparators(target)) +
                          bitmapError);
        } else {
            EXPECT_EQ(messages[0].text,
                      textError + QLatin1Char('\n') + QString::fromLocal8Bit(std::strerror(ENOSPC)));
            EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
        }
        EXPECT_EQ(readAll(target), old);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QString::fromLatin1(c.file)});
    }
}

// The calculator preview's picture onto a full disk: "File write error!" with the system's reason on the
// next line, and nothing left behind.
TEST_F(FullDisk, ThePreviewsPictureSaysWhyItWasNotWritten) {
    const QString folder = path(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(folder));
    SmallDisk disk(folder, 64);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    ASSERT_TRUE(disk.fill(0));
    form->CalculatorPreviewP1->trigger();
    seam.fileAnswers = {QDir(folder).filePath(QStringLiteral("shot.png"))};
    form->Preview->saveButton()->click();
    const auto messages = reports();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromLatin1(formats::messages::kFileWriteError) + QLatin1Char('\n') +
                                    QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_EQ(messages[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
