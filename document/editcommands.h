#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "formats/glyphclip.h"
#include "model/glyph.h"

class FontDocument;

// The edit commands on a font document, each one step of its history: an operation over the selection
// or over every glyph, the glyph clipboard's Cut, Copy and Paste, and placing glyphs from elsewhere.
namespace document {

// The operations on one glyph that the Edit menu applies to the selection or to every glyph.
enum class GlyphOperation {
    Default, // the default font's glyph of the same character
    Clear,
    Inverse,
    Bold,
    FlipHorizontal,
    FlipVertical,
    Rotate180,
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
};

// A change of one glyph's dots, given the glyph's character.
using GlyphTransform = std::function<void(model::GlyphDots& dots, int glyph)>;

// The transform of glyphs first to last of the working font, as one step; each glyph is kept, so the
// step is theirs even where no dot changes.
void editGlyphs(FontDocument& document, int first, int last, const GlyphTransform& transform);
// The operation on the current glyph, or on every glyph of the selected run, as one step.
void editSelected(FontDocument& document, GlyphOperation operation);
// The operation on all 256 glyphs, as one step (the step keeps only the glyphs that changed).
void editAll(FontDocument& document, GlyphOperation operation);

// Copy: the selected run onto the clipboard, or the current glyph alone.
void copy(FontDocument& document);
// Cut: Copy, then the glyphs copied cleared, as one step.
void cut(FontDocument& document);
// Paste: the clipboard's glyphs from the current character on, as far as 255. Onto a selected run they
// go from its first character and fill it, over again while the run is longer, so one glyph fills
// every glyph of the run.
void paste(FontDocument& document);

// The selected glyphs with their characters (the run, or the current character alone), for the
// desktop's clipboard.
formats::glyphclip::CodedGlyphs selectedGlyphs(const FontDocument& document);
// Places glyphs from the current character on, as one step; those that would pass character 255 are
// left out. Gives the warning to show when some were left out, else nothing.
QString placeGlyphs(FontDocument& document, const std::vector<model::GlyphDots>& glyphs);

} // namespace document
