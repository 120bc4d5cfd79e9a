#pragma once

// A sample file for every extension the table of file kinds reads: the editor's own kinds written
// from a font, real fonts of the Debian packages that tools/install-deps.sh installs (made into the
// other extensions by the tools of those packages: gzip, FontForge, ImageMagick), and Windows fonts
// built by hand.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "formats/bdf.h"
#include "formats/compiled.h"
#include "formats/fonttext.h"
#include "formats/kinds.h"
#include "formats/sheetbitmap.h"
#include "formats/sheetpng.h"
#include "tests/support/fonts.h"
#include "tests/support/windows_fonts.h"

namespace testsupport {

inline const QString kX11Five = QStringLiteral("/usr/share/fonts/X11/misc/5x7.pcf.gz");
inline const QString kCreepOtb = QStringLiteral("/usr/share/fonts/opentype/creep2/creep2.otb");
inline const QString kDejaVuTtf = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The two-colour font sheet bitmap at scale 2 without its colour table: the pixels right after the
// headers, no colours said to be used (byte 28, the bits a pixel, says 1).
inline QByteArray sheetBitmapWithoutColourTable() {
    QByteArray bytes = formats::sheetbitmap::encode(sampleFont(), 2, true).remove(54, 8);
    const auto put32 = [&bytes](int offset, int value) {
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = char(value >> 8 * i & 0xFF);
    };
    put32(2, int(bytes.size()));
    put32(10, 54);
    put32(46, 0);
    return bytes;
}

// The hand-made Windows font: an M-like glyph for "A" and a T-like one for "B", 7 rows of which 6
// stand above the baseline, in the ANSI character set.
inline const FntRows kSampleM = {0x88, 0xD8, 0xA8, 0x88, 0x88, 0x88, 0x00};
inline const FntRows kSampleT = {0xF8, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00};
inline QByteArray sampleFnt() {
    return windowsFnt(0, 7, 6, 0x41, 0x42, {{0x41, kSampleM}, {0x42, kSampleT}});
}
// The font the hand-made Windows font is in the cell: its glyphs stand on the baseline, their top
// rows in the cell's top row.
inline model::FontDots sampleFntDots() {
    model::FontDots dots{};
    for (const auto& [character, rows] : {std::pair{65, kSampleM}, std::pair{66, kSampleT}})
        for (int row = 0; row < model::kGlyphHeight; ++row)
            for (int column = 0; column < model::kGlyphWidth; ++column)
                dots[std::size_t(character)][std::size_t(row)][std::size_t(column)] =
                    rows[std::size_t(row)] >> (7 - column) & 1;
    return dots;
}

struct KindSample {
    QString path; // empty when a font or tool it needs is not installed
    QString why;  // which, then
    // The font it holds where known without any reader of ours: the editor's own kinds, pictures of
    // the sheet and the hand-made Windows fonts.
    std::optional<model::FontDots> dots;
};

namespace detail {

inline bool runTool(const QString& program, const QStringList& arguments, const QString& output,
                    QString& why) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) {
        why = program + QStringLiteral(" is not installed");
        return false;
    }
    QProcess process;
    if (!output.isEmpty())
        process.setStandardOutputFile(output);
    process.start(found, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        why = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace detail

// The sample of the extension ("pcf.gz") as FOLDER/sample.EXTENSION; `font` is the font the editor's
// own kinds and the sheet pictures hold.
inline KindSample kindSample(const QString& suffix, const QString& folder, const model::FontDots& font) {
    KindSample sample{QDir(folder).filePath(QStringLiteral("sample.") + suffix), {}, font};
    const auto written = [&sample](const QByteArray& bytes) {
        if (!detail::writeBytes(sample.path, bytes))
            sample = {{}, QStringLiteral("cannot write ") + sample.path, {}};
        return sample;
    };
    const auto copied = [&sample](const QString& from) {
        if (!QFile::exists(from))
            return KindSample{{}, from + QStringLiteral(" is not installed"), {}};
        if (!QFile::copy(from, sample.path))
            return KindSample{{}, QStringLiteral("cannot copy ") + from, {}};
        return sample;
    };
    // Made by a tool from a file (the tool writing its standard output to the sample when asked).
    const auto made = [&sample](const QString& tool, const QStringList& arguments, bool toStandardOutput) {
        if (!detail::runTool(tool, arguments, toStandardOutput ? sample.path : QString(), sample.why))
            sample.path.clear();
        return sample;
    };
    if (suffix == QLatin1String("8xfont"))
        return written(formats::fonttext::encode(font));
    if (suffix == QLatin1String("8xp"))
        return written(formats::compiled::encode(font, "SAMPLE"));
    if (suffix == QLatin1String("bdf"))
        return written(formats::bdf::encode(font));
    if (suffix == QLatin1String("bmp"))
        return written(formats::sheetbitmap::encode(font, 1, true));
    if (suffix == QLatin1String("png"))
        return written(formats::sheetpng::encode(font, 1));
    if (suffix == QLatin1String("gif")) {
        const QString png = QDir(folder).filePath(QStringLiteral("sample-for-gif.png"));
        if (!detail::writeBytes(png, formats::sheetpng::encode(font, 1)))
            return {{}, QStringLiteral("cannot write ") + png, {}};
        return made(QStringLiteral("convert"), {png, sample.path}, false);
    }
    if (suffix == QLatin1String("fnt")) {
        sample.dots = sampleFntDots();
        return written(sampleFnt());
    }
    // A FON of two sizes: the 7 pixels of the FNT, and 12 pixels of "A" all set, which a pixel size
    // of 12 chooses.
    if (suffix == QLatin1String("fon")) {
        sample.dots = sampleFntDots();
        return written(
            windowsFon({sampleFnt(), windowsFnt(0, 12, 10, 0x41, 0x41, {{0x41, FntRows(12, 0xF8)}})}));
    }
    sample.dots.reset();
    if (suffix == QLatin1String("pcf.gz"))
        return copied(kX11Five);
    if (suffix == QLatin1String("otb"))
        return copied(kCreepOtb);
    if (suffix == QLatin1String("ttf"))
        return copied(kDejaVuTtf);
    if (!QFile::exists(kX11Five) || !QFile::exists(kDejaVuTtf))
        return {{}, QStringLiteral("xfonts-base or fonts-dejavu-core is not installed"), {}};
    if (suffix == QLatin1String("pcf"))
        return made(QStringLiteral("gzip"), {QStringLiteral("-dc"), kX11Five}, true);
    // FontForge makes a CFF OpenType font, and a collection holding the one font, from DejaVu Sans.
    if (suffix == QLatin1String("otf"))
        return made(QStringLiteral("fontforge"),
                    {QStringLiteral("-lang=ff"), QStringLiteral("-c"),
                     QStringLiteral("Open($1); Generate($2)"), kDejaVuTtf, sample.path},
                    false);
    if (suffix == QLatin1String("ttc"))
        return made(QStringLiteral("fontforge"),
                    {QStringLiteral("-lang=py"), QStringLiteral("-c"),
                     QStringLiteral("import fontforge, sys; font = fontforge.open(sys.argv[1]); "
                                    "font.generateTtc(sys.argv[2], (), layer=font.activeLayer)"),
                     kDejaVuTtf, sample.path},
                    false);
    return {{}, QStringLiteral("no sample of .") + suffix, {}};
}

// Calls `check` with every extension of every kind that can do any of the capabilities given, the
// kind and a sample of it (made as kindSample makes it, in the folder); gives the reasons why the
// samples that could not be made are missing.
inline QStringList forEachSample(
    formats::Capabilities any, const QString& folder, const model::FontDots& font,
    const std::function<void(const formats::FileKind&, const QString& suffix, const KindSample&)>& check) {
    QStringList missing;
    for (const formats::FileKind& kind : formats::fileKinds()) {
        if (!kind.canAny(any))
            continue;
        for (const char* suffix : kind.suffixes) {
            const KindSample sample = kindSample(QLatin1String(suffix), folder, font);
            if (sample.path.isEmpty())
                missing += sample.why;
            else
                check(kind, QLatin1String(suffix), sample);
        }
    }
    return missing;
}

} // namespace testsupport
