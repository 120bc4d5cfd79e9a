// The File menu: the font text file, the compiled font program, Import, the assembly source, the
// bitmap, and the exports.
#include <QFileInfo>
#include <algorithm>
#include <bitset>

#include "document/fontname.h"
#include "formats/assembly.h"
#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/importedfile.h"
#include "formats/kinds.h"
#include "formats/messages.h"
#include "formats/picturegrid.h"
#include "formats/sheetbitmap.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "ui/ImportDialog.h"
#include "ui/Unit1.h"

namespace {

// A dialog set for a file kind: its filter and default extension from the table of file kinds.
void askFor(platform::FileDialog* dialog, formats::Kind kind) {
    dialog->Filter = QString::fromLatin1(formats::fileKind(kind).dialogFilter);
    dialog->DefaultExt = formats::fileKind(kind).defaultSuffix();
}

} // namespace

void TForm1::LoadFontFile(const QString& fileName) {
    const formats::ReadResult result = formats::fonttext::read(fileName);
    if (!result.ok()) {
        showError(formats::messages::readMessage(result.status));
        return;
    }
    ReplaceFont(result.dots, &result.dots); // one step: undo brings back both tables
    FontFileMatched(fileName);
}

void TForm1::SaveFontFile(const QString& fileName) {
    const formats::WriteResult result = formats::fonttext::write(fileName, model::dotsOf(Glyphs));
    if (!result.ok()) {
        showError(formats::messages::writeMessage(result.status));
        return;
    }
    FontFileMatched(fileName);
}

int TForm1::WordByteSum(std::uint16_t word) {
    return formats::compiled::wordByteSum(word);
}

bool TForm1::CompileFont(const QString& name) {
    // The name passed the Compile command's checks: letters and digits only, so it names a file
    // inside the program's folder and nowhere else.
    return CompileFontTo(platform::programFolder() + name + QStringLiteral(".8xp"), name);
}

bool TForm1::CompileFontTo(const QString& fileName, const QString& name) {
    const formats::WriteResult result =
        formats::compiled::write(fileName, model::dotsOf(Glyphs), name.toLatin1());
    if (!result.ok()) {
        showError(formats::messages::writeMessage(result.status));
        return false;
    }
    FontFileMatched(fileName);
    return true;
}

void TForm1::CombileC1Click() {
    const std::optional<QString> text = platform::modal().inputQuery(
        {this, QStringLiteral("Compile"), QString::fromLatin1(document::kFontNamePrompt), QString()});
    if (!text)
        return;
    const document::FontName name = document::checkFontName(*text);
    if (!name.ok()) {
        showError(name.error);
        return;
    }
    // "Complie" is no typo to fix: it is this program's own message, kept letter for letter.
    if (CompileFont(*text))
        platform::modal().messageBox({this, QStringLiteral("Complie completed!"), QStringLiteral("Compiling"),
                                      platform::Buttons::Ok, platform::Icon::None});
}

void TForm1::DecompileFont(const QString& fileName) {
    const formats::ReadResult result = formats::compiled::read(fileName);
    if (!result.ok()) {
        showError(formats::messages::readMessage(result.status));
        return;
    }
    ReplaceFont(result.dots);
    FontFileMatched(fileName);
}

// ---- Import ----

void TForm1::ImportFont(const QString& fileName) {
    ImportFont(fileName, formats::ImportOptions{});
}

void TForm1::ImportFont(const QString& fileName, const formats::ImportOptions& options) {
    MergeImport(fileName, formats::importFile(fileName, options));
}

