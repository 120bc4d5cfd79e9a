// Any bytes given to the font text reader: it never crashes, a refusal says why and hands on no
// dots, and an accepted font writes and reads back to the same dots.
#include <cstdint>
#include <cstdlib>

#include "formats/fonttext.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const formats::ReadResult read = formats::fonttext::decode(QByteArrayView(data, qsizetype(size)));
    if (!read.ok()) {
        if (read.status != formats::ReadStatus::NotFontText || read.detail.isEmpty() ||
            read.dots != model::FontDots{})
            std::abort();
        return 0;
    }
    const formats::ReadResult again = formats::fonttext::decode(formats::fonttext::encode(read.dots));
    if (!again.ok() || again.dots != read.dots)
        std::abort();
    return 0;
}
