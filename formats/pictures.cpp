/*
 * Wraps a reason in a failed result with status NoPictures, for reading and for writing.
 */
#include "formats/pictures.h"

namespace formats {

ReadResult noPictures(const QString& why) {
    return {ReadStatus::NoPictures, {}, why};
}

WriteResult noPicturesWritten(const QString& why) {
    return {WriteStatus::NoPictures, why};
}

} // namespace formats
