// An all-glyph command with its screen paint, as far as the display server: the command (Inverse all,
// confirmed, or Edit > Undo of it), the queued repaint of the views into the window, the window's pixels sent
// to the display, and, on X11, one round trip to the X server, which answers only after it has drawn every
// request before it. Run under an X server (paint_under_xvfb.sh starts Xvfb), and offscreen for comparison,
// where the paint ends in the window's own memory. frame_share: the time as a share of a 60 Hz frame.
// command_us, paint_us and server_us split the time: the command, the paint into the window and its
// sending, the wait for the server's answer. server_cpu_us: the processor time the X server took, per
// command, where the script gives its process id.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/offscreen_editor.h"
#include "ui/Unit1.h"

#if FONTEDIT_BENCH_XCB
#include <xcb/xcb.h>
#endif

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// Waits until the display server has done everything asked of it so far: one round trip on X11 (the
// server handles a connection's requests in order); nothing elsewhere.
void waitForServer() {
#if FONTEDIT_BENCH_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
#endif
}

// The processor time the display server has used so far, from the kernel's count for the process whose
// id FONTEDIT_BENCH_SERVER_PID gives (paint_under_xvfb.sh gives Xvfb's); none without it.
std::optional<std::chrono::nanoseconds> serverTime() {
    const QByteArray pid = qgetenv("FONTEDIT_BENCH_SERVER_PID");
    if (pid.isEmpty())
        return std::nullopt;
    QFile file(QStringLiteral("/proc/%1/schedstat").arg(QString::fromLatin1(pid)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const qint64 ns = file.readAll().split(' ').value(0).toLongLong(&ok);
    return ok ? std::optional(std::chrono::nanoseconds(ns)) : std::nullopt;
}

// The window shown and exposed, everything painted and on the server.
void settle(TForm1& form) {
    QElapsedTimer waited;
    waited.start();
    while (!(form.windowHandle() && form.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    waitForServer();
}

// Inverse all, confirmed: 256 glyphs, the sheet's 8960 dot squares, the glyph editor's cells, then the
// screen paint. Argument: the dot size. Second argument 0: the command alone, its paint left for later
// (untimed); 1: the command with its paint. Third argument 0: Inverse all; 1: Edit > Undo of an Inverse
// all done (with its paint, untimed) just before.
void BM_AllGlyphCommandWithPaint(benchmark::State& state) {
    const int dotSize = static_cast<int>(state.range(0));
    const bool paint = state.range(1) != 0;
    const bool undo = state.range(2) != 0;
    auto form = testsupport::startOffscreenEditor();
    form->SetDotSize(dotSize);
    settle(*form);
    double frames = 0;
    // The three parts of the time, summed: the command, the paint into the window, the server's part.
    std::chrono::duration<double> command{}, painting{}, server{};
    // The server's processor time during the timed parts, summed (none where it cannot be read).
    std::optional<std::chrono::nanoseconds> serverCpu = std::chrono::nanoseconds(0);
    for (auto _ : state) {
        if (undo) {
            form->InverseAll1Click();
            settle(*form);
        }
        const std::optional<std::chrono::nanoseconds> serverBefore = serverTime();
        const auto start = std::chrono::steady_clock::now();
        if (undo)
            form->UndoU1Click();
        else
            form->InverseAll1Click();
        const auto commanded = std::chrono::steady_clock::now();
        if (paint) {
            QCoreApplication::processEvents();
            const auto painted = std::chrono::steady_clock::now();
            waitForServer();
            painting += painted - commanded;
            server += std::chrono::steady_clock::now() - painted;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        command += commanded - start;
        const std::optional<std::chrono::nanoseconds> serverAfter = serverTime();
        serverCpu = serverCpu && serverBefore && serverAfter
                        ? std::optional(*serverCpu + (*serverAfter - *serverBefore))
                        : std::nullopt;
        if (!paint)
            settle(*form);
        state.SetIterationTime(took.count());
        frames += took.count() / kFrameSeconds;
    }
    state.counters["frame_share"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    const auto micros = [](std::chrono::duration<double> sum) {
        return benchmark::Counter(sum.count() * 1e6, benchmark::Counter::kAvgIterations);
    };
    state.counters["command_us"] = micros(command);
    if (paint) {
        state.counters["paint_us"] = micros(painting);
        state.counters["server_us"] = micros(server);
        // The server's processor time per command.
        if (serverCpu)
            state.counters["server_cpu_us"] = micros(*serverCpu);
    }
    state.SetLabel(QGuiApplication::platformName().toStdString() + (undo ? ", undo" : ", inverse") +
                   (paint ? ", with screen paint" : ", command"));
}
BENCHMARK(BM_AllGlyphCommandWithPaint)
    ->ArgsProduct({{4, 8}, {0, 1}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace
