#include "ui/DesktopClipboard.h"

#include <QMimeData>

namespace desktopclipboard {

namespace glyphclip = formats::glyphclip;

namespace {

// Data held in this process: every form is at hand, a picture already decoded.
class HeldData : public glyphclip::Source {
public:
    explicit HeldData(const QMimeData* data) : m_data(data) {}

    std::optional<QStringList> types() override { return m_data ? m_data->formats() : QStringList(); }

    glyphclip::Fetched fetch(const QString& type, qsizetype limit) override {
        glyphclip::Fetched fetched;
        const bool text = glyphclip::isTextType(type);
        if (!m_data || !(text ? m_data->hasText() : m_data->hasFormat(type)))
            return fetched;
        fetched.status = glyphclip::Fetched::Status::Ok;
        if (text)
            fetched.bytes = m_data->text().toUtf8();
        else if (type == QLatin1String("application/x-qt-image"))
            fetched.picture = qvariant_cast<QImage>(m_data->imageData());
        else
            fetched.bytes = m_data->data(type);
        if (fetched.bytes.size() > limit)
            fetched = {glyphclip::Fetched::Status::TooLarge, {}, {}};
        return fetched;
    }

private:
    const QMimeData* m_data;
};

} // namespace

std::unique_ptr<QMimeData> encode(const glyphclip::CodedGlyphs& glyphs) {
    auto data = std::make_unique<QMimeData>();
    data->setData(QString::fromLatin1(glyphclip::kGlyphsMimeType), glyphclip::encodeGlyphs(glyphs));
    data->setText(glyphclip::encodeText(glyphs));
    data->setImageData(glyphclip::encodePicture(glyphs));
    return data;
}

glyphclip::Pasted decode(const QMimeData* data) {
    HeldData held(data);
    return glyphclip::paste(held);
}

} // namespace desktopclipboard
