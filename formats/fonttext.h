#pragma once

#include <QByteArray>

#include "formats/result.h"

// The font text file (.8xfont): 8960 decimal integers, character 0 to 255, row 0 to 6, column 0 to 4.
// 0 is a set dot, every other integer a clear one. Written as " 0 " or " 255 " lines ending in CR LF.
namespace formats::fonttext {

constexpr int kSetLineBytes = 5;   // " 0 \r\n"
constexpr int kClearLineBytes = 7; // " 255 \r\n"

QByteArray encode(const model::FontDots& dots);

// White space (CR LF and bare LF included) separates the numbers; a byte 26 ends the input; numbers
// after the 8960th are ignored. Fewer than 8960 integers, or text that is no integer before the
// 8960th, refuses the input with NotFontText.
ReadResult decode(QByteArrayView bytes);

// Files, or streams, that hold more than this before their 8960th number are refused: 16 times the
// size of the largest file this program writes.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// Reads the file in pieces and stops after the 8960th number, so memory stays bounded; refuses
// what does not give 8960 numbers within kMaxFileSize bytes.
ReadResult read(const QString& path);

// The same on the bytes of a whole file as read.
ReadResult decodeFile(QByteArrayView bytes);

WriteResult write(const QString& path, const model::FontDots& dots);

} // namespace formats::fonttext
