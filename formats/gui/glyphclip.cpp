// The glyphs' picture form, through Qt Gui's image readers, and a paste from any clipboard.
#include "formats/glyphclip.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "formats/messages.h"
#include "formats/picturegrid.h"

namespace formats::glyphclip {

namespace {

// At most this many MIME types are named in a refusal, each cut to kMaxTypeChars.
constexpr int kMaxTypesNamed = 12;
// Counted in characters, before the dots that mark a cut name.
constexpr qsizetype kMaxTypeChars = 80;
// Qt's own name for a picture held decoded, which Qt adds where an owner offers picture types.
constexpr char kQtImageType[] = "application/x-qt-image";

Decoded refused(QString reason) {
    return Decoded{{}, std::move(reason)};
}

// The picture decoded, or a null image; the size is checked from the header before any decoding.
QImage readPicture(QByteArrayView bytes) {
    // fromRawData does not copy, so the caller's bytes must stay alive during this call; the
    // reader, buffer and array all end with it.
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // An orientation stored in the picture is ignored, so the dots are read as the pixels are
    // stored.
    reader.setAutoTransform(false);
    // The limit is in megabytes, for 4 bytes a pixel; the division rounds down, and the + 1 keeps
    // a picture of the full kMaxPixels within it.
    reader.setAllocationLimit(static_cast<int>(picturegrid::kMaxPixels * 4 / (1024 * 1024)) + 1);
    QImage picture;
    if (!reader.read(&picture))
        return {};
    return picture;
}

// The types of the clipboard protocol itself, which hold no data, and the name Qt adds for a picture
// the owner offers in another type, left out of what the clipboard is said to hold.
QStringList offeredTypes(const QStringList& types) {
    // Qt's own name is left out only beside a real image type; alone it is the one sign that a
    // picture is there, and it is kept.
    const bool picture = std::any_of(types.begin(), types.end(),
                                     [](const QString& t) { return t.startsWith(QLatin1String("image/")); });
    QStringList offered;
    for (const QString& type : types) {
        const bool meta = type == QLatin1String("TARGETS") || type == QLatin1String("MULTIPLE") ||
                          type == QLatin1String("TIMESTAMP") || type == QLatin1String("SAVE_TARGETS");
        if (!meta && !(picture && type == QLatin1String(kQtImageType)) && !offered.contains(type))
            offered.append(type);
    }
    return offered;
}

// The picture types in the order a paste tries them: the ones read here first, PNG the best.
QStringList pictureTypes(const QStringList& types) {
    // The order matters because paste() fetches only the first entry. An owner offering image/jpeg
    // and image/bmp yields bmp, then jpeg.
    QStringList pictures;
    for (const char* best : {"image/png", "image/bmp", "image/gif"})
        if (types.contains(QLatin1String(best)))
            pictures.append(QLatin1String(best));
    for (const QString& type : types)
        if (type.startsWith(QLatin1String("image/")) && !pictures.contains(type))
            pictures.append(type);
    // Last, so it is fetched only when no image/ type is offered.
    if (types.contains(QLatin1String(kQtImageType)))
        pictures.append(QLatin1String(kQtImageType));
    return pictures;
}

} // namespace

QImage encodePicture(const CodedGlyphs& glyphs, int scale) {
    const int n = static_cast<int>(glyphs.size());
    // The last glyph has no gap after it: two glyphs at scale 8 are (12 - 1) * 8 = 88 pixels wide
    // and 56 high. An empty list would give a negative width, hence the need for at least one
    // glyph.
    QImage picture((6 * n - 1) * scale, model::kGlyphHeight * scale, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int g = 0; g < n; ++g)
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c) {
                if (!glyphs[static_cast<std::size_t>(g)].dots[r][c])
                    continue;
                // Fills the dot's square. Glyph g starts at dot column 6g, so at scale 8 the
                // second glyph starts at pixel 48, and pixels 40 to 47 stay white as the gap.
                for (int y = r * scale; y < (r + 1) * scale; ++y) {
                    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
                    for (int x = (6 * g + c) * scale; x < (6 * g + c + 1) * scale; ++x)
                        line[x] = qRgb(0, 0, 0);
                }
            }
    return picture;
}

