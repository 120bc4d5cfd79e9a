/*
 * Builds the edit commands from two loops over the working font, both of which run a
 * GlyphTransform on a copy of each glyph and hand the result to FontDocument::changeGlyph inside
 * one step. editGlyphs also keeps every glyph it visits, and the commands on a selection, paste
 * and placeGlyphs go through it; editAll records only real changes. Copying and selectedGlyphs
 * only read the font and make no step.
 */
#include "document/editcommands.h"

#include <algorithm>

#include "document/FontDocument.h"
#include "model/transforms.h"

namespace document {

namespace {

using Table = FontDocument::Table;

GlyphTransform transformOf(const FontDocument& document, GlyphOperation operation) {
    using Dots = model::GlyphDots;
    switch (operation) {
    case GlyphOperation::Default:
        // Holds the document by reference and reads the default glyph when called, so the
        // transform must not outlive the document.
        return [&document](Dots& dots, int g) {
            dots = document.defaultGlyphs()[static_cast<std::size_t>(g)].Dots;
        };
    case GlyphOperation::Clear:
        return [](Dots& dots, int) { model::clear(dots); };
    case GlyphOperation::Inverse:
        return [](Dots& dots, int) { model::inverse(dots); };
    case GlyphOperation::Bold:
        return [](Dots& dots, int) { model::bold(dots); };
    case GlyphOperation::FlipHorizontal:
        return [](Dots& dots, int) { model::flipHorizontal(dots); };
    case GlyphOperation::FlipVertical:
        return [](Dots& dots, int) { model::flipVertical(dots); };
    case GlyphOperation::Rotate180:
        return [](Dots& dots, int) { model::rotate180(dots); };
    case GlyphOperation::MoveUp:
        return [](Dots& dots, int) { model::moveUp(dots); };
    case GlyphOperation::MoveDown:
        return [](Dots& dots, int) { model::moveDown(dots); };
    case GlyphOperation::MoveLeft:
        return [](Dots& dots, int) { model::moveLeft(dots); };
    case GlyphOperation::MoveRight:
        return [](Dots& dots, int) { model::moveRight(dots); };
    }
    // Reached only by a value outside the enumeration, which then changes nothing. The switch has
    // no default case, so a compiler can warn when a new operation is not handled.
    return [](Dots&, int) {};
}

} // namespace

// A range whose last lies below first runs no loop, keeps no glyph and so records no step;
// placeGlyphs relies on this for an empty list.
void editGlyphs(FontDocument& document, int first, int last, const GlyphTransform& transform) {
    document.openStep();
    for (int g = first; g <= last; ++g) {
        document.keepGlyph(Table::Working, g);
        model::GlyphDots dots = document.glyphs()[static_cast<std::size_t>(g)].Dots;
        transform(dots, g);
        document.changeGlyph(Table::Working, g, dots);
    }
    document.commitStep();
}

void editSelected(FontDocument& document, GlyphOperation operation) {
    const Selection& selection = document.selection();
    editGlyphs(document, selection.scopeFirst(), selection.scopeLast(), transformOf(document, operation));
}

// Without keepGlyph, Clear on a font that is already blank leaves no step in the history.
void editAll(FontDocument& document, GlyphOperation operation) {
    const GlyphTransform transform = transformOf(document, operation);
    document.openStep();
    for (int g = 0; g < model::kGlyphCount; ++g) {
        model::GlyphDots dots = document.glyphs()[static_cast<std::size_t>(g)].Dots;
        transform(dots, g);
        document.changeGlyph(Table::Working, g, dots);
    }
    document.commitStep();
}

void copy(FontDocument& document) {
    const Selection& selection = document.selection();
    std::vector<model::GlyphDots> glyphs;
    for (int g = selection.scopeFirst(); g <= selection.scopeLast(); ++g)
        glyphs.push_back(document.glyphs()[static_cast<std::size_t>(g)].Dots);
    document.clipboard() = GlyphClipboard(std::move(glyphs));
}

// The copy must come first, while the dots are still there. Both calls take the same range from
// the selection. Undo brings back the glyphs but leaves the clipboard as cut filled it.
void cut(FontDocument& document) {
    copy(document);
    editSelected(document, GlyphOperation::Clear);
}

void paste(FontDocument& document) {
    const Selection& selection = document.selection();
    const std::vector<model::GlyphDots> clip = document.clipboard().glyphs();
    const int first = selection.scopeFirst();
    // A selected run sets the end by itself, so a clipboard longer than the run is cut short.
    // Without one, 10 glyphs from character 250 would end at 259 and are held to 255, which places
    // 6.
    const int last = selection.runSelected()
                         ? selection.last
                         : std::min(first + static_cast<int>(clip.size()) - 1, model::kGlyphCount - 1);
    editGlyphs(document, first, last, [&](model::GlyphDots& dots, int g) {
        // The remainder starts the clipboard over: with 4 glyphs on a run from 65, character 68
        // takes the fourth and 69 takes the first again.
        dots = clip[static_cast<std::size_t>(g - first) % clip.size()];
    });
}

formats::glyphclip::CodedGlyphs selectedGlyphs(const FontDocument& document) {
    const Selection& selection = document.selection();
    int first = selection.current;
    int last = selection.current;
    if (selection.runSelected()) {
        first = std::clamp(selection.first, 0, model::kGlyphCount - 1);
        // The lower bound is the first already clamped, which keeps the bounds in order for
        // std::clamp and leaves at least one glyph: a run of 250 to 300 gives 250 to 255.
        last = std::clamp(selection.last, first, model::kGlyphCount - 1);
    }
    formats::glyphclip::CodedGlyphs glyphs;
    for (int code = first; code <= last; ++code)
        glyphs.push_back({code, document.glyphs()[static_cast<std::size_t>(code)].Dots});
    return glyphs;
}

// Starts at the current character even when a run is selected, and neither fills the run nor stops
// at its end.
QString placeGlyphs(FontDocument& document, const std::vector<model::GlyphDots>& glyphs) {
    const int from = document.selection().current;
    const int count = static_cast<int>(glyphs.size());
    // With 10 glyphs at character 250, 6 fit and go to 250 to 255, and the warning tells of 4 of
    // the 10. An empty list fits whole and gives no warning.
    const int fits = std::min(count, model::kGlyphCount - from);
    editGlyphs(document, from, from + fits - 1,
               [&](model::GlyphDots& dots, int g) { dots = glyphs[static_cast<std::size_t>(g - from)]; });
    if (fits == count)
        return {};
    return QStringLiteral("%1 of the %2 glyphs pasted would pass character 255 and were left out.")
        .arg(count - fits)
        .arg(count);
}

} // namespace document
