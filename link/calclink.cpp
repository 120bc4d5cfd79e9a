/*
 * Turns the link's enum values and ports into file names, fault kinds and the English sentences a
 * user reads. A port counts from 1 to 4 here and becomes a device number from 0 to 3 where a
 * serial path is made. The fault functions sort a failed opening into a CableFault, which a Result
 * carries to message(). There the outcome picks the sentence, and for a cable that did not open
 * the fault picks the advice. Apart from the constant cable table, the one thing kept between
 * calls is the lock folder, chosen at the first need.
 */
#include "link/calclink.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The cables' names, their locks' names, why a cable could not be opened and what the user reads:
// none of it needs the link libraries, which the calculator link module (link/tilink.cpp) alone loads.
namespace calclink {

namespace {

// clang-format off
const std::vector<CableInfo> kUserCables = {
    {Cable::SilverLink, "silverlink", "SilverLink (TI-GRAPH LINK USB)", false},
    {Cable::DirectLink, "directlink", "DirectLink USB cable (TI-84 Plus)", false},
    {Cable::GreySerial, "grey", "Grey TI-GRAPH LINK (serial)", true},
    {Cable::BlackSerial, "black", "Black TI-GRAPH LINK (serial)", true},
};
// clang-format on

bool isSerial(Cable cable) {
    // Decided from the enum, not from the `serial` flag in the table above, so a new serial cable
    // has to be entered in both places.
    return cable == Cable::GreySerial || cable == Cable::BlackSerial;
}

} // namespace

// ---- Cables, probing and the test hook ----

const std::vector<CableInfo>& userCables() {
    // The table lives until the program ends, so callers may keep the reference, and pointers to
    // its rows stay good.
    return kUserCables;
}

// The match is exact and case-sensitive: "grey" gives the third row, "Grey" gives null. The
// virtual link has no row, so no option reaches it. The pointer belongs to the table and must not
// be deleted.
const CableInfo* cableByOption(const QString& option) {
    for (const CableInfo& info : kUserCables)
        if (option == QLatin1String(info.option))
            return &info;
    return nullptr;
}

// Each name starts in lower case with its article, to fit inside a sentence; message() raises the
// first letter where the name opens one. The port is shown as given, without clamping, and only
// for serial cables.
QString cableName(Cable cable, int port) {
    switch (cable) {
    case Cable::SilverLink:
        return QStringLiteral("the SilverLink cable");
    case Cable::DirectLink:
        return QStringLiteral("the DirectLink USB cable");
    case Cable::GreySerial:
        return QStringLiteral("the grey serial cable on port %1").arg(port);
    case Cable::BlackSerial:
        return QStringLiteral("the black serial cable on port %1").arg(port);
    case Cable::Virtual:
        return QStringLiteral("the virtual link");
    }
    // Reached only by a value outside the enum. Leaving out a default case lets the compiler warn
    // when a new cable has no name yet.
    return {};
}

QString lockPath(Cable cable, int port) {
    // Chosen once, at the first call, and kept, so that later locks of this process go to the same
    // folder even if its permissions change. Creating a file in a folder takes both write and
    // search permission, hence the two flags.
    static const QString folder =
        access("/var/lock", W_OK | X_OK) == 0 ? QStringLiteral("/var/lock") : QDir::tempPath();
    // The same clamp as in serialDevice(), so that an out-of-range port locks the very device that
    // would be opened: port 9 gives ttyS3 in both.
    port = std::clamp(port, 1, 4);
    switch (cable) {
    case Cable::GreySerial:
    case Cable::BlackSerial:
        // Serial lock names count from 0 like the device files, so port 2 gives LCK..ttyS1; the
        // USB names below keep the number from 1.
        return folder + QStringLiteral("/LCK..ttyS%1").arg(port - 1);
    case Cable::SilverLink:
        return folder + QStringLiteral("/fontedit-silverlink-%1.lock").arg(port);
    case Cable::DirectLink:
        return folder + QStringLiteral("/fontedit-directlink-%1.lock").arg(port);
    case Cable::Virtual:
        break;
    }
    // The link's shared memory is its IPC namespace's, "ipc:[4026531839]": the lock is named after it.
    char target[64] = {};
    // readlink() does not end its text with a zero. The array starts zeroed and its last byte is
    // held back from the call, so the loop below always finds an end.
    QString space;
    if (readlink("/proc/self/ns/ipc", target, sizeof target - 1) > 0)
        for (const char* c = target; *c; ++c)
            if (*c >= '0' && *c <= '9')
                space += QLatin1Char(*c);
    // When the namespace link cannot be read, no digits are gathered and the name is plain
    // fontedit-vti.lock, without the dash.
    return folder + QStringLiteral("/fontedit-vti%1.lock")
                        .arg(space.isEmpty() ? QString() : QStringLiteral("-") + space);
}

// Reachability is tested first because an empty list means nothing when USB cannot be seen at all.
// A cable that is found and still did not open counts as NotPermitted, which also covers one held
// by another program. With DirectLink picked and only SilverLink found, the answer is
// NotPluggedIn.
CableFault usbFault(Cable cable, bool reachable, const std::vector<Cable>& found) {
    if (!reachable)
        return CableFault::NoUsb;
    if (std::find(found.begin(), found.end(), cable) != found.end())
        return CableFault::NotPermitted;
    return CableFault::NotPluggedIn;
}

// The tests run from the surest to the least sure: is there a file, is there a chip behind it, may
// the user open it. Whatever passes all three stays Unknown, and the message then falls back on
// the libraries' reason.
CableFault serialFault(const char* device) {
    struct stat node = {};
    if (stat(device, &node) != 0)
        return errno == ENOENT || errno == ENOTDIR ? CableFault::NoSuchPort : CableFault::Unknown;
    // A port the kernel has a file for but no chip behind: its type is 0 (PORT_UNKNOWN).
    const char* name = std::strrchr(device, '/');
    // /dev/ttyS1 becomes /sys/class/tty/ttyS1/type; a name without a slash is used whole.
    const std::string type = std::string("/sys/class/tty/") + (name ? name + 1 : device) + "/type";
    if (FILE* file = std::fopen(type.c_str(), "r")) {
        int value = -1;
        const bool read = std::fscanf(file, "%d", &value) == 1;
        std::fclose(file);
        // Only a 0 really read counts. A type file that is missing or unreadable proves nothing,
        // so the permission test still follows.
        if (read && value == 0)
            return CableFault::NoSuchPort;
    }
    // errno has a meaning only after a failed call, so the order inside this condition matters.
    // Failures other than a denied permission fall through to Unknown.
    if (access(device, R_OK | W_OK) != 0 && (errno == EACCES || errno == EPERM))
        return CableFault::NotPermitted;
    return CableFault::Unknown;
}

QString serialDevice(int port) {
    return QStringLiteral("/dev/ttyS%1").arg(std::clamp(port, 1, 4) - 1);
}

// The environment is read at each call, and only the exact value "vti" switches to the virtual
// link.
Cable effectiveCable(Cable picked) {
    return qgetenv("FONTEDIT_TEST_CABLE") == "vti" ? Cable::Virtual : picked;
}
// ---- Messages ----

namespace {

// What to do when a cable could not be opened, in the user's words: plug it in, switch the calculator
// on, and on Linux how to see whether the device may be used. The libraries' own words ("unable to
// use USB pseudo file system") only where nothing better is known.
QString cannotOpen(const Result& result, const QString& cable, const QString& reason) {
    // Worked out for every cable, but only the serial sentences use it; for a USB cable it names
    // nothing real.
    const QString device = serialDevice(result.port);
    const QString plugIn = QStringLiteral(" Plug the cable into the computer and into the calculator, switch "
                                          "the calculator on, and try again.");
#ifdef Q_OS_LINUX
    const QString seeUsb = QStringLiteral(
        " On Linux, \"lsusb\" lists the cable, once plugged in, as a Texas Instruments device with its bus "
        "and device numbers, and \"ls -l /dev/bus/usb/BUS/DEVICE\" shows whether you may use it.");
    const QString mayUseUsb = QStringLiteral(
        " On Linux, \"lsusb\" gives its bus and device numbers (a Texas Instruments device), and \"ls -l "
        "/dev/bus/usb/BUS/DEVICE\" shows who may use it. A udev rule for Texas Instruments devices (TiLP's "
        "packages install one) lets you, or the group that owns the device once you are in it (log in "
        "again after joining a group).");
    const QString mayUseSerial =
        QStringLiteral(" On Linux, \"ls -l %1\" shows the group that may use it (usually dialout): add your "
                       "user to that group and log in again.")
            .arg(device);
#else
    // Left empty on other systems, so the sentences below can append them without a test of their
    // own.
    const QString seeUsb, mayUseUsb, mayUseSerial;
#endif
    const bool serial = isSerial(result.cable);
    switch (result.fault) {
    case CableFault::NoUsb:
        return QStringLiteral("%1 could not be opened (this program finds no USB devices on this computer).")
                   .arg(cable) +
               plugIn + seeUsb;
    case CableFault::NotPluggedIn:
        return QStringLiteral("%1 could not be opened (the computer finds none plugged in).").arg(cable) +
               plugIn + seeUsb;
    case CableFault::NotPermitted:
        if (serial)
            return QStringLiteral("%1 could not be opened (you may not use %2).").arg(cable, device) +
                   mayUseSerial;
        return QStringLiteral(
                   "%1 could not be opened (it is plugged in, but you may not use it, or another program "
                   "holds it).")
                   .arg(cable) +
               mayUseUsb;
    case CableFault::NoSuchPort:
        return QStringLiteral("%1 could not be opened (this computer has no serial port %2). Plug the cable "
                              "into a serial port of the computer and pick that port.")
            .arg(cable, device);
    // Leaves the switch for the general sentence below, the only one here that quotes the
    // libraries' reason.
    case CableFault::Unknown:
        break;
    }
    // Both texts go in with one arg() call, which replaces in a single pass: a "%1" inside the
    // libraries' reason stays as it is.
    return QStringLiteral("%1 could not be opened%2. Check that it is plugged in and that you may use it.")
        .arg(cable, reason);
}

// The calculator link is a module of this program that brings in the link libraries; without it, or
// without them, nothing can go over a cable.
QString noLink(const QString& why) {
    // Says only why the module is absent; each caller adds what did not happen. It sets its own
    // brackets, so it takes the raw reason, not the bracketed one.
    return QStringLiteral("The calculator link could not be loaded (%1). Installing fontedit again, with the "
                          "TI link libraries it needs (libticalcs, libticables, libtifiles), mends it.")
        .arg(why);
}

} // namespace

QString message(const Result& result) {
    const QString program = QStringLiteral("the font program %1").arg(result.variable);
    const QString memory =
        result.memory == Memory::Archive ? QStringLiteral("Archive") : QStringLiteral("RAM");
    const QString cable = cableName(result.cable, result.port);
    // Brings its own leading space and brackets, or is empty, so that it can follow a word
    // directly: "timeout" gives "broke off (timeout)." and no reason gives "broke off."
    const QString reason = result.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(result.reason);
    const QString notTaken = QStringLiteral(" The calculator did not take %1.").arg(program);
    switch (result.outcome) {
    case Outcome::Sent:
        return QStringLiteral("The calculator took %1 into %2.").arg(program, memory);
    case Outcome::NotAProgram:
        return QStringLiteral("The font program could not be prepared for sending%1.").arg(reason);
    case Outcome::NoCable:
        // cannotOpen() begins its sentences with the cable, so "the SilverLink cable" is passed as
        // "The SilverLink cable".
        return cannotOpen(result, cable.left(1).toUpper() + cable.mid(1), reason) + notTaken;
    case Outcome::NoCalculator:
        return QStringLiteral("No calculator answers on %1. Check that the calculator is on, shows the home "
                              "screen, and that the cable is pushed fully into it.")
                   .arg(cable) +
               notTaken;
    case Outcome::WrongCalculator:
        return QStringLiteral("The calculator on %1 is not a TI-83 Plus or TI-84 Plus%2.")
                   .arg(cable, reason) +
               notTaken;
    // Here and for NoMemory the sentence itself already says the program was not taken, so
    // notTaken is left off.
    case Outcome::Refused:
        return QStringLiteral("The calculator refused %1.").arg(program);
    case Outcome::NoMemory:
        return QStringLiteral("The calculator has not enough free memory in %1 for %2.").arg(memory, program);
    case Outcome::BrokenOff:
        return QStringLiteral("The transfer on %1 broke off%2.").arg(cable, reason) + notTaken;
    case Outcome::Cancelled:
        return QStringLiteral("Sending was cancelled.") + notTaken;
    case Outcome::InUse:
        return QStringLiteral("%1 is in use by another program%2.")
                   .arg(cable.left(1).toUpper() + cable.mid(1), reason) +
               notTaken;
    case Outcome::NoLink:
        return noLink(result.reason) + QStringLiteral(" Nothing was sent.");
    }
    return {};
}
QString message(const ReceiveResult& result) {
    const QString cable = cableName(result.cable, result.port);
    const QString capital = cable.left(1).toUpper() + cable.mid(1);
    const QString reason = result.reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(result.reason);
    const QString nothing = QStringLiteral(" Nothing was received.");
    switch (result.outcome) {
    case ReceiveOutcome::Received:
        // Success has no text here, so a caller tests received() before showing anything.
        return {};
    case ReceiveOutcome::NoCable:
        // A ReceiveResult carries no CableFault, so this is the general sentence, without the
        // advice by fault that a send gets.
        return QStringLiteral(
                   "%1 could not be opened%2. Check that it is plugged in and that you may use it.")
                   .arg(capital, reason) +
               nothing;
    case ReceiveOutcome::NoCalculator:
        return QStringLiteral("No calculator answers on %1. Check that the calculator is on, shows the home "
                              "screen, and that the cable is pushed fully into it.")
                   .arg(cable) +
               nothing;
    case ReceiveOutcome::WrongCalculator:
        return QStringLiteral("The calculator on %1 is not a TI-83 Plus or TI-84 Plus%2.")
                   .arg(cable, reason) +
               nothing;
    case ReceiveOutcome::Refused:
        // An empty name means every font program was asked for, so there is no single one to
        // mention.
        return (result.program.isEmpty()
                    ? QStringLiteral("The calculator refused to send its programs.")
                    : QStringLiteral("The calculator refused to send the program %1.").arg(result.program)) +
               nothing;
    case ReceiveOutcome::BrokenOff:
        return QStringLiteral("The transfer on %1 broke off%2.").arg(cable, reason) + nothing;
    case ReceiveOutcome::Cancelled:
        return QStringLiteral("Receiving was cancelled.") + nothing;
    case ReceiveOutcome::InUse:
        return QStringLiteral("%1 is in use by another program%2.").arg(capital, reason) + nothing;
    case ReceiveOutcome::NoSuchProgram:
        // From here to NoFont the calculator did answer, and the sentence is complete without the
        // closing words about nothing received.
        return QStringLiteral("The calculator holds no program %1.").arg(result.program);
    case ReceiveOutcome::NotAFont:
        return QStringLiteral("The program %1 on the calculator is not a font program.").arg(result.program);
    case ReceiveOutcome::NoFont:
        return QStringLiteral("The calculator holds no font program.");
    case ReceiveOutcome::NoLink:
        return noLink(result.reason) + nothing;
    case ReceiveOutcome::NotWritten:
        return QStringLiteral("The program received could not be kept in a temporary folder%1.").arg(reason) +
               nothing;
    }
    return {};
}

} // namespace calclink
