// Any bytes given to the font text reader: it never crashes, a refusal says why and hands on no
// dots, and an accepted font writes and reads back to the same dots. The same bytes as a file read
// the same through the file-level reader (which reads in pieces), and readAtMost gives back exactly
// the bytes it was asked for.
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "formats/fileio.h"
#include "formats/fonttext.h"

namespace {

// One file, rewritten for every input.
const QString& scratchFile() {
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("input.8xfont"));
    return path;
}

void checkFileLevel(QByteArrayView bytes, const formats::ReadResult& decoded) {
    const QString& path = scratchFile();
    if (std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb")) {
        const bool written =
            std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), file) == std::size_t(bytes.size());
        if (std::fclose(file) != 0 || !written)
            return; // no room to try: not the reader's fault
    } else {
        return;
    }
    const formats::ReadResult read = formats::fonttext::read(path);
    if (read.status != decoded.status || read.dots != decoded.dots || read.detail != decoded.detail)
        std::abort();
    const qint64 half = bytes.size() / 2;
    const formats::FileBytes first = formats::readAtMost(path, half);
    if (!first.ok() || first.bytes != bytes.first(half))
        std::abort();
    const formats::FileBytes all = formats::readAtMost(path, bytes.size() + 1);
    if (!all.ok() || all.bytes != bytes)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    const formats::ReadResult read = formats::fonttext::decode(bytes);
    checkFileLevel(bytes, read);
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
