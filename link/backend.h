#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "link/calclink.h"

// The calculator link's work on the libraries' side: what the module `fontedit-link` (link/module.cpp,
// a Qt plugin linking the TiLP libraries) gives to Transfer, Reception and probeCables. Neither the
// editor nor fontconv links those libraries: they load the module the first time a command needs it.
namespace calclink {

// One send, as Transfer describes its calls.
class TransferJob {
public:
    virtual ~TransferJob() = default; // cancels a send still running and waits for it
    virtual Result run() = 0;
    virtual void start() = 0;
    virtual int permille() const = 0;
    virtual bool finished() const = 0;
    virtual void cancel() = 0;
    virtual Result wait() = 0;
};

// One reception, as Reception describes its calls, except that wait() hands back every program taken
// in `fonts`: Reception keeps those that carry the font program's marker.
class ReceptionJob {
public:
    virtual ~ReceptionJob() = default;
    virtual ReceiveResult run() = 0;
    virtual void start() = 0;
    virtual int permille() const = 0; // 1000 once every program asked for is taken
    virtual bool finished() const = 0;
    virtual void cancel() = 0;
    virtual ReceiveResult wait() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool usbReachable() = 0;
    virtual std::vector<Cable> probeCables() = 0;
    virtual std::unique_ptr<TransferJob> transfer(const Request& request) = 0;
    virtual std::unique_ptr<ReceptionJob> reception(const ReceiveRequest& request) = 0;
};

// The link libraries' backend, where a program links it (link/tilink.cpp: the module, and the tests
// that drive the link without loading the module).
Backend& tiBackend();

// The backend Transfer, Reception and probeCables use: the one given to useBackend, else the module
// `fontedit-link` beside the program, loaded on the first call. Null, with why, when it cannot be.
Backend* backend(QString* why);
// Gives the backend to use instead of the module (a test program linking tiBackend()).
void useBackend(Backend* given);

} // namespace calclink

#define FONTEDIT_CALCLINK_IID "org.fontedit.CalculatorLink/1"
Q_DECLARE_INTERFACE(calclink::Backend, FONTEDIT_CALCLINK_IID)
