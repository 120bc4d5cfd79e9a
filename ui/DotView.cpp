/*
 * Turns presses and pointer moves into dot edits on the document, grouped so that a press or a
 * whole stroke is one step. pressDot opens the step and either commits it at once or leaves it
 * open while strokeTo adds dots, until endStroke commits it. Paired views look at each other's
 * stroke flag, so pressAllowed has to be asked before pressDot.
 */
#include "ui/DotView.h"

#include "document/FontDocument.h"
#include "model/transforms.h"

DotView::DotView(FontDocument& document, QWidget* parent) : platform::Image(parent), m_document(document) {}

void DotView::pairWith(DotView& partner) {
    m_partner = &partner;
    partner.m_partner = this;
}

bool DotView::pressAllowed(int button) {
    DotView* const stroking = m_stroking ? this : (m_partner && m_partner->m_stroking ? m_partner : nullptr);
    if (!stroking)
        return true;
    if (button != platform::Image::Left) // another button during a stroke does nothing
        return false;
    stroking->endStroke(); // a left press during a stroke: its release was never seen
    return true;
}

void DotView::pressDot(const GlyphDot& dot, QPoint viewDot, bool stroke) {
    m_document.openStep();
    const std::uint8_t value = m_document.glyphs()[dot.glyph].Dots[dot.r][dot.c] ? 0 : 1;
    m_document.changeDot(dot.glyph, dot.r, dot.c, value);
    m_document.announceChanges();
    if (!stroke) {
        m_document.commitStep();
        return;
    }
    m_stroking = true;
    m_value = value;
    m_last = viewDot;
}

bool DotView::strokeTo(QPoint to) {
    if (!m_stroking || to == m_last)
        return false;
    // glyphDot gives nothing for places off the glyphs, so a stroke may leave the view and come
    // back without changing a dot there.
    model::forEachDotOnLine(m_last.x(), m_last.y(), to.x(), to.y(), [&](int X, int Y) {
        if (const std::optional<GlyphDot> dot = glyphDot({X, Y}))
            m_document.changeDot(dot->glyph, dot->r, dot->c, m_value);
    });
    m_last = to;
    m_document.announceChanges();
    return true;
}

void DotView::endStroke() {
    if (!m_stroking)
        return;
    m_stroking = false;
    m_document.commitStep();
}
