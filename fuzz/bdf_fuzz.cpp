// Any bytes given to the BDF reader: it never crashes, a refusal says why and hands on no dots, and
// a font it accepts writes back to a BDF that reads to the same dots.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/bdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const formats::ReadResult first = formats::bdf::decode(bytes);
    if (!first.ok()) {
        if (first.status != formats::ReadStatus::NotBdf || first.detail.isEmpty() ||
            first.dots != model::FontDots{})
            std::abort();
        return 0;
    }
    const formats::ReadResult again = formats::bdf::decode(formats::bdf::encode(first.dots));
    if (!again.ok() || again.dots != first.dots)
        std::abort();
    return 0;
}
