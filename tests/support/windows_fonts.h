#pragma once

// Windows fonts built by hand from the documented layout of an FNT resource (version 2) and of the
// NE executable that a FON file is, for the tests of the fonts FreeType reads.

#include <QByteArray>

#include <cstdint>
#include <map>
#include <vector>

namespace testsupport {

inline void putWord(QByteArray& bytes, int at, unsigned value) {
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8 & 0xFF);
}

inline void putLong(QByteArray& bytes, int at, unsigned value) {
    putWord(bytes, at, value & 0xFFFF);
    putWord(bytes, at + 2, value >> 16);
}

// One glyph 5 dots wide: a byte per row from the top, the leftmost dot in bit 7.
using FntRows = std::vector<std::uint8_t>;

// Codes first to last, all blank but those given; `height` rows of which `ascent` stand above the
// baseline. The header is 118 bytes, then the character table (width and offset of each code and one
// more), the bitmaps (a column of bytes per 8 dots across) and the face name.
inline QByteArray windowsFnt(unsigned charset, int height, int ascent, unsigned first, unsigned last,
                             const std::map<unsigned, FntRows>& glyphs) {
    const int count = int(last - first + 1);
    const int table = 118;
    const int blank = table + (count + 1) * 4;
    int end = blank + height;
    QByteArray bitmaps;
    std::map<unsigned, int> offsets;
    for (const auto& [code, rows] : glyphs) {
        offsets[code] = end + int(bitmaps.size());
        for (int row = 0; row < height; ++row)
            bitmaps += char(row < int(rows.size()) ? rows[std::size_t(row)] : 0);
    }
    end += int(bitmaps.size());
    const QByteArray face = QByteArrayLiteral("Hand-made test font\0"); // FreeType reads 148 bytes of header
    QByteArray bytes = QByteArray(blank + height, '\0') + bitmaps;
    bytes += face;
    putWord(bytes, 0, 0x0200);                 // version
    putLong(bytes, 2, unsigned(bytes.size())); // file size
    putWord(bytes, 68, unsigned(height));      // points, at 72 dots an inch: the pixel height
    putWord(bytes, 70, 72);                    // vertical and horizontal resolution
    putWord(bytes, 72, 72);                    //
    putWord(bytes, 74, unsigned(ascent));      // ascent
    putWord(bytes, 83, 400);                   // weight
    bytes[85] = char(charset);                 // character set
    putWord(bytes, 86, 5);                     // width
    putWord(bytes, 88, unsigned(height));      // height
    putWord(bytes, 91, 5);                     // average and largest width
    putWord(bytes, 93, 5);                     //
    bytes[95] = char(first);                   // first and last code
    bytes[96] = char(last);                    //
    putWord(bytes, 99, 2);                     // bytes a row
    putLong(bytes, 105, unsigned(end));        // the face name
    putLong(bytes, 113, unsigned(blank));      // the bitmaps
    for (int i = 0; i <= count; ++i) {
        const auto own = offsets.find(first + unsigned(i));
        putWord(bytes, table + 4 * i, 5);
        putWord(bytes, table + 4 * i + 2, unsigned(own == offsets.end() ? blank : own->second));
    }
    return bytes;
}

// A FON file: an MZ executable whose NE resource table holds the given FNT resources (type 0x8008).
inline QByteArray windowsFon(const std::vector<QByteArray>& fonts) {
    const int ne = 0x40;
    const int resources = 0x40; // from the NE header
    const int shift = 4;        // resource offsets and sizes in units of 16 bytes
    const int tableSize = 2 + 8 + 12 * int(fonts.size()) + 2;
    QByteArray bytes(ne + resources + tableSize + 1, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    putLong(bytes, 0x3C, ne);
    bytes[ne] = 'N';
    bytes[ne + 1] = 'E';
    putWord(bytes, ne + 0x24, resources);
    putWord(bytes, ne + 0x26, resources + tableSize); // the resident names, empty
    const int table = ne + resources;
    putWord(bytes, table, shift);
    putWord(bytes, table + 2, 0x8008);
    putWord(bytes, table + 4, unsigned(fonts.size()));
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        bytes.append(QByteArray((16 - bytes.size() % 16) % 16, '\0'));
        const int entry = table + 10 + 12 * int(i);
        putWord(bytes, entry, unsigned(bytes.size() >> shift));
        putWord(bytes, entry + 2, unsigned((fonts[i].size() + 15) >> shift));
        bytes += fonts[i];
    }
    return bytes;
}

} // namespace testsupport
