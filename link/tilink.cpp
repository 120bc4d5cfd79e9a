#include "link/backend.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// The libraries' headers are C and use the C keyword restrict.
#define restrict __restrict
#include <ticalcs.h>
// After ticalcs.h, which it needs: the packet kinds and machine IDs the event hooks are told.
#include <dbus_pkt.h>
#undef restrict

namespace calclink {

namespace {

// ---- The libraries, once per process ----

// The libraries report through GLib's log; their warnings are not for our users (fontconv promises
// one line on a failure), and what a failure means comes back to us as an error code.
void dropLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

struct Libraries {
    Libraries() {
        for (const char* domain : {"ticables", "tifiles", "ticalcs", "ticonv"})
            g_log_set_handler(domain,
                              GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                              dropLog, nullptr);
        ticables_library_init();
        tifiles_library_init();
        ticalcs_library_init();
    }
    ~Libraries() {
        ticalcs_library_exit();
        tifiles_library_exit();
        ticables_library_exit();
    }
    Libraries(const Libraries&) = delete;
    Libraries& operator=(const Libraries&) = delete;
};

void useLibraries() {
    static Libraries libraries;
}

// The libraries' words for an error code: the first line of their message, without its "Msg: ".
std::string reasonOf(int error) {
    char* text = nullptr;
    if (ticalcs_error_get(error, &text) != 0 && ticables_error_get(error, &text) != 0 &&
        tifiles_error_get(error, &text) != 0)
        return "error " + std::to_string(error);
    std::string reason = text ? text : "";
    if (text)
        g_free(text);
    reason = reason.substr(0, reason.find('\n'));
    if (reason.rfind("Msg: ", 0) == 0)
        reason.erase(0, 5);
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.pop_back();
    return reason;
}

// ---- The cables ----

CableModel cableModel(Cable cable) {
    switch (cable) {
    case Cable::SilverLink:
        return CABLE_SLV;
    case Cable::DirectLink:
        return CABLE_USB;
    case Cable::GreySerial:
        return CABLE_GRY;
    case Cable::BlackSerial:
        return CABLE_BLK;
    case Cable::Virtual:
        return CABLE_VTI;
    }
    return CABLE_NUL;
}

// ---- The cable's lock ----

// A lock file in the form serial programs share: the process ID as ten characters and a newline. It
// is written whole under a temporary name and linked into place, so no one reads it half-made, and
// this process holds flock() on it until the send ends. A lock is another's while its flock is held
// or the process it names runs (programs that take the serial lock file without flock); one whose
// process has ended is stale and removed, so a send killed on the way never blocks the next. Stale
// locks are removed only under their own flock, after checking that the name still is that file:
// two sends finding one stale lock cannot remove each other's new one.
class CableLock {
public:
    enum class Taken { Yes, InUse, Failed };

    explicit CableLock(std::string path) : m_path(std::move(path)) {}
    ~CableLock() {
        if (m_fd < 0)
            return;
        if (sameFile(m_fd))
            unlink(m_path.c_str());
        close(m_fd);
    }
    CableLock(const CableLock&) = delete;
    CableLock& operator=(const CableLock&) = delete;

