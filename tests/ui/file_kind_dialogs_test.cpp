// Every file dialog of the editor (offscreen) asks with the filter and default extension of its kind's
// row in the table of file kinds, and only for what the row says the kind can do: commands that read
// a file whole open kinds read whole, commands that write save kinds written, and Import offers the
// imported kinds, each alone too. Every kind the table writes has a command that writes it.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <functional>
#include <set>

#include "formats/kinds.h"
#include "platform/filedialog.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/kind_samples.h"
#include "ui/ImportDialog.h"

namespace {

class FileKindDialogs : public EditorFixture {};

TEST_F(FileKindDialogs, EachDialogTakesItsKindsRowAndTheKindCanDoWhatItAsks) {
    TForm1& f = start();
    f.CalculatorPreviewP1->trigger();
    // The preview's own Save Picture button.
    QPushButton* savePicture = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Save Picture(&S)..."))
                savePicture = button;
    ASSERT_NE(savePicture, nullptr);

    using formats::Kind;
    const struct {
        const char* command;
        std::function<void()> ask;
        bool save;
        Kind kind;
    } cases[] = {
        {"Open", [&f] { f.Open1->trigger(); }, false, Kind::FontText},
        {"Save As", [&f] { f.SaveS1->trigger(); }, true, Kind::FontText},
        {"Decompile", [&f] { f.DecompileD1->trigger(); }, false, Kind::Compiled},
        {"Compile To", [&f] { f.CompileToT1->trigger(); }, true, Kind::Compiled},
        {"Save As ASM right", [&f] { f.RightalignedR1->trigger(); }, true, Kind::Assembly},
        {"Save As ASM left", [&f] { f.LeftalignedL1->trigger(); }, true, Kind::Assembly},
        {"Bitmap 100%", [&f] { f.N1001->trigger(); }, true, Kind::SheetBitmap},
        {"Bitmap 400%", [&f] { f.N4001->trigger(); }, true, Kind::SheetBitmap},
        {"Export BDF", [&f] { f.BDFFontB1->trigger(); }, true, Kind::Bdf},
        {"Export BDF in calculator order", [&f] { f.BDFCalculatorOrder1->trigger(); }, true, Kind::Bdf},
        {"Export C header", [&f] { f.CHeaderC1->trigger(); }, true, Kind::CHeader},
        {"Export hex lines", [&f] { f.HexLinesH1->trigger(); }, true, Kind::HexLines},
        {"Export PNG sheet", [&f] { f.PNGSheetP1->trigger(); }, true, Kind::SheetPng},
        {"Save Picture", [savePicture] { savePicture->click(); }, true, Kind::CalcScreen},
    };
    std::set<Kind> saved;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        seam.clear(); // no answer: each dialog is cancelled
        c.ask();
        const auto requests = seam.fileRequests();
        ASSERT_EQ(requests.size(), 1u);
        const formats::FileKind& kind = formats::fileKind(c.kind);
        EXPECT_EQ(requests[0].save, c.save);
        EXPECT_EQ(requests[0].nameFilters, platform::qtNameFilters(QString::fromLatin1(kind.dialogFilter)));
        EXPECT_EQ(requests[0].defaultExt, kind.defaultSuffix());
        EXPECT_TRUE(kind.can(c.save ? formats::Capability::Write : formats::Capability::ReadWhole));
        if (c.save)
            saved.insert(c.kind);
    }
    for (const formats::FileKind& kind : formats::fileKinds())
        EXPECT_EQ(saved.count(kind.kind), kind.can(formats::Capability::Write) ? 1u : 0u) << kind.name;

    // Import: every imported kind together, then each alone in the table's order, then all files.
    seam.clear();
    f.ImportI1->trigger();
    const auto requests = seam.fileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].save);
    // The title names what Import reads: fonts of other programs and pictures of glyphs.
    EXPECT_EQ(requests[0].title, QStringLiteral("Import from a font or picture file..."));
    const QStringList filters = requests[0].nameFilters;
    EXPECT_EQ(filters, platform::qtNameFilters(formats::importFilter()));
    QStringList each;
    QStringList together;
    for (const formats::FileKind& kind : formats::fileKinds()) {
        if (!kind.can(formats::Capability::Import))
            continue;
        each += platform::qtNameFilters(kind.nameFilter());
        for (const char* suffix : kind.suffixes)
            together += QStringLiteral("*.") + QLatin1String(suffix);
    }
    ASSERT_EQ(filters.size(), each.size() + 2);
    EXPECT_TRUE(
        filters.front().endsWith(QLatin1Char('(') + together.join(QLatin1Char(' ')) + QLatin1Char(')')))
        << filters.front().toStdString();
    EXPECT_EQ(filters.mid(1, each.size()), each);
    EXPECT_EQ(filters.back(), QStringLiteral("All Files(*.*) (*)"));
    EXPECT_EQ(requests[0].defaultExt, formats::importDefaultSuffix());
}

// The Import dialog shows, for a sample of every extension Import reads, the fields its kind takes: the
// grid for a picture, the pixel size for a font of several sizes or of outlines, the shift where the
// glyphs are fitted into the cell.
TEST_F(FileKindDialogs, TheImportDialogShowsTheFieldsItsKindTakes) {
    const model::FontDots font = testsupport::sampleFont();
    const QStringList missing = testsupport::forEachSample(
        formats::Capability::Import, dir.path(), font,
        [&font](const formats::FileKind& kind, const QString& suffix, const testsupport::KindSample& sample) {
            SCOPED_TRACE(suffix.toStdString());
            ImportDialog dialog(sample.path, readAll(sample.path), font);
            EXPECT_EQ(!dialog.gridBox()->isHidden(), kind.takes(formats::Setting::Grid));
            EXPECT_EQ(!dialog.pixelSizeBox()->isHidden(), kind.takes(formats::Setting::PixelSize));
            // The sheet bitmap read whole is not fitted: its shift comes with the grid.
            EXPECT_EQ(dialog.dxBox()->isEnabled(), kind.can(formats::Capability::ReadSource));
        });
    if (!missing.isEmpty())
        GTEST_SKIP() << missing.join(QStringLiteral("; ")).toStdString();
}

} // namespace
