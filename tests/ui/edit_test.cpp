// The glyph operations on the current glyph and on all glyphs, as the user reaches them: handlers,
// speed buttons and the ALL submenu; checked on the font tables and on both views' rasters.
#include <QAction>
#include <QTest>
#include <functional>
#include <string>

#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "model/charnames.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/view_checks.h"

namespace {

using model::FontDots;
using model::GlyphDots;
using viewchecks::kBlack;
using viewchecks::kWhite;

// The character the single-glyph cases work on: sheet row 2, column 5.
constexpr int kChar = 37;

// Two unrelated fonts, so that the working font can differ from the default one everywhere.
FontDots fontA() {
    // Modulo 5 the sum comes down to 2g + r plus the last product, and remainders 0 and 1 set the
    // dot. For glyph 37 the first term leaves 4 and g / 7 is 5, so the column drops out: rows 1, 2
    // and 6 are full and the other rows are empty.
    FontDots font{};
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                font[g][r][c] = (g * 37 + r * 11 + c * 5 + (g / 7) * r * c) % 5 < 2 ? 1 : 0;
    return font;
}

// Modulo 3 the sum comes down to g * (r + 1) + c. Glyph 0 therefore has columns 0 and 3 set in
// each row, while glyph 37 has slanting lines where r + c + 1 is a multiple of 3.
FontDots fontB() {
    FontDots font{};
    for (int g = 0; g < 256; ++g)
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                font[g][r][c] = (g * 13 + r * 3 + c * 7 + g * r) % 3 == 0 ? 1 : 0;
    return font;
}

// A glyph with no symmetry at all, so every transform shows.
const GlyphDots kAsymmetric = {{
    {1, 1, 1, 1, 0},
    {1, 0, 0, 0, 1},
    {1, 1, 1, 1, 0},
    {1, 0, 1, 0, 0},
    {1, 0, 0, 1, 0},
    {1, 0, 0, 0, 1},
    {0, 0, 0, 0, 1},
}};

// Builds a glyph by asking the callback for each target dot, so the transforms below say where a
// dot comes from, not where it goes. The result is a separate glyph, so the old dots stay readable
// whatever the order of the loops.
GlyphDots mapped(const std::function<std::uint8_t(int r, int c)>& dot) {
    GlyphDots result{};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            result[r][c] = dot(r, c);
    return result;
}

GlyphDots cleared(const GlyphDots&) {
    return GlyphDots{};
}
// A nonzero dot counts as set and becomes 0, so the result holds just 0 and 1.
GlyphDots inverted(const GlyphDots& g) {
    return mapped([&](int r, int c) { return std::uint8_t(g[r][c] ? 0 : 1); });
}
// Column c takes column 4 - c: 11110 becomes 01111, and column 2 stays in place.
GlyphDots mirroredLeftRight(const GlyphDots& g) {
    return mapped([&](int r, int c) { return g[r][4 - c]; });
}
// Row r takes row 6 - r; row 3 is the middle one and stays.
GlyphDots mirroredTopBottom(const GlyphDots& g) {
    return mapped([&](int r, int c) { return g[6 - r][c]; });
}
// Half a turn is both mirrorings together: the top row of kAsymmetric becomes its bottom row 00001
// read backwards, 10000.
GlyphDots turned(const GlyphDots& g) {
    return mapped([&](int r, int c) { return g[6 - r][4 - c]; });
}
// Bold: a dot is set where it was or where its left neighbour was.
GlyphDots emboldened(const GlyphDots& g) {
    // The neighbour is read from the old glyph, so a dot grows by one column and does not run on
    // to the right: 10001 becomes 11001. The test c > 0 keeps column 0 from reading before its
    // row.
    return mapped([&](int r, int c) { return std::uint8_t(g[r][c] || (c > 0 && g[r][c - 1]) ? 1 : 0); });
}
// Moved by one dot; what leaves the cell is dropped.
GlyphDots movedBy(const GlyphDots& g, int dr, int dc) {
    return mapped([&](int r, int c) {
        // The source is the target minus the move. With dr = -1, row 0 takes row 1, and row 6
        // would take row 7, which is outside and gives a clear dot.
        const int fromR = r - dr, fromC = c - dc;
        return fromR >= 0 && fromR < 7 && fromC >= 0 && fromC < 5 ? g[fromR][fromC] : std::uint8_t{0};
    });
}

// Compares a view's raster with what it must show: inside the dot squares (sheet) or cells
// (editor) the given dots in black and white, everywhere else the pixels it held before.
// Returns the first difference in words, or nothing.
std::string sheetDifference(const TForm1& form, const QImage& before, const FontDots& font) {
    const int d = form.DotSize;
    // The pitch: one dot square and the grid line before it. The sheet is 16 glyphs of 5 dots
    // across and 16 of 7 dots down, hence 80 and 112 pitches, plus one pixel for the closing grid
    // line.
    const int p = d + 1;
    const QImage& now = form.Image1->raster();
    for (int y = 0; y < 112 * p + 1; ++y)
        for (int x = 0; x < 80 * p + 1; ++x) {
            // The earlier picture must have been taken at the same dot size, since its grid pixels
            // are looked up at the same places.
            QRgb want = before.pixel(x, y);
            if (x % p != 0 && y % p != 0) {
                // X and Y count dots over the whole sheet. X = 27, Y = 14 is glyph 16 * 2 + 5 =
                // 37, row 0, column 2.
                const int X = x / p, Y = y / p;
                want = font[16 * (Y / 7) + X / 5][Y % 7][X % 5] ? kBlack : kWhite;
            }
            if (now.pixel(x, y) != want)
                return "sheet pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    // Callers compare with the empty string, so a failure prints the place of the first wrong
    // pixel.
    return {};
}

// The pitch here is fixed at 30 pixels, so 5 columns and 7 rows with the closing line give 151 by
// 211. Pixel (100, 70) lies in column 3, row 2; pixels at multiples of 30 are lines and have to
// keep their old colour.
std::string editorDifference(const TForm1& form, const QImage& before, const GlyphDots& glyph) {
    const QImage& now = form.Image2->raster();
    for (int y = 0; y < 211; ++y)
        for (int x = 0; x < 151; ++x) {
            QRgb want = before.pixel(x, y);
            if (x % 30 != 0 && y % 30 != 0)
                want = glyph[y / 30][x / 30] ? kBlack : kWhite;
            if (now.pixel(x, y) != want)
                return "editor pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    return {};
}

// Everything an operation could change.
struct Snapshot {
    FontDots glyphs;
    FontDots defaults;
    std::vector<std::string> names;
    std::vector<std::string> defaultNames;
    GlyphDots clip;
    QImage sheet;
    QImage editor;
    int current;
    QString caption;

    // Holds copies, so that later commands on the form leave it as it was. Take it after the form
    // is drawn and before the command under test; a QImage copy keeps its pixels when the other
    // one is painted on.
    explicit Snapshot(const TForm1& form)
        : glyphs(model::dotsOf(form.Glyphs)), defaults(model::dotsOf(form.DefaultGlyphs)),
          clip(form.ClipDots()), sheet(form.Image1->raster()), editor(form.Image2->raster()),
          current(form.CurrentChar), caption(form.Label1->caption()) {
        for (int g = 0; g < 256; ++g) {
            names.push_back(form.Glyphs[g].Name);
            defaultNames.push_back(form.DefaultGlyphs[g].Name);
        }
    }
};

// Operations work on dots, so the names in both tables have to match the built-in list afterwards,
// also where a glyph was pasted or restored.
void expectNamesAsBuilt(const TForm1& form) {
    for (int g = 0; g < 256; ++g) {
        EXPECT_EQ(form.Glyphs[g].Name, model::kCharNames[g]) << g;
        EXPECT_EQ(form.DefaultGlyphs[g].Name, model::kCharNames[g]) << g;
    }
}

class EditCommands : public EditorFixture {
protected:
    // Starts with font A as the start-up font; the working font then holds `working`, shown, and
    // kChar is current.
    TForm1& startWith(const FontDots& working) {
        // The file has to be there before start(), which takes it as the default font. This is
        // EXPECT because the ASSERT macros need a function that returns void.
        EXPECT_TRUE(formats::fonttext::write(path("default.8xfont"), fontA()).ok());
        TForm1& f = start();
        EXPECT_TRUE(seam.messages().empty());
        // The table is filled directly, so the sheet is redrawn and the glyph selected afterwards
        // to bring both rasters in line with it.
        model::setDots(f.Glyphs, working);
        f.DrawSheet();
        f.SelectChar(kChar);
        // From here on the seam records the calls of the command under test alone.
        seam.clear();
        return f;
    }
};

// ---- Single-glyph operations ----

struct SingleOp {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Pointers to members let one table serve the new form that each test starts.
    void (TForm1::*handler)();
    platform::SpeedButton* TForm1::*button; // nullptr: no speed button
    // The new dots from the old ones, the default glyph and the clipboard.
    std::function<GlyphDots(const GlyphDots& old, const GlyphDots& def, const GlyphDots& clip)> result;
    bool takesClipboard; // the clipboard takes the old dots
};

// The expected dots come from the plain functions above, not from the editor's own code. Cut and
// Copy are the two rows that fill the clipboard; Paste reads it and leaves it as it is.
const SingleOp kSingleOps[] = {
    {"Cut", &TForm1::CutC1Click, nullptr, [](auto&, auto&, auto&) { return GlyphDots{}; }, true},
    {"Copy", &TForm1::CopyC1Click, nullptr, [](auto& old, auto&, auto&) { return old; }, true},
    {"Paste", &TForm1::PasteV1Click, nullptr, [](auto&, auto&, auto& clip) { return clip; }, false},
    {"Default", &TForm1::DefaultZ1Click, &TForm1::SpeedButton4, [](auto&, auto& def, auto&) { return def; },
     false},
    {"Clear", &TForm1::ClearQ1Click, &TForm1::SpeedButton5,
     [](auto& old, auto&, auto&) { return cleared(old); }, false},
    {"Inverse", &TForm1::InverseR1Click, &TForm1::SpeedButton6,
     [](auto& old, auto&, auto&) { return inverted(old); }, false},
    {"Bold", &TForm1::BoldB1Click, nullptr, [](auto& old, auto&, auto&) { return emboldened(old); }, false},
    {"FlipH", &TForm1::FlipHorizontal1Click, &TForm1::SpeedButton7,
     [](auto& old, auto&, auto&) { return mirroredLeftRight(old); }, false},
    {"Rotate", &TForm1::Rotate180Y1Click, &TForm1::SpeedButton8,
     [](auto& old, auto&, auto&) { return turned(old); }, false},
    {"FlipV", &TForm1::FlipVertical1Click, &TForm1::SpeedButton9,
     [](auto& old, auto&, auto&) { return mirroredTopBottom(old); }, false},
    {"MoveUp", &TForm1::UpU1Click, nullptr, [](auto& old, auto&, auto&) { return movedBy(old, -1, 0); },
     false},
    {"MoveDown", &TForm1::DownD1Click, nullptr, [](auto& old, auto&, auto&) { return movedBy(old, 1, 0); },
     false},
    {"MoveLeft", &TForm1::LeftL1Click, nullptr, [](auto& old, auto&, auto&) { return movedBy(old, 0, -1); },
     false},
    {"MoveRight", &TForm1::RightR1Click, nullptr, [](auto& old, auto&, auto&) { return movedBy(old, 0, 1); },
     false},
};

// Points into kSingleOps, which lives as long as the program does.
struct SingleCase {
    const SingleOp* op;
    bool viaButton;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SingleCase; it words the parameter in failure reports.
void PrintTo(const SingleCase& test, std::ostream* out) {
    *out << test.op->name << (test.viaButton ? " by its button" : " by its handler");
}

// An operation runs by its handler, and once more by a click if it has a speed button: 14
// operations, 6 of them with buttons, give 20 cases. The loop takes op by reference because its
// address is kept; the address of a loop copy would dangle.
std::vector<SingleCase> singleCases() {
    std::vector<SingleCase> cases;
    for (const SingleOp& op : kSingleOps) {
        cases.push_back({&op, false});
        if (op.button)
            cases.push_back({&op, true});
    }
    return cases;
}

class SingleGlyph : public EditCommands, public ::testing::WithParamInterface<SingleCase> {};

// Runs one operation on a glyph without symmetry inside a font that differs from the default one,
// then checks all it could have touched: both tables, clipboard, names, selection, caption and the
// two rasters.
TEST_P(SingleGlyph, ChangesOnlyTheCurrentGlyphAndRepaintsIt) {
    const SingleOp& op = *GetParam().op;
    FontDots working = fontB();
    working[kChar] = kAsymmetric;
    TForm1& f = startWith(working);
    const Snapshot before(f);
    // If the default glyph equalled the old dots, Default could do nothing and still pass.
    ASSERT_NE(before.defaults[kChar], kAsymmetric);
    ASSERT_EQ(before.clip, GlyphDots{}); // so Paste shows that a fresh clipboard clears

    // The click also covers the connection from button to handler; the other branch calls the
    // handler by itself.
    if (GetParam().viaButton)
        QTest::mouseClick(f.*op.button, Qt::LeftButton);
    else
        (f.*op.handler)();

    // The whole font is compared with one glyph replaced, so a stray change to a neighbour shows
    // up too.
    FontDots expected = before.glyphs;
    expected[kChar] = op.result(kAsymmetric, before.defaults[kChar], before.clip);
    EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
    EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), before.defaults);
    EXPECT_EQ(f.ClipDots(), op.takesClipboard ? kAsymmetric : before.clip);
    expectNamesAsBuilt(f);
    EXPECT_EQ(f.CurrentChar, kChar);
    EXPECT_EQ(f.Label1->caption(), before.caption);
    // The frame, the grids and every other glyph stay; the glyph's squares and cells show its dots.
    EXPECT_EQ(sheetDifference(f, before.sheet, expected), "");
    EXPECT_EQ(editorDifference(f, before.editor, expected[kChar]), "");
    EXPECT_TRUE(seam.calls.empty()); // nothing asks
}

// Gives names such as CutHandler and ClearButton; GoogleTest refuses duplicates and characters
// other than letters, digits and underscores.
std::string singleName(const ::testing::TestParamInfo<SingleCase>& test) {
    return std::string(test.param.op->name) + (test.param.viaButton ? "Button" : "Handler");
}

INSTANTIATE_TEST_SUITE_P(Ops, SingleGlyph, ::testing::ValuesIn(singleCases()), singleName);

TEST_F(EditCommands, PasteKeepsTheClipboardSoEveryPasteGivesTheSameDots) {
    FontDots working = fontB();
    working[kChar] = kAsymmetric;
    TForm1& f = startWith(working);

    f.CopyC1Click();
    for (int target : {50, 51, 200}) {
        SCOPED_TRACE(target);
        f.SelectChar(target);
        // Taken after the selection and before the paste, so the grid lines are compared with this
        // target's own picture.
        const QImage editor = f.Image2->raster();
        f.PasteV1Click();
        EXPECT_EQ(f.Glyphs[target].Dots, kAsymmetric);
        EXPECT_EQ(f.ClipDots(), kAsymmetric);
        EXPECT_EQ(editorDifference(f, editor, kAsymmetric), "");
    }
    // The source glyph is no target, so Copy and the three pastes must have left it alone.
    EXPECT_EQ(f.Glyphs[kChar].Dots, kAsymmetric);
}

TEST_F(EditCommands, CutThenPasteOnAnotherCharacterMovesTheDots) {
    FontDots working = fontB();
    working[kChar] = kAsymmetric;
    TForm1& f = startWith(working);

    f.CutC1Click();
    EXPECT_EQ(f.Glyphs[kChar].Dots, GlyphDots{});
    f.SelectChar(90);
    f.PasteV1Click();

    // Built from the font as it was before the cut: the source is cleared, glyph 90 filled, the
    // other 254 unchanged.
    FontDots expected = working;
    expected[kChar] = GlyphDots{};
    expected[90] = kAsymmetric;
    EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
    expectNamesAsBuilt(f);
    // The caption is the character's number, two spaces and its name.
    EXPECT_EQ(f.Label1->caption(), QStringLiteral("90  ") + QString::fromLatin1(model::kCharNames[90]));
    // The current raster serves as its own earlier picture here, so the grid passes by itself and
    // the dot squares are what is checked.
    EXPECT_EQ(sheetDifference(f, f.Image1->raster(), expected), "");
}

TEST_F(EditCommands, DefaultRestoresTheLastFontTextFileNotTheDecompiledFont) {
    ASSERT_TRUE(formats::fonttext::write(path("a.8xfont"), fontA()).ok());
    ASSERT_TRUE(formats::compiled::write(path("b.8xp"), fontB(), "FONTB").ok());
    TForm1& f = start(); // no start-up font: both tables clear
    f.SelectChar(kChar);

    // With no font text file loaded the default glyph is clear.
    f.InverseR1Click();
    // The inverse has just set all 35 dots of a clear glyph, so an empty result can come from this
    // call alone.
    f.DefaultZ1Click();
    EXPECT_EQ(f.Glyphs[kChar].Dots, GlyphDots{});

    // The order matters: the text file fills both tables, then the compiled font replaces the
    // working one and leaves the default.
    f.LoadFontFile(path("a.8xfont"));
    f.DecompileFont(path("b.8xp"));
    f.SelectChar(kChar);
    ASSERT_EQ(model::dotsOf(f.Glyphs), fontB());
    const QImage editor = f.Image2->raster();

    QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
    FontDots expected = fontB();
    expected[kChar] = fontA()[kChar];
    EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
    EXPECT_EQ(editorDifference(f, editor, fontA()[kChar]), "");

    // The ALL commands ask first, so the answer must be queued before the trigger.
    seam.messageAnswers = {platform::Answer::Ok};
    f.DefaultAll1->trigger();
    EXPECT_EQ(model::dotsOf(f.Glyphs), fontA());
    EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), fontA());
}

