// Every reader and writer on a whole 256-glyph font, through files in a temporary folder, each beside
// its bound: one plain read or write call of the same number of bytes (open, one call, close).
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DFONTEDIT_BENCH=ON -DFONTEDIT_TESTS=OFF
//   cmake --build build-bench --target formats_bench
//   build-bench/bench/formats_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//
// Compare the median of a format's benchmark with that of the plain one of the same name (the same
// bytes); for writers also with the durable plain one.
//
// ImportPcf: Import of gzip-compressed PCF fonts, against the installed 5x7.pcf.gz (Plain): the same
// font with its glyphs stored in reverse order after zeros that fill it to the largest size it may
// inflate to (ReversedLargest; the same bytes uncompressed, ReversedLargestUncompressed), and after
// 64 MiB of zeros, which Import refuses (Reversed64MiB).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unistd.h>

#include "formats/assembly.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/freetypefont.h"
#include "formats/importing.h"
#include "formats/kinds.h"
#include "formats/sheetbitmap.h"
#include "tests/support/fonts.h"
#include "tests/support/pcf_files.h"

namespace {

const model::FontDots& font() {
    static const model::FontDots dots = testsupport::randomFont(2024);
    return dots;
}

QString benchPath(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(QString::fromLatin1(name));
}

// The bound: the same bytes written, or read, with one call between open and close. The writers
// save through a temporary file that reaches the disk before it replaces the target; the durable
// bound also waits for the disk (fdatasync) before it closes.
void plainWrite(const QString& path, const QByteArray& bytes, bool durable) {
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    if (durable) {
        std::fflush(f);
        fdatasync(fileno(f));
    }
    std::fclose(f);
}

void plainRead(const QString& path, QByteArray& into) {
    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
    benchmark::DoNotOptimize(std::fread(into.data(), 1, size_t(into.size()), f));
    std::fclose(f);
}

void setBytes(benchmark::State& state, qsizetype bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["file_bytes"] = double(bytes);
}

// Plain/<what>: the bound for the format benchmark of the same name.
template <typename MakeBytes>
void plainWriteBench(benchmark::State& state, MakeBytes makeBytes, bool durable) {
    const QByteArray bytes = makeBytes();
    const QString path = benchPath("plain.out");
    for (auto _ : state)
        plainWrite(path, bytes, durable);
    setBytes(state, bytes.size());
}

template <typename MakeBytes> void plainReadBench(benchmark::State& state, MakeBytes makeBytes) {
    const QByteArray bytes = makeBytes();
    const QString path = benchPath("plain.in");
    plainWrite(path, bytes, false);
    QByteArray into(bytes.size(), '\0');
    for (auto _ : state)
        plainRead(path, into);
    setBytes(state, bytes.size());
}

QByteArray fontText() {
    return formats::fonttext::encode(font());
}
QByteArray program() {
    return formats::compiled::encode(font(), "FONT1");
}
QByteArray source() {
    return formats::assembly::encode(font(), formats::assembly::Alignment::Right);
}
QByteArray monoSheet() {
    return formats::sheetbitmap::encode(font(), 4, true);
}
QByteArray colourSheet() {
    return formats::sheetbitmap::encode(font(), 4, false);
}

void FontTextWrite(benchmark::State& state) {
    const QString path = benchPath("font.8xfont");
    for (auto _ : state)
        benchmark::DoNotOptimize(formats::fonttext::write(path, font()));
    setBytes(state, fontText().size());
}

void FontTextRead(benchmark::State& state) {
    const QString path = benchPath("font.8xfont");
    formats::fonttext::write(path, font());
    for (auto _ : state)
        benchmark::DoNotOptimize(formats::fonttext::read(path));
    setBytes(state, fontText().size());
}

void CompiledWrite(benchmark::State& state) {
    const QString path = benchPath("font1.8xp");
    for (auto _ : state)
        benchmark::DoNotOptimize(formats::compiled::write(path, font(), "FONT1"));
    setBytes(state, formats::compiled::kFileSize);
}

void CompiledRead(benchmark::State& state) {
    const QString path = benchPath("font1.8xp");
    formats::compiled::write(path, font(), "FONT1");
    for (auto _ : state)
        benchmark::DoNotOptimize(formats::compiled::read(path));
    setBytes(state, formats::compiled::kFileSize);
}

void AssemblyWrite(benchmark::State& state) {
    const QString path = benchPath("font.z80");
    for (auto _ : state)
        benchmark::DoNotOptimize(formats::assembly::write(path, font(), formats::assembly::Alignment::Right));
    setBytes(state, formats::assembly::kFileSize);
}

void BitmapWrite(benchmark::State& state, bool monochrome) {
    const QString path = benchPath("sheet.bmp");
    for (auto _ : state)
        benchmark::DoNotOptimize(formats::sheetbitmap::write(path, font(), 4, monochrome));
    setBytes(state, (monochrome ? monoSheet() : colourSheet()).size());
}

// The installed 5x7.pcf.gz, or the same font with zeros before its bitmap table (its glyphs in
// reverse order) that make it as large as Import inflates, or 64 MiB and more.
enum class Pcf { Plain, ReversedLargest, ReversedLargestUncompressed, Reversed64MiB };

void ImportPcf(benchmark::State& state, Pcf which) {
    QFile installed(QStringLiteral("/usr/share/fonts/X11/misc/5x7.pcf.gz"));
    if (!installed.open(QIODevice::ReadOnly)) {
        state.SkipWithError("xfonts-base is not installed");
        return;
    }
    QByteArray bytes = installed.readAll();
    if (which != Pcf::Plain) {
        const QByteArray plain = testsupport::gunzip(bytes);
        const qint64 inflated = which == Pcf::Reversed64MiB ? 64 * 1024 * 1024 + plain.size()
                                                            : formats::freetypefont::kMaxInflatedSize;
        bytes = testsupport::reversedAfterPadding(
            plain, inflated - testsupport::reversedAfterPadding(plain, 0).size());
        if (which != Pcf::ReversedLargestUncompressed)
            bytes = testsupport::gzip(bytes);
    }
    const QString path = benchPath(which == Pcf::ReversedLargestUncompressed ? "font.pcf" : "font.pcf.gz");
    plainWrite(path, bytes, false);
    bool ok = false;
    for (auto _ : state) {
        const formats::ImportResult result = formats::importFile(path, {});
        ok = result.ok();
        benchmark::DoNotOptimize(result);
    }
    if (ok != (which != Pcf::Reversed64MiB))
        state.SkipWithError("the font was not read as it should be");
    setBytes(state, bytes.size());
}

} // namespace

