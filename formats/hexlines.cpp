/*
 * Turns a font's compiled row bytes into lines of hex text and hands the text to writeFile.
 */
#include "formats/hexlines.h"

#include "formats/compiled.h"
#include "formats/fileio.h"

namespace formats::hexlines {

QByteArray encode(const model::FontDots& dots) {
    const QByteArray rows = compiled::rowBytes(dots);
    QByteArray out;
    out.reserve(kFileSize);
    for (int g = 0; g < model::kGlyphCount; ++g) {
        // Glyph 2 takes bytes 14 to 20, so rows must hold 7 bytes for every glyph.
        out += rows.sliced(qsizetype(model::kGlyphHeight) * g, model::kGlyphHeight).toHex().toUpper();
        out += '\n';
    }
    return out;
}

WriteResult write(const QString& path, const model::FontDots& dots) {
    return writeFile(path, encode(dots));
}

} // namespace formats::hexlines
