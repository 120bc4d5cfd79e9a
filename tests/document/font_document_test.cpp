// The font document alone, without a window: the edit path, its history, what it announces, and the
// font of the file the work came from.
#include <QDir>
#include <QSignalSpy>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "document/FontDocument.h"
#include "model/charnames.h"
#include "tests/support/fonts.h"

namespace {

using Table = FontDocument::Table;

struct Fonts {
    model::FontDots working{};
    model::FontDots defaults{};
    bool operator==(const Fonts&) const = default;
};

Fonts fontsOf(const FontDocument& document) {
    return {model::dotsOf(document.glyphs()), model::dotsOf(document.defaultGlyphs())};
}

// Every announcement the document makes, in order.
struct Announcements {
    explicit Announcements(FontDocument& document) {
        QObject::connect(&document, &FontDocument::glyphsChanged,
                         [this](const FontDocument::GlyphSet& set) { changed.push_back(set); });
        QObject::connect(&document, &FontDocument::glyphReturned,
                         [this](int glyph) { returned.push_back(glyph); });
    }
    FontDocument::GlyphSet all() const {
        FontDocument::GlyphSet set;
        for (const FontDocument::GlyphSet& one : changed)
            set |= one;
        return set;
    }
    void clear() {
        changed.clear();
        returned.clear();
    }
    std::vector<FontDocument::GlyphSet> changed;
    std::vector<int> returned;
};

model::GlyphDots randomGlyph(std::mt19937& rng) {
    model::GlyphDots dots{};
    for (auto& row : dots)
        for (auto& dot : row)
            dot = static_cast<std::uint8_t>(rng() & 1u);
    return dots;
}

// Random steps, undos and redos against a plain list of the states the fonts went through: after each
// action the fonts are the state the history stands at and the history holds one step per recorded
// change. A commit announces the glyphs whose dots changed in the step; an undo or a redo the glyphs
// its step kept, and names the one working glyph of a step that kept that alone. A step's kinds:
// glyphs of either font changed (some to the dots they have, which changes nothing), single dots,
// glyphs kept without a change (recorded all the same), and nothing at all (not recorded).
TEST(FontDocumentAlone, StepsUndoAndRedoFollowAListOfStates) {
    enum class Action { ChangeGlyphs, ChangeDots, KeepOnly, Nothing, Undo, Redo };
    struct State {
        Fonts fonts;
        FontDocument::GlyphSet kept; // of the step that led here
        int oneGlyph = -1;           // the working glyph, when the step kept it alone
    };
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        FontDocument document;
        Announcements told(document);
        std::vector<State> states{{fontsOf(document), {}, -1}};
        std::size_t at = 0;
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE(round);
            const auto action = static_cast<Action>(rng() % 6);
            told.clear();
            FontDocument::GlyphSet expected; // the announcement
            std::vector<int> returned;
            switch (action) {
            case Action::ChangeGlyphs:
            case Action::ChangeDots:
            case Action::KeepOnly: {
                document.openStep();
                State step;
                for (int i = 1 + int(rng() % 3); i > 0; --i) {
                    const Table table = rng() % 4 == 0 ? Table::Default : Table::Working;
                    const int glyph = int(rng() % model::kGlyphCount);
                    const model::GlyphDots now = document.font(table)[glyph].Dots;
                    if (action == Action::KeepOnly) {
                        document.keepGlyph(table, glyph);
                    } else if (action == Action::ChangeDots && table == Table::Working) {
                        const int r = int(rng() % model::kGlyphHeight);
                        const int c = int(rng() % model::kGlyphWidth);
                        document.changeDot(glyph, r, c, now[r][c] ? 0 : 1);
                    } else {
                        document.changeGlyph(table, glyph, rng() % 3 == 0 ? now : randomGlyph(rng));
                    }
                    const bool changed = document.font(table)[glyph].Dots != now;
                    const std::size_t slot = FontDocument::slotOf(table, glyph);
                    if (changed)
                        expected.set(slot);
                    if (changed || action == Action::KeepOnly)
                        step.kept.set(slot);
                }
                EXPECT_EQ(document.canUndo(), at > 0 || step.kept.any()) << "the open step can be taken back";
                document.commitStep();
                if (step.kept.any()) {
                    for (int g = 0; g < model::kGlyphCount && step.kept.count() == 1; ++g)
                        if (step.kept.test(FontDocument::slotOf(Table::Working, g)))
                            step.oneGlyph = g;
                    step.fonts = fontsOf(document);
                    states.resize(at + 1);
                    states.push_back(step);
                    ++at;
                }
                break;
            }
            case Action::Nothing:
                document.openStep();
                document.commitStep();
                break;
            case Action::Undo:
                document.undoStack()->undo();
                if (at > 0) {
                    expected = states[at].kept;
                    if (states[at].oneGlyph >= 0)
                        returned = {states[at].oneGlyph};
                    --at;
                }
                break;
            case Action::Redo:
                document.undoStack()->redo();
                if (at + 1 < states.size()) {
                    ++at;
                    expected = states[at].kept;
                    if (states[at].oneGlyph >= 0)
                        returned = {states[at].oneGlyph};
                }
                break;
            }
            ASSERT_TRUE(fontsOf(document) == states[at].fonts);
            EXPECT_EQ(document.undoStack()->count(), int(states.size()) - 1);
            EXPECT_EQ(document.undoStack()->index(), int(at));
            EXPECT_EQ(document.canUndo(), at > 0);
            EXPECT_EQ(document.canRedo(), at + 1 < states.size());
            EXPECT_EQ(told.changed.size(), expected.any() ? 1u : 0u) << "one announcement an action";
            EXPECT_EQ(told.all(), expected);
            EXPECT_EQ(told.returned, returned);
        }
    }
}

