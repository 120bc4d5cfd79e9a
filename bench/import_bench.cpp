// The Import dialog on the largest font it takes, cu12.pcf.gz (xfonts-base: 12 px, thousands of
// characters): one change of an option, from the key press in its field to the repaint of the dialog,
// as the user sees it. The dialog is shown on the offscreen platform; each iteration presses Up (or
// Down, in turn) in a field and waits until the queued repaints are done. Against a frame of 60 Hz
// (16.67 ms), as `frame_share`, with the 90th percentile of the iterations beside it (`p90_share`).
// Argument: the field, 0 the shift right, 1 the shift down (a PCF font holds one size: no pixel size).
// Beside them Import's whole reading of the file with the dialog's first options: what every change
// cost while the dialog read the file anew on each.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFONTEDIT_BENCH=ON -DFONTEDIT_TESTS=OFF
//   cmake --build build-bench --target import_bench
//   build-bench/bench/import_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSpinBox>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

#include "formats/importing.h"
#include "formats/kinds.h"
#include "tests/support/fonts.h"
#include "tests/support/offscreen_editor.h"
#include "ui/ImportDialog.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
const char kFont[] = "/usr/share/fonts/X11/misc/cu12.pcf.gz";

// A key pressed and released in the field, as the window system delivers it.
void pressKey(QWidget* field, Qt::Key key) {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    }
}

QByteArray fontBytes() {
    QFile file(QString::fromLatin1(kFont));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_ImportDialogChange(benchmark::State& state) {
    testsupport::ensureOffscreenApplication();
    const QByteArray bytes = fontBytes();
    if (bytes.isEmpty()) {
        state.SkipWithError("cu12.pcf.gz is not installed (xfonts-base)");
        return;
    }
    const QString path = QString::fromLatin1(kFont);
    ImportDialog dialog(path, bytes, testsupport::randomFont(5));
    dialog.show();
    QCoreApplication::processEvents();
    QSpinBox* const fields[] = {dialog.dxBox(), dialog.dyBox()};
    QSpinBox* field = fields[state.range(0)];
    field->setFocus();
    QCoreApplication::processEvents();
    std::vector<double> frames;
    bool up = true;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pressKey(field, up ? Qt::Key_Up : Qt::Key_Down);
        QCoreApplication::processEvents(); // the repaint the change queued
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frames.push_back(took.count() / kFrameSeconds);
        up = !up;
    }
    if (!dialog.acceptable())
        state.SkipWithError("the font was refused");
    std::sort(frames.begin(), frames.end());
    double sum = 0;
    for (const double f : frames)
        sum += f;
    state.counters["frame_share"] = frames.empty() ? 0 : sum / double(frames.size());
    state.counters["p90_share"] = frames.empty() ? 0 : frames[frames.size() * 9 / 10];
    const char* const labels[] = {"shift right", "shift down"};
    state.SetLabel(labels[state.range(0)]);
}
BENCHMARK(BM_ImportDialogChange)->DenseRange(0, 1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Import's reading of the whole file with the options the dialog starts with: what one change cost
// when the dialog read the file anew on every change.
void BM_ImportReadsCu12(benchmark::State& state) {
    const QByteArray bytes = fontBytes();
    if (bytes.isEmpty()) {
        state.SkipWithError("cu12.pcf.gz is not installed (xfonts-base)");
        return;
    }
    const QString path = QString::fromLatin1(kFont);
    for (auto _ : state) {
        const formats::ImportResult result = formats::importBytes(bytes, path, {});
        benchmark::DoNotOptimize(result.fit.dots);
    }
}
BENCHMARK(BM_ImportReadsCu12)->Unit(benchmark::kMillisecond);

} // namespace
