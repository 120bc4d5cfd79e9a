/*
 * Hands the font, codes and options to the picture codecs and saves the bytes they encode through
 * writeFile; without codecs the caller gets the reason instead.
 */
#include "formats/calcscreen.h"

#include "formats/fileio.h"
#include "formats/pictures.h"

namespace formats::calcscreen {

const model::GlyphDots kHollowBox = {{
    {1, 1, 1, 1, 1},
    {1, 0, 0, 0, 1},
    {1, 0, 0, 0, 1},
    {1, 0, 0, 0, 1},
    {1, 0, 0, 0, 1},
    {1, 0, 0, 0, 1},
    {1, 1, 1, 1, 1},
}};

WriteResult writeScreen(const QString& path, const model::FontDots& font, const std::vector<int>& codes,
                        const Options& options) {
    QString why;
    const Pictures* codecs = pictures(&why);
    // Returns before writeFile, so a file already at the path stays untouched.
    if (!codecs)
        return noPicturesWritten(why);
    return writeFile(path, codecs->encodeScreen(font, codes, options));
}

} // namespace formats::calcscreen