// ---- All-glyph operations ----

struct AllOp {
    const char* name;
    QAction* TForm1::*item;
    // Takes no clipboard, unlike SingleOp: Cut, Copy and Paste have no row in this table.
    std::function<GlyphDots(const GlyphDots& old, const GlyphDots& def)> result;
};

const AllOp kAllOps[] = {
    {"Default", &TForm1::DefaultAll1, [](auto&, auto& def) { return def; }},
    {"Clear", &TForm1::ClearAll1, [](auto& old, auto&) { return cleared(old); }},
    {"Inverse", &TForm1::InverseAll1, [](auto& old, auto&) { return inverted(old); }},
    {"Bold", &TForm1::BoldAll1, [](auto& old, auto&) { return emboldened(old); }},
    {"FlipH", &TForm1::FlipHorizontal2, [](auto& old, auto&) { return mirroredLeftRight(old); }},
    {"FlipV", &TForm1::FlipVertical2, [](auto& old, auto&) { return mirroredTopBottom(old); }},
    {"Rotate", &TForm1::Rotate1801, [](auto& old, auto&) { return turned(old); }},
    {"MoveUp", &TForm1::MoveUp1, [](auto& old, auto&) { return movedBy(old, -1, 0); }},
    {"MoveDown", &TForm1::MoveDown1, [](auto& old, auto&) { return movedBy(old, 1, 0); }},
    {"MoveLeft", &TForm1::MoveLeft1, [](auto& old, auto&) { return movedBy(old, 0, -1); }},
    {"MoveRight", &TForm1::MoveRight1, [](auto& old, auto&) { return movedBy(old, 0, 1); }},
};

