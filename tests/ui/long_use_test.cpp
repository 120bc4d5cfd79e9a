// Long use: thousands of random operations on the real main window, as a user reaches them (presses
// and double clicks in both views, strokes that leave the views with other buttons pressed on the
// way, presses and moves outside the views and the window, keys with and without Ctrl, menu commands,
// buttons, undo and redo, the boxes answered either way, file commands onto good, read-only and full
// targets), each followed by a check against a plain model of what the state must be.
//
// Seeded and reproducible: FONTEDIT_LONG_USE_SEED=<n> repeats a run, FONTEDIT_LONG_USE_STEPS=<n>
// sets its length (3000 by default). A failure names the seed and the step.
#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "formats/assembly.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/messages.h"
#include "formats/sheetbitmap.h"
#include "model/charnames.h"
#include "model/transforms.h"
#include "platform/application.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/fonts.h"
#include "tests/support/small_disk.h"
#include "tests/support/view_checks.h"

namespace {

using model::FontDots;
using model::GlyphDots;
using viewchecks::kBlack;
using viewchecks::kLime;
using viewchecks::kRed;
using viewchecks::kWhite;

// Pixels from one cell of the glyph editor to the next. Five by seven cells take 150 by 210
// pixels; the steps below use a view of 151 by 211 and count the one extra pixel to the last
// column or row.
constexpr int kCell = 30;

// What the window must hold: the plain state, and the bytes of every file in the folders it writes.
struct Model {
    // The working font; both fonts start blank here and are set to the start-up font once the
    // window is up.
    FontDots glyphs{};
    FontDots defaults{};
    GlyphDots clip{};
    int current = 0;
    // This value and the bitmap mode below must equal the window's own start values, because the
    // state is checked once before the first step.
    int dotSize = 4;
    bool monochrome = true;
    // The keys must be spelled as QFileInfo::absoluteFilePath() gives them, since checkFiles()
    // looks them up by that text.
    std::map<QString, QByteArray> files; // path -> bytes, in the folders the run writes to
};

// One step of the history: both fonts before and after it, and the glyph it alone kept, which undo
// and redo make current (-1 when it kept more than one glyph, or a default glyph).
struct HistoryStep {
    // Whole fonts rather than differences, so undoing or redoing a step is a plain assignment that
    // needs no knowledge of the command behind it.
    FontDots glyphs, defaults, glyphsAfter, defaultsAfter;
    int single;
};

// A variable that is unset, empty or not a whole number gives the fallback. "0" is a number and is
// taken: zero steps runs only the checks around the loop.
unsigned envNumber(const char* name, unsigned fallback) {
    bool ok = false;
    const unsigned value = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? value : fallback;
}

// Builds the result in a second glyph, so the flips never read a dot already overwritten.
// Rotating, for example, takes the top left dot from g[6][4]. The kinds are in the order of the
// menu in allGlyphCommand(), which passes its command index less one.
GlyphDots transformed(const GlyphDots& g, int kind) {
    GlyphDots out{};
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 5; ++c) {
            switch (kind) {
            case 0: // clear
                out[r][c] = 0;
                break;
            case 1: // inverse
                out[r][c] = g[r][c] ? 0 : 1;
                break;
            case 2: // flip horizontal
                out[r][c] = g[r][4 - c];
                break;
            case 3: // flip vertical
                out[r][c] = g[6 - r][c];
                break;
            default: // rotate 180
                out[r][c] = g[6 - r][4 - c];
                break;
            }
        }
    return out;
}