void TForm1::MergeImport(const QString& fileName, const formats::ImportResult& result) {
    if (!result.ok()) {
        showError(formats::messages::failure(result, formats::messages::Shown::Box));
        return;
    }
    // The file's glyphs replace their characters, among the selected ones when a run is selected.
    std::bitset<model::kGlyphCount> scope;
    if (RunSelected()) {
        for (int n = std::max(SelFirst, 0); n <= std::min(SelLast, model::kGlyphCount - 1); ++n)
            scope.set(static_cast<std::size_t>(n));
    } else {
        scope.set();
    }
    const std::bitset<model::kGlyphCount> replaced = result.fit.placed & scope;
    OpenStep();
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (replaced.test(static_cast<std::size_t>(n)))
            ChangeGlyph(FontTable::Working, n, result.fit.dots[static_cast<std::size_t>(n)]);
    CommitStep();
    // Only a font the file gave every glyph of is one that the file holds.
    if (replaced.all())
        FontFileMatched(fileName);
    platform::modal().messageBox(
        {this,
         formats::messages::importSummary(result.fit, scope, formats::messages::Others::Kept,
                                          formats::messages::Shown::Box),
         QStringLiteral("Import"), platform::Buttons::Ok, platform::Icon::Information});
}

void TForm1::ImportI1Click() {
    OpenDialog1->Title = QStringLiteral("Import from BDF or bitmap file...");
    OpenDialog1->Filter = formats::importFilter();
    OpenDialog1->DefaultExt = formats::importDefaultSuffix();
    if (!OpenDialog1->Execute())
        return;
    const QString fileName = OpenDialog1->FileName;
    // Read once (a FIFO gives its bytes only once); the dialog tries its options on the bytes read.
    const formats::FileBytes read = formats::readAtMost(fileName, formats::importReadLimit());
    if (!read.ok()) {
        showError(formats::messages::failure(formats::ImportResult{read.status, read.detail, {}},
                                             formats::messages::Shown::Box));
        return;
    }
    // The glyphs are read from the bytes once for every choice of the options, not once for each look.
    formats::ImportedFile file(fileName, read.bytes);
    // A file no option can make readable is refused at once. A picture goes to the dialog, which reads
    // it as a grid, and so does a font of several sizes too large at the one chosen by itself.
    if (!formats::picturegrid::pictureSize(file.bytes()).has_value()) {
        const formats::ImportResult& plain = file.result({});
        if (!plain.ok() && !(file.takesPixelSize() && plain.status == formats::ReadStatus::TooLarge)) {
            MergeImport(fileName, plain);
            return;
        }
    }
    const std::optional<formats::ImportOptions> options =
        ImportDialog::ask(this, file, model::dotsOf(Glyphs));
    if (!options)
        return;
    MergeImport(fileName, file.result(*options));
    SelectChar(CurrentChar);
}

void TForm1::SaveAsm(const QString& fileName, int alignment) {
    const formats::WriteResult result = formats::assembly::write(
        fileName, model::dotsOf(Glyphs),
        alignment == 1 ? formats::assembly::Alignment::Left : formats::assembly::Alignment::Right);
    if (!result.ok())
        showError(formats::messages::writeMessage(result.status));
}

void TForm1::SaveBitmap(const QString& fileName, int scale) {
    const formats::WriteResult result =
        formats::sheetbitmap::write(fileName, model::dotsOf(Glyphs), scale, MonochromeBmp);
    // Deliberately no message box of our own: unlike the other writers, a failed bitmap is raised
    // as an exception and shown by the application's standard error box.
    if (!result.ok())
        throw platform::Exception(formats::messages::cannotWriteFile(fileName, result));
}

void TForm1::Open1Click() {
    OpenDialog1->Title = QStringLiteral("Open from 8xfont file...");
    askFor(OpenDialog1, formats::Kind::FontText);
    if (!OpenDialog1->Execute())
        return;
    LoadFontFile(OpenDialog1->FileName);
    SelectChar(CurrentChar);
}

void TForm1::SaveS1Click() {
    SaveDialog1->Title = QStringLiteral("Save to 8xfont file...");
    askFor(SaveDialog1, formats::Kind::FontText);
    if (!SaveDialog1->Execute())
        return;
    SaveFontFile(SaveDialog1->FileName);
}

void TForm1::DecompileD1Click() {
    OpenDialog1->Title = QStringLiteral("Open from compiled file...");
    askFor(OpenDialog1, formats::Kind::Compiled);
    if (!OpenDialog1->Execute())
        return;
    DecompileFont(OpenDialog1->FileName);
    SelectChar(CurrentChar);
}