Decoded decodePicture(const QImage& picture) {
    const int w = picture.width(), h = picture.height();
    const QString size = QStringLiteral("the picture of %1 x %2 pixels").arg(w).arg(h);
    if (picture.isNull() || w <= 0 || h <= 0)
        return refused(QStringLiteral("the picture cannot be read"));
    // The height alone gives the scale, and the width must then agree: 88 x 56 gives s = 8 and (88
    // + 8) / 48 = 2 glyphs. A height under 7 gives s = 0, which the next test catches first,
    // before it would divide by it.
    const int s = h / model::kGlyphHeight;
    // Width (6n - 1) s for n glyphs: w + s is a multiple of 6 s.
    if (s < 1 || h % model::kGlyphHeight != 0 || (qint64{w} + s) % (qint64{6} * s) != 0)
        return refused(size + QStringLiteral(" is not 5 x 7-dot glyphs at a whole scale"));
    // At least 1, since the width is positive and w + s is a multiple of 6 s; the sum is taken in
    // 64 bits so that a huge width cannot overflow.
    const qint64 n = (qint64{w} + s) / (qint64{6} * s);
    if (n > kMaxGlyphs)
        return refused(size + QStringLiteral(" holds %1 glyphs, more than %2").arg(n).arg(kMaxGlyphs));
    Decoded decoded;
    decoded.glyphs.reserve(static_cast<std::size_t>(n));
    for (int g = 0; g < static_cast<int>(n); ++g) {
        model::GlyphDots dots{};
        for (int r = 0; r < model::kGlyphHeight; ++r)
            for (int c = 0; c < model::kGlyphWidth; ++c) {
                // For g = 1, c = 2, r = 3 and s = 8 this is pixel (68, 28). The other pixels of
                // the square and the gap columns are not looked at, so marks there go unnoticed.
                const QRgb p = picture.pixel((6 * g + c) * s + s / 2, r * s + s / 2);
                // Over white: a transparent pixel is white.
                const int a = qAlpha(p);
                // Black at alpha 128 becomes 127 and still counts as set; at alpha 127 it becomes
                // 128 and is clear.
                const auto over = [a](int v) { return (v * a + 255 * (255 - a)) / 255; };
                const int red = over(qRed(p)), green = over(qGreen(p)), blue = over(qBlue(p));
                // Comparing the sum with 255 avoids halving: grey 127 gives 254 and is set, grey
                // 128 gives 256 and is clear, and pure red gives exactly 255 and is clear.
                const int lightest = std::max({red, green, blue}), darkest = std::min({red, green, blue});
                // Lightness is (lightest + darkest) / 2 of 255; darker than half is a set dot.
                dots[r][c] = lightest + darkest < 255 ? 1 : 0;
            }
        decoded.glyphs.push_back(dots);
    }
    return decoded;
}

Decoded decodePictureBytes(QByteArrayView bytes) {
    const std::optional<QSize> size = picturegrid::pictureSize(bytes);
    if (!size)
        return refused(QStringLiteral("the picture cannot be read as PNG, GIF or BMP"));
    // The product is taken in 64 bits, since two large int sides could overflow. The test comes
    // before readPicture() so that an oversized picture is not decoded.
    if (qint64{size->width()} * size->height() > picturegrid::kMaxPixels)
        return refused(QStringLiteral("the picture of %1 x %2 pixels is larger than the %3 pixels a paste "
                                      "reads")
                           .arg(size->width())
                           .arg(size->height())
                           .arg(picturegrid::kMaxPixels));
    // If decoding fails, readPicture() gives a null image, which decodePicture() turns into a
    // refusal.
    return decodePicture(readPicture(bytes));
}

// Parameters after a semicolon are allowed, as in text/plain;charset=utf-8, but a longer type name
// that merely starts with text/plain is not.
bool isTextType(const QString& type) {
    return type == QLatin1String("text/plain") || type.startsWith(QLatin1String("text/plain;"));
}

