// The calculator preview's screen: the whole 96 x 64 screen drawn from the font and the text, as the
// pure picture function and through the preview window after a font change; and what the preview,
// once open, adds to a full sheet repaint of the main window. The goal for a whole screen redraw is
// under 5 % of a 60 Hz frame (833 us).
#include <QApplication>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <benchmark/benchmark.h>
#include <memory>

#include "formats/calcscreen.h"
#include "model/chartable.h"
#include "tests/support/fonts.h"
#include "tests/support/offscreen_editor.h"
#include "ui/PreviewWindow.h"
#include "ui/Unit1.h"

namespace {

// A full page: 8 lines of 16 characters, escapes included.
QString pageText() {
    QString text;
    for (int line = 0; line < 8; ++line) {
        for (int column = 0; column < 16; ++column)
            text += column % 5 == 4
                        ? QStringLiteral("\\%1").arg(100 + line * 16 + column, 3, 10, QLatin1Char('0'))
                        : QString(QChar(u'A' + (line + column) % 26));
        text += QLatin1Char('\n');
    }
    return text;
}

// The picture function alone, at each zoom of the preview.
void BM_RenderScreen(benchmark::State& state) {
    const model::FontDots font = testsupport::patternFont();
    const QList<uint> typed = pageText().toUcs4();
    const std::vector<int> codes = model::screenCodes(std::u32string(typed.begin(), typed.end()), false);
    formats::calcscreen::Options options;
    options.zoom = int(state.range(0));
    for (auto _ : state) {
        QImage picture = formats::calcscreen::render(font, codes, options);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_RenderScreen)->DenseRange(2, 6)->Unit(benchmark::kMicrosecond);

// The preview's whole redraw after a change to the font: the font read, the text mapped, the screen
// drawn at the start zoom of 4 (and 6, the largest).
void BM_PreviewRedraw(benchmark::State& state) {
    auto form = testsupport::startOffscreenEditor();
    form->CalculatorPreviewP1Click();
    PreviewWindow& preview = *form->Preview;
    preview.textBox()->setPlainText(pageText());
    preview.zoomBox()->setValue(int(state.range(0)));
    for (auto _ : state) {
        preview.fontChanged();
        benchmark::DoNotOptimize(preview.screen().constBits());
    }
}
BENCHMARK(BM_PreviewRedraw)->Arg(4)->Arg(6)->Unit(benchmark::kMicrosecond);

// A full sheet repaint of the main window, without the preview and with it open (each painted dot
// tells the preview; it redraws once, when next painted).
void BM_DrawSheetWithPreview(benchmark::State& state) {
    auto form = testsupport::startOffscreenEditor();
    if (state.range(0) != 0) {
        form->CalculatorPreviewP1Click();
        form->Preview->textBox()->setPlainText(pageText());
    }
    for (auto _ : state) {
        form->DrawSheet();
        if (form->Preview)
            benchmark::DoNotOptimize(form->Preview->screen().constBits());
    }
    state.SetLabel(state.range(0) != 0 ? "preview open" : "no preview");
}
BENCHMARK(BM_DrawSheetWithPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
