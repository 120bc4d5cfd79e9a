// The menu bar: its whole tree, the check marks, and the Edit shortcuts as real key presses.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <functional>
#include <map>
#include <string>

#include "formats/fonttext.h"
#include "tests/support/editor_fixture.h"

namespace {

// One menu entry, flattened so that a whole tree fits in a vector. The parent is the object name
// of the entry whose submenu holds it, or MainMenu1 for the bar itself. Both kTree and collect
// fill the fields by position, so a change in their order has to be made in both places.
struct Item {
    std::string parent;
    std::string name;
    std::string caption; // "-" for a separator
    std::string shortcut;
    bool checkable;
    bool checked;
    bool submenu;

    // Compares every field, so a changed caption, shortcut or check state alone is enough to make
    // an entry differ.
    bool operator==(const Item&) const = default;
};

// GoogleTest picks this operator up when it prints a failed comparison. Without it the two entries
// would show as raw bytes. The check state is printed only for checkable entries.
std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << item.parent << " > " << item.name << " \"" << item.caption << "\" [" << item.shortcut << "]"
               << (item.checkable ? (item.checked ? " checked" : " unchecked") : "")
               << (item.submenu ? " submenu" : "");
}

// The menu as the user meets it, at start.
const std::vector<Item> kTree = {
    {"MainMenu1", "FileF1", "File(&F)", "", false, false, true},
    {"FileF1", "Open1", "Open(&O)...", "", false, false, false},
    {"FileF1", "SaveS1", "Save As(&S)...", "", false, false, false},
    {"FileF1", "N3", "-", "", false, false, false},
    {"FileF1", "CombileC1", "Compile(&C)...", "", false, false, false},
    {"FileF1", "DecompileD1", "Decompile(&D)...", "", false, false, false},
    {"FileF1", "ImportI1", "Import(&I)...", "", false, false, false},
    {"FileF1", "CompareWithW1", "Compare With(&W)...", "", true, false, false},
    {"FileF1", "N1", "-", "", false, false, false},
    {"FileF1", "SavetoBMP1", "Save As BMP(&B)", "", false, false, true},
    {"SavetoBMP1", "N1001", "&100%...", "", false, false, false},
    {"SavetoBMP1", "N2001", "&200%...", "", false, false, false},
    {"SavetoBMP1", "N3001", "&300%...", "", false, false, false},
    {"SavetoBMP1", "N4001", "&400%...", "", false, false, false},
    {"SavetoBMP1", "N1bitbitmap1", "&Monochro BMP", "", true, true, false},
    {"FileF1", "Saveto1", "Save As ASM(&A)", "", false, false, true},
    {"Saveto1", "RightalignedR1", "Right aligned(&R)...", "", false, false, false},
    {"Saveto1", "LeftalignedL1", "Left aligned(&L)...", "", false, false, false},
    {"FileF1", "ExportE1", "Export(&E)", "", false, false, true},
    {"ExportE1", "BDFFontB1", "BDF Font(&B)...", "", false, false, false},
    {"ExportE1", "BDFCalculatorOrder1", "BDF Font (Calculator Order)(&O)...", "", false, false, false},
    {"ExportE1", "CHeaderC1", "C Header(&C)...", "", false, false, false},
    {"ExportE1", "HexLinesH1", "Hex Lines(&H)...", "", false, false, false},
    {"ExportE1", "PNGSheetP1", "PNG Sheet(&P)...", "", false, false, false},
    {"ExportE1", "CompileToT1", "Compile To(&T)...", "", false, false, false},
    {"FileF1", "SendtoCalculatorL1", "Send to Calculator(&L)...", "", false, false, false},
    {"FileF1", "ReceivefromCalculatorR1", "Receive from Calculator(&R)...", "", false, false, false},
    {"FileF1", "N2", "-", "", false, false, false},
    {"FileF1", "Exit1", "Exit(&X)", "", false, false, false},
    {"MainMenu1", "EditE1", "Edit(&E)", "", false, false, true},
    {"EditE1", "UndoU1", "Undo(&U)", "Ctrl+Z", false, false, false},
    {"EditE1", "RedoO1", "Redo(&O)", "Ctrl+Shift+Z", false, false, false},
    {"EditE1", "N9", "-", "", false, false, false},
    {"EditE1", "CutC1", "Cut(&X)", "Ctrl+X", false, false, false},
    {"EditE1", "CopyC1", "Copy(&C)", "Ctrl+C", false, false, false},
    {"EditE1", "PasteV1", "Paste(&V)", "Ctrl+V", false, false, false},
    {"EditE1", "CopytoOtherProgramsE1", "Copy to Other Programs(&E)", "Ctrl+Shift+C", false, false, false},
    {"EditE1", "PastefromOtherProgramsI1", "Paste from Other Programs(&I)", "Ctrl+Shift+V", false, false,
     false},
    {"EditE1", "N4", "-", "", false, false, false},
    {"EditE1", "DefaultZ1", "Default(&D)", "Ctrl+D", false, false, false},
    {"EditE1", "ClearQ1", "Clear(&Q)", "Ctrl+Q", false, false, false},
    {"EditE1", "InverseR1", "Inverse(&R)", "Ctrl+R", false, false, false},
    {"EditE1", "BoldB1", "Bold(&B)", "Ctrl+B", false, false, false},
    {"EditE1", "N7", "-", "", false, false, false},
    {"EditE1", "FlipHorizontal1", "Flip Horizontal(&H)", "Ctrl+H", false, false, false},
    {"EditE1", "FlipVertical1", "Flip Vertical(&T)", "Ctrl+T", false, false, false},
    {"EditE1", "Rotate180Y1", "Rotate 180(&Y)", "Ctrl+Y", false, false, false},
    {"EditE1", "N5", "-", "", false, false, false},
    {"EditE1", "ALLA1", "ALL(&A)", "", false, false, true},
    {"ALLA1", "DefaultAll1", "Default...", "", false, false, false},
    {"ALLA1", "ClearAll1", "Clear...", "", false, false, false},
    {"ALLA1", "InverseAll1", "Inverse...", "", false, false, false},
    {"ALLA1", "BoldAll1", "Bold(&B)...", "", false, false, false},
    {"ALLA1", "N8", "-", "", false, false, false},
    {"ALLA1", "FlipHorizontal2", "Flip Horizontal...", "", false, false, false},
    {"ALLA1", "FlipVertical2", "Flip Vertical...", "", false, false, false},
    {"ALLA1", "Rotate1801", "Rotate 180...", "", false, false, false},
    {"ALLA1", "N10", "-", "", false, false, false},
    {"ALLA1", "MoveUp1", "Move Up...", "", false, false, false},
    {"ALLA1", "MoveDown1", "Move Down...", "", false, false, false},
    {"ALLA1", "MoveLeft1", "Move Left...", "", false, false, false},
    {"ALLA1", "MoveRight1", "Move Right...", "", false, false, false},
    {"EditE1", "N6", "-", "", false, false, false},
    {"EditE1", "Dotssize1", "Dots size(&S)", "", false, false, true},
    {"Dotssize1", "N2px1", "&2 px", "", true, false, false},
    {"Dotssize1", "N3px1", "&3 px", "", true, false, false},
    {"Dotssize1", "N4px1", "&4 px", "", true, true, false},
    {"Dotssize1", "N5px1", "&5 px", "", true, false, false},
    {"Dotssize1", "N6px1", "&6 px", "", true, false, false},
    {"Dotssize1", "N7px1", "&7 px", "", true, false, false},
    {"Dotssize1", "N8px1", "&8 px", "", true, false, false},
    {"EditE1", "MoveM1", "Move(&M)", "", false, false, true},
    {"MoveM1", "UpU1", "Up(&U)", "Alt+Up", false, false, false},
    {"MoveM1", "DownD1", "Down(&D)", "Alt+Down", false, false, false},
    {"MoveM1", "LeftL1", "Left(&L)", "Alt+Left", false, false, false},
    {"MoveM1", "RightR1", "Right(&R)", "Alt+Right", false, false, false},
    {"EditE1", "N11", "-", "", false, false, false},
    {"EditE1", "GoToG1", "Go To(&G)...", "Ctrl+G", false, false, false},
    {"EditE1", "SelectL1", "Select(&L)...", "Ctrl+L", false, false, false},
    {"MainMenu1", "ViewV1", "View(&V)", "", false, false, true},
    {"ViewV1", "CalculatorPreviewP1", "Calculator Preview(&P)...", "F2", false, false, false},
    {"MainMenu1", "HelpH1", "Help(&H)", "", false, false, true},
    {"HelpH1", "Help1", "Help(&H)...", "", false, false, false},
    {"HelpH1", "Version1", "Version(&A)...", "", false, false, false},
};

