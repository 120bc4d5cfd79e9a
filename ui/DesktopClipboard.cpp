#include "ui/DesktopClipboard.h"

#include <QMimeData>
#include <QStringList>
#include <QStringView>

#include "model/transforms.h"

namespace desktopclipboard {

namespace {

constexpr int kBytesPerGlyph = 1 + model::kGlyphHeight;
constexpr qsizetype kHeaderBytes = 2;
// At most this many MIME types are named in a refusal, each cut to kMaxTypeChars.
constexpr int kMaxTypesNamed = 12;
constexpr qsizetype kMaxTypeChars = 80;

Decoded refused(QString reason) {
    return Decoded{{}, std::move(reason)};
}

QString glyphCountText(qsizetype n) {
    return n == 1 ? QStringLiteral("1 glyph") : QStringLiteral("%1 glyphs").arg(n);
}

} // namespace

QByteArray encodeGlyphs(const CodedGlyphs& glyphs) {
    Q_ASSERT(!glyphs.empty() && glyphs.size() <= static_cast<std::size_t>(kMaxGlyphs));
    QByteArray bytes;
    bytes.reserve(kHeaderBytes + kBytesPerGlyph * static_cast<qsizetype>(glyphs.size()));
    bytes.append(static_cast<char>(kLayoutVersion));
    bytes.append(static_cast<char>(glyphs.size() - 1));
    for (const CodedGlyph& glyph : glyphs) {
        bytes.append(static_cast<char>(glyph.code));
        for (std::uint8_t row : model::toRowBytes(glyph.dots))
            bytes.append(static_cast<char>(row));
    }
    return bytes;
}

QString encodeText(const CodedGlyphs& glyphs) {
    QString text;
    for (const CodedGlyph& glyph : glyphs) {
        text += QString::number(glyph.code) + QLatin1Char('\n');
        for (const auto& row : glyph.dots) {
            for (std::uint8_t dot : row)
                text += dot ? QLatin1Char('#') : QLatin1Char('.');
            text += QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QImage encodePicture(const CodedGlyphs& glyphs, int scale) {
    const int n = static_cast<int>(glyphs.size());
    QImage picture((6 * n - 1) * scale, model::kGlyphHeight * scale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int g = 0; g < n; ++g)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c) {
                if (!glyphs[static_cast<std::size_t>(g)].dots[r][c])
                    continue;
                for (int y = r * scale; y < (r + 1) * scale; ++y) {
                    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                    for (int x = (6 * g + c) * scale; x < (6 * g + c + 1) * scale; ++x)
                        line[x] = qRgb(0, 0, 0);
                }
            }
    return picture;
}

std::unique_ptr<QMimeData> encode(const CodedGlyphs& glyphs) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(kGlyphsMimeType), encodeGlyphs(glyphs));
    data->setText(encodeText(glyphs));
    data->setImageData(encodePicture(glyphs));
    return data;
}

Decoded decodeGlyphs(const QByteArray& bytes) {
    if (bytes.size() < kHeaderBytes)
        return refused(QStringLiteral("the editor's glyph data is cut short"));
    if (static_cast<std::uint8_t>(bytes[0]) != kLayoutVersion)
        return refused(QStringLiteral("the editor's glyph data is of layout %1, not %2")
                           .arg(static_cast<std::uint8_t>(bytes[0]))
                           .arg(kLayoutVersion));
    const int n = static_cast<std::uint8_t>(bytes[1]) + 1;
    if (bytes.size() != kHeaderBytes + qsizetype{kBytesPerGlyph} * n)
        return refused(QStringLiteral("the editor's glyph data is %1 bytes long, not %2 for %3")
                           .arg(bytes.size())
                           .arg(kHeaderBytes + qsizetype{kBytesPerGlyph} * n)
                           .arg(glyphCountText(n)));
    Decoded decoded;
    decoded.glyphs.reserve(static_cast<std::size_t>(n));
    for (int g = 0; g < n; ++g) {
        model::RowBytes rows{};
        for (int r = 0; r < model::kGlyphHeight; ++r) {
            const auto row = static_cast<std::uint8_t>(bytes[kHeaderBytes + g * kBytesPerGlyph + 1 + r]);
            if (row > 0x1F)
                return refused(QStringLiteral("glyph %1 of the editor's glyph data has a row byte of %2, "
                                              "over the 5 dots of a row")
                                   .arg(g + 1)
                                   .arg(row));
            rows[static_cast<std::size_t>(r)] = row;
        }
        decoded.glyphs.push_back(model::fromRowBytes(rows));
    }
    return decoded;
}

Decoded decodeText(const QString& text) {
    if (text.size() > kMaxTextChars)
        return refused(QStringLiteral("the text is longer than %1 glyphs can be").arg(kMaxGlyphs));
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = normal.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return refused(QStringLiteral("the text is empty"));

    const auto at = [](qsizetype index) { return QStringLiteral("line %1").arg(index + 1); };
    Decoded decoded;
    qsizetype i = 0;
    while (i < lines.size()) {
        if (static_cast<int>(decoded.glyphs.size()) == kMaxGlyphs)
            return refused(QStringLiteral("the text holds more than %1 glyphs").arg(kMaxGlyphs));
        if (i > 0) {
            if (!lines[i].isEmpty())
                return refused(at(i) + QStringLiteral(" of the text is not the empty line after a glyph"));
            ++i;
        }
        if (i >= lines.size())
            return refused(at(i) + QStringLiteral(" of the text is missing: a glyph's code was expected"));
        const QString& codeLine = lines[i];
        bool number = codeLine.size() >= 1 && codeLine.size() <= 3;
        for (QChar ch : codeLine)
            number = number && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (!number || codeLine.toInt() > 255)
            return refused(at(i) + QStringLiteral(" of the text is not a character code from 0 to 255"));
        ++i;
        model::GlyphDots dots{};
        for (int r = 0; r < model::kGlyphHeight; ++r, ++i) {
            if (i >= lines.size())
                return refused(QStringLiteral("the text ends within a glyph, at line %1").arg(i));
            const QString& row = lines[i];
            if (row.size() != model::kGlyphWidth)
                return refused(at(i) + QStringLiteral(" of the text has %1 characters, not %2 dots")
                                           .arg(row.size())
                                           .arg(model::kGlyphWidth));
            for (int c = 0; c < model::kGlyphWidth; ++c) {
                if (row[c] != QLatin1Char('#') && row[c] != QLatin1Char('.'))
                    return refused(at(i) +
                                   QStringLiteral(" of the text holds a character other than # and ."));
                dots[r][c] = row[c] == QLatin1Char('#') ? 1 : 0;
            }
        }
        decoded.glyphs.push_back(dots);
    }
    return decoded;
}

Decoded decodePicture(const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    const QString size = QStringLiteral("the picture of %1 x %2 pixels").arg(w).arg(h);
    if (picture.isNull() || w <= 0 || h <= 0)
        return refused(QStringLiteral("the picture cannot be read"));
    const int s = h / model::kGlyphHeight;
    // Width (6n - 1) s for n glyphs: w + s is a multiple of 6 s.
    if (s < 1 || h % model::kGlyphHeight != 0 || (qint64{w} + s) % (qint64{6} * s) != 0)
        return refused(size + QStringLiteral(" is not 5 x 7-dot glyphs at a whole scale"));
    const qint64 n = (qint64{w} + s) / (qint64{6} * s);
    if (n > kMaxGlyphs)
        return refused(size + QStringLiteral(" holds %1 glyphs, more than %2").arg(n).arg(kMaxGlyphs));
    Decoded decoded;
    decoded.glyphs.reserve(static_cast<std::size_t>(n));
    for (int g = 0; g < static_cast<int>(n); ++g) {
        model::GlyphDots dots{};
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c) {
                const QRgb p = picture.pixel((6 * g + c) * s + s / 2, r * s + s / 2);
                // Over white: a transparent pixel is white.
                const int a = qAlpha(p);
                const auto over = [a](int v) { return (v * a + 255 * (255 - a)) / 255; };
                const int red = over(qRed(p)), green = over(qGreen(p)), blue = over(qBlue(p));
                const int lightest = std::max({red, green, blue}), darkest = std::min({red, green, blue});
                // Lightness is (lightest + darkest) / 2 of 255; darker than half is a set dot.
                dots[r][c] = lightest + darkest < 255 ? 1 : 0;
            }
        decoded.glyphs.push_back(dots);
    }
    return decoded;
}