    Taken take(std::string& reason) {
        const std::string folder = m_path.substr(0, m_path.rfind('/'));
        for (int attempt = 0; attempt < 8; ++attempt) {
            std::string temporary = folder + "/LTMP.XXXXXX";
            const int fd = mkostemp(temporary.data(), O_CLOEXEC);
            if (fd < 0)
                return failed(errno, reason);
            char pid[16];
            std::snprintf(pid, sizeof pid, "%10d\n", int(getpid()));
            errno = 0;
            int error = 0;
            if (flock(fd, LOCK_EX | LOCK_NB) != 0 || fchmod(fd, 0644) != 0 || write(fd, pid, 11) != 11)
                error = errno != 0 ? errno : EIO;
            else if (link(temporary.c_str(), m_path.c_str()) != 0)
                error = errno;
            unlink(temporary.c_str());
            if (error == 0) {
                m_fd = fd;
                return Taken::Yes;
            }
            close(fd);
            if (error != EEXIST)
                return failed(error, reason);

            // A lock is there: another's, or stale.
            const int held = open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (held < 0) {
                if (errno == ENOENT)
                    continue; // removed meanwhile
                return failed(errno, reason);
            }
            const bool flockFree = flock(held, LOCK_EX | LOCK_NB) == 0;
            const long owner = ownerOf(held);
            struct stat made = {};
            // A file that names no process may be one another program is still writing.
            const bool young =
                owner <= 0 && fstat(held, &made) == 0 && std::time(nullptr) - made.st_mtime < 10;
            const bool running = owner > 0 && (kill(pid_t(owner), 0) == 0 || errno == EPERM);
            if (!flockFree || running || young) {
                reason = "its lock " + m_path +
                         (owner > 0 ? " names process " + std::to_string(owner) : std::string(" is held"));
                close(held);
                return Taken::InUse;
            }
            if (sameFile(held))
                unlink(m_path.c_str());
            close(held);
        }
        reason = "its lock " + m_path + " keeps changing";
        return Taken::InUse;
    }

private:
    Taken failed(int error, std::string& reason) const {
        reason = "its lock " + m_path + " cannot be made: " + std::strerror(error);
        return Taken::Failed;
    }
    // The lock's name still is the file open as fd.
    bool sameFile(int fd) const {
        struct stat named = {};
        struct stat opened = {};
        return stat(m_path.c_str(), &named) == 0 && fstat(fd, &opened) == 0 &&
               named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    }
    // The process a lock file names: ten characters, or an int of four bytes in the oldest form; 0
    // for none.
    static long ownerOf(int fd) {
        char text[32] = {};
        const ssize_t size = pread(fd, text, sizeof text - 1, 0);
        if (size == 4 && (text[0] < ' ' || text[3] < ' ')) {
            int binary = 0;
            std::memcpy(&binary, text, 4);
            return binary;
        }
        if (size <= 0)
            return 0;
        char* end = nullptr;
        const long pid = std::strtol(text, &end, 10);
        return end != text && (*end == '\n' || *end == '\0') ? pid : 0;
    }

    std::string m_path;
    int m_fd = -1;
};

// ---- One send, on whichever thread runs it: plain C and C++ only, no Qt ----

void noUpdate() {}

// What the libraries told us on the way, through their event hooks.
struct Watch {
    std::atomic<bool>* cancel = nullptr;
    std::atomic<long>* bytesSent = nullptr;
    bool answered = false;  // a packet came from the calculator
    bool dataSent = false;  // the variable's data went out whole
    bool dataTaken = false; // and the calculator acknowledged it
    bool skipping = false;  // the calculator's answer to the variable's header is a refusal...
    int refusal = 0;        // ...with this code
    bool cancelled = false;
    int wrongMachine = -1; // the machine ID of a calculator that is no TI-83 Plus or TI-84 Plus