// Each step method changes the model first and then drives the window by the matching event, key,
// action or button; checkState() and checkFiles() afterwards compare the two. Answers for the
// boxes a command opens must be queued in seam before the command is triggered, and the texts
// expected from it go into expectedMessages.
class LongUse : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        platform::setApplicationTitle(QStringLiteral("Kestrali Font Editor v1.40"));
    }

    // The steps draw their choices from this one generator, so a seed repeats a run only while the
    // number and order of the draws stay the same. Adding a draw to a step changes the runs of old
    // seeds.
    std::mt19937 rng;
    Model m;
    // Compared in order and in number, so a step must append them in the order the window shows
    // them.
    std::vector<QString> expectedMessages; // the texts of the boxes the step must show, questions aside
    // The last three stay empty when the small disks cannot be mounted, and that is how the steps
    // know to leave those folders out.
    QString work, readOnly, full, programs;
    std::unique_ptr<SmallDisk> programDisk, readOnlyDisk, fullDisk;
    // Tells compile() which outcome to expect; toggleProgramsFull() keeps it in step with the
    // disk.
    bool programsFull = false;
    // Time stamp of the last mouse event sent. It only grows, so two events share a stamp only
    // where click() means them to.
    quint64 m_time = 1000;
    // The model's own history, with the next step to undo or redo at the back of each.
    std::vector<HistoryStep> undoSteps, redoSteps;

    // Records a step from the fonts as they were (glyphs, defaults) to the model's now: the glyphs that
    // changed, and the one given (a command on the current glyph keeps it even when it stays the same).
    // A step that keeps nothing is none.
    void recordStep(const FontDots& glyphs, const FontDots& defaults, int kept = -1) {
        // The number of glyphs the step kept, with a changed default glyph counted as two so that
        // it can never pass for a single one. A font opened that changes glyph 65 in both fonts
        // counts 1 + 2 = 3, and its step has no single glyph.
        int count = 0, single = -1;
        for (int g = 0; g < 256; ++g) {
            if (glyphs[g] != m.glyphs[g] || g == kept) {
                ++count;
                single = g;
            }
            if (defaults[g] != m.defaults[g])
                count += 2;
        }
        // Returns before the redo steps are cleared: a command that keeps nothing must leave redo
        // as it was.
        if (count == 0)
            return;
        // Relies on the caller having changed the model already: the arguments are the state
        // before, m the state after.
        undoSteps.push_back({glyphs, defaults, m.glyphs, m.defaults, count == 1 ? single : -1});
        redoSteps.clear();
    }

    // Gives 0 to n - 1; n must be above 0. A plain remainder of the generator's output is used
    // because the numbers of std::mt19937 are fixed by the standard, while those of the standard
    // distributions may differ between libraries.
    int pick(int n) { return int(rng() % unsigned(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // ---- The oracle ----

    std::string checkState() {
        // Collects all differences of the plain state before giving up, so one failure shows them
        // together. The pixel checks further down return at the first difference instead. An empty
        // result means that everything agrees.
        std::ostringstream why;
        TForm1& f = *form;
        if (model::dotsOf(f.Glyphs) != m.glyphs)
            why << "Glyphs differ; ";
        if (model::dotsOf(f.DefaultGlyphs) != m.defaults)
            why << "DefaultGlyphs differ; ";
        if (f.ClipDots() != m.clip)
            why << "ClipDots differ; ";
        if (f.CurrentChar != m.current)
            why << "CurrentChar " << f.CurrentChar << " != " << m.current << "; ";
        if (f.DotSize != m.dotSize)
            why << "DotSize " << f.DotSize << " != " << m.dotSize << "; ";
        // The flag and the menu's check mark are separate state and must both follow the model.
        if (f.MonochromeBmp != m.monochrome || f.N1bitbitmap1->isChecked() != m.monochrome)
            why << "bitmap mode; ";
        // In order of size from 2 px, so size d is at index d - 2. Exactly the one of the current
        // size may be checked.
        QAction* const sizes[] = {f.N2px1, f.N3px1, f.N4px1, f.N5px1, f.N6px1, f.N7px1, f.N8px1};
        for (int d = 2; d <= 8; ++d)
            if (sizes[d - 2]->isChecked() != (d == m.dotSize))
                why << "check mark of " << d << " px; ";
        // Commands replace dots, glyph by glyph or as a whole font; the names in both fonts must
        // come through unchanged.
        for (int i = 0; i < 256; ++i)
            if (f.Glyphs[i].Name != model::kCharNames[i] || f.DefaultGlyphs[i].Name != model::kCharNames[i])
                why << "name " << i << "; ";
        const QString caption = QString::number(m.current) + QStringLiteral("  ") +
                                QString::fromLatin1(model::kCharNames[m.current]);
        if (f.Label1->caption() != caption)
            why << "caption \"" << f.Label1->caption().toStdString() << "\"; ";
        // The pixels are read only once the plain state is right, since their places and colours
        // are worked out from the model's dot size and current glyph.
        if (!why.str().empty())
            return why.str();

        // The sheet: every dot, the red character grid and the lime frame around the current one.
        const int d = m.dotSize;
        // The pitch of the dots: d pixels of dot and one of grid line.
        const int p = d + 1;
        // 16 glyphs of 5 dots are 80 columns and 16 of 7 are 112 rows, each a pitch wide, plus one
        // closing line: 80 * (d + 1) + 1 is 80 * d + 81. At dot size 4 the sheet is 401 by 561.
        if (f.Image1->width() != 80 * d + 81 || f.Image1->height() != 112 * d + 113)
            return "sheet size";
        for (int g = 0; g < 256; ++g) {
            const int cc = g % 16, cr = g / 16;
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c) {
                    // The dot's place counted over the whole sheet. Glyph 65 is in column 1 and
                    // row 4, so its top left dot is at X = 5, Y = 28.
                    const int X = 5 * cc + c, Y = 7 * cr + r;
                    // Looks at the dot's bottom left pixel. A dot covers the offsets 1 to d within
                    // its pitch and offset 0 is the grid line, so this also catches a dot drawn
                    // too small or shifted.
                    if (f.Image1->pixel(X * p + 1, Y * p + d) != (m.glyphs[g][r][c] ? kBlack : kWhite))
                        return "sheet dot " + std::to_string(g) + " r" + std::to_string(r) + " c" +
                               std::to_string(c);
                }
            const int ccur = m.current % 16, rcur = m.current / 16;
            // The bottom edge of the current cell is the top edge of the one below, and its right
            // edge is the left edge of the next one. With glyph 65 current, the top edges of 65
            // and 81 and the left edges of 65 and 66 are lime.
            const bool top = (cc == ccur && (cr == rcur || cr == rcur + 1));
            const bool left = (cr == rcur && (cc == ccur || cc == ccur + 1));
            // One pixel in from the corner, because the corner pixel itself belongs to both a
            // horizontal and a vertical line.
            if (f.Image1->pixel(5 * p * cc + 1, 7 * p * cr) != (top ? kLime : kRed))
                return "top edge of cell " + std::to_string(g);
            if (f.Image1->pixel(5 * p * cc, 7 * p * cr + 1) != (left ? kLime : kRed))
                return "left edge of cell " + std::to_string(g);
        }
        // The glyph editor: the current glyph's cells.
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (f.Image2->pixel(kCell * c + 15, kCell * r + 15) !=
                    (m.glyphs[m.current][r][c] ? kBlack : kWhite))
                    return "editor cell r" + std::to_string(r) + " c" + std::to_string(c);

        // The boxes the step showed.
        std::vector<QString> shown;
        // Questions have other buttons than a lone OK. They were answered by the step and show
        // their effect in the state instead.
        for (const platform::MessageRequest& message : seam.messages())
            if (message.buttons == platform::Buttons::Ok)
                shown.push_back(message.text);
        // An expected text ending in "*" stands for itself followed by a reason of one or more words.
        const auto matches = [](const QString& text, const QString& expected) {
            if (!expected.endsWith(QLatin1Char('*')))
                return text == expected;
            const QString prefix = expected.chopped(1);
            // More than one character must follow the prefix, so a reason that is empty but for
            // its full stop does not match. A text with "Unknown error" is no reason either.
            return text.startsWith(prefix) && text.size() > prefix.size() + 1 &&
                   !text.contains(QLatin1String("Unknown error"));
        };
        // The sizes are compared first because std::equal takes its length from the first range
        // alone and would read past the end of a shorter expected list.
        if (shown.size() != expectedMessages.size() ||
            !std::equal(shown.begin(), shown.end(), expectedMessages.begin(), matches)) {
            std::string text = "boxes shown:";
            for (const QString& s : shown)
                text += " [" + s.toStdString() + "]";
            text += " expected:";
            for (const QString& s : expectedMessages)
                text += " [" + s.toStdString() + "]";
            return text;
        }
        return {};
    }

    // Every file in the folders written to is the model's, byte for byte, and there is nothing else.
    std::string checkFiles(bool bytes) {
        // Without bytes only the paths are compared, which is cheap enough for every step; the
        // contents are then left empty and not looked at.
        std::map<QString, QByteArray> found;
        for (const QString& folder : {work, readOnly, full, programs}) {
            // An empty path must be skipped: QDir would take it for the current directory and list
            // files that have nothing to do with the run.
            if (folder.isEmpty())
                continue;
            // Hidden and system entries and folders are listed too, so that a temporary file left
            // behind by a failed write shows up as unexpected.
            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                                    QDir::System | QDir::NoDotAndDotDot))
                found[info.absoluteFilePath()] = bytes ? readAll(info.absoluteFilePath()) : QByteArray();
        }
        for (const auto& [path, content] : m.files) {
            const auto it = found.find(path);
            if (it == found.end())
                return "missing " + path.toStdString();
            if (bytes && it->second != content)
                return "wrong bytes in " + path.toStdString();
            // Each file of the model is struck off as it is found; what remains after the loop is
            // something the model knows nothing of.
            found.erase(it);
        }
        if (!found.empty())
            return "unexpected file " + found.begin()->first.toStdString();
        return {};
    }

    void addFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // A failed assertion leaves only this function, before the file enters the model. The
        // test's later checks then fail or its HasFatalFailure() test ends the run.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            << path.toStdString();
        m.files[path] = bytes;
    }

    // ---- The steps ----

    // A press, or a double click as Qt delivers it: press, release, then the second press as a
    // double-click event alone or as a press followed by one with its time stamp. Either way, two presses.
    void click(QWidget* widget, Qt::MouseButton button, int x, int y, bool doubleClick) {
        const QPointF local(x, y);
        const QPointF global = widget->mapToGlobal(local);
        const auto send = [&](QEvent::Type type, quint64 stamp) {
            // Qt gives the buttons still down after the event, so a release of the only button
            // reports none.
            const Qt::MouseButtons held =
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
            QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
            event.setTimestamp(stamp);
            // Delivered directly and not queued: the window has dealt with the event when this
            // returns.
            QApplication::sendEvent(widget, &event);
        };
        send(QEvent::MouseButtonPress, ++m_time);
        send(QEvent::MouseButtonRelease, ++m_time);
        if (!doubleClick)
            return;
        // One new stamp for the second press. If the press and the double-click event are both
        // sent they carry the same one, and the window must count them once. Starting from 1000,
        // the stamps are 1001, 1002, 1003 for one or both, and 1004.
        ++m_time;
        if (chance(50))
            send(QEvent::MouseButtonPress, m_time);
        send(QEvent::MouseButtonDblClick, m_time);
        send(QEvent::MouseButtonRelease, ++m_time);
    }

    void pressSheet(bool doubleClick) {
        const int p = m.dotSize + 1;
        // The ranges include the closing grid line. At dot size 4, x can be 400, which gives X =
        // 80 and a glyph column of 16: a press there hits no glyph and changes nothing.
        const int x = pick(80 * p + 1), y = pick(112 * p + 1);
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        const Qt::MouseButton button = buttons[pick(3)];
        // A pixel on a grid line counts to the dot on its right or below it.
        const int X = x / p, Y = y / p;
        if (X / 5 < 16 && Y / 7 < 16) {
            const int g = 16 * (Y / 7) + X / 5;
            // Only the left button changes the dot; the other two just make the glyph current.
            if (button == Qt::LeftButton)
                for (int press = 0; press < (doubleClick ? 2 : 1); ++press) {
                    // Taken anew for each press: a double click sets the dot back to what it was,
                    // yet leaves two steps in the history.
                    const FontDots before = m.glyphs;
                    m.glyphs[g][Y % 7][X % 5] ^= 1;
                    recordStep(before, m.defaults, g);
                }
            m.current = g;
        }
        click(form->Image1, button, x, y, doubleClick);
    }

    void pressEditor(bool doubleClick) {
        const int x = pick(151), y = pick(211);
        // Both buttons change the dot here, unlike on the sheet.
        const Qt::MouseButton button = chance(70) ? Qt::LeftButton : Qt::RightButton;
        // The last pixel, x = 150 or y = 210, would give column 5 or row 7 and is counted to the
        // last cell instead.
        const int c = std::min(x / kCell, 4), r = std::min(y / kCell, 6);
        for (int press = 0; press < (doubleClick ? 2 : 1); ++press) {
            const FontDots before = m.glyphs;
            m.glyphs[m.current][r][c] ^= 1;
            recordStep(before, m.defaults, m.current);
        }
        click(form->Image2, button, x, y, doubleClick);
    }

    // Division that rounds down, for b above 0. The built-in one rounds towards zero and would put
    // the pixel just left of a view into its first dot: -1 / 5 is 0, while floorDiv(-1, 5) is -1
    // and floorDiv(-6, 5) is -2.
    static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

    // For a move, button is none and held carries what is down, as Qt reports it.
    void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int x,
              int y) {
        const QPointF local(x, y);
        QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
        event.setTimestamp(++m_time);
        QApplication::sendEvent(widget, &event);
    }

    // A stroke with the left button in one view: a press on a dot, moves to anywhere (off the view and
    // off the window too), now and then a press and release of another button on the way, which does
    // nothing, then the release. Every dot of the view on the path takes the value the pressed dot took.
    void stroke() {
        const bool sheet = chance(50);
        QWidget* const view = sheet ? static_cast<QWidget*>(form->Image1) : form->Image2;
        const int p = m.dotSize + 1;
        const int width = sheet ? 80 * p : 151, height = sheet ? 112 * p : 211;
        // The view's dot under a pixel, and the glyph dot it shows (glyph -1 outside the view).
        const auto dotAt = [&](int x, int y) {
            if (sheet)
                return QPoint(floorDiv(x, p), floorDiv(y, p));
            // Pixel 150 still belongs to the last column, but 151 gives 150-odd / 30 = 5, which is
            // outside. Clamping without the test would pull everything to the right of the editor
            // into its last column.
            return QPoint(x < 151 ? std::min(floorDiv(x, kCell), 4) : x / kCell,
                          y < 211 ? std::min(floorDiv(y, kCell), 6) : y / kCell);
        };
        const auto glyphDot = [&](QPoint dot, int& g, int& r, int& c) {
            const int columns = sheet ? 80 : 5, rows = sheet ? 112 : 7;
            // Outside the view only g is set; r and c keep whatever they held, so callers must
            // test g before using them.
            g = -1;
            if (dot.x() < 0 || dot.y() < 0 || dot.x() >= columns || dot.y() >= rows)
                return;
            g = sheet ? 16 * (dot.y() / 7) + dot.x() / 5 : m.current;
            r = dot.y() % 7;
            c = dot.x() % 5;
        };
        // Taken before the press, so that the whole stroke becomes one step however many moves it
        // has.
        const FontDots before = m.glyphs;
        // Always on a dot: the sheet's width and height leave out its closing line, and dotAt()
        // clamps the editor's. That is why g needs no test for the press.
        int x = pick(width), y = pick(height);
        QPoint last = dotAt(x, y);
        int g, r, c;
        glyphDot(last, g, r, c);
        const int pressed = g;
        // Fixed for the whole stroke. Dots on the path are set to it and not toggled, so crossing
        // a dot twice does no harm.
        const std::uint8_t value = m.glyphs[g][r][c] ^ 1;
        m.glyphs[g][r][c] = value;
        if (sheet)
            m.current = g;
        send(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, x, y);
        for (int move = 1 + pick(3); move > 0; --move) {
            // From 300 pixels before the view to 299 beyond it.
            x = pick(width + 600) - 300;
            y = pick(height + 600) - 300;
            const QPoint to = dotAt(x, y);
            if (to != last) {
                // The line runs from the last dot even when that lies outside the view. A stroke
                // that leaves and comes back thus fills the dots where the line crosses the view,
                // and the points outside are dropped by the test on dg.
                model::forEachDotOnLine(last.x(), last.y(), to.x(), to.y(), [&](int X, int Y) {
                    int dg, dr, dc;
                    glyphDot(QPoint(X, Y), dg, dr, dc);
                    if (dg >= 0)
                        m.glyphs[dg][dr][dc] = value;
                });
                last = to;
                int tg, tr, tc;
                glyphDot(to, tg, tr, tc);
                // On the sheet the current glyph follows the end of each move, not the glyphs
                // crossed on the way. A move that ends off the sheet leaves it alone.
                if (sheet && tg >= 0)
                    m.current = tg;
            }
            send(view, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, x, y);
            // Left stays in the held buttons through both events; the stroke must go on with the
            // same value afterwards.
            if (chance(40)) {
                const Qt::MouseButton other = chance(70) ? Qt::RightButton : Qt::MiddleButton;
                send(view, QEvent::MouseButtonPress, other, Qt::LeftButton | other, x, y);
                send(view, QEvent::MouseButtonRelease, other, Qt::LeftButton, x, y);
            }
        }
        send(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, x, y);
        // The pressed glyph always changes, as its dot got the opposite value. A stroke kept
        // within it has it as the single glyph; one from glyph 65 into 66 changes two and has
        // none.
        recordStep(before, m.defaults, pressed);
    }

    // Presses and moves that reach no dot: on a view outside its dots (as the view sees them while
    // another press holds the pointer), and on the window outside both views.
    void pressOutside() {
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        const Qt::MouseButton button = buttons[pick(3)];
        const int p = m.dotSize + 1;
        QWidget* widget = form.get();
        int x = -1 - pick(300), y = pick(600);
        switch (pick(3)) {
        case 0: // the sheet: left of it, or right of or below its dots
            widget = form->Image1;
            if (chance(50)) {
                x = 80 * p + pick(200);
                y = pick(112 * p + 200) - 100;
            }
            break;
        case 1: // the glyph editor: above, below or right of it
            widget = form->Image2;
            // Any x will do, since y alone puts the press above or below the editor.
            x = pick(400) - 100;
            y = chance(50) ? 211 + pick(200) : -1 - pick(200);
            break;
        default: // the window, beside the views: the client area under the buttons
            x = form->Image2->x() + pick(150);
            y = form->Image2->y() + 330 + pick(100);
            break;
        }
        // The move may wander onto a dot, up to 50 pixels away. It must still do nothing, because
        // no stroke was begun by the press; the model is therefore not touched in this method.
        send(widget, QEvent::MouseButtonPress, button, button, x, y);
        send(widget, QEvent::MouseMove, Qt::NoButton, button, x + pick(100) - 50, y + pick(100) - 50);
        send(widget, QEvent::MouseButtonRelease, button, Qt::NoButton, x, y);
    }

    void undoRedo() {
        const bool undo = chance(60);
        std::vector<HistoryStep>& from = undo ? undoSteps : redoSteps;
        // With nothing to undo or redo the command is still given below, and must then change
        // nothing.
        if (!from.empty()) {
            // A copy, because pop_back() ends the life of the element that back() refers to.
            const HistoryStep done = from.back();
            from.pop_back();
            m.glyphs = undo ? done.glyphs : done.glyphsAfter;
            m.defaults = undo ? done.defaults : done.defaultsAfter;
            // A step of several glyphs or of default glyphs leaves the current glyph where it is.
            if (done.single >= 0)
                m.current = done.single;
            (undo ? redoSteps : undoSteps).push_back(done);
        }
        if (chance(50))
            (undo ? form->UndoU1 : form->RedoO1)->trigger();
        else
            QTest::keyClick(form.get(), Qt::Key_Z,
                            undo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    }

    // Records nothing in the history: the callers hold the font from before and call recordStep()
    // themselves.
    void editCurrent(int kind) { m.glyphs[m.current] = transformed(m.glyphs[m.current], kind); }

    void key() {
        const bool ctrl = chance(40);
        // Some of these do nothing, such as J and 5, or X, C and V without Ctrl. They check that a
        // stray key leaves the state alone.
        const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_A, Qt::Key_S,
                                Qt::Key_D,    Qt::Key_W,     Qt::Key_X,  Qt::Key_C,    Qt::Key_V, Qt::Key_Q,
                                Qt::Key_R,    Qt::Key_H,     Qt::Key_T,  Qt::Key_Y,    Qt::Key_J, Qt::Key_5};
        const Qt::Key k = keys[pick(int(std::size(keys)))];
        const FontDots before = m.glyphs;
        // Refers to the glyph current before the key; the branches that move the current glyph do
        // not use it.
        GlyphDots& g = m.glyphs[m.current];
        // The Ctrl commands are tested before the moves because D is both: with Ctrl it brings
        // back the default glyph, alone it moves right. The arrows, A, S and W move with or
        // without Ctrl.
        if (ctrl && k == Qt::Key_X) {
            m.clip = g;
            g = {};
        } else if (ctrl && k == Qt::Key_C) {
            m.clip = g;
        } else if (ctrl && k == Qt::Key_V) {
            g = m.clip;
        } else if (ctrl && k == Qt::Key_D) {
            g = m.defaults[m.current];
        } else if (ctrl && k == Qt::Key_Q) {
            editCurrent(0);
        } else if (ctrl && k == Qt::Key_R) {
            editCurrent(1);
        } else if (ctrl && k == Qt::Key_H) {
            editCurrent(2);
        } else if (ctrl && k == Qt::Key_T) {
            editCurrent(3);
        } else if (ctrl && k == Qt::Key_Y) {
            editCurrent(4);
        } else if (k == Qt::Key_Left || k == Qt::Key_A) {
            // The keys stop at the ends of a row or column: from glyph 16, Left stays at 16. The
            // buttons in navigate() go on to 15.
            if (m.current % 16 != 0)
                --m.current;
        } else if (k == Qt::Key_Right || k == Qt::Key_D) {
            if (m.current % 16 != 15)
                ++m.current;
        } else if (k == Qt::Key_Up || k == Qt::Key_W) {
            if (m.current >= 16)
                m.current -= 16;
        } else if (k == Qt::Key_Down || k == Qt::Key_S) {
            // 239 is the last glyph of the second lowest row; from 240 on there is no row below.
            if (m.current <= 239)
                m.current += 16;
        }
        // C is not among them, as copying changes only the clip.
        const Qt::Key edits[] = {Qt::Key_X, Qt::Key_V, Qt::Key_D, Qt::Key_Q,
                                 Qt::Key_R, Qt::Key_H, Qt::Key_T, Qt::Key_Y};
        if (ctrl && std::find(std::begin(edits), std::end(edits), k) != std::end(edits))
            recordStep(before, m.defaults, m.current); // an edit of the current glyph
        QTest::keyClick(form.get(), k, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }

    void singleGlyphCommand() {
        TForm1& f = *form;
        const FontDots before = m.glyphs;
        GlyphDots& g = m.glyphs[m.current];
        // 0 to 8 are menu commands and 9 to 14 the buttons for six of the same edits. The last two
        // buttons are rotate and then flip vertical, the reverse of the menu's order.
        const int which = pick(15);
        switch (which) {
        case 0:
            m.clip = g;
            g = {};
            f.CutC1->trigger();
            break;
        case 1:
            m.clip = g;
            f.CopyC1->trigger();
            break;
        case 2:
            g = m.clip;
            f.PasteV1->trigger();
            break;
        case 3:
            g = m.defaults[m.current];
            f.DefaultZ1->trigger();
            break;
        case 4:
            editCurrent(0);
            f.ClearQ1->trigger();
            break;
        case 5:
            editCurrent(1);
            f.InverseR1->trigger();
            break;
        case 6:
            editCurrent(2);
            f.FlipHorizontal1->trigger();
            break;
        case 7:
            editCurrent(3);
            f.FlipVertical1->trigger();
            break;
        case 8:
            editCurrent(4);
            f.Rotate180Y1->trigger();
            break;
        case 9:
            g = m.defaults[m.current];
            QTest::mouseClick(f.SpeedButton4, Qt::LeftButton);
            break;
        case 10:
            editCurrent(0);
            QTest::mouseClick(f.SpeedButton5, Qt::LeftButton);
            break;
        case 11:
            editCurrent(1);
            QTest::mouseClick(f.SpeedButton6, Qt::LeftButton);
            break;
        case 12:
            editCurrent(2);
            QTest::mouseClick(f.SpeedButton7, Qt::LeftButton);
            break;
        case 13:
            editCurrent(4);
            QTest::mouseClick(f.SpeedButton8, Qt::LeftButton);
            break;
        default:
            editCurrent(3);
            QTest::mouseClick(f.SpeedButton9, Qt::LeftButton);
            break;
        }
        // Passing the current glyph records a step even when the edit leaves it the same, such as
        // clearing a blank glyph.
        if (which != 1) // all but Copy
            recordStep(before, m.defaults, m.current);
    }

    void allGlyphCommand() {
        TForm1& f = *form;
        const bool ok = chance(70);
        // Each of these commands asks first; on Cancel the model stays as it is and recordStep()
        // finds nothing to keep.
        seam.messageAnswers = {ok ? platform::Answer::Ok : platform::Answer::Cancel};
        const int which = pick(6);
        const FontDots before = m.glyphs;
        // Command 0 is the default font; 1 to 5 are the kinds 0 to 4 of transformed().
        if (ok)
            for (int g = 0; g < 256; ++g)
                m.glyphs[g] = which == 0 ? m.defaults[g] : transformed(m.glyphs[g], which - 1);
        // No glyph is given as kept, unlike for the single commands. If only one glyph happens to
        // change, that one is the step's single glyph and undo goes to it.
        recordStep(before, m.defaults); // none when nothing changed
        QAction* const commands[] = {f.DefaultAll1,     f.ClearAll1,     f.InverseAll1,
                                     f.FlipHorizontal2, f.FlipVertical2, f.Rotate1801};
        commands[which]->trigger();
    }

    void navigate() {
        TForm1& f = *form;
        switch (pick(3)) {
        // The two buttons walk through the numbers across the rows and stop at 0 and 255.
        case 0:
            if (m.current != 0)
                --m.current;
            QTest::mouseClick(f.SpeedButton1, Qt::LeftButton);
            break;
        case 1:
            if (m.current != 255)
                ++m.current;
            QTest::mouseClick(f.SpeedButton2, Qt::LeftButton);
            break;
        default: {
            const int kind = pick(4);
            if (kind == 0) {
                seam.inputAnswers = {std::nullopt};
            } else if (kind == 1) {
                // From -20 to 279, so numbers on both sides of the range are tried; those must
                // bring the message and leave the current glyph alone.
                seam.inputAnswers = {QStringLiteral("%1").arg(pick(300) - 20)};
                const int n = seam.inputAnswers.front()->toInt();
                if (n >= 0 && n <= 255)
                    m.current = n;
                else
                    expectedMessages.push_back(QStringLiteral("Please enter 0 to 255."));
            } else {
                const int n = pick(256);
                // Blanks around the number must be accepted.
                seam.inputAnswers = {QStringLiteral(" %1 ").arg(n)};
                m.current = n;
            }
            QTest::mouseClick(f.SpeedButton3, Qt::LeftButton);
            break;
        }
        }
    }

    void dotSize() {
        TForm1& f = *form;
        QAction* const sizes[] = {f.N2px1, f.N3px1, f.N4px1, f.N5px1, f.N6px1, f.N7px1, f.N8px1};
        // From 2 to 8, and it can be the size already set: its action must then stay checked.
        const int d = 2 + pick(7);
        m.dotSize = d;
        sizes[d - 2]->trigger();
    }

    // A target for a written file: a good folder, the read-only one or the full one; an old file
    // there or none; for an old file the replace question answered either way.
    struct Target {
        QString path;
        enum { Good, ReadOnly, Full } where = Good;
        // The file exists and the answer was No: nothing may be written and no box may follow.
        bool replaceRefused = false;
    };
    Target chooseTarget(const QStringList& names) {
        Target t;
        // Of ten targets seven are good, two read-only and one full. Without the small disks no
        // number is drawn here, so the same seed gives another run on a system that cannot mount
        // them.
        const int where = readOnly.isEmpty() ? 0 : pick(10);
        t.where = where < 7 ? Target::Good : where < 9 ? Target::ReadOnly : Target::Full;
        const QString folder = t.where == Target::Good ? work : t.where == Target::ReadOnly ? readOnly : full;
        t.path = QDir(folder).filePath(names[pick(int(names.size()))]);
        // The question is expected only for a file that exists, which the model tells without
        // looking at the disk.
        if (m.files.count(t.path)) {
            const bool yes = chance(80);
            seam.messageAnswers = {yes ? platform::Answer::Yes : platform::Answer::No};
            t.replaceRefused = !yes;
        }
        seam.fileAnswers = {t.path};
        return t;
    }

    void write(const QStringList& names, const std::function<QByteArray()>& bytes,
               const std::function<void()>& command, bool bitmap) {
        const Target t = chooseTarget(names);
        // When a write is to fail, only a message is expected and m.files stays as it is.
        // checkFiles() thereby demands that an old file keeps its bytes and that no part of a new
        // one is left.
        if (!t.replaceRefused) {
            if (t.where == Target::Good) {
                // The bytes are worked out from the model before the command runs, with the same
                // encoders in formats; what is tested is that the window hands over the right font
                // and options.
                m.files[t.path] = bytes();
            } else if (bitmap) {
                // On a full disk the system's reason; on a read-only one Qt's words for an existing
                // file, or the system's for a new one: any reason but none.
                const QString prefix =
                    QStringLiteral("Cannot write file \"%1\". ").arg(QDir::toNativeSeparators(t.path));
                expectedMessages.push_back(t.where == Target::Full
                                               ? prefix + QString::fromLocal8Bit(std::strerror(ENOSPC)) + "."
                                               : prefix + "*");
            } else {
                // The system's reason on the next line: on a full disk its own, on a read-only one the
                // words for an existing file or the system's for a new one.
                expectedMessages.push_back(t.where == Target::ReadOnly
                                               ? QString::fromLatin1(formats::messages::kFileOpenError) +
                                                     "\n*"
                                               : diskFull());
            }
        }
        // Given in every case, also when the replace question is refused.
        command();
    }

    static QString diskFull() {
        return QString::fromLatin1(formats::messages::kFileWriteError) + "\n" +
               QString::fromLocal8Bit(std::strerror(ENOSPC));
    }

    void fileCommand() {
        TForm1& f = *form;
        // Reads the model when it is called, not when it is made.
        const auto glyphs = [this] { return m.glyphs; };
        switch (pick(9)) {
        case 0:
            write(
                {"a.8xfont", "b.8xfont"}, [=] { return formats::fonttext::encode(glyphs()); },
                [&f] { f.SaveS1->trigger(); }, false);
            break;
        case 1:
            write(
                {"r.z80", "r.asm"},
                [=] { return formats::assembly::encode(glyphs(), formats::assembly::Alignment::Right); },
                [&f] { f.RightalignedR1->trigger(); }, false);
            break;
        case 2:
            write(
                {"l.z80"},
                [=] { return formats::assembly::encode(glyphs(), formats::assembly::Alignment::Left); },
                [&f] { f.LeftalignedL1->trigger(); }, false);
            break;
        case 3: {
            // The commands are in order of scale, so scale 1 is at index 0.
            const int scale = 1 + pick(4);
            QAction* const commands[] = {f.N1001, f.N2001, f.N3001, f.N4001};
            const bool mono = m.monochrome;
            write(
                {"s.bmp", "t.bmp"}, [=] { return formats::sheetbitmap::encode(glyphs(), scale, mono); },
                [&f, commands, scale] { commands[scale - 1]->trigger(); }, true);
            break;
        }
        case 4:
            // Affects only the pictures saved from here on; files already written keep their
            // bytes.
            m.monochrome = !m.monochrome;
            f.N1bitbitmap1->trigger();
            break;
        case 5:
            compile();
            break;
        case 6:
            open();
            break;
        case 7:
            decompile();
            break;
        default:
            // A cancelled dialog does nothing.
            seam.fileAnswers = {std::nullopt};
            (chance(50) ? f.SaveS1 : f.Open1)->trigger();
            break;
        }
    }

    void compile() {
        // Compile takes its folder from the program and not from a dialog, so without a small disk
        // there the step is left out.
        if (programs.isEmpty())
            return;
        // Names of different length and form. Which of them are accepted is left to checkName()
        // and not assumed here.
        const char* names[] = {"LONGUSE", "font2", "Z", "1abc", "a_b", "", "TOOLONGNAME"};
        const QString name = QString::fromLatin1(names[pick(int(std::size(names)))]);
        seam.inputAnswers = {chance(90) ? std::optional<QString>(name) : std::nullopt};
        if (seam.inputAnswers.front()) {
            // The name is checked before anything is written, so on a full disk a bad name still
            // brings the message about the name.
            const formats::compiled::NameCheck check = formats::compiled::checkName(name.toLatin1());
            if (check != formats::compiled::NameCheck::Ok) {
                expectedMessages.push_back(QString::fromLatin1(formats::compiled::nameCheckMessage(check)));
            } else if (programsFull) {
                expectedMessages.push_back(diskFull());
            } else {
                // No answer is queued for a replace question: a program of the same name is
                // expected to be overwritten without one.
                m.files[QDir(programs).filePath(name + ".8xp")] =
                    formats::compiled::encode(m.glyphs, name.toLatin1());
                // Compared letter for letter, so it must be spelled as the window spells it.
                expectedMessages.push_back(QStringLiteral("Complie completed!"));
            }
        }
        form->CombileC1->trigger();
    }

    // Picks a file of the kind (or a bad or missing one) from what the folders hold.
    QString pickFile(const QString& suffix, const QStringList& bad) {
        // Starts with the bad paths, of which callers must give at least one, or there might be
        // nothing to pick from. The map is sorted by path, so the order of the candidates, and
        // with it the pick, is the same in a repeated run.
        QStringList candidates = bad;
        for (const auto& [path, bytes] : m.files)
            if (path.endsWith(suffix))
                candidates += path;
        return candidates[pick(int(candidates.size()))];
    }

    void open() {
        const QString path = pickFile(QStringLiteral(".8xfont"), {work + "/missing.8xfont"});
        const auto it = m.files.find(path);
        // A path the model does not hold is a missing file; no font changes and no step is
        // recorded.
        if (it == m.files.end()) {
            expectedMessages.push_back(QString::fromLatin1(formats::messages::kFileOpenError) + "\n" +
                                       QString::fromLocal8Bit(std::strerror(ENOENT)));
        } else {
            // Decoding the model's own bytes tells whether the window must accept the file and, if
            // not, which message it must show.
            const formats::ReadResult read = formats::fonttext::decode(it->second);
            const FontDots glyphs = m.glyphs, defaults = m.defaults;
            if (read.ok())
                m.glyphs = m.defaults = read.dots;
            else
                expectedMessages.push_back(formats::messages::readMessage(read.status));
            // After a failed read nothing differs and no step results. Opening the default font
            // again after an edit of one glyph changes only that glyph, which then is the step's
            // single one.
            recordStep(glyphs, defaults);
        }
        seam.fileAnswers = {path};
        form->Open1->trigger();
    }

    void decompile() {
        const QString path = pickFile(QStringLiteral(".8xp"), {work + "/missing.8xp"});
        const auto it = m.files.find(path);
        if (it == m.files.end()) {
            expectedMessages.push_back(QString::fromLatin1(formats::messages::kFileOpenError) + "\n" +
                                       QString::fromLocal8Bit(std::strerror(ENOENT)));
        } else {
            const formats::ReadResult read = formats::compiled::decode(it->second);
            // Only the working font is replaced; the default font stays, unlike in open().
            const FontDots glyphs = m.glyphs;
            if (read.ok())
                m.glyphs = read.dots;
            else
                expectedMessages.push_back(formats::messages::readMessage(read.status));
            recordStep(glyphs, m.defaults);
        }
        seam.fileAnswers = {path};
        form->DecompileD1->trigger();
    }

    void toggleProgramsFull() {
        // The program folder is then not on a small disk and must not be filled.
        if (!programDisk)
            return;
        if (programsFull)
            programDisk->drain();
        else
            ASSERT_TRUE(programDisk->fill());
        // Reached only when the disk really changed: a failed assertion above returns first, and
        // the test then stops.
        programsFull = !programsFull;
    }

    void step() {
        // The bounds below are shares of 112: 22 for the sheet, 18 for the editor, 15 for keys, 14
        // for file commands and so on. 100 and above must be tested before the final else, which
        // would otherwise take those numbers as well as 99.
        const int what = pick(112);
        if (what < 22)
            pressSheet(chance(15));
        else if (what < 40)
            pressEditor(chance(15));
        else if (what >= 100)
            (what < 104 ? stroke() : what < 106 ? pressOutside() : undoRedo());
        else if (what < 55)
            key();
        else if (what < 67)
            singleGlyphCommand();
        else if (what < 71)
            allGlyphCommand();
        else if (what < 81)
            navigate();
        else if (what < 85)
            dotSize();
        else if (what < 99)
            fileCommand();
        else
            toggleProgramsFull();
    }
};