Pasted paste(Source& source) {
    Pasted pasted;
    // A timeout ends the whole paste instead of moving on to the next form. What was already
    // stored in offered stays.
    const auto noAnswer = [&pasted](bool stillSending = false) {
        pasted.glyphs.clear();
        pasted.answered = false;
        pasted.stillSending = stillSending;
        pasted.reason =
            stillSending
                ? QStringLiteral("the program that holds the clipboard was still sending after %1 seconds")
                      .arg(kAnswerSeconds)
                : QStringLiteral("the program that holds the clipboard did not answer within %1 seconds")
                      .arg(kAnswerSeconds);
        return pasted;
    };
    const auto unfinished = [](const Fetched& fetched) {
        return fetched.status == Fetched::Status::NoAnswer || fetched.status == Fetched::Status::StillSending;
    };
    // Copies over both parts of a decoding, so a refusal leaves the glyphs empty and a success
    // leaves the reason empty, as ok() expects.
    const auto take = [&pasted](Decoded decoded) {
        pasted.glyphs = std::move(decoded.glyphs);
        pasted.reason = std::move(decoded.reason);
        return pasted;
    };
    const std::optional<QStringList> types = source.types();
    if (!types)
        return noAnswer(source.typesStillSending());
    // Stored before any fetch, so that later refusals can say what the clipboard holds. The
    // emptiness test uses the unfiltered list: an owner offering only TARGETS passes it and gets
    // the last refusal of this function.
    pasted.offered = offeredTypes(*types);
    if (types->isEmpty())
        return take(refused(QStringLiteral("the clipboard is empty")));

    const QString privateType = QString::fromLatin1(kGlyphsMimeType);
    // Once the private form is offered its result is final; if it is malformed, the text and the
    // picture are not tried.
    if (types->contains(privateType)) {
        const Fetched glyphs = source.fetch(privateType, kMaxGlyphBytes);
        if (unfinished(glyphs))
            return noAnswer(glyphs.status == Fetched::Status::StillSending);
        if (glyphs.status == Fetched::Status::TooLarge)
            return take(refused(
                QStringLiteral("the editor's glyph data is longer than %1 bytes").arg(kMaxGlyphBytes)));
        return take(decodeGlyphs(glyphs.bytes));
    }
    // Kept past the text step because its reason is still needed if no picture is offered.
    std::optional<Decoded> fromText;
    if (std::any_of(types->begin(), types->end(), isTextType)) {
        // The plain type is asked for whichever variant matched, and the bytes are read as UTF-8.
        // The limit allows 4 bytes a character, the longest UTF-8 sequence.
        const Fetched text = source.fetch(QStringLiteral("text/plain"), kMaxTextBytes);
        if (unfinished(text))
            return noAnswer(text.status == Fetched::Status::StillSending);
        fromText = text.status == Fetched::Status::TooLarge ? textTooLong()
                                                            : decodeText(QString::fromUtf8(text.bytes));
        // Text that is not glyphs does not end the paste; a picture offered beside it still gets
        // its turn.
        if (fromText->ok())
            return take(*std::move(fromText));
    }
    const QStringList pictures = pictureTypes(*types);
    if (!pictures.isEmpty()) {
        // Only the best type is fetched, and its result is final: if the picture is refused, its
        // reason is reported and the text's is dropped.
        const Fetched picture = source.fetch(pictures.constFirst(), picturegrid::kMaxFileSize);
        if (unfinished(picture))
            return noAnswer(picture.status == Fetched::Status::StillSending);
        if (picture.status == Fetched::Status::TooLarge)
            return take(refused(
                QStringLiteral("the picture is larger than %1 bytes").arg(picturegrid::kMaxFileSize)));
        // An image that is already decoded skips the byte path, and with it the pixel limit, which
        // is there to bound decoding.
        if (!picture.picture.isNull())
            return take(decodePicture(picture.picture));
        return take(decodePictureBytes(picture.bytes));
    }
    if (fromText)
        return take(*std::move(fromText));
    return take(refused(QStringLiteral("the clipboard holds nothing this command takes")));
}

// The two cases without an answer come first, because the list of types may be empty then and
// would wrongly read as an empty clipboard.
QString refusalMessage(const Pasted& pasted) {
    if (!pasted.answered && pasted.stillSending)
        return QStringLiteral("No glyphs to paste: %1.\n\nIt began to answer but had not finished; it may "
                              "be slow or busy. Try again in a moment, or copy fewer glyphs in that program.")
            .arg(pasted.reason);
    if (!pasted.answered)
        return QStringLiteral(
                   "No glyphs to paste: %1.\n\nIt may be busy or no longer working. Try again in a "
                   "moment, or copy the glyphs again in that program.")
            .arg(pasted.reason);
    // A copy, as the list is shortened below.
    QStringList types = pasted.offered;
    QString holds;
    if (types.isEmpty()) {
        holds = QStringLiteral("The clipboard holds nothing.");
    } else {
        // Taken before the list is cut, for the remainder: 15 types give 12 names and "and 3
        // more".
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
    // One arg() call with three strings fills all the places at once, so a %1 or %2 inside a type
    // name from another program is not taken for a place to fill.
    return QStringLiteral("No glyphs to paste: %1.\n\n%2\n\n"
                          "Paste from Other Programs takes glyphs copied by this editor (%3); text of, for "
                          "each glyph, its code on a line (or none), 7 lines of 5 dots ('#' set, '.' clear) "
                          "and an empty line; or a picture of 5 x 7-dot glyphs side by side, one clear dot "
                          "apart, at any whole scale, dark dots on a light ground.")
        .arg(pasted.reason, holds, QString::fromLatin1(kGlyphsMimeType));
}

} // namespace formats::glyphclip