void PrintTo(const AllOp& op, std::ostream* out) {
    *out << op.name << " all";
}

class AllGlyphs : public EditCommands, public ::testing::WithParamInterface<AllOp> {
protected:
    // Checks that the command asked exactly once, with the form as owner. A failed ASSERT leaves
    // just this helper, not the calling test, which then goes on with its own checks.
    void expectConfirmationAsked() {
        ASSERT_EQ(seam.calls.size(), 1u);
        const platform::MessageRequest& box = seam.calls[0].message;
        EXPECT_EQ(seam.calls[0].kind, ScriptedSeam::Kind::Message);
        EXPECT_EQ(box.owner, form.get());
        EXPECT_EQ(box.text, QStringLiteral("Is it all right?"));
        EXPECT_EQ(box.caption, QStringLiteral("Confirmation"));
        EXPECT_EQ(box.buttons, platform::Buttons::OkCancel);
        EXPECT_EQ(box.icon, platform::Icon::None);
    }
};

// The rasters are compared whole, so even a repaint that left other pixels would fail.
TEST_P(AllGlyphs, CancelChangesNothing) {
    TForm1& f = startWith(fontB());
    const Snapshot before(f);

    seam.messageAnswers = {platform::Answer::Cancel};
    (f.*GetParam().item)->trigger();

    expectConfirmationAsked();
    EXPECT_EQ(model::dotsOf(f.Glyphs), before.glyphs);
    EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), before.defaults);
    EXPECT_TRUE(f.Image1->raster() == before.sheet);
    EXPECT_TRUE(f.Image2->raster() == before.editor);
    EXPECT_EQ(f.CurrentChar, before.current);
    EXPECT_EQ(f.Label1->caption(), before.caption);
}

