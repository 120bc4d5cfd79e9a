#pragma once

#include <QByteArray>

#include "formats/result.h"

// Z80 assembler source: per character a "chrNNN:" label, seven ".db %bbbbbbbb" rows and an empty
// line; CR LF line ends; 2048 lines, 30976 bytes.
namespace formats::assembly {

enum class Alignment { Right = 0, Left = 1 };

constexpr int kFileSize = 30976;

QByteArray encode(const model::FontDots& dots, Alignment alignment);
WriteResult write(const QString& path, const model::FontDots& dots, Alignment alignment);

} // namespace formats::assembly
