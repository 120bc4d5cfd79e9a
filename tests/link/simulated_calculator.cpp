// A TI-83 Plus at the far end of libticables' virtual link (the emulators' shared-memory "VTI" cable,
// first end), for the tests of sending a font. It answers a silent variable transfer as the
// calculator does: the computer's header of the variable (RTS), then ACK and CTS from here, the
// variable's data (XDP), ACK, the end of the transfer (EOT), ACK. Packets go through libticalcs' own
// packet layer (dbus_send, dbus_recv); each one is checked here against what a TI-83 Plus expects.
//
//   simulated_calculator BEHAVIOUR OUT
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
// Exit status: 0 it took a whole variable, 3 it did not, 4 the link could not be set up.
#include <QByteArray>
#include <QFile>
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

int play(CalcHandle* calc, CableHandle* cable, const std::string& behaviour, const char* out) {
    std::string wrong;
    const Packet header = receive(calc);
    if (!expect(header, DBUS_CMD_RTS, "RTS", wrong))
        return fail(wrong);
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: simulated_calculator BEHAVIOUR OUT\n");
        return kNoLink;
    }
    for (const char* domain : {"ticables", "tifiles", "ticalcs", "ticonv"})
        g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                          dropLog, nullptr);
    ticables_library_init();
    tifiles_library_init();
    ticalcs_library_init();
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
    const int status = play(calc, cable, argv[1], argv[2]);
    ticalcs_cable_detach(calc);
    ticalcs_handle_del(calc);
    ticables_handle_del(cable);
    ticalcs_library_exit();
    tifiles_library_exit();
    ticables_library_exit();
    return status;
}
