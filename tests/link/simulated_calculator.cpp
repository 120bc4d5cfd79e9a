// A TI-83 Plus at the far end of libticables' virtual link (the emulators' shared-memory "VTI" cable,
// first end), for the tests of sending a font to it and receiving one from it. It answers a silent
// variable transfer as the calculator does: the computer's header of the variable (RTS), then ACK and
// CTS from here, the variable's data (XDP), ACK, the end of the transfer (EOT), ACK. Holding programs,
// it answers the computer's requests instead: the directory (REQ of the directory type: ACK, the free
// memory as XDP, then each variable's header as VAR, each acknowledged, and EOT), and a variable (REQ
// with its header: ACK and its header as VAR, then after the computer's ACK and CTS, ACK and its data
// as XDP, acknowledged). Packets go through libticalcs' own packet layer (dbus_send, dbus_recv); each
// one is checked here against what a TI-83 Plus expects.
//
//   simulated_calculator BEHAVIOUR OUT [PROGRAM.8xp...]
//
// prints "ready" once its end of the link is open, and writes to OUT the 13 bytes of the variable's
// header followed by its data, when it took a whole variable. BEHAVIOUR:
//   take          takes the variable
//   skip, exit    refuses it with the SKP code for skip (2) or exit (1)
//   memory        refuses it for want of memory (SKP code 3)
//   ti83          answers as a TI-83 (machine ID 83h), not a TI-83 Plus
//   quiet-header  reads the header and answers nothing
//   quiet-data    accepts the header, then stops reading the data part way
//   quiet-end     reads the whole data and never acknowledges it
//   slow          takes the variable, reading its data one byte every 3 ms; it prints "data" when the
//                 data packet begins
// or, holding the programs given, answers the computer's requests for as long as it keeps its end of
// the link open, printing "sent NAME" for each variable it sent whole:
//   hold          answers every request
//   hold-refuse   lists its variables but refuses each variable asked for (SKP code 1)
//   hold-ti83     answers the first request as a TI-83 (machine ID 83h)
//   hold-break    stops part way through the data of the first variable asked for
//   hold-slow     sends variables' data one byte every 3 ms
// Exit status: 0 it took a whole variable (holding: the computer went silent), 3 it did not (holding:
// an exchange failed or was broken off as asked), 4 the link could not be set up.
#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#define restrict __restrict
#include <ticalcs.h>
// After ticalcs.h, which they need.
#include <cmdz80.h>
#include <dbus_pkt.h>
#undef restrict

