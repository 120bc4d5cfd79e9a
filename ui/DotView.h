#pragma once

#include <QPoint>
#include <cstdint>
#include <optional>

#include "platform/image.h"

class FontDocument;

// A dot of a glyph of the working font: the glyph, its row and its column.
struct GlyphDot {
    int glyph;
    int r;
    int c;
    bool operator==(const GlyphDot&) const = default;
};

// A view whose dots the pointer edits: a press inverts the dot under it, and while the left button
// stays down every dot the pointer passes over takes the value the pressed dot took. A stroke is one
// step of the document's history, ended when the button is released; a press of another button
// meanwhile, in this view or its partner, does nothing. Every change goes through the document's edit
// path. Each view maps its own pixels to its own dot coordinates (viewDotAt) and those to glyph dots
// (glyphDot): the one place painting, presses and strokes take them from.
class DotView : public platform::Image {
    Q_OBJECT
public:
    DotView(FontDocument& document, QWidget* parent);

    // The view's dot under a pixel, and the glyph dot a view dot shows (none outside the view).
    virtual QPoint viewDotAt(int x, int y) const = 0;
    virtual std::optional<GlyphDot> glyphDot(QPoint viewDot) const = 0;

    // The other view whose strokes this one's presses respect, and the other way round.
    void pairWith(DotView& partner);

    bool stroking() const { return m_stroking; }
    // Whether a press may act: not one of another button while a stroke of either view is under way; a
    // left press during a stroke (whose release was never seen) ends it first.
    bool pressAllowed(int button);
    // Inverts a dot as one step; with stroke, the step stays open and the stroke begins at viewDot.
    void pressDot(const GlyphDot& dot, QPoint viewDot, bool stroke);
    // Carries the stroke on to a view dot along a line; false when the pointer is still on the last dot.
    bool strokeTo(QPoint to);
    // Ends the stroke under way, if any, committing its step.
    void endStroke();

protected:
    FontDocument& m_document;

private:
    DotView* m_partner = nullptr;
    bool m_stroking = false;
    std::uint8_t m_value = 0; // what every dot passed over becomes
    QPoint m_last;            // the last dot passed, in view dots
};
