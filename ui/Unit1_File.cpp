// The File menu: the font text file, the compiled font program, Import, the assembly source, the
// bitmap, and the exports. Each handler asks for the file and forwards to the document's file commands
// (document/filecommands.h), then shows what came of it.
#include "document/filecommands.h"
#include "formats/importing.h"
#include "formats/kinds.h"
#include "platform/application.h"
#include "platform/modal.h"
#include "ui/ImportDialog.h"
#include "ui/Unit1.h"

namespace {

// A dialog set for a file kind: its filter and default extension from the table of file kinds.
void askFor(platform::FileDialog* dialog, formats::Kind kind) {
    // OpenDialog1 and SaveDialog1 each serve several commands, so filter and extension are written
    // again before Execute. Without this, Open would still offer the filter that Import left
    // behind.
    dialog->Filter = QString::fromLatin1(formats::fileKind(kind).dialogFilter);
    dialog->DefaultExt = formats::fileKind(kind).defaultSuffix();
}

} // namespace

// Hands back outcome.ok so that a caller can report and branch in one test. A success passes in
// silence here; ShowCompiled and MergeImport show its message themselves.
bool TForm1::ShowFailure(const document::Outcome& outcome) {
    if (!outcome.ok)
        showError(outcome.text());
    return outcome.ok;
}

// One box appears either way: ShowFailure has already shown an error by the time its false comes
// back, and the outcome's message is shown only after a true.
void TForm1::ShowCompiled(const document::Outcome& outcome) {
    if (ShowFailure(outcome))
        platform::modal().messageBox({this, outcome.message, QStringLiteral("Compiling"),
                                      platform::Buttons::Ok, platform::Icon::None});
}

// A failure is shown here and not passed on, so Open1Click goes on to SelectChar whether or not
// the file was read.
void TForm1::LoadFontFile(const QString& fileName) {
    ShowFailure(document::openFontText(*Document, fileName));
}

void TForm1::SaveFontFile(const QString& fileName) {
    ShowFailure(document::saveFontText(*Document, fileName));
}

// The outcome is kept because it is used twice: shown to the user first, then reduced to a bool
// for the caller.
bool TForm1::CompileFont(const QString& name) {
    const document::Outcome outcome = document::compile(*Document, platform::programFolder(), name);
    ShowCompiled(outcome);
    return outcome.ok;
}

void TForm1::CombileC1Click() {
    const std::optional<QString> text = platform::modal().inputQuery(
        {this, QStringLiteral("Compile"), QString::fromLatin1(document::kFontNamePrompt), QString()});
    // Tests whether there is an answer, not whether it has any characters: an empty string still
    // goes to CompileFont, and the outcome of the compile decides what the user sees.
    if (text)
        CompileFont(*text);
}

void TForm1::DecompileFont(const QString& fileName) {
    ShowFailure(document::decompile(*Document, fileName));
}

// Works on a result that is already built and opens no file or options dialog itself, so it can be
// called without going through ImportI1Click.
void TForm1::MergeImport(const QString& fileName, const formats::ImportResult& result) {
    const document::Outcome outcome = document::mergeImport(*Document, fileName, result);
    if (ShowFailure(outcome))
        platform::modal().messageBox({this, outcome.message, QStringLiteral("Import"), platform::Buttons::Ok,
                                      platform::Icon::Information});
}

