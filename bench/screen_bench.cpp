// The calculator preview's screen: the whole 96 x 64 screen drawn from the font and the text, as the
// pure picture function and through the preview window after a font change; and what the preview,
// once open, adds to a full sheet repaint of the main window. The goal for a whole screen redraw is
// under 5 % of a 60 Hz frame (833 us).
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "formats/calcscreen.h"
#include "model/chartable.h"
#include "platform/modal.h"
#include "ui/PreviewWindow.h"
#include "ui/Unit1.h"

namespace {

class OkSeam final : public platform::ModalSeam {
public:
    platform::Answer messageBox(const platform::MessageRequest&) override { return platform::Answer::Ok; }
    std::optional<QString> inputQuery(const platform::InputRequest&) override { return std::nullopt; }
    std::optional<platform::FileAnswer> fileDialog(const platform::FileRequest&) override {
        return std::nullopt;
    }
    bool openDocument(const QString&) override { return true; }
    int showModal(platform::Form&) override { return 0; }
};

void ensureApplication() {
    static int argc = 1;
    static char name[] = "screen_bench";
    static char* argv[] = {name, nullptr};
    static OkSeam seam;
    static const bool made = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv); // lives until the process ends
        platform::setModalSeam(&seam);
        return true;
    }();
    (void)made;
}

model::FontDots patternFont() {
    model::FontDots font{};
    for (int g = 0; g < model::kGlyphCount; ++g)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c)
                font[g][r][c] = (g + r + c) % 3 == 0 ? 1 : 0;
    return font;
}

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
    const model::FontDots font = patternFont();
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

std::unique_ptr<TForm1> startEditor() {
    ensureApplication();
    static QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    auto form = std::make_unique<TForm1>(QStringList());
    Form1 = form.get();
    form->show();
    model::setDots(form->Glyphs, patternFont());
    form->DrawSheet();
    QCoreApplication::processEvents();
    return form;
}

// The preview's whole redraw after a change to the font: the font read, the text mapped, the screen
// drawn at the start zoom of 4 (and 6, the largest).
void BM_PreviewRedraw(benchmark::State& state) {
    auto form = startEditor();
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
    auto form = startEditor();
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
