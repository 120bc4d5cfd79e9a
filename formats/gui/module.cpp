// The module fontedit-pictures: the picture code as a Qt plugin, for a program linked without Qt Gui.
#include <QObject>
#include <QtPlugin>

#include "formats/gui/codecs.h"

namespace formats {

class PicturesModule : public QObject, public PictureCodecs {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FONTEDIT_PICTURES_IID)
    Q_INTERFACES(formats::Pictures)
};

} // namespace formats

#include "module.moc"