    // A cancel stops the send at its next step, until the calculator holds the font.
    bool stopHere() {
        if (cancel->load() && !dataTaken) {
            cancelled = true;
            return true;
        }
        return false;
    }
};

int calcEvent(CalcHandle*, uint32_t, const CalcEventData* event, void* user) {
    Watch& watch = *static_cast<Watch*>(user);
    const DBUSPacket& packet = event->data.dbus_pkt;
    switch (event->type) {
    case CALC_EVENT_TYPE_BEFORE_SEND_DBUS_PKT:
    case CALC_EVENT_TYPE_BEFORE_RECV_DBUS_PKT_HEADER:
    case CALC_EVENT_TYPE_BEFORE_SEND_DUSB_RPKT:
    case CALC_EVENT_TYPE_BEFORE_RECV_DUSB_RPKT:
        if (watch.stopHere())
            return ERROR_ABORT;
        break;
    case CALC_EVENT_TYPE_AFTER_SEND_DBUS_PKT:
        if (event->retval == 0 && packet.cmd == DBUS_CMD_XDP)
            watch.dataSent = true;
        break;
    case CALC_EVENT_TYPE_AFTER_RECV_DBUS_PKT_HEADER:
        if (event->retval != 0)
            break;
        if (!watch.answered && packet.id != DBUS_MID_TI83p_PC) {
            // Every TI-83 Plus and TI-84 Plus answers under one machine ID; another model has its own.
            watch.wrongMachine = packet.id;
            return ERROR_ABORT;
        }
        watch.answered = true;
        if (packet.cmd == DBUS_CMD_ACK && watch.dataSent)
            watch.dataTaken = true;
        watch.skipping = packet.cmd == DBUS_CMD_SKP;
        break;
    case CALC_EVENT_TYPE_AFTER_RECV_DBUS_PKT_DATA:
        if (event->retval == 0 && watch.skipping && packet.data && packet.length >= 1)
            watch.refusal = packet.data[0];
        watch.skipping = false;
        break;
    case CALC_EVENT_TYPE_AFTER_RECV_DUSB_RPKT:
        if (event->retval == 0)
            watch.answered = true;
        break;
    default:
        break;
    }
    return event->retval;
}

int cableEvent(CableHandle*, uint32_t, const CableEventData* event, void* user) {
    Watch& watch = *static_cast<Watch*>(user);
    if (event->type == CABLE_EVENT_TYPE_BEFORE_SEND && watch.stopHere())
        return ERROR_ABORT;
    if (event->type == CABLE_EVENT_TYPE_AFTER_SEND && event->retval == 0)
        watch.bytesSent->fetch_add(long(event->data.data.len));
    return event->retval;
}

// The outcome in plain types, turned into a Result on the caller's side.
struct Ending {
    Outcome outcome = Outcome::NotAProgram;
    std::string reason;
    CableFault fault = CableFault::Unknown;
};

std::string serialPath(int port) {
    return "/dev/ttyS" + std::to_string(std::clamp(port, 1, 4) - 1);
}

bool tiUsbReachable();
std::vector<Cable> tiProbeCables();

// Why the cable could not be opened, told from what the system shows of it: plain C and C++, for the
// sending thread.
CableFault openFault(Cable cable, int port) {
    if (cable == Cable::GreySerial || cable == Cable::BlackSerial)
        return serialFault(serialPath(port).c_str());
    if (cable == Cable::SilverLink || cable == Cable::DirectLink)
        return usbFault(cable, tiUsbReachable(), tiProbeCables());
    return CableFault::Unknown;
}

// The cable opened and a calculator's handle attached to it, for one send or reception; released by
// any path out. It stays where it is made: the library keeps the address of its update.
struct Link {
    // Why the link could not be made: the cable (Outcome::NoCable) or the calculator at its end.
    enum class Failure { None, NoCable, WrongCalculator };

    Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
    ~Link() {
        if (attached)
            ticalcs_cable_detach(calc);
        if (calc)
            ticalcs_handle_del(calc);
        if (handle)
            ticables_handle_del(handle);
    }

    // Opens `cable` (on `port`) with the calculator's events going to `watch` and the cable's to
    // `cableHook` with `cableUser`; on failure, says why in `reason` (and `fault`, for the cable).
    Failure open(Cable cable, int port, Watch& watch, ticables_event_hook_type cableHook, void* cableUser) {
        const CableModel model = cableModel(cable);
        // The virtual link's second end is a link program's; its first, an emulator's, plays the calculator.
        const CablePort end = cable == Cable::Virtual ? PORT_2 : CablePort(std::clamp(port, 1, 4));
        handle = ticables_handle_new(model, end);
        if (!handle) {
            reason = "the link library has no such cable";
            return Failure::NoCable;
        }
        ticables_options_set_timeout(handle, kTimeoutTenths);

        // A TI-84 Plus on its own USB cable talks another protocol than on a link cable: the cable
        // tells which calculator is at its end.
        CalcModel calculator = CALC_TI83P;
        if (model == CABLE_USB) {
            int error = ticables_cable_open(handle);
            if (error != 0) {
                reason = reasonOf(error);
                fault = openFault(cable, port);
                return Failure::NoCable;
            }
            CableDeviceInfo info{};
            error = ticables_cable_get_device_info(handle, &info);
            ticables_cable_close(handle);
            calculator = error == 0 ? ticalcs_device_info_to_model(&info) : CALC_NONE;
            if (calculator != CALC_TI84P_USB) {
                reason = error != 0 ? reasonOf(error) : std::string(ticalcs_model_to_string(calculator));
                return Failure::WrongCalculator;
            }
        }

        calc = ticalcs_handle_new(calculator);
        update.start = update.stop = update.refresh = update.pbar = update.label = noUpdate;
        ticalcs_update_set(calc, &update);
        ticalcs_calc_set_event_hook(calc, calcEvent);
        ticalcs_calc_set_event_user_pointer(calc, &watch);
        ticables_cable_set_event_hook(handle, cableHook);
        ticables_cable_set_event_user_pointer(handle, cableUser);

        if (const int error = ticalcs_cable_attach(calc, handle); error != 0) {
            reason = reasonOf(error);
            fault = openFault(cable, port);
            return Failure::NoCable;
        }
        attached = true;
        return Failure::None;
    }

