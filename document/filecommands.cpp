#include "document/filecommands.h"

#include <QFileInfo>
#include <QStringList>
#include <QUndoStack>
#include <algorithm>

#include "document/FontDocument.h"
#include "formats/compiled.h"
#include "formats/fileio.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "formats/picturegrid.h"
#include "formats/sheetbitmap.h"

namespace document {

namespace {

namespace messages = formats::messages;

// A file that could not be opened, read or written: the command's message, and the system's reason
// under it. A refusal of the file's contents is the message alone.
Outcome failedRead(const formats::ReadResult& result) {
    return Outcome::failed(messages::readMessage(result.status),
                           result.status == formats::ReadStatus::OpenFailed ? result.detail : QString());
}

Outcome failedWrite(const formats::WriteResult& result) {
    return Outcome::failed(messages::writeMessage(result.status), result.detail);
}

Outcome written(FontDocument& document, const QString& path, const formats::WriteResult& result) {
    if (!result.ok())
        return failedWrite(result);
    document.matchFile(path);
    return {};
}

} // namespace

QString Outcome::text() const {
    return messages::withReason(message, reason, QStringLiteral("\n"));
}

Outcome openFontText(FontDocument& document, const QString& path) {
    const formats::ReadResult result = formats::fonttext::read(path);
    if (!result.ok())
        return failedRead(result);
    document.replaceFont(result.dots, &result.dots); // one step: undo brings back both tables
    document.matchFile(path);
    return {};
}

Outcome saveFontText(FontDocument& document, const QString& path) {
    return written(document, path, formats::fonttext::write(path, model::dotsOf(document.glyphs())));
}

Outcome openStartFont(FontDocument& document, const QString& path) {
    document.setFileFont(model::dotsOf(document.glyphs()), QString()); // until a file is read: the blank font
    Outcome outcome = openFontText(document, path);
    document.undoStack()->clear(); // the history starts at the start-up font
    return outcome;
}

namespace {

// The program holds the work, so nothing of it is unsaved afterwards; the work still comes from the font
// it came from (the copy of unsaved work names that font, never the program written).
Outcome writeProgram(FontDocument& document, const QString& path, const FontName& name) {
    if (!name.ok())
        return Outcome::failed(name.error);
    const formats::WriteResult result =
        formats::compiled::write(path, model::dotsOf(document.glyphs()), name.bytes);
    if (!result.ok())
        return failedWrite(result);
    document.setFileFont(model::dotsOf(document.glyphs()), document.fileName());
    return Outcome::report(QString::fromLatin1(kCompileCompleted));
}

} // namespace

Outcome compile(FontDocument& document, const QString& folder, const QString& typedName) {
    // A name that passed is letters and digits only, so it names a file inside the folder and nowhere
    // else.
    return writeProgram(document, folder + typedName + QStringLiteral(".8xp"), checkFontName(typedName));
}

Outcome compileTo(FontDocument& document, const QString& path) {
    return writeProgram(document, path, checkFontName(QFileInfo(path).completeBaseName()));
}

Outcome decompile(FontDocument& document, const QString& path) {
    const formats::ReadResult result = formats::compiled::read(path);
    if (!result.ok())
        return failedRead(result);
    document.replaceFont(result.dots);
    document.matchFile(path);
    return {};
}

SendProgram sendProgram(const FontDocument& document, const QString& typedName) {
    SendProgram program{checkFontName(typedName), {}};
    if (program.name.ok())
        program.bytes = formats::compiled::encode(model::dotsOf(document.glyphs()), program.name.bytes);
    return program;
}

Outcome receiveFont(FontDocument& document, const QByteArray& program) {
    const formats::ReadResult result = formats::compiled::decode(program);
    if (!result.ok())
        return failedRead(result);
    document.replaceFont(result.dots);
    return {};
}

Outcome saveAssembly(FontDocument& document, const QString& path, formats::assembly::Alignment alignment) {
    const formats::WriteResult result =
        formats::assembly::write(path, model::dotsOf(document.glyphs()), alignment);
    return result.ok() ? Outcome{} : failedWrite(result);
}

Outcome saveBitmap(FontDocument& document, const QString& path, int scale, bool monochrome) {
    const formats::WriteResult result =
        formats::sheetbitmap::write(path, model::dotsOf(document.glyphs()), scale, monochrome);
    return result.ok() ? Outcome{} : Outcome::failed(messages::cannotWriteFile(path, result));
}

Outcome exportFont(FontDocument& document, formats::Kind kind, const QString& path,
                   const formats::WriteOptions& options) {
    const formats::WriteResult result =
        formats::fileKind(kind).write(path, model::dotsOf(document.glyphs()), options);
    return result.ok() ? Outcome{} : Outcome::failed(messages::failure(result, messages::Shown::Box));
}

ImportSource readImport(const QString& path) {
    ImportSource source;
    // Read once (a FIFO gives its bytes only once); the options are tried on the bytes read.
    const formats::FileBytes read = formats::readAtMost(path, formats::importReadLimit());
    if (!read.ok()) {
        source.refused = Outcome::failed(
            messages::failure(formats::ImportResult{read.status, read.detail, {}}, messages::Shown::Box));
        return source;
    }
    // The glyphs are read from the bytes once for every choice of the options, not once for each look.
    formats::ImportedFile file(path, read.bytes);
    // A file no option can make readable is refused at once. A picture is read as a grid with the
    // options, and so is a font of several sizes too large at the one chosen by itself.
    if (!formats::picturegrid::pictureSize(file.bytes()).has_value()) {
        const formats::ImportResult& plain = file.result({});
        if (!plain.ok() && !(file.takesPixelSize() && plain.status == formats::ReadStatus::TooLarge)) {
            source.refused = Outcome::failed(messages::failure(plain, messages::Shown::Box));
            return source;
        }
    }
    source.file.emplace(std::move(file));
    return source;
}

formats::CharacterSet importScope(const Selection& selection) {
    if (!selection.runSelected())
        return formats::allCharacters();
    formats::CharacterSet scope;
    for (int n = std::max(selection.first, 0); n <= std::min(selection.last, model::kGlyphCount - 1); ++n)
        scope.set(static_cast<std::size_t>(n));
    return scope;
}

Outcome mergeImport(FontDocument& document, const QString& path, const formats::ImportResult& result) {
    if (!result.ok())
        return Outcome::failed(messages::failure(result, messages::Shown::Box));
    // The file's glyphs replace their characters, among the selected ones when a run is selected.
    const formats::ImportMerge merge =
        formats::importInto(model::dotsOf(document.glyphs()), result.fit, importScope(document.selection()));
    document.openStep();
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (merge.replaced.test(static_cast<std::size_t>(n)))
            document.changeGlyph(FontDocument::Table::Working, n, merge.dots[static_cast<std::size_t>(n)]);
    document.commitStep();
    // Only a font the file gave every glyph of is one that the file holds.
    if (merge.replaced.all())
        document.matchFile(path);
    return Outcome::report(
        messages::importSummary(result.fit, merge.scope, messages::Others::Kept, messages::Shown::Box));
}

ComparedRead readComparedFont(const QString& path) {
    // The editor's own files are read whole; any other font or picture as Import reads it, and the
    // characters it has no glyph for are clear. The file is not the work's, so a refusal names it, with
    // the reason also for one that cannot be opened: "File open error!" then
    // "path: No such file or directory".
    const formats::FontRead read = formats::readFont(path);
    if (!read.ok())
        return {std::nullopt, Outcome::failed(messages::readMessage(read.status),
                                              messages::withReason(path, read.detail, QStringLiteral(": ")))};
    if (!read.imported)
        return {ComparedFont{read.dots, read.has, path}, {}};
    ComparedFont font{{}, read.has, path};
    for (int n = 0; n < model::kGlyphCount; ++n)
        if (read.has.test(static_cast<std::size_t>(n)))
            font.dots[static_cast<std::size_t>(n)] = read.dots[static_cast<std::size_t>(n)];
    // A font that gave every character its glyph whole, and nothing more, goes without a word, as in
    // fontconv.
    const formats::FitResult& fit = *read.imported;
    if (fit.placed.all() && fit.withoutPlace == 0 && fit.cutDots == 0)
        return {std::move(font), {}};
    std::bitset<model::kGlyphCount> everything;
    everything.set();
    return {std::move(font), Outcome::report(messages::importSummary(
                                 fit, everything, messages::Others::Cleared, messages::Shown::Box))};
}

QString comparedFilter() {
    QStringList together;
    QStringList each;
    for (const formats::FileKind& kind : formats::fileKinds()) {
        if (!kind.canAny(formats::kReadable))
            continue;
        const QString entry = kind.nameFilter(); // "Name(*.a;*.b)|*.a;*.b"
        together += entry.section(QLatin1Char('|'), 1);
        each += entry;
    }
    const QString all = together.join(QLatin1Char(';'));
    return QStringLiteral("Fonts and Pictures(%1)|%1|").arg(all) + each.join(QLatin1Char('|')) +
           QStringLiteral("|All Files(*.*)|*.*");
}

std::bitset<model::kGlyphCount> differingGlyphs(const model::Font& font, const ComparedFont& compared) {
    std::bitset<model::kGlyphCount> differing;
    for (int n = 0; n < model::kGlyphCount; ++n) {
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                if ((font[n].Dots[r][c] != 0) != (compared.dots[n][r][c] != 0))
                    differing.set(static_cast<std::size_t>(n));
    }
    return differing;
}

} // namespace document