// The menu bar read back depth first, each submenu's items right after its own entry.
void collect(const QString& parent, const QList<QAction*>& actions, std::vector<Item>& out) {
    for (const QAction* action : actions) {
        // Separators are reduced to "-" whatever text they carry, to match the table. Shortcuts
        // are read in portable form because the native form varies by platform, while the table
        // holds fixed spellings such as "Ctrl+Shift+Z".
        out.push_back({parent.toStdString(), action->objectName().toStdString(),
                       action->isSeparator() ? "-" : action->text().toStdString(),
                       action->shortcut().toString(QKeySequence::PortableText).toStdString(),
                       action->isCheckable(), action->isChecked(), action->menu() != nullptr});
        // Descending straight after the push gives the order of kTree: FileF1, then all its items,
        // and only then EditE1. The object name passed down becomes the parent of the nested
        // entries.
        if (action->menu())
            collect(action->objectName(), action->menu()->actions(), out);
    }
}

class Menus : public EditorFixture {};

TEST_F(Menus, TreeMatchesTheDesign) {
    TForm1& f = start();
    std::vector<Item> actual;
    collect(QStringLiteral("MainMenu1"), f.MainMenu1->actions(), actual);
    // Has to stop the test on a mismatch, since the loop below indexes both vectors by the size of
    // kTree and would run past the end of a shorter menu.
    ASSERT_EQ(actual.size(), kTree.size());
    for (size_t i = 0; i < kTree.size(); ++i)
        EXPECT_EQ(actual[i], kTree[i]) << "item " << i;
}

