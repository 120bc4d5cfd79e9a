// Any bytes given to the reader of the fonts FreeType reads: it never crashes, a refusal says why and
// hands on no glyphs, and an accepted font's glyphs have bitmaps of the size they give and fit into
// the cell. The first byte chooses the size asked for (0 to 15, 0 choosing by itself), the rest is the
// font.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/freetypefont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    formats::ImportOptions options;
    options.pixelSize = data[0] % 16;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const formats::SourceResult result = formats::freetypefont::decode(bytes, options);
    if (!result.ok()) {
        if ((result.status != formats::ReadStatus::NotFont &&
             result.status != formats::ReadStatus::FileTooLarge) ||
            result.detail.isEmpty() || !result.font.glyphs.empty())
            std::abort();
        return 0;
    }
    for (const formats::SourceGlyph& glyph : result.font.glyphs) {
        if (glyph.width < 0 || glyph.height < 0 || glyph.width > formats::freetypefont::kMaxBitmapSide ||
            glyph.height > formats::freetypefont::kMaxBitmapSide ||
            glyph.bits.size() != std::size_t(glyph.width) * std::size_t(glyph.height))
            std::abort();
    }
    const formats::FitResult fitted = formats::fit(result.font, options.fit);
    if (fitted.cutDots < 0 || fitted.withoutPlace < 0)
        std::abort();
    return 0;
}