BENCHMARK_CAPTURE(ImportPcf, Plain, Pcf::Plain)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportPcf, ReversedLargest, Pcf::ReversedLargest)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportPcf, ReversedLargestUncompressed, Pcf::ReversedLargestUncompressed)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ImportPcf, Reversed64MiB, Pcf::Reversed64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(FontTextWrite);
BENCHMARK_CAPTURE(plainWriteBench, FontTextWrite, fontText, false);
BENCHMARK_CAPTURE(plainWriteBench, FontTextWriteDurable, fontText, true);
BENCHMARK(FontTextRead);
BENCHMARK_CAPTURE(plainReadBench, FontTextRead, fontText);
BENCHMARK(CompiledWrite);
BENCHMARK_CAPTURE(plainWriteBench, CompiledWrite, program, false);
BENCHMARK_CAPTURE(plainWriteBench, CompiledWriteDurable, program, true);
BENCHMARK(CompiledRead);
BENCHMARK_CAPTURE(plainReadBench, CompiledRead, program);
BENCHMARK(AssemblyWrite);
BENCHMARK_CAPTURE(plainWriteBench, AssemblyWrite, source, false);
BENCHMARK_CAPTURE(plainWriteBench, AssemblyWriteDurable, source, true);
BENCHMARK_CAPTURE(BitmapWrite, Monochrome400, true);
BENCHMARK_CAPTURE(plainWriteBench, BitmapWriteMonochrome400, monoSheet, false);
BENCHMARK_CAPTURE(plainWriteBench, BitmapWriteMonochrome400Durable, monoSheet, true);
BENCHMARK_CAPTURE(BitmapWrite, Colour400, false);
BENCHMARK_CAPTURE(plainWriteBench, BitmapWriteColour400, colourSheet, false);
BENCHMARK_CAPTURE(plainWriteBench, BitmapWriteColour400Durable, colourSheet, true);
