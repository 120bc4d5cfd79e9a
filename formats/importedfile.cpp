/*
 * Caches two stages of an import: the glyphs read from the bytes, then their fit into the cell. A
 * changed shift repeats the second stage; any other changed option repeats both. Failures are kept
 * like successes, so asking again with equal options costs nothing.
 */
#include "formats/importedfile.h"

namespace formats {

namespace {

bool sameGrid(const std::optional<GridOptions>& a, const std::optional<GridOptions>& b) {
    if (a.has_value() != b.has_value())
        return false;
    // Both are empty or both hold a value here, so the dereferences are reached only with two
    // values.
    return !a ||
           (a->cellWidth == b->cellWidth && a->cellHeight == b->cellHeight && a->x == b->x && a->y == b->y &&
            a->gap == b->gap && a->scale == b->scale && a->first == b->first && a->threshold == b->threshold);
}

// Whether two sets of options read the same glyphs: all but the shift agree.
bool sameReading(const ImportOptions& a, const ImportOptions& b) {
    return sameGrid(a.grid, b.grid) && a.pixelSize == b.pixelSize;
}

bool sameOptions(const ImportOptions& a, const ImportOptions& b) {
    return sameReading(a, b) && a.fit.dx == b.fit.dx && a.fit.dy == b.fit.dy;
}

} // namespace

// m_kind reads the members, as the parameters are already moved from; this relies on m_path and
// m_bytes being declared before it.
ImportedFile::ImportedFile(QString path, QByteArray bytes)
    : m_path(std::move(path)), m_bytes(std::move(bytes)), m_kind(importedKind(m_bytes, m_path)) {}

bool ImportedFile::takesPixelSize() const {
    return m_kind.takes(Setting::PixelSize);
}

const ImportResult& ImportedFile::result(const ImportOptions& options) {
    if (m_fittedWith && sameOptions(*m_fittedWith, options))
        return m_result;
    if (!m_readWith || !sameReading(*m_readWith, options)) {
        m_source = importSource(m_bytes, m_path, options);
        m_readWith = options;
        ++m_readings;
    }
    m_result = importFit(m_source, options.fit);
    m_fittedWith = options;
    ++m_fittings;
    return m_result;
}

} // namespace formats