void TForm1::RightalignedR1Click() {
    SaveDialog1->Title = QStringLiteral("Save As ASM file(Right aligned)...");
    askFor(SaveDialog1, formats::Kind::Assembly);
    if (!SaveDialog1->Execute())
        return;
    SaveAsm(SaveDialog1->FileName, 0);
}

void TForm1::LeftalignedL1Click() {
    SaveDialog1->Title = QStringLiteral("Save As ASM file(Left aligned)...");
    askFor(SaveDialog1, formats::Kind::Assembly);
    if (!SaveDialog1->Execute())
        return;
    SaveAsm(SaveDialog1->FileName, 1);
}

void TForm1::N1001Click() {
    SavePictureDialog1->Title = QStringLiteral("Save As Bitmap(100%)...");
    if (SavePictureDialog1->Execute())
        SaveBitmap(SavePictureDialog1->FileName, 1);
}

void TForm1::N2001Click() {
    SavePictureDialog1->Title = QStringLiteral("Save As Bitmap(200%)...");
    if (SavePictureDialog1->Execute())
        SaveBitmap(SavePictureDialog1->FileName, 2);
}

void TForm1::N3001Click() {
    SavePictureDialog1->Title = QStringLiteral("Save As Bitmap(300%)...");
    if (SavePictureDialog1->Execute())
        SaveBitmap(SavePictureDialog1->FileName, 3);
}

void TForm1::N4001Click() {
    SavePictureDialog1->Title = QStringLiteral("Save As Bitmap(400%)...");
    if (SavePictureDialog1->Execute())
        SaveBitmap(SavePictureDialog1->FileName, 4);
}

void TForm1::N1bitbitmap1Click() {
    MonochromeBmp = !MonochromeBmp;
    N1bitbitmap1->setChecked(MonochromeBmp);
}

void TForm1::ExportFile(formats::Kind kind, const QString& title, bool calculatorOrder) {
    SaveDialog1->Title = title;
    askFor(SaveDialog1, kind);
    if (!SaveDialog1->Execute())
        return;
    formats::WriteOptions options;
    options.scale = kPngSheetScale;
    options.calculatorOrder = calculatorOrder;
    const formats::WriteResult result =
        formats::fileKind(kind).write(SaveDialog1->FileName, model::dotsOf(Glyphs), options);
    if (!result.ok())
        showError(formats::messages::failure(result, formats::messages::Shown::Box));
}

void TForm1::BDFFontB1Click() {
    ExportFile(formats::Kind::Bdf, QStringLiteral("Export BDF Font..."));
}

void TForm1::BDFCalculatorOrder1Click() {
    ExportFile(formats::Kind::Bdf, QStringLiteral("Export BDF Font (Calculator Order)..."), true);
}

void TForm1::CHeaderC1Click() {
    ExportFile(formats::Kind::CHeader, QStringLiteral("Export C Header..."));
}

void TForm1::HexLinesH1Click() {
    ExportFile(formats::Kind::HexLines, QStringLiteral("Export Hex Lines..."));
}

void TForm1::PNGSheetP1Click() {
    ExportFile(formats::Kind::SheetPng, QStringLiteral("Export PNG Sheet(400%)..."));
}

void TForm1::CompileToT1Click() {
    SaveDialog1->Title = QStringLiteral("Compile To...");
    askFor(SaveDialog1, formats::Kind::Compiled);
    if (!SaveDialog1->Execute())
        return;
    // The font name is the file's base name, checked as Compile checks a typed one.
    const QString name = QFileInfo(SaveDialog1->FileName).completeBaseName();
    const document::FontName check = document::checkFontName(name);
    if (!check.ok()) {
        showError(check.error);
        return;
    }
    if (CompileFontTo(SaveDialog1->FileName, name))
        platform::modal().messageBox({this, QStringLiteral("Complie completed!"), QStringLiteral("Compiling"),
                                      platform::Buttons::Ok, platform::Icon::None});
}

void TForm1::Exit1Click() {
    close();
}