    CableHandle* handle = nullptr;
    CalcHandle* calc = nullptr;
    CalcUpdate update{};
    bool attached = false;
    std::string reason;
    CableFault fault = CableFault::Unknown;
};
bool tiUsbReachable() {
    useLibraries();
    return ticables_is_usb_enabled() != 0;
}

std::vector<Cable> tiProbeCables() {
    // Without the computer's USB devices (no /dev/bus/usb: a container, a sandbox) the libraries
    // cannot list any: the dialog starts at once on its first cable.
    if (!tiUsbReachable())
        return {};
    std::vector<Cable> found;
    int* devices = nullptr;
    int count = 0;
    if (ticables_get_usb_devices(&devices, &count) == 0 && devices) {
        for (int i = 0; i < count; ++i) {
            const Cable cable = devices[i] == PID_TIGLUSB ? Cable::SilverLink : Cable::DirectLink;
            if ((devices[i] == PID_TIGLUSB || devices[i] == PID_TI84P || devices[i] == PID_TI84P_SE) &&
                std::find(found.begin(), found.end(), cable) == found.end())
                found.push_back(cable);
        }
    }
    if (devices)
        ticables_free_usb_devices(devices);
    return found;
}
class TiTransfer final : public TransferJob {
public:
    explicit TiTransfer(const Request& given) {
        useLibraries();
        request = given;
        cable = effectiveCable(given.cable);
        lockFile = QFile::encodeName(lockPath(cable, given.port)).toStdString();
        prepare();
    }
    TiTransfer(const TiTransfer&) = delete;
    TiTransfer& operator=(const TiTransfer&) = delete;

    Request request;
    Cable cable = Cable::SilverLink; // the one used
    FileContent* content = nullptr;
    QString variable;
    Ending prepared;      // why the bytes could not be read, when content is null
    std::string lockFile; // the cable's lock
    long expectedBytes = 1;

    std::atomic<bool> cancelAsked{false};
    std::atomic<bool> done{false};
    std::atomic<long> bytesSent{0};
    std::atomic<bool> taken{false};
    Ending ending;
    std::thread worker;
    bool ran = false;

    ~TiTransfer() override {
        cancel();
        if (worker.joinable())
            worker.join();
        if (content)
            tifiles_content_delete_regular(content);
    }
    Result run() override {
        if (!ran) {
            ran = true;
            send();
            done = true;
        }
        return wait();
    }

    void start() override {
        if (ran)
            return;
        ran = true;
        TiTransfer* state = this;
        worker = std::thread([state] {
            state->send();
            state->done = true;
        });
    }

    int permille() const override {
        if (taken)
            return 1000;
        return int(std::min<long>(999, bytesSent * 1000 / std::max<long>(1, expectedBytes)));
    }

    bool finished() const override { return done; }

    void cancel() override { cancelAsked = true; }

    Result wait() override {
        if (worker.joinable())
            worker.join();
        Result result;
        result.outcome = ending.outcome;
        result.fault = ending.fault;
        result.reason = QString::fromStdString(ending.reason);
        result.variable = variable;
        result.cable = request.cable;
        result.port = request.port;
        result.memory = request.memory;
        return result;
    }