namespace {

constexpr int kTook = 0;
constexpr int kDidNotTake = 3;
constexpr int kNoLink = 4;
constexpr std::uint8_t kMe = DBUS_MID_TI83p_PC; // a TI-83 Plus (or TI-84 Plus) talking to a computer
constexpr std::uint8_t kComputer = DBUS_MID_PC_TI83p;

void dropLog(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}
void noUpdate() {}

int fail(const std::string& what) {
    std::fprintf(stderr, "simulated calculator: %s\n", what.c_str());
    return kDidNotTake;
}

struct Packet {
    int error = 0;
    std::uint8_t host = 0;
    std::uint8_t cmd = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(65536 + 6);
};

Packet receive(CalcHandle* calc) {
    Packet packet;
    packet.error = dbus_recv(calc, &packet.host, &packet.cmd, &packet.length, packet.data.data());
    return packet;
}

// The packet has come from the computer, as the command expected.
bool expect(const Packet& packet, std::uint8_t cmd, const char* name, std::string& wrong) {
    if (packet.error != 0)
        wrong = std::string("no ") + name + " (link error " + std::to_string(packet.error) + ")";
    else if (packet.host != kComputer || packet.cmd != cmd)
        wrong = std::string("expected ") + name + ", got machine " + std::to_string(packet.host) +
                " command " + std::to_string(packet.cmd);
    return wrong.empty();
}

// A variable the calculator holds: its header as a VAR packet carries it (size, type, name of 8
// bytes, version, 80h when archived), then its data.
struct Variable {
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> data;
    std::string name() const {
        const char* text = reinterpret_cast<const char*>(&header[3]);
        return std::string(text, strnlen(text, 8));
    }
};

// The variable taken after the computer's header (RTS) has come, into OUT.
int take(CalcHandle* calc, CableHandle* cable, const std::string& behaviour, const char* out,
         const Packet& header) {
    std::string wrong;
    // The header of a TI-83 Plus variable: size, type, name (8), version, archive flag.
    if (header.length != 13)
        return fail("the variable's header has " + std::to_string(header.length) + " bytes, not 13");
    // From here on, each step waits for the computer a few seconds at most.
    ticables_options_set_timeout(cable, 15);
    if (behaviour == "quiet-header")
        return kDidNotTake;
    if (behaviour == "ti83") {
        tiz80_send_ACK(calc, DBUS_MID_TI83_PC);
        return kDidNotTake;
    }
    tiz80_send_ACK(calc, kMe);
    const int refusal = behaviour == "skip"     ? DBUS_REJ_SKIP
                        : behaviour == "exit"   ? DBUS_REJ_EXIT
                        : behaviour == "memory" ? DBUS_REJ_MEMORY
                                                : 0;
    if (refusal != 0) {
        tiz80_send_SKP(calc, std::uint8_t(refusal), kMe);
        receive(calc); // the computer's ACK of the refusal
        return kDidNotTake;
    }
    tiz80_send_CTS(calc, kMe);
    if (!expect(receive(calc), DBUS_CMD_ACK, "ACK of CTS", wrong))
        return fail(wrong);

    Packet data;
    if (behaviour == "quiet-data" || behaviour == "slow") {
        // The data packet read a byte at a time: its 4-byte head, the data and a 2-byte checksum.
        if (dbus_recv_header(calc, &data.host, &data.cmd, &data.length) != 0 || data.cmd != DBUS_CMD_XDP)
            return fail("no data packet");
        std::printf("data\n");
        std::fflush(stdout);
        const int bytes = behaviour == "quiet-data" ? data.length / 3 : data.length + 2;
        for (int i = 0; i < bytes; ++i) {
            if (ticables_cable_recv(cable, &data.data[std::size_t(i)], 1) != 0)
                return fail("the data stopped after " + std::to_string(i) + " bytes");
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        if (behaviour == "quiet-data")
            return kDidNotTake;
        const std::uint16_t sum = std::uint16_t(data.data[data.length] | data.data[data.length + 1u] << 8);
        if (sum != tifiles_checksum(data.data.data(), data.length))
            return fail("the data's checksum is wrong");
    } else {
        data = receive(calc);
        if (!expect(data, DBUS_CMD_XDP, "XDP", wrong))
            return fail(wrong);
    }
    if (behaviour == "quiet-end")
        return kDidNotTake;
    tiz80_send_ACK(calc, kMe);
    if (!expect(receive(calc), DBUS_CMD_EOT, "EOT", wrong))
        return fail(wrong);
    tiz80_send_ACK(calc, kMe);

    QFile file(QString::fromLocal8Bit(out));
    QByteArray bytes(reinterpret_cast<const char*>(header.data.data()), header.length);
    bytes.append(reinterpret_cast<const char*>(data.data.data()), data.length);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return fail("cannot write what it received");
    return kTook;
}

int play(CalcHandle* calc, CableHandle* cable, const std::string& behaviour, const char* out) {
    std::string wrong;
    const Packet header = receive(calc);
    if (!expect(header, DBUS_CMD_RTS, "RTS", wrong))
        return fail(wrong);
    return take(calc, cable, behaviour, out, header);
}

// The program of a file as libtifiles reads it, added to what the calculator holds.
bool load(const char* path, std::vector<Variable>& held) {
    FileContent* content = tifiles_content_create_regular(CALC_TI83P);
    if (tifiles_file_read_regular(path, content) != 0)
        return false; // the library has released the content itself
    const bool one = content->num_entries == 1 && content->entries[0] != nullptr;
    if (one) {
        const VarEntry& entry = *content->entries[0];
        Variable variable;
        variable.header = {std::uint8_t(entry.size & 0xFF), std::uint8_t(entry.size >> 8), entry.type};
        for (std::size_t i = 0; i < 8; ++i)
            variable.header.push_back(std::uint8_t(i < strnlen(entry.name, 8) ? entry.name[i] : 0));
        variable.header.push_back(entry.version);
        variable.header.push_back(entry.attr == ATTRB_ARCHIVED ? 0x80 : 0x00);
        variable.data.assign(entry.data, entry.data + entry.size);
        held.push_back(variable);
    }
    tifiles_content_delete_regular(content);
    return one;
}

// A variable's data as an XDP packet: through the packet layer, or byte by byte by hand (its 4-byte
// head, the data and a 2-byte checksum), slowly, or stopping after `upTo` bytes.
bool sendData(CalcHandle* calc, CableHandle* cable, std::vector<std::uint8_t> data, bool slow,
              std::size_t upTo) {
    const auto length = std::uint16_t(data.size());
    if (!slow && upTo >= data.size() + 6)
        return tiz80_send_XDP(calc, length, data.data(), kMe) == 0;
    const std::uint16_t sum = tifiles_checksum(data.data(), length);
    std::vector<std::uint8_t> packet = {kMe, DBUS_CMD_XDP, std::uint8_t(length & 0xFF),
                                        std::uint8_t(length >> 8)};
    packet.insert(packet.end(), data.begin(), data.end());
    packet.push_back(std::uint8_t(sum & 0xFF));
    packet.push_back(std::uint8_t(sum >> 8));
    for (std::size_t i = 0; i < std::min(upTo, packet.size()); ++i) {
        if (ticables_cable_send(cable, &packet[i], 1) != 0)
            return false;
        if (slow)
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return upTo >= packet.size();
}

void say(const std::string& what, const std::string& name) {
    std::printf("%s %s\n", what.c_str(), name.c_str());
    std::fflush(stdout);
}

// Holding variables: each request of the computer answered, for as long as the computer keeps its end
// of the link open (it removes the link's shared memory when it closes it): until it is silent for two
// seconds after a request, or for half a minute before the first.
int hold(CalcHandle* calc, CableHandle* cable, const std::string& behaviour, std::vector<Variable> held) {
    std::string wrong;
    for (bool first = true;; first = false) {
        ticables_options_set_timeout(cable, first ? 300 : 20);
        const Packet request = receive(calc);
        if (request.error != 0)
            return kTook; // the computer is done
        ticables_options_set_timeout(cable, 15);
        if (first && behaviour == "hold-ti83") {
            tiz80_send_ACK(calc, DBUS_MID_TI83_PC);
            return kDidNotTake;
        }
        if (request.host != kComputer)
            return fail("a packet from machine " + std::to_string(request.host));
        // A request: the variable's header, 11 or 13 bytes.
        if (request.cmd != DBUS_CMD_REQ || request.length < 11)
            return fail("expected REQ or RTS, got command " + std::to_string(request.cmd));
        tiz80_send_ACK(calc, kMe);
        if (request.data[2] == TI83p_DIR) {
            std::uint8_t memory[2] = {0xC0, 0x5D}; // 24000 bytes free
            tiz80_send_XDP(calc, 2, memory, kMe);
            if (!expect(receive(calc), DBUS_CMD_ACK, "ACK of the free memory", wrong))
                return fail(wrong);
            for (Variable& variable : held) {
                dbus_send(calc, kMe, DBUS_CMD_VAR, std::uint16_t(variable.header.size()),
                          variable.header.data());
                if (!expect(receive(calc), DBUS_CMD_ACK, "ACK of a variable's header", wrong))
                    return fail(wrong);
            }
            tiz80_send_EOT(calc, kMe);
            if (!expect(receive(calc), DBUS_CMD_ACK, "ACK of EOT", wrong))
                return fail(wrong);
            continue;
        }
        const char* asked = reinterpret_cast<const char*>(&request.data[3]);
        const std::string name(asked, strnlen(asked, 8));
        const auto found = std::find_if(held.begin(), held.end(), [&](const Variable& v) {
            return v.header[2] == request.data[2] && v.name() == name;
        });
        if (found == held.end() || behaviour == "hold-refuse") {
            tiz80_send_SKP(calc, DBUS_REJ_EXIT, kMe);
            continue;
        }
        dbus_send(calc, kMe, DBUS_CMD_VAR, std::uint16_t(found->header.size()), found->header.data());
        if (!expect(receive(calc), DBUS_CMD_ACK, "ACK of the variable's header", wrong) ||
            !expect(receive(calc), DBUS_CMD_CTS, "CTS", wrong))
            return fail(wrong);
        tiz80_send_ACK(calc, kMe);
        const bool breaking = behaviour == "hold-break";
        const std::size_t upTo = breaking ? found->data.size() / 3 : found->data.size() + 6;
        if (!sendData(calc, cable, found->data, behaviour == "hold-slow", upTo))
            return breaking ? kDidNotTake : fail("the computer stopped reading the data");
        if (!expect(receive(calc), DBUS_CMD_ACK, "ACK of the data", wrong))
            return fail(wrong);
        say("sent", found->name());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: simulated_calculator BEHAVIOUR OUT [PROGRAM.8xp...]\n");
        return kNoLink;
    }
    for (const char* domain : {"ticables", "tifiles", "ticalcs", "ticonv"})
        g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                          dropLog, nullptr);
    ticables_library_init();
    tifiles_library_init();
    ticalcs_library_init();
    const std::string behaviour = argv[1];
    std::vector<Variable> held;
    for (int i = 3; i < argc; ++i)
        if (!load(argv[i], held)) {
            std::fprintf(stderr, "simulated calculator: cannot read the program %s\n", argv[i]);
            return kNoLink;
        }
    // The first end of the virtual link is the emulator's. The computer may take a while to start.
    CableHandle* cable = ticables_handle_new(CABLE_VTI, PORT_1);
    ticables_options_set_timeout(cable, 300);
    CalcHandle* calc = ticalcs_handle_new(CALC_TI83P);
    CalcUpdate update{};
    update.start = update.stop = update.refresh = update.pbar = update.label = noUpdate;
    ticalcs_update_set(calc, &update);
    if (ticalcs_cable_attach(calc, cable) != 0) {
        std::fprintf(stderr, "simulated calculator: cannot open the virtual link\n");
        return kNoLink;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const int status = behaviour.rfind("hold", 0) == 0 ? hold(calc, cable, behaviour, held)
                                                       : play(calc, cable, behaviour, argv[2]);
    ticalcs_cable_detach(calc);
    ticalcs_handle_del(calc);
    ticables_handle_del(cable);
    ticalcs_library_exit();
    tifiles_library_exit();
    ticables_library_exit();
    return status;
}
