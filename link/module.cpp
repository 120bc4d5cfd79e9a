// The calculator link module: the link libraries' backend as a Qt plugin, so that a program finds it by
// its interface and no symbol is looked up by hand.
#include <QObject>
#include <QtPlugin>

#include "link/backend.h"

namespace calclink {

class LinkModule : public QObject, public Backend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FONTEDIT_CALCLINK_IID)
    Q_INTERFACES(calclink::Backend)

public:
    bool usbReachable() override { return tiBackend().usbReachable(); }
    std::vector<Cable> probeCables() override { return tiBackend().probeCables(); }
    std::unique_ptr<TransferJob> transfer(const Request& request) override {
        return tiBackend().transfer(request);
    }
    std::unique_ptr<ReceptionJob> reception(const ReceiveRequest& request) override {
        return tiBackend().reception(request);
    }
};

} // namespace calclink

#include "module.moc"