    // On the caller's thread: the bytes written to a private folder and read back by libtifiles,
    // which checks them as any TI file (signature, sizes, checksum) and hands over the variable.
    void prepare() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("font.8xp"));
        QFile file(path);
        if (!folder.isValid() || !file.open(QIODevice::WriteOnly) ||
            file.write(request.program) != request.program.size() || !file.flush()) {
            // With the system's reason: a full disk, a folder that cannot be written.
            const QString why = folder.isValid() ? file.errorString() : folder.errorString();
            prepared = {Outcome::NotAProgram,
                        "the program could not be written to a temporary folder: " + why.toStdString()};
            return;
        }
        file.close();
        FileContent* read = tifiles_content_create_regular(CALC_TI83P);
        const int error = tifiles_file_read_regular(QFile::encodeName(path).constData(), read);
        if (error != 0) {
            // The library has released the content itself.
            prepared = {Outcome::NotAProgram, reasonOf(error)};
            return;
        }
        // The library reads a file whose checksum is wrong, and says so only in these two fields.
        const char* wrong = read->checksum != read->stored_checksum ? "its checksum is wrong"
                            : read->num_entries != 1 || read->entries[0] == nullptr
                                ? "it holds no single variable"
                                : nullptr;
        if (wrong) {
            prepared = {Outcome::NotAProgram, wrong};
            tifiles_content_delete_regular(read);
            return;
        }
        VarEntry* entry = read->entries[0];
        entry->attr = request.memory == Memory::Archive ? ATTRB_ARCHIVED : ATTRB_NONE;
        variable = QString::fromLatin1(entry->name, qsizetype(strnlen(entry->name, 8)));
        // The variable's header and data packets and the short packets around them.
        expectedBytes = long(entry->size) + 64;
        content = read;
    }

    // On the sending thread.
    void send() {
        if (!content) {
            ending = prepared;
            return;
        }
        // The lock is released when this returns, by any path.
        CableLock lock(lockFile);
        std::string why;
        switch (lock.take(why)) {
        case CableLock::Taken::Yes:
            break;
        case CableLock::Taken::InUse:
            ending = {Outcome::InUse, why};
            return;
        case CableLock::Taken::Failed:
            ending = {Outcome::NoCable, why};
            return;
        }
        Watch watch;
        watch.cancel = &cancelAsked;
        watch.bytesSent = &bytesSent;
        Link link;
        switch (link.open(cable, request.port, watch, cableEvent, &watch)) {
        case Link::Failure::None: {
            const int error = ticalcs_calc_send_var(link.calc, MODE_NORMAL, content);
            // The library goes on without a word past a variable the calculator skips: it has taken
            // the variable only when it acknowledged the data, or the send of the one entry ended.
            if (watch.dataTaken || (error == 0 && link.update.cnt2 == 1)) {
                taken = true;
                ending = {Outcome::Sent, {}};
            } else if (watch.wrongMachine >= 0) {
                char id[16];
                std::snprintf(id, sizeof id, "%02X", unsigned(watch.wrongMachine));
                ending = {Outcome::WrongCalculator, std::string("it answers with machine ID ") + id};
            } else if (watch.cancelled || (error == ERROR_ABORT && cancelAsked.load())) {
                ending = {Outcome::Cancelled, {}};
            } else if (watch.refusal == DBUS_REJ_MEMORY) {
                ending = {Outcome::NoMemory, {}};
            } else if (watch.refusal != 0 || error == 0) {
                ending = {Outcome::Refused, {}};
            } else if (!watch.answered) {
                ending = {Outcome::NoCalculator, reasonOf(error)};
            } else {
                ending = {Outcome::BrokenOff, reasonOf(error)};
            }
            break;
        }
        case Link::Failure::NoCable:
            ending = {Outcome::NoCable, link.reason, link.fault};
            break;
        case Link::Failure::WrongCalculator:
            ending = {Outcome::WrongCalculator, link.reason};
            break;
        }
    }
};

// What the reception has counted so far, for the cable's event hook.
struct ReceiveCount {
    Watch* watch = nullptr;
    std::atomic<long>* bytes = nullptr;
};

int receiveCableEvent(CableHandle*, uint32_t, const CableEventData* event, void* user) {
    ReceiveCount& count = *static_cast<ReceiveCount*>(user);
    if ((event->type == CABLE_EVENT_TYPE_BEFORE_SEND || event->type == CABLE_EVENT_TYPE_BEFORE_RECV) &&
        count.watch->stopHere())
        return ERROR_ABORT;
    if (event->type == CABLE_EVENT_TYPE_AFTER_RECV && event->retval == 0)
        count.bytes->fetch_add(long(event->data.data.len));
    return event->retval;
}

// How a reception ended, in plain types.
struct ReceiveEnding {
    ReceiveOutcome outcome = ReceiveOutcome::Received;
    std::string reason;
};

// A program as it came back, in plain types.
struct Taken {
    std::string name;
    bool archived = false;
    std::string file; // the .8xp bytes libtifiles wrote
};

// The header packets of the list and the short packets around a variable, besides its data.
constexpr long kListBytes = 256;
constexpr long kPacketBytes = 64;

