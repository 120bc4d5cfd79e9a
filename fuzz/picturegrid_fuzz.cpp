// Any bytes given to the picture grid reader, the grid taken from the first 8 bytes and the picture
// from the rest: it never crashes, a refusal says why and hands on no glyphs, and the glyphs it
// reads are one a cell, from the first character on, each at most 5 x 7 dots with its bits, which
// fit() places in the cell without cutting a dot.
//
// The grid's bytes: cell width - 1, cell height - 1, origin x, origin y, gap, scale - 1 (of 16),
// first character, threshold (of 101; 0 is refused).

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/picturegrid.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kGridBytes = 8;
    if (size < kGridBytes)
        return 0;
    formats::GridOptions grid;
    grid.cellWidth = data[0] + 1;
    grid.cellHeight = data[1] + 1;
    grid.x = data[2];
    grid.y = data[3];
    grid.gap = data[4];
    grid.scale = data[5] % 16 + 1;
    grid.first = data[6];
    grid.threshold = data[7] % 101;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + kGridBytes),
                               static_cast<qsizetype>(size - kGridBytes));
    const formats::SourceResult result = formats::picturegrid::decode(bytes, grid);
    if (!result.ok()) {
        if ((result.status != formats::ReadStatus::NotPicture &&
             result.status != formats::ReadStatus::BadGrid) ||
            result.detail.isEmpty() || !result.font.glyphs.empty())
            std::abort();
        return 0;
    }
    if (grid.threshold == 0 || result.font.glyphs.empty() ||
        result.font.glyphs.size() > static_cast<std::size_t>(model::kGlyphCount - grid.first))
        std::abort();
    char32_t code = static_cast<char32_t>(grid.first);
    for (const formats::SourceGlyph& glyph : result.font.glyphs) {
        if (glyph.key != formats::SourceGlyph::Key::Index || glyph.code != code++ || glyph.width < 1 ||
            glyph.width > model::kGlyphWidth || glyph.height < 1 || glyph.height > model::kGlyphHeight ||
            glyph.bits.size() != static_cast<std::size_t>(glyph.width * glyph.height))
            std::abort();
    }
    const formats::FitResult fit = formats::fit(result.font, {});
    if (fit.cutDots != 0 || fit.withoutPlace != 0 || fit.placed.count() != result.font.glyphs.size())
        std::abort();
    return 0;
}