// Runs in stages: choose the file, read it, ask for the options, merge. The merge comes last, so
// each early return leaves before MergeImport is reached.
void TForm1::ImportI1Click() {
    OpenDialog1->Title = QStringLiteral("Import from a font or picture file...");
    OpenDialog1->Filter = formats::importFilter();
    OpenDialog1->DefaultExt = formats::importDefaultSuffix();
    if (!OpenDialog1->Execute())
        return;
    const QString fileName = OpenDialog1->FileName;
    document::ImportSource source = document::readImport(fileName);
    // Two different stops. A refusal is shown by ShowFailure; a source that was not refused but is
    // still not ok ends the command without a box. The lines below dereference source.file, so
    // they must stay behind both tests.
    if (!ShowFailure(source.refused) || !source.ok())
        return;
    // The dialog gets the font's present dots and the scope drawn from the selection, so the
    // selection must still be the user's own here; SelectChar comes only after the merge.
    const std::optional<formats::ImportOptions> options = ImportDialog::ask(
        this, *source.file, model::dotsOf(Glyphs), document::importScope(Document->selection()));
    if (!options)
        return;
    MergeImport(fileName, source.file->result(*options));
    // Shows the current glyph again in the editor view and renews the caption and the sheet's
    // marks. It also runs after a failed merge, and it selects this one character in place of a
    // run.
    SelectChar(CurrentChar);
}

// Only 1 means left; any other number gives right. LeftalignedL1Click passes 1 and
// RightalignedR1Click passes 0.
void TForm1::SaveAsm(const QString& fileName, int alignment) {
    ShowFailure(document::saveAssembly(*Document, fileName,
                                       alignment == 1 ? formats::assembly::Alignment::Left
                                                      : formats::assembly::Alignment::Right));
}

// The scale is a whole factor: the four bitmap items pass 1 to 4 for the 100% to 400% in their
// titles. MonochromeBmp is read at the moment of saving, so a change of the 1-bit item counts from
// the next save.
void TForm1::SaveBitmap(const QString& fileName, int scale) {
    // Unlike the other writers, a failed bitmap is raised as an exception and shown by the
    // application's standard error box.
    const document::Outcome outcome = document::saveBitmap(*Document, fileName, scale, MonochromeBmp);
    if (!outcome.ok)
        throw platform::Exception(outcome.message);
}

void TForm1::Open1Click() {
    OpenDialog1->Title = QStringLiteral("Open from 8xfont file...");
    askFor(OpenDialog1, formats::Kind::FontText);
    // Cancel leaves before LoadFontFile and SelectChar, so a selected run survives it.
    if (!OpenDialog1->Execute())
        return;
    LoadFontFile(OpenDialog1->FileName);
    SelectChar(CurrentChar);
}

void TForm1::SaveS1Click() {
    SaveDialog1->Title = QStringLiteral("Save to 8xfont file...");
    askFor(SaveDialog1, formats::Kind::FontText);
    if (SaveDialog1->Execute())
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
    if (SaveDialog1->Execute())
        SaveAsm(SaveDialog1->FileName, 0);
}

void TForm1::LeftalignedL1Click() {
    SaveDialog1->Title = QStringLiteral("Save As ASM file(Left aligned)...");
    askFor(SaveDialog1, formats::Kind::Assembly);
    if (SaveDialog1->Execute())
        SaveAsm(SaveDialog1->FileName, 1);
}

void TForm1::N1001Click() {
    // No askFor here: the bitmap items use a picture dialog of their own and differ only in title
    // and scale.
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
    // The check mark is taken from the flag, not toggled by itself, so the menu shows what
    // SaveBitmap will pass on.
    N1bitbitmap1->setChecked(MonochromeBmp);
}

// The common path of the export items. Only BDFCalculatorOrder1Click gives calculatorOrder; the
// others rely on its default.
void TForm1::ExportFile(formats::Kind kind, const QString& title, bool calculatorOrder) {
    SaveDialog1->Title = title;
    askFor(SaveDialog1, kind);
    if (!SaveDialog1->Execute())
        return;
    formats::WriteOptions options;
    // Filled in for each kind, not just for the PNG sheet; exportFont receives the kind beside it.
    options.scale = kPngSheetScale;
    options.calculatorOrder = calculatorOrder;
    ShowFailure(document::exportFont(*Document, kind, SaveDialog1->FileName, options));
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
    if (SaveDialog1->Execute())
        ShowCompiled(document::compileTo(*Document, SaveDialog1->FileName));
}

void TForm1::Exit1Click() {
    close();
}