// Announcements within a step: announceChanges() tells the glyphs changed since the last announcement
// and no others, commitStep() tells the rest; a step opened again goes on with the one open, so the
// whole is one step; each openStep() is announced before it, and the undo state when the open step
// first keeps a glyph.
TEST(FontDocumentAlone, AStepAnnouncesAsItGoesAndIsRecordedOnce) {
    FontDocument document;
    Announcements told(document);
    QSignalSpy opening(&document, &FontDocument::stepOpening);
    QSignalSpy undoState(&document, &FontDocument::undoStateChanged);
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<int> announced; // working glyphs, in one announcement; empty: none
        bool undoStateTold;         // undoStateChanged

    } steps[] = {
        {"open", [&] { document.openStep(); }, {}, false},
        {"first dot", [&] { document.changeDot(17, 0, 0, 1); }, {}, true},
        {"shown", [&] { document.announceChanges(); }, {17}, false},
        {"shown again: nothing new", [&] { document.announceChanges(); }, {}, false},
        {"opened again: the same step", [&] { document.openStep(); }, {}, false},
        {"two more glyphs",
         [&] {
             document.changeDot(18, 1, 1, 1);
             document.changeDot(17, 2, 2, 1);
         },
         {},
         false},
        {"committed", [&] { document.commitStep(); }, {17, 18}, true},
        {"a step of nothing",
         [&] {
             document.openStep();
             document.commitStep();
         },
         {},
         true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        told.clear();
        undoState.clear();
        step.act();
        FontDocument::GlyphSet expected;
        for (const int g : step.announced)
            expected.set(FontDocument::slotOf(Table::Working, g));
        EXPECT_EQ(told.changed.size(), step.announced.empty() ? 0u : 1u);
        EXPECT_EQ(told.all(), expected);
        EXPECT_EQ(!undoState.isEmpty(), step.undoStateTold);
    }
    EXPECT_EQ(opening.size(), 3) << "each openStep() is announced";
    EXPECT_EQ(document.undoStack()->count(), 1);
    document.undoStack()->undo();
    EXPECT_TRUE(model::dotsOf(document.glyphs()) == model::FontDots{});
}