// Within each menu no two items share an access letter, and no two items anywhere share a shortcut.
TEST_F(Menus, AccessLettersAndShortcutsAreUnique) {
    TForm1& f = start();
    // Declared outside the recursion and captured by reference, so it gathers the shortcuts of the
    // whole tree. The access letters live in a map inside the lambda instead and start empty for
    // each menu.
    std::map<QString, QString> shortcuts;
    // The type is spelled out as std::function because the lambda calls itself through this name,
    // which an auto variable would not allow in its own initializer.
    const std::function<void(const QString&, const QList<QAction*>&)> check =
        [&](const QString& menu, const QList<QAction*>& actions) {
            std::map<QChar, QString> letters;
            for (const QAction* action : actions) {
                const QString text = action->text();
                const qsizetype at = text.indexOf(QLatin1Char('&'));
                // A text without "&" gives -1 and is skipped, as is one that ends in "&" with no
                // letter after it. For "File(&F)" the position is 5 and the letter at 6 is F.
                if (at >= 0 && at + 1 < text.size()) {
                    // Upper case makes "&a" and "&A" count as the same letter, as they are the
                    // same key to the user.
                    const QChar letter = text[at + 1].toUpper();
                    // On a duplicate, emplace keeps the first entry and returns false, so the
                    // lookup in the message still finds the earlier item and both clashing texts
                    // are printed.
                    EXPECT_TRUE(letters.emplace(letter, text).second)
                        << menu.toStdString() << ": \"" << text.toStdString() << "\" and \""
                        << letters[letter].toStdString() << "\"";
                }
                const QString key = action->shortcut().toString(QKeySequence::PortableText);
                // Most of the tree has no shortcut, and without this test the second such item
                // would be reported as a clash on the empty key.
                if (!key.isEmpty()) {
                    EXPECT_TRUE(shortcuts.emplace(key, text).second) << key.toStdString();
                }
                if (action->menu())
                    check(action->objectName(), action->menu()->actions());
            }
        };
    check(QStringLiteral("MainMenu1"), f.MainMenu1->actions());
}

TEST_F(Menus, MonochroBmpTogglesItsFlagAndCheckMark) {
    TForm1& f = start();
    ASSERT_TRUE(f.MonochromeBmp);
    // Triggering flips the flag from its starting value of true to false, and the second trigger
    // flips it back. Flag and check mark are tested both times, so neither can move without the
    // other.
    f.N1bitbitmap1->trigger();
    EXPECT_FALSE(f.MonochromeBmp);
    EXPECT_FALSE(f.N1bitbitmap1->isChecked());
    f.N1bitbitmap1->trigger();
    EXPECT_TRUE(f.MonochromeBmp);
    EXPECT_TRUE(f.N1bitbitmap1->isChecked());
}

