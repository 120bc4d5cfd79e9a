// Any bytes given to the font sheet bitmap reader: it never crashes, a refusal says why and hands on
// no dots, and a picture it accepts gives dots that the bitmap writer, in both modes, writes back to
// the same dots. The round trip is made at 100 % only: every scale costs seconds per input under the
// fuzzer's instrumentation, and the formats tests make it at every scale.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/sheetbitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const formats::ReadResult first = formats::sheetbitmap::decode(bytes);
    if (!first.ok()) {
        if (first.status != formats::ReadStatus::NotSheetBitmap || first.detail.isEmpty() ||
            first.dots != model::FontDots{})
            std::abort();
        return 0;
    }
    for (const bool monochrome : {true, false}) {
        const formats::ReadResult again =
            formats::sheetbitmap::decode(formats::sheetbitmap::encode(first.dots, 1, monochrome));
        if (!again.ok() || again.dots != first.dots)
            std::abort();
    }
    return 0;
}