// A stroke kept open across events ends when a new step opens: the window ends it from stepOpening(),
// and the new step is one of its own.
TEST(FontDocumentAlone, AStepOpeningEndsAStepKeptOpen) {
    FontDocument document;
    bool strokeUnderWay = false;
    QObject::connect(&document, &FontDocument::stepOpening, [&] {
        if (strokeUnderWay) {
            strokeUnderWay = false;
            document.commitStep();
        }
    });
    document.openStep();
    strokeUnderWay = true;
    document.changeDot(5, 3, 3, 1);
    document.replaceFont(testsupport::filledFont(1));
    EXPECT_EQ(document.undoStack()->count(), 2);
    document.undoStack()->undo();
    EXPECT_EQ(document.glyphs()[5].Dots[3][3], 1);
    EXPECT_EQ(model::dotsOf(document.glyphs())[6], model::GlyphDots{});
}

// Modified means: the working font differs from the font of the file the work came from. The file
// font is the blank font of no file until one is given; matchFile takes the working font as the
// file's, under the file's absolute name; each change of it is announced; undo back to the file's
// dots is not modified.
TEST(FontDocumentAlone, ModifiedIsTheWorkingFontAgainstTheFileFont) {
    FontDocument document;
    QSignalSpy fileFont(&document, &FontDocument::fileFontChanged);
    const model::FontDots file = testsupport::randomFont(3);
    const auto change = [&](int glyph) {
        document.openStep();
        model::GlyphDots dots = document.glyphs()[glyph].Dots;
        dots[0][0] ^= 1;
        document.changeGlyph(Table::Working, glyph, dots);
        document.commitStep();
    };
    const struct {
        const char* what;
        std::function<void()> act;
        bool modified;
        int differing;
        QString fileName;
        int fileFontSignals;
    } rows[] = {
        {"a new document", [] {}, false, 0, QString(), 0},
        {"one glyph changed", [&] { change(65); }, true, 1, QString(), 0},
        {"a second", [&] { change(66); }, true, 2, QString(), 0},
        {"a default glyph changed: not the work",
         [&] {
             document.openStep();
             document.changeGlyph(Table::Default, 7, file[7]);
             document.commitStep();
         },
         true, 2, QString(), 0},
        {"undone back to the blank font",
         [&] {
             document.undoStack()->undo();
             document.undoStack()->undo();
             document.undoStack()->undo();
         },
         false, 0, QString(), 0},
        {"a file font of other dots", [&] { document.setFileFont(file, QStringLiteral("f.8xfont")); }, true,
         [&] {
             int n = 0;
             for (const auto& glyph : file)
                 n += glyph != model::GlyphDots{} ? 1 : 0;
             return n;
         }(),
         QDir::current().absoluteFilePath(QStringLiteral("f.8xfont")), 1},
        {"the file read", [&] { document.replaceFont(file, &file); }, false, 0,
         QDir::current().absoluteFilePath(QStringLiteral("f.8xfont")), 0},
        {"changed, then written to another file",
         [&] {
             change(0);
             document.matchFile(QStringLiteral("/tmp/g.8xfont"));
         },
         false, 0, QStringLiteral("/tmp/g.8xfont"), 1},
        {"undo after the write: modified again", [&] { document.undoStack()->undo(); }, true, 1,
         QStringLiteral("/tmp/g.8xfont"), 0},
        {"no file again", [&] { document.setFileFont(model::dotsOf(document.glyphs()), QString()); }, false,
         0, QString(), 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        fileFont.clear();
        row.act();
        EXPECT_EQ(document.modified(), row.modified);
        EXPECT_EQ(document.glyphsDiffering(), row.differing);
        EXPECT_EQ(document.fileName(), row.fileName);
        EXPECT_EQ(fileFont.size(), row.fileFontSignals);
    }
}

// Both fonts start blank with every glyph named; replaceFont keeps the names.
TEST(FontDocumentAlone, GlyphsAreNamedAndKeepTheirNames) {
    FontDocument document;
    const model::FontDots defaults = testsupport::sampleFont();
    document.replaceFont(testsupport::randomFont(4), &defaults);
    for (int g = 0; g < model::kGlyphCount; ++g) {
        EXPECT_EQ(document.glyphs()[g].Name, model::kCharNames[g]);
        EXPECT_EQ(document.defaultGlyphs()[g].Name, model::kCharNames[g]);
    }
    EXPECT_TRUE(model::dotsOf(document.defaultGlyphs()) == testsupport::sampleFont());
}

} // namespace