TEST_F(LongUse, RandomOperationsKeepTheWindowAndTheFilesRight) {
    const unsigned seed = envNumber("FONTEDIT_LONG_USE_SEED", unsigned(std::random_device{}()));
    const unsigned steps = envNumber("FONTEDIT_LONG_USE_STEPS", 3000);
    // Adds the seed to each failure message in this test, also those from the helpers.
    SCOPED_TRACE(testing::Message() << "seed " << seed << " (repeat with FONTEDIT_LONG_USE_SEED=" << seed
                                    << ")");
    // Must come before the first draw; the random fonts below use the generator too.
    rng.seed(seed);

    // The folders: a good one; a read-only and a full one, and the program's folder (where Compile
    // writes) on small file systems of their own, when this system lets the test mount them.
    work = path(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QString roFolder = path(QStringLiteral("ro"));
    const QString fullFolder = path(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(roFolder) && QDir().mkpath(fullFolder));
    readOnlyDisk = std::make_unique<SmallDisk>(roFolder, 64);
    // The first disk decides for all three: if it is not mounted, the other two are not made.
    if (readOnlyDisk->mounted()) {
        readOnly = roFolder;
        // The old files carry names that write() offers, so both an existing and a new file are
        // tried on each disk. They must be written before the disk is made read-only or filled.
        addFile(readOnly + "/a.8xfont", "old font");
        addFile(readOnly + "/s.bmp", "old picture");
        ASSERT_TRUE(readOnlyDisk->makeReadOnly());
        fullDisk = std::make_unique<SmallDisk>(fullFolder, 64);
        full = fullFolder;
        addFile(full + "/b.8xfont", "old font");
        addFile(full + "/r.z80", "old source");
        ASSERT_TRUE(fullDisk->fill());
        programDisk = std::make_unique<SmallDisk>(platform::programFolder(), 256);
        // In absolute form, to agree with the paths that checkFiles() finds.
        programs = QDir(platform::programFolder()).absolutePath();
    } else {
        readOnlyDisk.reset();
    }
    // A start-up font, a font text file that is none, a program of another kind.
    const FontDots startFont = testsupport::randomFont(rng);
    // Must be in place before start(), as the window is expected to come up with this font.
    addFile(path(QStringLiteral("default.8xfont")), formats::fonttext::encode(startFont));
    // It lies beside the folders that checkFiles() lists, which would otherwise report it as
    // missing.
    m.files.erase(path(QStringLiteral("default.8xfont")));
    // The third line is no number, so the font reader has something to refuse.
    addFile(work + "/bad.8xfont", " 0 \r\n 255 \r\nhello\r\n");
    addFile(work + "/c.8xfont", formats::fonttext::encode(testsupport::randomFont(rng)));
    addFile(work + "/plain.8xp", QByteArray(1879, 'x'));
    QByteArray other = formats::compiled::encode(testsupport::randomFont(rng), "OTHER");
    other[80] = 'X';
    addFile(work + "/other.8xp", other);
    addFile(work + "/good.8xp", formats::compiled::encode(testsupport::randomFont(rng), "GOOD"));

    start();
    // Qt gives shortcuts only to the active window, so the Ctrl keys would do nothing without
    // this.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    m.glyphs = m.defaults = startFont;
    // Drops what was shown during the start; the check that follows expects no box.
    seam.clear();
    ASSERT_EQ(checkState(), "");

    const auto began = std::chrono::steady_clock::now();
    for (unsigned i = 0; i < steps; ++i) {
        // Clears the boxes and also the answers, so that one left unused by a step cannot answer a
        // question in the next.
        seam.clear();
        seam.messageAnswers.clear();
        seam.inputAnswers.clear();
        seam.fileAnswers.clear();
        expectedMessages.clear();
        step();
        // An assertion that fails in a helper leaves only that helper; without this the run would
        // go on from a broken state.
        if (HasFatalFailure())
            return;
        const std::string state = checkState();
        ASSERT_EQ(state, "") << "after step " << i;
        // Paths after each step, contents after every 50th: steps 49, 99 and so on. A wrong byte
        // may thus come from any of the last 50 steps.
        const std::string files = checkFiles(i % 50 == 49);
        ASSERT_EQ(files, "") << "after step " << i;
    }
    // Covers the contents written since the last full comparison.
    EXPECT_EQ(checkFiles(true), "");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    RecordProperty("steps", int(steps));
    // Gives the seed of a passing run too, so that it can be repeated.
    std::printf("long use: %u steps in %.1f s (seed %u)\n", steps, seconds, seed);
}

} // namespace
