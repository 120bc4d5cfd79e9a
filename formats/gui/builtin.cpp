// pictures() in a program that links the picture code (the editor, the tests): always there.
#include "formats/gui/codecs.h"

namespace formats {

const Pictures* pictures(QString*) {
    static const PictureCodecs codecs;
    return &codecs;
}

} // namespace formats
