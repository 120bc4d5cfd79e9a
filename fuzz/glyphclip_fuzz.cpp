// Any bytes given to the paste decoders, which read what other programs put on the clipboard: the
// first byte chooses the form, the rest is its data.
//
//   0  the editor's private glyph data (decodeGlyphs)
//   1  the text form, as UTF-8 (decodeText)
//   2  a PNG, GIF or BMP picture (decodePictureBytes)
//   3  a whole paste from a clipboard that offers the forms chosen by the second byte's bits (1 the
//      private type, 2 text, 4 a PNG picture), each holding the data after it
//
// None crashes. A refusal says why and hands on no glyphs; glyphs read are 1 to 256, every dot 0 or
// 1, and come back the same from the private form and the text form they are written to.

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/glyphclip.h"

namespace {

using formats::glyphclip::Decoded;

// A clipboard that offers some forms, each with the same bytes.
class FuzzedSource : public formats::glyphclip::Source {
public:
    FuzzedSource(std::uint8_t offered, QByteArray bytes) : m_bytes(std::move(bytes)) {
        if (offered & 1)
            m_types += QString::fromLatin1(formats::glyphclip::kGlyphsMimeType);
        if (offered & 2)
            m_types += QStringLiteral("text/plain;charset=utf-8");
        if (offered & 4)
            m_types += QStringLiteral("image/png");
    }
    std::optional<QStringList> types() override { return m_types; }
    formats::glyphclip::Fetched fetch(const QString&, qsizetype limit) override {
        if (m_bytes.size() > limit)
            return {formats::glyphclip::Fetched::Status::TooLarge, {}, {}};
        return {formats::glyphclip::Fetched::Status::Ok, m_bytes, {}};
    }

private:
    QStringList m_types;
    QByteArray m_bytes;
};

void check(const std::vector<model::GlyphDots>& glyphs, const QString& reason) {
    if (!reason.isEmpty()) {
        if (!glyphs.empty())
            std::abort();
        return;
    }
    if (glyphs.empty() || glyphs.size() > static_cast<std::size_t>(formats::glyphclip::kMaxGlyphs))
        std::abort();
    formats::glyphclip::CodedGlyphs coded;
    for (const model::GlyphDots& dots : glyphs) {
        for (const auto& row : dots)
            for (const std::uint8_t dot : row)
                if (dot > 1)
                    std::abort();
        coded.push_back({static_cast<int>(coded.size()), dots});
    }
    const Decoded fromBytes = formats::glyphclip::decodeGlyphs(formats::glyphclip::encodeGlyphs(coded));
    const Decoded fromText = formats::glyphclip::decodeText(formats::glyphclip::encodeText(coded));
    if (!fromBytes.ok() || fromBytes.glyphs != glyphs || !fromText.ok() || fromText.glyphs != glyphs)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    switch (data[0] % 4) {
    case 0: {
        const Decoded decoded = formats::glyphclip::decodeGlyphs(rest);
        check(decoded.glyphs, decoded.reason);
        break;
    }
    case 1: {
        const Decoded decoded = formats::glyphclip::decodeText(QString::fromUtf8(rest));
        check(decoded.glyphs, decoded.reason);
        break;
    }
    case 2: {
        const Decoded decoded = formats::glyphclip::decodePictureBytes(rest);
        check(decoded.glyphs, decoded.reason);
        break;
    }
    default: {
        if (rest.isEmpty())
            return 0;
        FuzzedSource source(static_cast<std::uint8_t>(rest[0]), rest.sliced(1));
        const formats::glyphclip::Pasted pasted = formats::glyphclip::paste(source);
        check(pasted.glyphs, pasted.reason);
        if (!pasted.ok() && formats::glyphclip::refusalMessage(pasted).isEmpty())
            std::abort();
        break;
    }
    }
    return 0;
}
