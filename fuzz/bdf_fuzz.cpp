// Any bytes given to the BDF reader: it never crashes, a refusal says why and hands on no glyphs, and
// a font it accepts fits into the cell, shifted or not, counting what it cuts, and the fitted dots
// write back to a BDF that reads to the same dots.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/bdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const formats::SourceResult first = formats::bdf::decodeSource(bytes);
    if (!first.ok()) {
        if (first.status != formats::ReadStatus::NotBdf || first.detail.isEmpty() ||
            !first.font.glyphs.empty())
            std::abort();
        return 0;
    }
    (void)formats::tooLarge(first.font);
    // A shift from the first byte, -8 to 7 dots across and down.
    const int shift = size > 0 ? data[0] : 0;
    const formats::FitResult shifted = formats::fit(first.font, {(shift & 15) - 8, (shift >> 4) - 8});
    const formats::FitResult fitted = formats::fit(first.font, {});
    if (shifted.placed != fitted.placed || fitted.placed.none() || fitted.cutDots < 0 ||
        fitted.glyphsCut > 256)
        std::abort();
    const formats::ReadResult again = formats::bdf::decode(formats::bdf::encode(fitted.dots));
    if (!again.ok() || again.dots != fitted.dots)
        std::abort();
    return 0;
}
