// The editor's drawing and commands in the real widgets (offscreen): a full sheet repaint, selecting
// a character, one press on the sheet, an all-glyph operation, a stroke's moves, undo and redo of an
// all-glyph step, the memory the history takes, and the copy of unsaved work: a press while it waits to
// be written, and its write; selecting runs of characters.
#include <malloc.h>

#include <QApplication>
#include <QMouseEvent>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

#include "tests/support/offscreen_editor.h"
#include "ui/RecoveryCopy.h"
#include "ui/Unit1.h"

namespace {

void BM_DrawSheetAtDotSize8(benchmark::State& state) {
    auto form = testsupport::startOffscreenEditor();
    form->SetDotSize(8);
    for (auto _ : state)
        form->DrawSheet();
    benchmark::DoNotOptimize(form->Image1->raster().constBits());
}
BENCHMARK(BM_DrawSheetAtDotSize8)->Unit(benchmark::kMicrosecond);

void BM_SelectChar(benchmark::State& state) {
    auto form = testsupport::startOffscreenEditor();
    int n = 0;
    for (auto _ : state) {
        form->SelectChar(n);
        n = (n + 17) % model::kGlyphCount;
    }
}
BENCHMARK(BM_SelectChar)->Unit(benchmark::kMicrosecond);

void sendPress(QWidget* target, QPointF at, QEvent::Type type) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// A left press and release on the sheet at dot size 4, delivered to Image1 as the window system
// delivers it: the dot toggles, its square is painted, and its character is selected. Two
// characters alternate so the cursor frame moves every time. With paint: the queued screen
// update of the view is done too.
void BM_SheetPress(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    auto form = testsupport::startOffscreenEditor();
    const QPointF points[] = {{27, 38}, {77, 108}}; // characters 17 and 34
    int i = 0;
    for (auto _ : state) {
        sendPress(form->Image1, points[i], QEvent::MouseButtonPress);
        sendPress(form->Image1, points[i], QEvent::MouseButtonRelease);
        if (paint)
            QCoreApplication::processEvents();
        i ^= 1;
    }
    state.SetLabel(paint ? "with screen paint" : "handler and raster");
}
BENCHMARK(BM_SheetPress)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Inverse all, confirmed with OK: 256 glyphs with their editor cells, the sheet, the selection.
void BM_InverseAll(benchmark::State& state) {
    auto form = testsupport::startOffscreenEditor();
    for (auto _ : state)
        form->InverseAll1Click();
}
BENCHMARK(BM_InverseAll)->Unit(benchmark::kMicrosecond);

// One move of a stroke on the sheet at dot size 4, delivered to Image1 as the window system delivers
// it. The stroke runs along dot row 10 one dot per move, so every move paints a new dot, and every
// fifth move enters the next character, which becomes current. Each new stroke starts on the dot the
// last one set, so strokes set and clear the row in turn. With paint: the queued screen update too.
void BM_StrokeMove(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    auto form = testsupport::startOffscreenEditor();
    const auto send = [&](QEvent::Type type, int x) {
        const QPointF at(x, 52);
        QMouseEvent event(type, at, form->Image1->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Image1, &event);
    };
    int x = 2;
    send(QEvent::MouseButtonPress, x);
    for (auto _ : state) {
        x += 5;
        if (x > 400) {
            state.PauseTiming();
            send(QEvent::MouseButtonRelease, x - 5);
            x = 2;
            send(QEvent::MouseButtonPress, x);
            x += 5;
            state.ResumeTiming();
        }
        send(QEvent::MouseMove, x);
        if (paint)
            QCoreApplication::processEvents();
    }
    send(QEvent::MouseButtonRelease, x);
    state.SetLabel(paint ? "with screen paint" : "handler and raster");
}
BENCHMARK(BM_StrokeMove)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Undo, then redo, of an Inverse all (256 glyphs): the rows exchanged, the whole sheet and the
// selection repainted. Argument: the dot size.
void BM_UndoRedoAllGlyphStep(benchmark::State& state) {
    auto form = testsupport::startOffscreenEditor();
    form->SetDotSize(static_cast<int>(state.range(0)));
    form->InverseAll1Click();
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            form->UndoStack->undo();
        else
            form->UndoStack->redo();
        undo = !undo;
    }
}
BENCHMARK(BM_UndoRedoAllGlyphStep)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// The heap that 1000 all-glyph steps (Inverse all) hold in the history, from malloc's own count.
void BM_HistoryOf1000AllGlyphSteps(benchmark::State& state) {
    auto form = testsupport::startOffscreenEditor();
    double bytes = 0;
    for (auto _ : state) {
        form->UndoStack->clear();
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i)
            form->InverseAll1Click();
        bytes = static_cast<double>(mallinfo2().uordblks - before);
    }
    state.counters["bytes"] = bytes;
    state.counters["MiB"] = bytes / (1024.0 * 1024.0);
    state.counters["share_of_4MiB"] = bytes / (4.0 * 1024.0 * 1024.0);
}
BENCHMARK(BM_HistoryOf1000AllGlyphSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 60 Hz frame, in seconds: the figures below are also given as a share of one.
constexpr double kFrameSeconds = 1.0 / 60.0;

// A left press and release on the sheet (characters 17 and 34 in turn) while the copy of unsaved work
// waits to be written: every press tells the copy that the font changed, and the copy compares the font
// with the file's. Against the same press with the copy unhooked from the font's changes, in the same
// run. The font never matches the file's, so the copy stays pending and is not written meanwhile.
void BM_SheetPressWithCopyPending(benchmark::State& state) {
    const bool copy = state.range(0) != 0;
    auto form = testsupport::startOffscreenEditor();
    if (!copy)
        QObject::disconnect(form->Document, &FontDocument::glyphsChanged, form->Recovery,
                            &RecoveryCopy::fontChanged);
    const QPointF points[] = {{27, 38}, {77, 108}};
    sendPress(form->Image1, points[1], QEvent::MouseButtonPress);
    sendPress(form->Image1, points[1], QEvent::MouseButtonRelease);
    int i = 0;
    for (auto _ : state) {
        sendPress(form->Image1, points[i], QEvent::MouseButtonPress);
        sendPress(form->Image1, points[i], QEvent::MouseButtonRelease);
        i ^= 1;
    }
    if (form->Recovery->pending() != copy)
        state.SkipWithError("the copy was not in the state measured");
    state.SetLabel(copy ? "copy pending" : "copy unhooked");
}
BENCHMARK(BM_SheetPressWithCopyPending)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The copy's write itself, as the timer does it a second after a change: the font text (53 KB) and the
// information file, each written whole to a temporary file, flushed to disk and renamed. Only
// RecoveryCopy::flush() is timed; a press before each makes the copy pending. The data folder is a
// temporary folder (on the file system of the system's temporary folder).
void BM_RecoveryCopyWrite(benchmark::State& state) {
    auto form = testsupport::startOffscreenEditor();
    const QPointF points[] = {{27, 38}, {77, 108}};
    int i = 0;
    double frames = 0;
    for (auto _ : state) {
        sendPress(form->Image1, points[i], QEvent::MouseButtonPress);
        sendPress(form->Image1, points[i], QEvent::MouseButtonRelease);
        i ^= 1;
        const auto start = std::chrono::steady_clock::now();
        form->Recovery->flush();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames += took.count() / kFrameSeconds;
    }
    if (!QFile::exists(form->Recovery->copyPath()))
        state.SkipWithError("no copy was written");
    state.counters["frame_share"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecoveryCopyWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Selecting runs on the sheet at dot size 4, timed alone (the set-up before each is not): the frame of
// every cell whose marking changes is repainted, and no other. Argument 0: all 256 selected from one
// character alone, every cell's frame repainted. 1: from one run to another, A-Z (65 to 90) to the
// digits (48 to 57) and back, 36 cells. 2: one move of a right-button drag that takes the run one
// character further, sent to Image1 as the window system sends it. Second argument 1: the queued
// screen update of the view is done too. frame_share: the time as a share of a 60 Hz frame.
void BM_SelectRun(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool paint = state.range(1) != 0;
    auto form = testsupport::startOffscreenEditor();
    const auto send = [&](QEvent::Type type, int n) {
        const QPointF at((5 * (n % 16) + 2) * 5 + 2, (7 * (n / 16) + 3) * 5 + 2); // the middle of n's cell
        QMouseEvent event(type, at, form->Image1->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(form->Image1, &event);
    };
    int step = 0;
    int dragTo = 0;
    double frames = 0;
    for (auto _ : state) {
        if (kind == 0) {
            form->SelectChar(step % model::kGlyphCount);
        } else if (kind == 2 && (dragTo == 0 || dragTo == model::kGlyphCount - 1)) {
            send(QEvent::MouseButtonRelease, dragTo);
            send(QEvent::MouseButtonPress, 0);
            dragTo = 0;
        }
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        if (kind == 0)
            form->SelectRun(0, model::kGlyphCount - 1);
        else if (kind == 1)
            step % 2 ? form->SelectRun(48, 57) : form->SelectRun(65, 90);
        else
            send(QEvent::MouseMove, ++dragTo);
        if (paint)
            QCoreApplication::processEvents();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames += took.count() / kFrameSeconds;
        ++step;
    }
    if (kind == 2)
        send(QEvent::MouseButtonRelease, dragTo);
    const char* const kinds[] = {"all 256 from one", "one run to another", "one drag move"};
    state.SetLabel(std::string(kinds[kind]) + (paint ? ", with screen paint" : ", handler and raster"));
    state.counters["frame_share"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SelectRun)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
