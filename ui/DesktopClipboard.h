#pragma once

#include <QString>
#include <memory>

#include "formats/glyphclip.h"

class QMimeData;

// Glyphs on the desktop clipboard: the forms of formats/glyphclip put in one QMimeData for a copy, and
// a QMimeData read by a paste. No widgets here: it is tested without a window.
namespace desktopclipboard {

// All three forms in one QMimeData, for QClipboard::setMimeData.
std::unique_ptr<QMimeData> encode(const formats::glyphclip::CodedGlyphs& glyphs);

// The glyphs a paste takes from the data (null data is empty), in the order glyphclip::paste takes
// the forms.
formats::glyphclip::Pasted decode(const QMimeData* data);

} // namespace desktopclipboard
