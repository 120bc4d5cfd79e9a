// The edit commands on a document, without a window: each is one step of the history, acts on the
// selection (or on every glyph), and the glyph clipboard carries one glyph or a run.
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

#include "document/FontDocument.h"
#include "document/editcommands.h"
#include "model/transforms.h"
#include "tests/support/fonts.h"

namespace {

using document::GlyphOperation;
using model::FontDots;
using model::GlyphDots;

class EditCommands : public ::testing::Test {
protected:
    void SetUp() override {
        m_working = testsupport::stripedFont(1);
        m_defaults = testsupport::stripedFont(2);
        doc.replaceFont(m_working, &m_defaults);
        doc.undoStack()->clear();
    }
    FontDots working() const { return model::dotsOf(doc.glyphs()); }

    FontDocument doc;
    FontDots m_working{};
    FontDots m_defaults{};
};

struct OperationCase {
    GlyphOperation operation;
    std::function<void(GlyphDots&)> expected; // empty: the default font's glyph
};

std::vector<OperationCase> operationCases() {
    return {
        {GlyphOperation::Default, {}},
        {GlyphOperation::Clear, model::clear},
        {GlyphOperation::Inverse, model::inverse},
        {GlyphOperation::Bold, model::bold},
        {GlyphOperation::FlipHorizontal, model::flipHorizontal},
        {GlyphOperation::FlipVertical, model::flipVertical},
        {GlyphOperation::Rotate180, model::rotate180},
        {GlyphOperation::MoveUp, model::moveUp},
        {GlyphOperation::MoveDown, model::moveDown},
        {GlyphOperation::MoveLeft, model::moveLeft},
        {GlyphOperation::MoveRight, model::moveRight},
    };
}

// Every operation on the current glyph alone, on a selected run, and on all glyphs: the expected dots,
// one step, and undo brings the font back.
TEST_F(EditCommands, OperationsActOnTheSelectionOrOnEveryGlyphAsOneStep) {
    for (const OperationCase& c : operationCases()) {
        SCOPED_TRACE(static_cast<int>(c.operation));
        const auto expect = [&](int first, int last) {
            FontDots dots = m_working;
            for (int g = first; g <= last; ++g) {
                if (c.expected)
                    c.expected(dots[g]);
                else
                    dots[g] = m_defaults[g];
            }
            return dots;
        };
        const struct {
            int from, to; // from < 0: the character `to` alone
            bool all;
        } scopes[] = {{-1, 65, false}, {90, 80, false}, {-1, 3, true}};
        for (const auto& scope : scopes) {
            if (scope.from < 0)
                doc.selection().selectChar(scope.to);
            else
                doc.selection().selectRun(scope.from, scope.to);
            if (scope.all)
                document::editAll(doc, c.operation);
            else
                document::editSelected(doc, c.operation);
            const int first = scope.all ? 0 : doc.selection().scopeFirst();
            const int last = scope.all ? 255 : doc.selection().scopeLast();
            EXPECT_EQ(working(), expect(first, last)) << first << "-" << last;
            EXPECT_EQ(doc.undoStack()->count(), 1);
            doc.undoStack()->undo();
            EXPECT_EQ(working(), m_working);
            doc.undoStack()->clear();
        }
    }
}

// A command on the selection is a step of its glyphs even when no dot changes; one on every glyph is
// not recorded when nothing changed.
TEST_F(EditCommands, AStepOfTheSelectionIsKeptEvenWhenNothingChanges) {
    doc.selection().selectChar(32);
    document::editSelected(doc, GlyphOperation::Clear);
    document::editSelected(doc, GlyphOperation::Clear);
    EXPECT_EQ(doc.undoStack()->count(), 2);
    document::editAll(doc, GlyphOperation::Clear);
    document::editAll(doc, GlyphOperation::Clear);
    EXPECT_EQ(doc.undoStack()->count(), 3);
    EXPECT_EQ(working(), FontDots{});
}

TEST_F(EditCommands, CopyCutAndPasteCarryAGlyphOrARun) {
    // A run copied, pasted from the current character on; its end cut off at 255.
    doc.selection().selectRun(48, 57);
    document::copy(doc);
    EXPECT_EQ(doc.clipboard().glyphs(),
              std::vector<GlyphDots>(m_working.begin() + 48, m_working.begin() + 58));
    EXPECT_EQ(doc.undoStack()->count(), 0);
    doc.selection().selectChar(250);
    document::paste(doc);
    FontDots expected = m_working;
    std::copy(m_working.begin() + 48, m_working.begin() + 54, expected.begin() + 250);
    EXPECT_EQ(working(), expected);
    EXPECT_EQ(doc.undoStack()->count(), 1);

    // Onto a longer run the clipboard's run repeats; a shorter run takes its first glyphs.
    doc.selection().selectRun(100, 124);
    document::paste(doc);
    for (int g = 100; g <= 124; ++g)
        EXPECT_EQ(doc.glyphs()[g].Dots, m_working[48 + (g - 100) % 10]) << g;
    doc.selection().selectRun(0, 2);
    document::paste(doc);
    for (int g = 0; g <= 2; ++g)
        EXPECT_EQ(doc.glyphs()[g].Dots, m_working[48 + g]) << g;

    // Cut of one glyph: the clipboard is that glyph alone, which then fills a run; one step each.
    doc.undoStack()->clear();
    doc.selection().selectChar(65);
    document::cut(doc);
    EXPECT_EQ(doc.clipboard(), document::GlyphClipboard(m_working[65]));
    EXPECT_EQ(doc.glyphs()[65].Dots, GlyphDots{});
    doc.selection().selectRun(200, 203);
    document::paste(doc);
    for (int g = 200; g <= 203; ++g)
        EXPECT_EQ(doc.glyphs()[g].Dots, m_working[65]) << g;
    EXPECT_EQ(doc.undoStack()->count(), 2);
    // Undo leaves the clipboard as it is.
    doc.undoStack()->undo();
    doc.undoStack()->undo();
    EXPECT_EQ(doc.glyphs()[65].Dots, m_working[65]);
    EXPECT_EQ(doc.clipboard().glyph(), m_working[65]);
}

TEST_F(EditCommands, GlyphsFromElsewhereArePlacedFromTheCurrentCharacterAsFarAs255) {
    const std::vector<GlyphDots> glyphs(m_defaults.begin() + 10, m_defaults.begin() + 15);
    doc.selection().selectChar(100);
    EXPECT_EQ(document::placeGlyphs(doc, glyphs), QString());
    FontDots expected = m_working;
    std::copy(glyphs.begin(), glyphs.end(), expected.begin() + 100);
    EXPECT_EQ(working(), expected);

    doc.selection().selectChar(253);
    EXPECT_EQ(document::placeGlyphs(doc, glyphs),
              QStringLiteral("2 of the 5 glyphs pasted would pass character 255 and were left out."));
    std::copy(glyphs.begin(), glyphs.begin() + 3, expected.begin() + 253);
    EXPECT_EQ(working(), expected);
    EXPECT_EQ(doc.undoStack()->count(), 2);
    doc.undoStack()->undo();
    doc.undoStack()->undo();
    EXPECT_EQ(working(), m_working);
}

TEST_F(EditCommands, TheSelectedGlyphsGoOutWithTheirCodes) {
    doc.selection().selectRun(66, 64);
    const formats::glyphclip::CodedGlyphs run = document::selectedGlyphs(doc);
    ASSERT_EQ(run.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run[i].code, 64 + i);
        EXPECT_EQ(run[i].dots, m_working[64 + i]);
    }
    doc.selection().selectChar(255);
    const formats::glyphclip::CodedGlyphs one = document::selectedGlyphs(doc);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].code, 255);
}

} // namespace
