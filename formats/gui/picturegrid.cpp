// Pictures read through Qt Gui's image readers: decoded, checked for a cut file, read as a grid of
// cells, and a grid guessed from their pixels.
#include "formats/picturegrid.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <numeric>
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "formats/sheetbitmap.h"

namespace formats::picturegrid {

namespace {

SourceResult refuse(ReadStatus status, const QString& detail) {
    return {status, {}, detail};
}

QString tooLarge(QSize size) {
    return QStringLiteral("The picture is %1 x %2 pixels, more than the %3 pixels read.")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPixels);
}

bool tooMany(QSize size) {
    return qint64(size.width()) * qint64(size.height()) > kMaxPixels;
}

// A little-endian number of `size` bytes at `at`, or nothing past the end of the bytes.
std::optional<qint64> littleEndian(QByteArrayView bytes, qsizetype at, int size) {
    if (at < 0 || at > bytes.size() - size)
        return std::nullopt;
    qint64 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Why a BMP picture ends before its pixels do, or empty. Qt's decoder reads a cut file without an
// error, the missing rows left as they were allocated; the file's own header says how long it is: the
// pixels begin at bfOffBits, and take their rows (each padded to 4 bytes) or, compressed, biSizeImage.
QString bmpEndsEarly(QByteArrayView bytes) {
    const std::optional<qint64> offset = littleEndian(bytes, 10, 4);
    const std::optional<qint64> headerSize = littleEndian(bytes, 14, 4);
    if (!offset || !headerSize)
        return QStringLiteral("The BMP picture ends inside its header.");
    const bool core = *headerSize == 12; // the OS/2 header: sizes of 16 bits, no compression
    const std::optional<qint64> width = littleEndian(bytes, 18, core ? 2 : 4);
    const std::optional<qint64> height = littleEndian(bytes, core ? 20 : 22, core ? 2 : 4);
    const std::optional<qint64> bits = littleEndian(bytes, core ? 24 : 28, 2);
    const std::optional<qint64> compression = core ? std::optional<qint64>(0) : littleEndian(bytes, 30, 4);
    const std::optional<qint64> imageSize = core ? std::optional<qint64>(0) : littleEndian(bytes, 34, 4);
    if (!width || !height || !bits || !compression || !imageSize)
        return QStringLiteral("The BMP picture ends inside its header.");
    // Heights are signed (negative: the rows from the top), widths too in the newer header.
    const qint64 rows = std::abs(core ? *height : qint64(std::int32_t(*height)));
    const qint64 across = std::abs(core ? *width : qint64(std::int32_t(*width)));
    qint64 pixelBytes = 0;
    switch (*compression) {
    case 0: // RGB
    case 3: // bit fields
    case 6: // bit fields with alpha
    {
        // Wide as the header's numbers may be, the product is only compared with the file's size.
        const qint64 row = (across * *bits + 31) / 32 * 4;
        constexpr qint64 kBeyondAnyFile = qint64(1) << 62;
        pixelBytes = row != 0 && rows > kBeyondAnyFile / row ? kBeyondAnyFile : row * rows;
        break;
    }
    case 1: // run lengths of 8 and 4 bits: as long as the header says
    case 2:
        pixelBytes = *imageSize;
        break;
    default:
        return {}; // nothing Qt decodes: its own error says so
    }
    if (*offset + pixelBytes > bytes.size())
        return QStringLiteral("The BMP picture ends early: its pixels take bytes %1 to %2, but the file has "
                              "%3 bytes.")
            .arg(*offset)
            .arg(*offset + pixelBytes)
            .arg(bytes.size());
    return {};
}

// Why a GIF picture ends early, or empty: its blocks are walked to the trailer, or to a byte that
// begins none (which Qt's decoder refuses itself). Qt's decoder takes a
// cut file without an error, the missing pixels left transparent. A file that ends after a whole
// block without its trailer holds every picture it began.
QString gifEndsEarly(QByteArrayView bytes) {
    const QString early = QStringLiteral("The GIF picture ends early, inside %1 at byte %2 of %3 bytes.");
    const auto colourTable = [](std::uint8_t flags) { return (flags & 0x80) ? 3 << ((flags & 7) + 1) : 0; };
    // Sub-blocks of data, each its length and its bytes, to one of length 0.
    const auto skipBlocks = [&bytes](qsizetype& at) {
        while (at < bytes.size()) {
            const int length = static_cast<unsigned char>(bytes[at++]);
            if (length == 0)
                return true;
            at += length;
        }
        return false;
    };
    qsizetype at = 13; // the signature and the screen descriptor
    if (at > bytes.size())
        return early.arg(QStringLiteral("its header")).arg(bytes.size()).arg(bytes.size());
    at += colourTable(static_cast<std::uint8_t>(bytes[10]));
    bool pictures = false;
    while (at < bytes.size()) {
        const qsizetype start = at;
        switch (static_cast<unsigned char>(bytes[at++])) {
        case 0x3B: // the trailer
            return {};
        case 0x21: // an extension: its label, then its blocks
            if (!skipBlocks(++at))
                return early.arg(QStringLiteral("an extension")).arg(start).arg(bytes.size());
            break;
        case 0x2C: // a picture: its descriptor, its colour table, the least code size, its blocks
            if (at + 9 > bytes.size())
                return early.arg(QStringLiteral("a picture's descriptor")).arg(start).arg(bytes.size());
            at += 9 + colourTable(static_cast<std::uint8_t>(bytes[at + 8])) + 1;
            if (!skipBlocks(at))
                return early.arg(QStringLiteral("a picture's pixels")).arg(start).arg(bytes.size());
            pictures = true;
            break;
        default:
            return {}; // no GIF block: Qt's decoder says what is wrong
        }
    }
    if (at > bytes.size() || !pictures)
        return early.arg(pictures ? QStringLiteral("its blocks") : QStringLiteral("its first picture"))
            .arg(std::min(at, bytes.size()))
            .arg(bytes.size());
    return {};
}

// libpng writes its errors ("libpng error: Read Error") straight to the standard error, through no
// hook that Qt's PNG reader sets: a refusal of fontconv would take two lines, and the editor would
// write to the terminal it was started from. While a PNG is decoded, the standard error goes to a file
// in memory; libpng's lines become part of the refusal's reason, and anything else is written on to
// the standard error afterwards. One decoder at a time, as there is one standard error.
class LibpngLines {
public:
    LibpngLines() : m_hold(lock()) {
#ifdef Q_OS_LINUX
        std::fflush(stderr);
        m_capture = ::memfd_create("libpng-lines", MFD_CLOEXEC);
        m_saved = m_capture >= 0 ? ::dup(STDERR_FILENO) : -1;
        if (m_saved < 0 || ::dup2(m_capture, STDERR_FILENO) < 0)
            restore();
#endif
    }
    ~LibpngLines() {
        take();
    }
    LibpngLines(const LibpngLines&) = delete;
    LibpngLines& operator=(const LibpngLines&) = delete;

    // The standard error back in its place; libpng's lines, without their "libpng error: ", joined.
    QString take() {
        restore();
        QString reasons;
#ifdef Q_OS_LINUX
        if (m_capture < 0)
            return reasons;
        QByteArray written;
        char piece[4096];
        ssize_t got = 0;
        for (off_t at = 0; (got = ::pread(m_capture, piece, sizeof piece, at)) > 0; at += got)
            written.append(piece, qsizetype(got));
        ::close(m_capture);
        m_capture = -1;
        QByteArray others;
        for (const QByteArray& line : written.split('\n')) {
            constexpr QByteArrayView kPrefix("libpng error: ");
            if (line.startsWith(kPrefix))
                reasons += (reasons.isEmpty() ? QString() : QStringLiteral("; ")) +
                           QString::fromLocal8Bit(line.mid(kPrefix.size()));
            else if (!line.isEmpty())
                others += line + '\n';
        }
        if (!others.isEmpty() && ::write(STDERR_FILENO, others.constData(), size_t(others.size())) < 0)
            return reasons; // the standard error takes nothing: nowhere to say it
#endif
        return reasons;
    }

private:
    static std::unique_lock<std::mutex> lock() {
        static std::mutex decoding;
        return std::unique_lock<std::mutex>(decoding);
    }
    void restore() {
#ifdef Q_OS_LINUX
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
#endif
    }

    std::unique_lock<std::mutex> m_hold;
    [[maybe_unused]] int m_capture = -1;
    [[maybe_unused]] int m_saved = -1;
};

// The picture decoded, 32 bits a pixel with alpha, or a refusal.
SourceResult readPicture(QByteArrayView bytes, QImage& image) {
    const char* format = formatOf(bytes);
    if (!format)
        return refuse(ReadStatus::NotPicture, QStringLiteral("The file is not a PNG, GIF or BMP picture."));
    // The buffer reads the bytes where they are.
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    std::optional<LibpngLines> libpng;
    if (qstrcmp(format, "png") == 0)
        libpng.emplace();
    // The size is checked from the header first; the limit also stops a picture whose header
    // says less than its decoder would allocate.
    reader.setAllocationLimit(static_cast<int>(kMaxPixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (size.isValid() && tooMany(size))
        return refuse(ReadStatus::NotPicture, tooLarge(size));
    // A cut PNG fails to decode; a cut BMP or GIF decodes, its missing part blank, unless caught here.
    const QString early = qstrcmp(format, "bmp") == 0   ? bmpEndsEarly(bytes)
                          : qstrcmp(format, "gif") == 0 ? gifEndsEarly(bytes)
                                                        : QString();
    if (!early.isEmpty())
        return refuse(ReadStatus::NotPicture, early);
    QImage decoded;
    const bool read = reader.read(&decoded) && !decoded.isNull();
    const QString libpngSays = libpng ? libpng->take() : QString();
    if (!read)
        return refuse(ReadStatus::NotPicture,
                      QStringLiteral("The %1 picture cannot be decoded: %2%3.")
                          .arg(QString::fromLatin1(format).toUpper(), reader.errorString(),
                               libpngSays.isEmpty() ? QString()
                                                    : QStringLiteral(" (") + libpngSays + QLatin1Char(')')));
    if (tooMany(decoded.size()))
        return refuse(ReadStatus::NotPicture, tooLarge(decoded.size()));
    image = decoded.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return refuse(ReadStatus::NotPicture, QStringLiteral("The picture cannot be converted."));
    return {};
}

// Whether the scale x scale pixels from (left, top) are darker, on average, than the threshold; a
// pixel is its grey level over white by its alpha.
bool isSet(const QImage& image, int left, int top, int scale, int threshold) {
    std::int64_t sum = 0; // lightness x 255 x 255 per pixel
    for (int y = top; y < top + scale; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = left; x < left + scale; ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            sum += std::int64_t(qGray(pixel)) * alpha + 255 * (255 - alpha);
        }
    }
    const std::int64_t pixels = std::int64_t(scale) * scale;
    return sum * 100 < std::int64_t(threshold) * 255 * 255 * pixels;
}

SourceResult readCells(const QImage& image, const GridOptions& grid) {
    const qint64 width = image.width();
    const qint64 height = image.height();
    if (grid.x + qint64(grid.cellWidth) > width || grid.y + qint64(grid.cellHeight) > height)
        return refuse(ReadStatus::BadGrid,
                      QStringLiteral("No whole cell of %1 x %2 pixels from (%3, %4) fits in the picture of "
                                     "%5 x %6 pixels.")
                          .arg(grid.cellWidth)
                          .arg(grid.cellHeight)
                          .arg(grid.x)
                          .arg(grid.y)
                          .arg(width)
                          .arg(height));
    const int across = std::min(model::kGlyphWidth, grid.cellWidth / grid.scale);
    const int down = std::min(model::kGlyphHeight, grid.cellHeight / grid.scale);
    if (across == 0 || down == 0)
        return refuse(ReadStatus::BadGrid, QStringLiteral("A cell of %1 x %2 pixels holds no dot of %3 x %3 "
                                                          "pixels.")
                                               .arg(grid.cellWidth)
                                               .arg(grid.cellHeight)
                                               .arg(grid.scale));
    const std::vector<QRect> cells = cellRects(image.size(), grid);
    SourceResult result;
    result.font.glyphs.reserve(cells.size());
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const int left = cells[k].left();
        const int top = cells[k].top();
        SourceGlyph glyph;
        glyph.key = SourceGlyph::Key::Index;
        glyph.code = static_cast<char32_t>(grid.first + k);
        glyph.width = across;
        glyph.height = down;
        glyph.left = 0;
        glyph.top = kCellAscent; // the first row on the cell's top row
        glyph.bits.resize(static_cast<std::size_t>(across) * static_cast<std::size_t>(down));
        for (int i = 0; i < down; ++i)
            for (int j = 0; j < across; ++j)
                glyph.bits[static_cast<std::size_t>(i * across + j)] =
                    isSet(image, left + j * grid.scale, top + i * grid.scale, grid.scale, grid.threshold) ? 1
                                                                                                          : 0;
        result.font.glyphs.push_back(std::move(glyph));
    }
    return result;
}

// Where the runs of true values begin and end (one past), in order.
std::vector<std::pair<int, int>> runsOf(const std::vector<bool>& marks) {
    std::vector<std::pair<int, int>> runs;
    for (int i = 0; i < int(marks.size()); ++i) {
        if (!marks[std::size_t(i)])
            continue;
        if (runs.empty() || runs.back().second != i)
            runs.push_back({i, i + 1});
        else
            runs.back().second = i + 1;
    }
    return runs;
}

// The pitch, origin and cell of one direction from the runs of dark columns or rows: nothing where
// there are fewer than two runs or no pitch holds `dots` dots of `scale` pixels.
struct Axis {
    int pitch = 0;
    int origin = 0;
    int cell = 0;
};
std::optional<Axis> axisOf(const std::vector<std::pair<int, int>>& runs, int dots, int scale) {
    std::map<int, int> distances; // how often each distance between starts comes
    for (std::size_t i = 1; i < runs.size(); ++i)
        if (const int d = runs[i].first - runs[i - 1].first; d >= dots * scale)
            ++distances[d];
    if (distances.empty())
        return std::nullopt;
    Axis axis;
    int most = 0;
    for (const auto& [distance, times] : distances)
        if (times > most) {
            most = times;
            axis.pitch = distance;
        }
    axis.origin = runs.front().first % axis.pitch;
    // The cell: from its start to the farthest end of a run that begins within it.
    for (const auto& [start, end] : runs) {
        const int cellStart = axis.origin + (start - axis.origin) / axis.pitch * axis.pitch;
        axis.cell = std::max(axis.cell, std::min(end - cellStart, axis.pitch));
    }
    axis.cell = std::clamp((axis.cell + scale - 1) / scale * scale, dots * scale, axis.pitch);
    return axis;
}

} // namespace

std::optional<GridOptions> guessFromPicture(const QImage& picture) {
    if (picture.isNull())
        return std::nullopt;
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<bool> darkColumns(std::size_t(image.width()), false);
    std::vector<bool> darkRows(std::size_t(image.height()), false);
    int scale = 0; // the greatest common divisor of the runs of dark pixels
    std::vector<int> runAbove(std::size_t(image.width()), 0);
    for (int y = 0; y < image.height(); ++y) {
        int across = 0;
        for (int x = 0; x <= image.width(); ++x) {
            const bool dark = x < image.width() && isSet(image, x, y, 1, 50);
            if (dark) {
                darkColumns[std::size_t(x)] = true;
                darkRows[std::size_t(y)] = true;
                ++across;
            } else if (across > 0) {
                scale = std::gcd(scale, across);
                across = 0;
            }
            if (x < image.width()) {
                int& down = runAbove[std::size_t(x)];
                if (dark)
                    ++down;
                if ((!dark || y == image.height() - 1) && down > 0) {
                    scale = std::gcd(scale, down);
                    down = 0;
                }
            }
        }
    }
    if (scale == 0)
        return std::nullopt;
    scale = std::min(scale, kMaxScale);
    const std::optional<Axis> across = axisOf(runsOf(darkColumns), model::kGlyphWidth, scale);
    const std::optional<Axis> down = axisOf(runsOf(darkRows), model::kGlyphHeight, scale);
    if (!across || !down)
        return std::nullopt;
    GridOptions grid;
    grid.scale = scale;
    grid.x = across->origin;
    grid.y = down->origin;
    grid.cellWidth = across->cell;
    grid.cellHeight = down->cell;
    grid.gap = std::min(across->pitch - across->cell, down->pitch - down->cell);
    // A cell a little wider or taller than the other pitch asks takes the difference.
    grid.cellWidth = across->pitch - grid.gap;
    grid.cellHeight = down->pitch - grid.gap;
    const qsizetype cells = qsizetype(cellRects(image.size(), grid).size());
    const int columns = (image.width() - grid.x - grid.cellWidth) / across->pitch + 1;
    const int rows = (image.height() - grid.y - grid.cellHeight) / down->pitch + 1;
    grid.first = (columns == 16 && rows == 6) || cells == 95 || cells == 96 ? 32 : 0;
    if (!checkOptions(grid).isEmpty() || cells == 0)
        return std::nullopt;
    return grid;
}

QImage decodePicture(QByteArrayView bytes) {
    QImage image;
    if (!readPicture(bytes, image).ok())
        return {};
    return image;
}

std::optional<QSize> pictureSize(QByteArrayView bytes) {
    const char* format = formatOf(bytes);
    if (!format)
        return std::nullopt;
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    std::optional<LibpngLines> libpng;
    if (qstrcmp(format, "png") == 0)
        libpng.emplace();
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return size;
}

SourceResult decode(QByteArrayView bytes, const GridOptions& grid) {
    if (const QString wrong = checkOptions(grid); !wrong.isEmpty())
        return refuse(ReadStatus::BadGrid, wrong);
    QImage image;
    if (SourceResult read = readPicture(bytes, image); !read.ok())
        return read;
    return readCells(image, grid);
}

SourceResult decodeSheet(QByteArrayView bytes) {
    QImage image;
    if (SourceResult read = readPicture(bytes, image); !read.ok())
        return read;
    const std::optional<GridOptions> grid = sheetGrid(image.size());
    if (!grid)
        return refuse(ReadStatus::BadGrid,
                      QStringLiteral("The picture of %1 x %2 pixels is no font sheet; give the grid of its "
                                     "cells.")
                          .arg(image.width())
                          .arg(image.height()));
    return readCells(image, *grid);
}

} // namespace formats::picturegrid