std::string readWhole(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, file)) > 0)
            bytes.append(block, got);
        std::fclose(file);
    }
    return bytes;
}

// The variables of a directory list: its folders' children (one folder on these calculators).
std::vector<VarEntry*> variablesOf(GNode* vars) {
    std::vector<VarEntry*> found;
    if (!vars)
        return found;
    for (GNode* folder = g_node_first_child(vars); folder; folder = g_node_next_sibling(folder))
        for (GNode* node = g_node_first_child(folder); node; node = g_node_next_sibling(node))
            if (node->data)
                found.push_back(static_cast<VarEntry*>(node->data));
    return found;
}

bool isProgram(const VarEntry& entry) {
    return entry.type == TI83p_PRGM || entry.type == TI83p_ASM;
}

class TiReception final : public ReceptionJob {
public:
    explicit TiReception(const ReceiveRequest& given) {
        useLibraries();
        request = given;
        cable = effectiveCable(given.cable);
        lockFile = QFile::encodeName(lockPath(cable, given.port)).toStdString();
        wanted = given.program.toUpper().toLatin1().toStdString();
        if (temporary.isValid())
            folder = QFile::encodeName(temporary.path()).toStdString();
        else
            folderError = temporary.errorString().toStdString();
    }
    TiReception(const TiReception&) = delete;
    TiReception& operator=(const TiReception&) = delete;
    ~TiReception() override {
        cancel();
        if (worker.joinable())
            worker.join();
    }
    ReceiveResult run() override {
        if (!ran) {
            ran = true;
            receive();
            done = true;
        }
        return wait();
    }

    void start() override {
        if (ran)
            return;
        ran = true;
        TiReception* state = this;
        worker = std::thread([state] {
            state->receive();
            state->done = true;
        });
    }

    int permille() const override {
        if (done && ending.outcome == ReceiveOutcome::Received)
            return 1000;
        const long now = std::min<long>(999, bytesReceived * 1000 / std::max<long>(1, expectedBytes));
        // The whole grows once the list is known: the bar never goes back.
        int before = shown.load();
        while (now > before && !shown.compare_exchange_weak(before, int(now))) {
        }
        return std::max<int>(before, int(now));
    }

    bool finished() const override { return done; }

    void cancel() override { cancelAsked = true; }

    ReceiveResult wait() override {
        if (worker.joinable())
            worker.join();
        ReceiveResult result;
        result.reason = QString::fromStdString(ending.reason);
        result.program = QString::fromLatin1(wanted.c_str());
        result.cable = request.cable;
        result.port = request.port;
        result.outcome = ending.outcome;
        if (!result.received())
            return result;
        // Every program taken; which of them are fonts the caller tells from their bytes.
        for (const Taken& program : taken)
            result.fonts.push_back({QString::fromLatin1(program.name.c_str()),
                                    program.archived ? Memory::Archive : Memory::Ram,
                                    QByteArray(program.file.data(), qsizetype(program.file.size()))});
        return result;
    }

    ReceiveRequest request;
    Cable cable = Cable::SilverLink; // the one used
    std::string lockFile;
    std::string wanted;      // the program asked for, upper-cased; empty: every font program
    std::string folder;      // a private temporary folder for the files libtifiles writes
    std::string folderError; // why there is none
    QTemporaryDir temporary;

    std::atomic<bool> cancelAsked{false};
    std::atomic<bool> done{false};
    std::atomic<long> bytesReceived{0};
    std::atomic<long> expectedBytes{kListBytes + kFontVariableSize + kPacketBytes};
    mutable std::atomic<int> shown{0};
    ReceiveEnding ending;
    std::vector<Taken> taken;
    std::thread worker;
    bool ran = false;

