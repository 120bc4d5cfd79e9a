#include "formats/assembly.h"

#include <cstring>

#include "formats/fileio.h"

namespace formats::assembly {

namespace {
constexpr char kLabel[] = "chr000:"; // the three digits are the character's index
constexpr char kRow[] = "\t.db %00000000\r\n";
constexpr int kLabelBytes = sizeof kLabel - 1;
constexpr int kRowBytes = sizeof kRow - 1;
constexpr int kCharBytes = kLabelBytes + model::kGlyphHeight * kRowBytes + 2; // and an empty line
static_assert(kCharBytes * model::kGlyphCount == kFileSize);
} // namespace

QByteArray encode(const model::FontDots& dots, Alignment alignment) {
    // Right aligned: "000" and then the five dots; left aligned: the dots and then "000".
    const int firstDot = alignment == Alignment::Right ? 3 : 0;
    QByteArray out(kFileSize, Qt::Uninitialized);
    char* p = out.data();
    for (int i = 0; i < model::kGlyphCount; ++i) {
        std::memcpy(p, kLabel, kLabelBytes);
        p[3] = char('0' + i / 100);
        p[4] = char('0' + i / 10 % 10);
        p[5] = char('0' + i % 10);
        p += kLabelBytes;
        for (const auto& row : dots[i]) {
            std::memcpy(p, kRow, kRowBytes);
            char* digits = p + 6 + firstDot; // after "\t.db %"
            for (int c = 0; c < model::kGlyphWidth; ++c)
                digits[c] = row[c] ? '1' : '0';
            p += kRowBytes;
        }
        *p++ = '\r';
        *p++ = '\n';
    }
    return out;
}

WriteResult write(const QString& path, const model::FontDots& dots, Alignment alignment) {
    return writeFile(path, encode(dots, alignment));
}

} // namespace formats::assembly
