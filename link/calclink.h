#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// Sending the compiled font program to a TI-83 Plus or TI-84 Plus, and bringing font programs back,
// through the TiLP project's link libraries (libticables for the cable, libtifiles for the variable,
// libticalcs for the talk with the calculator). This layer only chooses, prepares and reports: every
// byte on the cable is the libraries' own doing. The libraries are loaded with the calculator link
// module (link/backend.h) the first time a send, a reception or a probe needs them, not at start.
namespace calclink {

enum class Cable { SilverLink, DirectLink, GreySerial, BlackSerial, Virtual };
enum class Memory { Ram, Archive };

struct CableInfo {
    Cable cable;
    const char* option; // fontconv's --cable value
    const char* label;  // as the Send dialog lists it
    bool serial;        // a serial port cable: its port is /dev/ttyS0 to /dev/ttyS3
};

// The cables a user picks from, in the order offered. The virtual link of emulators is not one of
// them: only the test hook below reaches it.
const std::vector<CableInfo>& userCables();
const CableInfo* cableByOption(const QString& option);
// "the SilverLink cable", "the grey serial cable on port 2"...: the cable as a message names it.
QString cableName(Cable cable, int port);

// The cables the libraries find plugged in: the USB ones (SilverLink, DirectLink). A serial cable
// cannot be told from an empty port without a calculator answering, so it is never found. Where this
// program cannot reach the computer's USB devices at all, or the calculator link module cannot be
// loaded, nothing is found, at once.
std::vector<Cable> probeCables();

// Whether this program can reach the computer's USB devices at all (on Linux, /dev/bus/usb).
bool usbReachable();

// Test hook: with FONTEDIT_TEST_CABLE=vti in the environment, every send goes through libticables'
// virtual link for emulators (its shared-memory "VTI" cable, this program at its second end), where a
// test plays the calculator. The cable the user picked is then only named in messages.
Cable effectiveCable(Cable picked);

// The most a silent calculator or cable keeps a send waiting at one step, in tenths of a second
// (libticables' own unit): TiLP's own default.
constexpr unsigned kTimeoutTenths = 15;

struct Request {
    QByteArray program; // the compiled font program file, as Compile writes it
    Cable cable = Cable::SilverLink;
    int port = 1; // 1 to 4
    Memory memory = Memory::Ram;
};

enum class Outcome {
    Sent,            // the calculator took the whole variable
    NotAProgram,     // the bytes are no program variable file the libraries read
    NoCable,         // the cable could not be opened
    NoCalculator,    // nothing answered on the cable
    WrongCalculator, // a calculator answered that is not a TI-83 Plus or TI-84 Plus
    Refused,         // the calculator refused the variable
    NoMemory,        // the calculator has no room for it
    BrokenOff,       // the transfer stopped part way
    Cancelled,       // the user cancelled before the calculator took it
    InUse,           // another send holds the cable's lock: the cable was not touched
    NoLink,          // the calculator link module could not be loaded: the reason says why
};

// Why a cable could not be opened (Outcome::NoCable), as far as this program can tell.
enum class CableFault {
    Unknown,      // the libraries' reason is all there is
    NoUsb,        // this program cannot reach the computer's USB devices at all
    NotPluggedIn, // no USB cable of the kind picked is plugged in
    NotPermitted, // the cable or port is there, but the user may not open it
    NoSuchPort,   // the serial port does not exist on this computer
};

// The fault of a USB cable that could not be opened: what the libraries find plugged in tells.
CableFault usbFault(Cable cable, bool reachable, const std::vector<Cable>& found);
// The fault of a serial port that could not be opened, from its device file (/dev/ttyS0...): plain C,
// for the sending thread.
CableFault serialFault(const char* device);
// The device file of a serial port 1 to 4: /dev/ttyS0 to /dev/ttyS3.
QString serialDevice(int port);

struct Result {
    Outcome outcome = Outcome::NotAProgram;
    QString reason;   // the libraries' own words, where they gave some
    QString variable; // the program's name as the file holds it
    Cable cable = Cable::SilverLink;
    int port = 1;
    Memory memory = Memory::Ram;
    CableFault fault = CableFault::Unknown; // why the cable could not be opened (NoCable)
    bool sent() const { return outcome == Outcome::Sent; }
};

// The lock a send holds on its cable from before the cable is opened until the send ends, in the
// system's lock folder (/var/lock; the temporary folder where that cannot be written): for a serial
// port the lock file serial programs share, LCK..ttyS0 to LCK..ttyS3 holding the process ID; for a USB
// cable one per cable and number (fontedit-silverlink-1.lock); for the virtual link one per link, that
// is per IPC namespace, whose shared memory it is (fontedit-vti-4026531839.lock).
QString lockPath(Cable cable, int port);

// What the user reads: where the font went, or what went wrong and that the calculator did not
// take it.
QString message(const Result& result);

// One send. The variable is read from the bytes when the transfer is made; run() sends on the
// calling thread, start() on a helper thread that makes no Qt call (the caller polls permille() and
// finished(), may cancel(), and takes the result with wait()).
class Transfer {
public:
    explicit Transfer(const Request& request);
    ~Transfer(); // cancels a send still running and waits for it
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    Result run();
    void start();
    // How far the send is, 0 to 1000; 1000 only once the calculator took the variable.
    int permille() const;
    bool finished() const;
    // Asks the send to stop. Honoured until the calculator has acknowledged the variable's data: from
    // then on the calculator holds the font and the send is reported as done.
    void cancel();
    Result wait();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// ---- Receiving a font program back ----

// The size of a font program's variable on the calculator (its data: the program's length word and
// its body), as Compile makes it; programs of this size are the ones looked at for fonts.
constexpr unsigned kFontVariableSize = 1805;

struct ReceiveRequest {
    Cable cable = Cable::SilverLink;
    int port = 1; // 1 to 4
    // The program to bring back, by its name on the calculator (upper-cased here); empty: every font
    // program the calculator holds.
    QString program;
};

enum class ReceiveOutcome {
    Received,        // the program named came back whole, or every font program the calculator holds
    NoCable,         // the cable could not be opened
    NoCalculator,    // nothing answered on the cable
    WrongCalculator, // a calculator answered that is not a TI-83 Plus or TI-84 Plus
    Refused,         // the calculator refused to send its list or a program
    BrokenOff,       // the transfer stopped part way
    Cancelled,       // the user cancelled
    InUse,           // another program holds the cable's lock: the cable was not touched
    NoSuchProgram,   // the calculator holds no program of the name asked for
    NotAFont,        // the program asked for is not a font program
    NoFont,          // the calculator holds no font program
    NotWritten,      // a program came, but could not be kept in a temporary folder
    NoLink,          // the calculator link module could not be loaded: the reason says why
};

struct ReceivedProgram {
    QString name; // as the calculator lists it
    Memory memory = Memory::Ram;
    QByteArray file; // the program as a program variable file (.8xp), as libtifiles writes it
};

struct ReceiveResult {
    ReceiveOutcome outcome = ReceiveOutcome::NoCalculator;
    QString reason;  // the libraries' own words, where they gave some
    QString program; // the name asked for, upper-cased; empty when every font program was asked for
    Cable cable = Cable::SilverLink;
    int port = 1;
    // The font programs brought back, in the calculator's order: the one asked for, or every one. Each
    // carries the font program's marker, checked on the bytes received.
    std::vector<ReceivedProgram> fonts;
    bool received() const { return outcome == ReceiveOutcome::Received; }
};

// What the user reads when nothing was received: what went wrong (empty for Received).
QString message(const ReceiveResult& result);

// One reception: the calculator's list of variables, then each program that may be a font (or the one
// named), each through the libraries, on the calling thread (run()) or a helper thread that makes no
// Qt call (start(); poll permille() and finished(), cancel(), take the result with wait()). Cancel is
// honoured at any step: what was received is then dropped.
class Reception {
public:
    explicit Reception(const ReceiveRequest& request);
    ~Reception(); // cancels a reception still running and waits for it
    Reception(const Reception&) = delete;
    Reception& operator=(const Reception&) = delete;

    ReceiveResult run();
    void start();
    // How far the reception is, 0 to 1000; 1000 only once it ended with every program received.
    int permille() const;
    bool finished() const;
    void cancel();
    ReceiveResult wait();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace calclink