TEST_F(Menus, DotSizeItemsMoveTheCheckMark) {
    TForm1& f = start();
    f.SelectChar(77);
    // Ordered by size from 2 to 8, so the item for a size sits at index size - 2: 2 px at 0, 8 px
    // at 6. The loops below depend on that.
    QAction* const items[] = {f.N2px1, f.N3px1, f.N4px1, f.N5px1, f.N6px1, f.N7px1, f.N8px1};
    // The repeated 5 picks the item that is already checked, which must stay checked rather than
    // toggle off. The run goes up and down in size and ends on 4, the size checked at start.
    for (int size : {8, 2, 5, 5, 3, 7, 6, 4}) {
        SCOPED_TRACE(size);
        items[size - 2]->trigger();
        EXPECT_EQ(f.DotSize, size);
        // The first two terms are the sheet: 16 characters of 5 dots, each dot size + 1 pixels
        // wide, plus one closing line, or 80 * (size + 1) + 1. The other two do not change with
        // the size. Size 4 gives 320 + 256 = 576 and size 8 gives 640 + 256 = 896.
        EXPECT_EQ(f.clientWidth(), 80 * size + 81 + 151 + 24);
        // Looks at all seven items each time, so a mark left behind on the former size fails as
        // surely as a missing one on the new size.
        for (int other = 2; other <= 8; ++other)
            EXPECT_EQ(items[other - 2]->isChecked(), other == size) << other;
        EXPECT_EQ(f.CurrentChar, 77);
    }
}

// Each Edit shortcut, pressed in the window, runs its own command on the current glyph.
TEST_F(Menus, EditShortcutsRunTheirCommands) {
    using model::GlyphDots;
    // Lopsided on purpose of the comparison: its mirrored, flipped and turned forms all differ
    // from it and from one another, so a shortcut wired to the wrong one of these commands shows
    // up.
    const GlyphDots glyph = {{
        {1, 1, 0, 0, 0},
        {1, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 1},
        {0, 0, 0, 0, 0},
    }};
    GlyphDots defaultGlyph{};
    // A single dot in the middle, unlike any other result expected below, so it can only have come
    // from the default font.
    defaultGlyph[3][2] = 1;
    struct Case {
        Qt::Key key;
        GlyphDots dots; // afterwards
        bool clipboardTakesTheGlyph;
    };
    // Each set dot also sets its right neighbour: 1 1 0 becomes 1 1 1. The dot in the last column
    // of row 5 has no neighbour and must not spill into the next row.
    const GlyphDots bolder = {{
        {1, 1, 1, 0, 0},
        {1, 1, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0},
        {0, 0, 0, 0, 1},
        {0, 0, 0, 0, 0},
    }};
    // Left without values here because the loops below write all 7 by 5 cells of each.
    GlyphDots inverse, mirrored, flipped, turned;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            inverse[r][c] = glyph[r][c] ? 0 : 1;
            mirrored[r][c] = glyph[r][4 - c];
            flipped[r][c] = glyph[6 - r][c];
            // Both indexes are reversed, which is half a turn: the dot at row 5, column 4 lands at
            // row 1, column 0. The two lines above reverse one index each.
            turned[r][c] = glyph[6 - r][4 - c];
        }
    // Cut and Copy are the two that fill the clipboard. Cut also empties the glyph, while Copy
    // leaves it alone. Paste brings in the clipboard emptied at the head of the loop, so it leaves
    // an empty glyph.
    const Case cases[] = {
        {Qt::Key_X, GlyphDots{}, true},   {Qt::Key_C, glyph, true},        {Qt::Key_V, GlyphDots{}, false},
        {Qt::Key_D, defaultGlyph, false}, {Qt::Key_Q, GlyphDots{}, false}, {Qt::Key_R, inverse, false},
        {Qt::Key_H, mirrored, false},     {Qt::Key_T, flipped, false},     {Qt::Key_Y, turned, false},
        {Qt::Key_B, bolder, false},
    };

    model::FontDots font{};
    // The same index as the character selected in the loop, since Ctrl+D is expected to bring back
    // the default of that character.
    font[40] = defaultGlyph;
    ASSERT_TRUE(formats::fonttext::write(path("default.8xfont"), font).ok());
    TForm1& f = start();
    f.activateWindow();
    // Qt runs a window's shortcuts only while that window is active, so without this wait the key
    // presses could go by without any command.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Clipboard and glyph are set afresh for each key, so no case sees what the one before
        // left behind. Selecting comes after the glyph is in place.
        f.Clipboard = {};
        f.Glyphs[40].Dots = glyph;
        f.SelectChar(40);
        QTest::keyClick(&f, c.key, Qt::ControlModifier);
        EXPECT_EQ(f.Glyphs[40].Dots, c.dots);
        // Checked for every key, so a command that touches the clipboard without being meant to is
        // caught too.
        EXPECT_EQ(f.ClipDots(), c.clipboardTakesTheGlyph ? glyph : GlyphDots{});
        EXPECT_EQ(f.CurrentChar, 40);
    }
}

} // namespace
