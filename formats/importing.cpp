#include "formats/importing.h"

#include <algorithm>

#include "formats/fileio.h"

namespace formats {

namespace {

// The first imported kind, in the table's order, that passes the test; or null.
template <typename Test> const FileKind* firstImported(const Test& test) {
    const std::span<const FileKind> kinds = fileKinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(), [&test](const FileKind& kind) {
        return kind.can(Capability::Import) && test(kind);
    });
    return found == kinds.end() ? nullptr : &*found;
}

// A kind read whole and not imported, by the path's suffix; or null.
const FileKind* wholeKindOf(const QString& path) {
    const FileKind* kind = kindBySuffix(path, kReadable);
    return kind && !kind->can(Capability::Import) ? kind : nullptr;
}

} // namespace

qint64 importReadLimit() {
    qint64 most = 0;
    for (const FileKind& kind : fileKinds())
        if (kind.can(Capability::Import))
            most = std::max(most, kind.maxBytes);
    // One byte more than any reader takes tells a file at the limit from a larger one.
    return most + 1;
}

// The imported kind of the bytes, else of the suffix, else the first imported kind.
const FileKind& importedKind(QByteArrayView bytes, const QString& path) {
    const FileKind* chosen =
        firstImported([&bytes](const FileKind& kind) { return kind.supportsFile(bytes); });
    if (!chosen)
        chosen = firstImported([&path](const FileKind& kind) { return kind.supportsSuffix(path); });
    return chosen ? *chosen : *firstImported([](const FileKind&) { return true; });
}

ImportResult importFile(const QString& path, const ImportOptions& options) {
    const FileBytes file = readAtMost(path, importReadLimit());
    if (!file.ok())
        return {file.status, file.detail, {}};
    return importBytes(file.bytes, path, options);
}

SourceResult importSource(QByteArrayView bytes, const QString& path, const ImportOptions& options) {
    const FileKind& told = importedKind(bytes, path);
    // A BMP is the font sheet bitmap, read whole, unless a grid is given: then it is a picture like
    // any other.
    const FileKind& kind = options.grid && !told.can(Capability::ReadSource) && told.takes(Setting::Grid)
                               ? fileKind(Kind::Picture)
                               : told;
    SourceResult source;
    if (kind.can(Capability::ReadSource)) {
        source = kind.decodeSource(bytes, options);
        if (!source.ok())
            return source;
    } else {
        // A kind read whole has a glyph for every character.
        const ReadResult read = kind.decodeFile(bytes);
        if (!read.ok())
            return {read.status, {}, read.detail};
        source.font = cellFont(read.dots);
    }
    if (const QString why = tooLarge(source.font); !why.isEmpty())
        return {ReadStatus::TooLarge, {}, why};
    return source;
}

ImportResult importFit(const SourceResult& source, const FitOptions& shift) {
    if (!source.ok())
        return {source.status, source.detail, {}};
    return {ReadStatus::Ok, {}, fit(source.font, shift), source.pixelSize};
}

CharacterSet allCharacters() {
    return CharacterSet().set();
}

ImportMerge importInto(const model::FontDots& font, const FitResult& fit, const CharacterSet& scope) {
    ImportMerge merge{scope, fit.placed & scope, font};
    for (std::size_t n = 0; n < merge.dots.size(); ++n)
        if (merge.replaced.test(n))
            merge.dots[n] = fit.dots[n];
    return merge;
}

ImportResult importBytes(QByteArrayView bytes, const QString& path, const ImportOptions& options) {
    return importFit(importSource(bytes, path, options), options.fit);
}

FontRead readFont(const QString& path, const ImportOptions& options) {
    FontRead font;
    if (const FileKind* whole = wholeKindOf(path)) {
        const ReadResult result = whole->read(path);
        font.status = result.status;
        font.detail = result.detail;
        if (result.ok()) {
            font.dots = result.dots;
            font.has.set();
        }
        return font;
    }
    ImportResult result = importFile(path, options);
    font.status = result.status;
    font.detail = result.detail;
    if (result.ok()) {
        font.dots = result.fit.dots;
        font.has = result.fit.placed;
        font.imported = std::move(result.fit);
    }
    return font;
}

} // namespace formats
