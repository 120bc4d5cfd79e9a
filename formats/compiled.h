#pragma once

#include <QByteArray>
#include <cstdint>

#include "formats/result.h"

// The compiled font program: a TI-83 Plus protected program variable file (.8xp) of 1879 bytes whose
// body is a do-nothing assembly program followed by the 256 glyphs as 7 row bytes each.
namespace formats::compiled {

constexpr int kFileSize = 1879;
constexpr int kRowBytesOffset = 85;
constexpr int kChecksumOffset = 1877;

// Sum of the high and the low byte of a 16-bit word (0 to 510).
int wordByteSum(std::uint16_t word);

enum class NameCheck { Ok, BadLength, InvalidCharacter, LeadingDigit };

// The checks of a font name in their order: 1 to 8 bytes; only 0-9, A-Z, a-z; not a digit first.
NameCheck checkName(QByteArrayView name);
// The same checks on a name as typed, by characters: a character outside ASCII is one character that
// no check accepts, so "ABCDEFG\u00E9" has 8 characters and an invalid one. The editor's Compile
// command and fontconv check names with it.
NameCheck checkTypedName(const QString& name);
// The message for a failed check (empty for Ok).
const char* nameCheckMessage(NameCheck check);

// A glyph row as the program carries it: column 0 in bit 4 down to column 4 in bit 0, bits 7 to 5 zero.
std::uint8_t rowByte(const std::array<std::uint8_t, model::kGlyphWidth>& row);
// The 1792 row bytes of the program body: glyph 0 first, within a glyph the top row first.
QByteArray rowBytes(const model::FontDots& dots);

// The 1879 bytes for a font name that passed checkName.
QByteArray encode(const model::FontDots& dots, QByteArrayView name);

// Judged only on the bytes given: fewer than 11 bytes or a wrong signature gives NotTiFile; a right
// signature with fewer than 1877 bytes, or a wrong font program marker, gives NotFontProgram.
// Bytes past 1879 are ignored.
ReadResult decode(QByteArrayView bytes);

// Reads at most 1879 bytes of the file.
ReadResult read(const QString& path);

WriteResult write(const QString& path, const model::FontDots& dots, QByteArrayView name);

} // namespace formats::compiled
