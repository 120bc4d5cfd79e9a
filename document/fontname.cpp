/*
 * Turns a typed name or a file's base name into a FontName that carries either the program's bytes
 * or an error message.
 */
#include "document/fontname.h"

#include <QFileInfo>

#include "formats/compiled.h"
#include "formats/messages.h"

namespace document {

FontName checkFontName(const QString& name) {
    FontName result{name, {}, {}};
    const formats::compiled::NameCheck check = formats::compiled::checkTypedName(name);
    // Converted only after passing, since toLatin1 would replace characters beyond Latin-1.
    if (check == formats::compiled::NameCheck::Ok)
        result.bytes = name.toLatin1();
    else
        result.error = QString::fromLatin1(formats::compiled::nameCheckMessage(check));
    return result;
}

FontName fontNameFor(const std::optional<QString>& given, const QString& path) {
    if (given)
        return checkFontName(*given);
    // Only the last suffix goes: "my.font.8xp" is checked as "my.font", and its dot fails.
    FontName result = checkFontName(QFileInfo(path).completeBaseName());
    if (!result.ok())
        result.error += QLatin1Char(' ') + QString::fromLatin1(formats::messages::kNameFromOutput).arg(path);
    return result;
}

} // namespace document
