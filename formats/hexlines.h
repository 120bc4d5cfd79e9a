#pragma once

#include <QByteArray>

#include "formats/result.h"

// The font as 256 lines of hexadecimal, one a glyph in character order: its 7 row bytes, the bytes of
// the compiled font program's body, as 14 upper-case hex digits, each line ended by LF. Written only.
namespace formats::hexlines {

constexpr int kLineBytes = 2 * model::kGlyphHeight + 1;
constexpr int kFileSize = model::kGlyphCount * kLineBytes; // 3840

QByteArray encode(const model::FontDots& dots);
WriteResult write(const QString& path, const model::FontDots& dots);

} // namespace formats::hexlines
