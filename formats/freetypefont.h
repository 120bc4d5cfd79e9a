#pragma once

#include <QByteArrayView>

#include "formats/options.h"
#include "formats/sourcefont.h"

// The fonts FreeType reads, as glyphs placed by the baseline and the glyph origin: PCF (gzip-compressed
// too), Windows FNT and FON, OpenType bitmap fonts (OTB) and the bitmap strikes of TrueType and
// OpenType fonts, and TrueType and OpenType outlines rendered in black and white.
//
// Size: a font of bitmap strikes gives the strike whose pixel height is options.pixelSize, or the one
// nearest to it (to 7 when pixelSize is 0). An outline font without such a strike is rendered at
// options.pixelSize pixels per em; when that is 0, at the largest size at which the capitals and the
// digits keep every dot (see autoSize in the .cpp). A rendered glyph's ink is centred on the cell's
// columns, its side bearing dropped.
//
// Characters: PCF fonts by their CHARSET_REGISTRY and CHARSET_ENCODING as the BDF reader takes them
// (codepage::charsetOf); Windows fonts by their character set's code page (the symbol set by number,
// Mac by MACINTOSH, the Far East ones by their single bytes; an unknown one refused by its number);
// TrueType and OpenType fonts by their Unicode character map (a symbol font's map by number).
// A glyph FreeType cannot load is kept as unreadable (SourceGlyph::unreadable): counted and named,
// never placed. A refusal's detail says why: a font none of whose glyphs loads, a TrueType or
// OpenType file that ends inside a table it lists (FreeType would read the font without the table),
// and every other FreeType error.
namespace formats::freetypefont {

// Fonts larger than this are refused without being read.
constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;
// A gzip-compressed font (.pcf.gz) is inflated first, in one pass (every member of the stream, as gzip
// does), and refused when it inflates to more than a font read uncompressed may be.
constexpr qint64 kMaxInflatedSize = kMaxFileSize;
// The largest size that options.pixelSize may ask for.
constexpr int kMaxPixelSize = 64;
// The most characters a font's map may list; a font with more is refused.
constexpr int kMaxCharacters = 131072;
// The largest glyph bitmap, across and down; a font with a larger one is refused.
constexpr int kMaxBitmapSide = 256;

SourceResult decode(QByteArrayView bytes, const ImportOptions& options);

} // namespace formats::freetypefont