TEST_P(AllGlyphs, OkChangesEveryGlyphAndShowsTheCurrentOneAgain) {
    TForm1& f = startWith(fontB());
    const Snapshot before(f);

    seam.messageAnswers = {platform::Answer::Ok};
    (f.*GetParam().item)->trigger();

    expectConfirmationAsked();
    // Starts without values; the loop fills all 256 glyphs, each from its own old dots and its own
    // default.
    FontDots expected;
    for (int g = 0; g < 256; ++g)
        expected[g] = GetParam().result(before.glyphs[g], before.defaults[g]);
    EXPECT_EQ(model::dotsOf(f.Glyphs), expected);
    EXPECT_EQ(model::dotsOf(f.DefaultGlyphs), before.defaults);
    EXPECT_EQ(f.ClipDots(), before.clip);
    expectNamesAsBuilt(f);
    EXPECT_EQ(f.CurrentChar, kChar);
    EXPECT_EQ(f.Label1->caption(), before.caption);
    EXPECT_EQ(sheetDifference(f, before.sheet, expected), "");
    EXPECT_EQ(editorDifference(f, before.editor, expected[kChar]), "");
}

std::string allName(const ::testing::TestParamInfo<AllOp>& test) {
    return test.param.name;
}

INSTANTIATE_TEST_SUITE_P(Ops, AllGlyphs, ::testing::ValuesIn(kAllOps), allName);

TEST_F(EditCommands, InverseAllTwiceGivesTheFontBack) {
    TForm1& f = startWith(fontB());
    const Snapshot before(f);

    // One answer for each of the two calls, taken in turn.
    seam.messageAnswers = {platform::Answer::Ok, platform::Answer::Ok};
    f.InverseAll1Click();
    // Without this, an inverse that did nothing would pass the comparison below.
    ASSERT_NE(model::dotsOf(f.Glyphs), before.glyphs);
    f.InverseAll1Click();

    EXPECT_EQ(model::dotsOf(f.Glyphs), before.glyphs);
    EXPECT_TRUE(f.Image1->raster() == before.sheet);
    EXPECT_TRUE(f.Image2->raster() == before.editor);
}

} // namespace
