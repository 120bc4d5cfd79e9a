#pragma once

// Glyphs of the sample font with their codes, as the desktop clipboard's forms carry them, and
// pictures for its picture form.

#include <QBuffer>
#include <QImage>
#include <vector>

#include "formats/glyphclip.h"
#include "tests/support/fonts.h"

namespace testsupport {

// count glyphs of the sample font, codes from first on.
inline formats::glyphclip::CodedGlyphs sampleGlyphs(int first, int count) {
    const model::FontDots font = sampleFont();
    formats::glyphclip::CodedGlyphs glyphs;
    for (int code = first; code < first + count; ++code)
        glyphs.push_back({code, font[static_cast<std::size_t>(code)]});
    return glyphs;
}

inline std::vector<model::GlyphDots> dotsOf(const formats::glyphclip::CodedGlyphs& glyphs) {
    std::vector<model::GlyphDots> dots;
    for (const auto& glyph : glyphs)
        dots.push_back(glyph.dots);
    return dots;
}

// The picture in a file format Qt writes ("PNG", "BMP", "JPEG"...).
inline QByteArray pictureBytes(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

inline QImage blackPicture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

} // namespace testsupport
