// The selection and the glyph clipboard, by themselves.
#include <gtest/gtest.h>

#include "document/glyphclipboard.h"
#include "document/selection.h"

namespace {

using document::GlyphClipboard;
using document::Selection;

TEST(Selection, ACharOrARunInCodeOrderIsWhatCommandsActOn) {
    const struct {
        const char* what;
        int from, to; // selectRun(from, to); from < 0: selectChar(to)
        int first, last, current;
        bool run;
    } cases[] = {
        {"one character", -1, 65, 65, 65, 65, false},
        {"a run dragged forward", 48, 57, 48, 57, 57, true},
        {"a run dragged backward", 57, 48, 48, 57, 48, true},
        {"a run of one", 7, 7, 7, 7, 7, false},
        {"the whole font", 255, 0, 0, 255, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Selection selection;
        selection.anchor = 3;
        if (c.from < 0)
            selection.selectChar(c.to);
        else
            selection.selectRun(c.from, c.to);
        EXPECT_EQ(selection.first, c.first);
        EXPECT_EQ(selection.last, c.last);
        EXPECT_EQ(selection.current, c.current);
        EXPECT_EQ(selection.runSelected(), c.run);
        // Commands act on the run, or on the current character alone.
        EXPECT_EQ(selection.scopeFirst(), c.run ? c.first : c.current);
        EXPECT_EQ(selection.scopeLast(), c.run ? c.last : c.current);
        // Selecting one character ends a drag; a run is what a drag selects, so its anchor stays.
        EXPECT_EQ(selection.anchor, c.from < 0 ? -1 : 3);
    }
}

TEST(GlyphClipboard, HoldsOneGlyphOrARunAndIsNeverEmpty) {
    model::GlyphDots a{};
    a[0][0] = 1;
    model::GlyphDots b{};
    b[6][4] = 1;

    EXPECT_EQ(GlyphClipboard().glyphs(), std::vector<model::GlyphDots>{model::GlyphDots{}});
    EXPECT_EQ(GlyphClipboard(std::vector<model::GlyphDots>{}), GlyphClipboard());

    const GlyphClipboard one(b);
    EXPECT_FALSE(one.isRun());
    EXPECT_EQ(one.glyph(), b);
    EXPECT_EQ(one.glyphs(), std::vector<model::GlyphDots>{b});

    GlyphClipboard clip(std::vector<model::GlyphDots>{a, b});
    EXPECT_TRUE(clip.isRun());
    EXPECT_EQ(clip.glyph(), a);
    // One value: a glyph put on it replaces the run whole.
    clip = GlyphClipboard(b);
    EXPECT_EQ(clip, one);
    EXPECT_EQ(GlyphClipboard(std::vector<model::GlyphDots>{a}), GlyphClipboard(a));
}

} // namespace
