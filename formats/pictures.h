#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QString>
#include <vector>

#include "formats/calcscreen.h"
#include "formats/options.h"
#include "formats/result.h"
#include "formats/sourcefont.h"

// The work of the picture kinds that needs Qt's image readers and writers (Qt Gui): PNG, GIF and BMP
// pictures decoded, PNG pictures encoded. The rest of formats/ reaches it through this interface
// alone, on bytes and dots, so that a program linked without Qt Gui (fontconv) has it only when a
// command first needs a picture. The files are read and written by the caller (fileio.*), never here.
//
// Which implementation a program gets is chosen when it is linked, by the one definition of
// pictures() it links: fontedit_pictures_builtin (the editor and the tests: the code linked in) or
// fontedit_pictures_loader (fontconv: the module fontedit-pictures beside the program, loaded on the
// first call).
namespace formats {

class Pictures {
public:
    virtual ~Pictures() = default;

    // sheetbitmap::decode: a font sheet bitmap (BMP) read back to its dots.
    virtual ReadResult decodeSheetBitmap(QByteArrayView bytes) const = 0;
    // sheetpng::encode: the font sheet as PNG bytes; empty for a scale outside 1 to the largest.
    virtual QByteArray encodeSheetPng(const model::FontDots& dots, int scale) const = 0;
    // calcscreen::render as PNG bytes (calcscreen::encodePng).
    virtual QByteArray encodeScreen(const model::FontDots& font, const std::vector<int>& codes,
                                    const calcscreen::Options& options) const = 0;
    // picturegrid::decode and picturegrid::decodeSheet: a picture's cells.
    virtual SourceResult decodeGrid(QByteArrayView bytes, const GridOptions& grid) const = 0;
    virtual SourceResult decodeSheet(QByteArrayView bytes) const = 0;
};

// The implementation the program was linked with. Null when it cannot be had (the module missing,
// not loadable, or no picture module): `why` then names the module's file and the reason.
const Pictures* pictures(QString* why);

// The failures of a reader or a writer that needs the pictures and cannot have them.
ReadResult noPictures(const QString& why);
WriteResult noPicturesWritten(const QString& why);

} // namespace formats

// The module's interface: a change to the class above changes the number, so that a module built
// against another version is refused when it loads.
#define FONTEDIT_PICTURES_IID "org.fontedit.Pictures/1"
Q_DECLARE_INTERFACE(formats::Pictures, FONTEDIT_PICTURES_IID)
