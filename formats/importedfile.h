#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "formats/importing.h"

namespace formats {

// A file being imported, its bytes read once: Import's result for each choice of options, as importBytes
// gives it, with the file's glyphs read again only when an option other than the shift changes, and
// fitted into the cell again only when an option changes. The import dialog tries its options on it and
// Import merges the result of the options chosen, so one Import reads the file's glyphs once unless the
// user changes how they are read.
class ImportedFile {
public:
    ImportedFile(QString path, QByteArray bytes);

    const QString& path() const { return m_path; }
    const QByteArray& bytes() const { return m_bytes; }
    // The kind Import reads the bytes as without options (importedKind).
    const FileKind& kind() const { return m_kind; }
    // Whether a pixel size chooses what is read: the fonts FreeType draws at a size of one's choice
    // (TrueType and OpenType outlines and strikes) or holds in several sizes (a FON file); a PCF font
    // holds one size, a BDF font and a picture have their own.
    bool takesPixelSize() const;

    const ImportResult& result(const ImportOptions& options);

    // How many times the glyphs were read from the bytes, and fitted into the cell.
    int readings() const { return m_readings; }
    int fittings() const { return m_fittings; }

private:
    QString m_path;
    QByteArray m_bytes;
    const FileKind& m_kind;
    // The last reading and the options it was made with (the shift not among them).
    std::optional<ImportOptions> m_readWith;
    SourceResult m_source;
    // The last result and the options it was made with.
    std::optional<ImportOptions> m_fittedWith;
    ImportResult m_result;
    int m_readings = 0;
    int m_fittings = 0;
};

} // namespace formats
