#pragma once

#include <utility>
#include <vector>

#include "model/glyph.h"

// The clipboard of Cut, Copy and Paste: one glyph or a run of glyphs in code order, never empty (it
// starts as one blank glyph). The desktop's clipboard is a separate thing.
namespace document {

class GlyphClipboard {
public:
    GlyphClipboard() = default;
    explicit GlyphClipboard(const model::GlyphDots& glyph) : m_glyphs{glyph} {}
    // A run; an empty one is one blank glyph.
    explicit GlyphClipboard(std::vector<model::GlyphDots> run) : m_glyphs(std::move(run)) {
        if (m_glyphs.empty())
            m_glyphs.push_back({});
    }

    // The glyph, or the first glyph of the run.
    const model::GlyphDots& glyph() const { return m_glyphs.front(); }
    const std::vector<model::GlyphDots>& glyphs() const { return m_glyphs; }
    bool isRun() const { return m_glyphs.size() > 1; }
    bool operator==(const GlyphClipboard&) const = default;

private:
    std::vector<model::GlyphDots> m_glyphs{model::GlyphDots{}};
};

} // namespace document