Decoded decode(const QMimeData* data) {
    if (!data || data->formats().isEmpty())
        return refused(QStringLiteral("the clipboard is empty"));
    const QString privateType = QString::fromLatin1(kGlyphsMimeType);
    if (data->hasFormat(privateType))
        return decodeGlyphs(data->data(privateType));
    Decoded fromText;
    if (data->hasText()) {
        fromText = decodeText(data->text());
        if (fromText.ok())
            return fromText;
    }
    if (data->hasImage())
        return decodePicture(qvariant_cast<QImage>(data->imageData()));
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")))
            return decodePicture(QImage::fromData(data->data(format)));
    if (data->hasText())
        return fromText;
    return refused(QStringLiteral("the clipboard holds nothing this command takes"));
}

QString refusalMessage(const QMimeData* data, const QString& reason) {
    QStringList types = data ? data->formats() : QStringList();
    // The X clipboard lists the targets of its own protocol among the types: they hold no data.
    for (const char* meta : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
        types.removeAll(QLatin1String(meta));
    QString holds;
    if (types.isEmpty()) {
        holds = QStringLiteral("The clipboard holds nothing.");
    } else {
        const qsizetype total = types.size();
        if (total > kMaxTypesNamed)
            types.resize(kMaxTypesNamed);
        for (QString& type : types)
            if (type.size() > kMaxTypeChars)
                type = type.left(kMaxTypeChars) + QStringLiteral("...");
        holds = QStringLiteral("The clipboard holds: ") + types.join(QStringLiteral(", "));
        if (total > kMaxTypesNamed)
            holds += QStringLiteral(" and %1 more").arg(total - kMaxTypesNamed);
        holds += QLatin1Char('.');
    }
    return QStringLiteral("No glyphs to paste: %1.\n\n%2\n\n"
                          "Paste from Other Programs takes glyphs copied by this editor (%3); text of, for "
                          "each glyph, its code on a line, 7 lines of 5 dots ('#' set, '.' clear) and an "
                          "empty line; or a picture of 5 x 7-dot glyphs side by side, one clear dot "
                          "apart, at any whole scale, dark dots on a light ground.")
        .arg(reason, holds, QString::fromLatin1(kGlyphsMimeType));
}

} // namespace desktopclipboard
