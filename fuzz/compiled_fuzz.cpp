// Any bytes given to the compiled font program reader: it never crashes, a refusal says why and
// hands on no dots, and an accepted font compiles and decompiles back to the same dots.
#include <cstdint>
#include <cstdlib>

#include "formats/compiled.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const formats::ReadResult read = formats::compiled::decode(bytes);
    if (!read.ok()) {
        if (read.status == formats::ReadStatus::Ok || read.detail.isEmpty() || read.dots != model::FontDots{})
            std::abort();
        return 0;
    }
    for (const auto& glyph : read.dots)
        for (const auto& row : glyph)
            for (auto dot : row)
                if (dot > 1)
                    std::abort();
    const QByteArray program = formats::compiled::encode(read.dots, "FUZZ");
    const formats::ReadResult again = formats::compiled::decode(program);
    if (program.size() != formats::compiled::kFileSize || !again.ok() || again.dots != read.dots)
        std::abort();
    // The row bytes come back as they were, less bits 7 to 5.
    for (int i = formats::compiled::kRowBytesOffset; i < formats::compiled::kChecksumOffset; ++i)
        if (program[i] != char(bytes[i] & 0x1F))
            std::abort();
    return 0;
}