    // On the receiving thread.
    void receive() {
        ending = {ReceiveOutcome::Received, {}};
        if (folder.empty()) {
            ending = {ReceiveOutcome::NotWritten, folderError};
            return;
        }
        CableLock lock(lockFile);
        std::string why;
        switch (lock.take(why)) {
        case CableLock::Taken::Yes:
            break;
        case CableLock::Taken::InUse:
            ending = {ReceiveOutcome::InUse, why};
            return;
        case CableLock::Taken::Failed:
            ending = {ReceiveOutcome::NoCable, why};
            return;
        }
        Watch watch; // its bytesSent is a send's: here the cable's hook counts what comes in
        watch.cancel = &cancelAsked;
        ReceiveCount count{&watch, &bytesReceived};
        Link link;
        switch (link.open(cable, request.port, watch, receiveCableEvent, &count)) {
        case Link::Failure::None: {
            const int error = fetch(link.calc);
            if (error != 0 || ending.outcome != ReceiveOutcome::Received) {
                if (ending.outcome != ReceiveOutcome::Received) {
                    // told by fetch
                } else if (watch.wrongMachine >= 0) {
                    char id[16];
                    std::snprintf(id, sizeof id, "%02X", unsigned(watch.wrongMachine));
                    ending = {ReceiveOutcome::WrongCalculator,
                              std::string("it answers with machine ID ") + id};
                } else if (watch.cancelled || (error == ERROR_ABORT && cancelAsked.load())) {
                    ending = {ReceiveOutcome::Cancelled, {}};
                } else if (watch.refusal != 0) {
                    ending = {ReceiveOutcome::Refused, {}};
                } else if (!watch.answered) {
                    ending = {ReceiveOutcome::NoCalculator, reasonOf(error)};
                } else {
                    ending = {ReceiveOutcome::BrokenOff, reasonOf(error)};
                }
                taken.clear();
            }
            break;
        }
        case Link::Failure::NoCable:
            ending = {ReceiveOutcome::NoCable, link.reason};
            break;
        case Link::Failure::WrongCalculator:
            ending = {ReceiveOutcome::WrongCalculator, link.reason};
            break;
        }
    }

    // The list, then the programs: 0, or the libraries' error code; a program asked for that is not
    // there, or a file libtifiles could not write, is told in the ending.
    int fetch(CalcHandle* calc) {
        GNode* vars = nullptr;
        GNode* apps = nullptr;
        int error = ticalcs_calc_get_dirlist(calc, &vars, &apps);
        std::vector<VarEntry*> wantedOnes;
        if (error == 0) {
            for (VarEntry* entry : variablesOf(vars)) {
                if (!isProgram(*entry))
                    continue;
                const std::string name(entry->name, strnlen(entry->name, 8));
                if (wanted.empty() ? entry->size == kFontVariableSize : name == wanted)
                    wantedOnes.push_back(entry);
            }
            if (!wanted.empty() && wantedOnes.empty())
                ending = {ReceiveOutcome::NoSuchProgram, {}};
            long expected = bytesReceived.load();
            for (const VarEntry* entry : wantedOnes)
                expected += long(entry->size) + kPacketBytes;
            expectedBytes = std::max<long>(expected, 1);
        }
        for (std::size_t i = 0; error == 0 && i < wantedOnes.size(); ++i) {
            VarEntry* entry = wantedOnes[i];
            FileContent* content = tifiles_content_create_regular(calc->model);
            error = ticalcs_calc_recv_var(calc, MODE_NORMAL, content, entry);
            if (error == 0) {
                const std::string path = folder + "/" + std::to_string(i) + ".8xp";
                const int written = tifiles_file_write_regular(path.c_str(), content, nullptr);
                std::string file = written == 0 ? readWhole(path) : std::string();
                if (file.empty()) {
                    ending = {ReceiveOutcome::NotWritten,
                              written != 0 ? reasonOf(written) : std::strerror(errno)};
                    wantedOnes.clear();
                } else {
                    taken.push_back({std::string(entry->name, strnlen(entry->name, 8)),
                                     entry->attr == ATTRB_ARCHIVED, std::move(file)});
                }
                std::remove(path.c_str());
            }
            tifiles_content_delete_regular(content);
        }
        if (vars)
            ticalcs_dirlist_destroy(&vars);
        if (apps)
            ticalcs_dirlist_destroy(&apps);
        return error;
    }
};

class TiBackend final : public Backend {
public:
    bool usbReachable() override { return tiUsbReachable(); }
    std::vector<Cable> probeCables() override { return tiProbeCables(); }
    std::unique_ptr<TransferJob> transfer(const Request& request) override {
        return std::make_unique<TiTransfer>(request);
    }
    std::unique_ptr<ReceptionJob> reception(const ReceiveRequest& request) override {
        return std::make_unique<TiReception>(request);
    }
};

} // namespace

Backend& tiBackend() {
    static TiBackend backend;
    return backend;
}

} // namespace calclink
