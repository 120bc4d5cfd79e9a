// The help window's find field: Ctrl+F opens it, the text is found as it is typed, Enter and
// Shift+Enter (F3, Shift+F3) go to the next and the one before round the ends, "Not found" when there
// is none, Escape closes it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include "formats/fileio.h"
#include "tests/support/temp_folder.h"
#include "ui/HelpWindow.h"

namespace {

class HelpFind : public testsupport::TempFolderTest {};

// Where the selection stands in the document's plain text, and what it holds.
std::pair<int, QString> selection(const HelpWindow& window) {
    const QTextCursor cursor = window.browser()->textCursor();
    return {cursor.selectionStart(), cursor.selectedText()};
}

TEST_F(HelpFind, FindsAsTypedAndGoesRoundBothWays) {
    // "Undo" three times, in three cases; "Undone" once.
    ASSERT_TRUE(formats::writeFile(path("readme.html"), "<html><body><h1>Help</h1><p>First undo here.</p>"
                                                        "<p>Then UNDO there, and Undone.</p></body></html>")
                    .ok());
    HelpWindow window(nullptr);
    window.showDocument(path("readme.html"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QString text = window.browser()->toPlainText();
    const int first = static_cast<int>(text.indexOf(QLatin1String("undo")));
    const int second = static_cast<int>(text.indexOf(QLatin1String("UNDO")));
    const int third = static_cast<int>(text.indexOf(QLatin1String("Undone")));
    ASSERT_TRUE(first >= 0 && second > first && third > second);
    EXPECT_TRUE(window.findBar()->isHidden());

    QTest::keyClick(window.browser(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(window.findBar()->isVisible());
    EXPECT_TRUE(window.findField()->hasFocus());
    // As typed, in any case: "un" at the first "undo", still there as "undon" grows to "undo".
    QTest::keyClicks(window.findField(), QStringLiteral("Un"));
    EXPECT_EQ(selection(window), std::pair(first, QStringLiteral("un")));
    QTest::keyClicks(window.findField(), QStringLiteral("do"));
    EXPECT_EQ(selection(window), std::pair(first, QStringLiteral("undo")));
    // Enter: the next; at the last, round to the first.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int at;
    } steps[] = {
        {Qt::Key_Return, Qt::NoModifier, second},    {Qt::Key_Return, Qt::NoModifier, third},
        {Qt::Key_Return, Qt::NoModifier, first},     {Qt::Key_Return, Qt::ShiftModifier, third},
        {Qt::Key_Return, Qt::ShiftModifier, second}, {Qt::Key_F3, Qt::NoModifier, third},
        {Qt::Key_F3, Qt::ShiftModifier, second},
    };
    for (const auto& step : steps) {
        QTest::keyClick(window.findField(), step.key, step.modifiers);
        EXPECT_EQ(selection(window).first, step.at);
        EXPECT_EQ(selection(window).second.toLower(), QStringLiteral("undo"));
        EXPECT_TRUE(window.findStatus()->text().isEmpty());
    }
    // A text the document does not hold: said so, and the last one found stays selected.
    QTest::keyClicks(window.findField(), QStringLiteral("x"));
    EXPECT_EQ(window.findStatus()->text(), QStringLiteral("Not found"));
    EXPECT_EQ(selection(window), std::pair(second, QStringLiteral("UNDO")));
    QTest::keyClick(window.findField(), Qt::Key_Backspace);
    EXPECT_TRUE(window.findStatus()->text().isEmpty());
    EXPECT_EQ(selection(window), std::pair(second, QStringLiteral("UNDO")));

    // Escape closes the field; Ctrl+F opens it again with its text selected, to be typed over.
    QTest::keyClick(window.findField(), Qt::Key_Escape);
    EXPECT_TRUE(window.findBar()->isHidden());
    EXPECT_TRUE(window.browser()->hasFocus());
    QTest::keyClick(window.browser(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window.findField()->hasFocus());
    EXPECT_EQ(window.findField()->selectedText(), QStringLiteral("Undo"));
}

} // namespace
