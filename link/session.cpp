/*
 * Stands between the program and the calculator link, which is either a backend handed in or a
 * module loaded at run time. Transfer and Reception ask for the backend once, when they are built,
 * and from then on hold either a job to forward to or a finished result that says why there is
 * none. Callers therefore need no separate check for a missing link. Reception also filters what
 * came in: its wait() keeps the programs that decode as fonts and settles the final outcome.
 */
#include <QDir>
#include <algorithm>
#include <atomic>

#include "formats/compiled.h"
#include "formats/module.h"
#include "link/backend.h"
#include "link/calclink.h"

namespace calclink {

namespace {

// Null means the module is used. The backend is not owned here, so it must outlive its use.
std::atomic<Backend*> given{nullptr};

} // namespace

// Transfers and receptions already built keep the job they have; the change counts for later calls
// of backend().
void useBackend(Backend* backend) {
    given = backend;
}

Backend* backend(QString* why) {
    if (Backend* chosen = given.load())
        return chosen;
    QString reason;
    QObject* module = formats::loadModule(QStringLiteral(FONTEDIT_LINK_MODULE), &reason);
    // The cast gives null for a null module too, so a failed load keeps the reason from
    // loadModule, and only a module of the wrong type gets the message below.
    Backend* found = qobject_cast<Backend*>(module);
    if (module && !found)
        reason = QStringLiteral("%1 is not this program's calculator link")
                     .arg(QDir::toNativeSeparators(
                         QDir(formats::programFolder()).filePath(QStringLiteral(FONTEDIT_LINK_MODULE))));
    if (!found && why)
        *why = reason;
    return found;
}

bool usbReachable() {
    Backend* link = backend(nullptr);
    return link && link->usbReachable();
}

std::vector<Cable> probeCables() {
    Backend* link = backend(nullptr);
    // An empty list can mean that no cable was found or that there is no link at all.
    return link ? link->probeCables() : std::vector<Cable>{};
}

// ---- One send ----

struct Transfer::State {
    std::unique_ptr<TransferJob> job;
    Result missing; // why there is no job
};

Transfer::Transfer(const Request& request) : m_state(std::make_unique<State>()) {
    QString why;
    if (Backend* link = backend(&why)) {
        m_state->job = link->transfer(request);
        return;
    }
    // The request's values are copied so that this result describes the send just as a job's
    // would.
    m_state->missing.outcome = Outcome::NoLink;
    m_state->missing.reason = why;
    m_state->missing.cable = request.cable;
    m_state->missing.port = request.port;
    m_state->missing.memory = request.memory;
}

Transfer::~Transfer() = default;

Result Transfer::run() {
    return m_state->job ? m_state->job->run() : m_state->missing;
}

void Transfer::start() {
    if (m_state->job)
        m_state->job->start();
}

// Without a job this stays 0 while finished() is already true, so a waiting loop must go by
// finished(), not by reaching 1000.
int Transfer::permille() const {
    return m_state->job ? m_state->job->permille() : 0;
}

bool Transfer::finished() const {
    return !m_state->job || m_state->job->finished();
}

void Transfer::cancel() {
    if (m_state->job)
        m_state->job->cancel();
}

Result Transfer::wait() {
    return m_state->job ? m_state->job->wait() : m_state->missing;
}

// ---- One reception ----

struct Reception::State {
    std::unique_ptr<ReceptionJob> job;
    ReceiveResult missing;
    // Atomic because permille() may be polled on one thread while wait() sets it on another.
    std::atomic<bool> noFont{false}; // wait() found no font among the programs taken
};

Reception::Reception(const ReceiveRequest& request) : m_state(std::make_unique<State>()) {
    QString why;
    if (Backend* link = backend(&why)) {
        m_state->job = link->reception(request);
        return;
    }
    m_state->missing.outcome = ReceiveOutcome::NoLink;
    m_state->missing.reason = why;
    m_state->missing.program = request.program.toUpper();
    m_state->missing.cable = request.cable;
    m_state->missing.port = request.port;
}

Reception::~Reception() = default;

ReceiveResult Reception::run() {
    if (!m_state->job)
        return m_state->missing;
    // The job's own result is dropped here: wait() fetches it again and applies the font check, so
    // run() and start() with wait() end alike.
    m_state->job->run();
    return wait();
}

void Reception::start() {
    if (m_state->job)
        m_state->job->start();
}

int Reception::permille() const {
    if (!m_state->job)
        return 0;
    // Programs came, but none was a font: the reception did not end well.
    const int done = m_state->job->permille();
    // A job that took one program reports 1000; once wait() finds that it is no font, this gives
    // 999.
    return m_state->noFont ? std::min(done, 999) : done;
}

bool Reception::finished() const {
    return !m_state->job || m_state->job->finished();
}

void Reception::cancel() {
    if (m_state->job)
        m_state->job->cancel();
}

ReceiveResult Reception::wait() {
    if (!m_state->job)
        return m_state->missing;
    ReceiveResult result = m_state->job->wait();
    if (!result.received())
        return result;
    // The font program's marker, checked on the bytes received, by the reader Decompile uses.
    std::vector<ReceivedProgram> fonts;
    for (ReceivedProgram& program : result.fonts)
        if (formats::compiled::decode(program.file).ok())
            fonts.push_back(std::move(program));
    result.fonts = std::move(fonts);
    m_state->noFont = result.fonts.empty();
    // With no name asked for, nothing usable is NoFont; with a name given, that program came but
    // did not decode, which is NotAFont.
    if (result.fonts.empty())
        result.outcome = result.program.isEmpty() ? ReceiveOutcome::NoFont : ReceiveOutcome::NotAFont;
    return result;
}

} // namespace calclink
