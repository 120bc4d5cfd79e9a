#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "formats/glyphclip.h"

class QMimeData;

// Glyphs on the desktop clipboard: the forms of formats/glyphclip put in one QMimeData for a copy, and
// the clipboard read by a paste. No widgets here.
namespace desktopclipboard {

// The longest a paste waits for another program's clipboard, in all.
constexpr std::chrono::milliseconds kAnswerWait{formats::glyphclip::kAnswerSeconds * 1000};

// All three forms in one QMimeData, for QClipboard::setMimeData.
std::unique_ptr<QMimeData> encode(const formats::glyphclip::CodedGlyphs& glyphs);

// The glyphs a paste takes from data held in this process (null data is empty), in the order
// glyphclip::paste takes the forms.
formats::glyphclip::Pasted decode(const QMimeData* data);

// The glyphs a paste takes from the application's clipboard. Under X, another program's clipboard
// is read on a connection of its own, waiting kAnswerWait at most in all (QClipboard would wait up to
// 5 seconds for each thing it asks); data of this process, and any other platform's, through
// QClipboard.
formats::glyphclip::Pasted pasteFromClipboard();

// The CLIPBOARD selection of the X display named (DISPLAY's when empty), read as above within `wait`;
// nullopt when no connection to the display can be made, or X is not built in.
std::optional<formats::glyphclip::Pasted> pasteFromX(const QByteArray& display,
                                                     std::chrono::milliseconds wait);

} // namespace desktopclipboard
