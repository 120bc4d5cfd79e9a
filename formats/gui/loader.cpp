// pictures() in a program linked without Qt Gui (fontconv): the module FONTEDIT_PICTURES_MODULE in the
// program's folder, loaded on the first call and kept; a missing or broken module is only a reason.
#include <QDir>

#include "formats/module.h"
#include "formats/pictures.h"

namespace formats {

const Pictures* pictures(QString* why) {
    const QString fileName = QStringLiteral(FONTEDIT_PICTURES_MODULE);
    QString reason;
    QObject* module = loadModule(fileName, &reason);
    const Pictures* codecs = module ? qobject_cast<Pictures*>(module) : nullptr;
    if (module && !codecs)
        reason = QStringLiteral("%1 is not the picture module of this version")
                     .arg(QDir::toNativeSeparators(QDir(programFolder()).filePath(fileName)));
    if (!codecs && why)
        *why = reason;
    return codecs;
}

} // namespace formats
