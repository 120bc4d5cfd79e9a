// Another program on the X clipboard, for the tests: it takes the CLIPBOARD selection and answers as
// told, or never.
//
//   x_clipboard_owner silent                  owns the clipboard and answers no request at all
//   x_clipboard_owner [--incr N [--pause MS]] [--no-data] TYPE=FILE...
//                                             offers the TYPEs (X target names) and answers each with
//                                             its FILE's bytes, in INCR parts of N bytes when given,
//                                             each part MS milliseconds after the last was taken;
//                                             with --no-data it answers the list of targets only
//   x_clipboard_owner cursor                  prints the hash of the cursor image on the screen
//
// With --report-cursor before the rest, the first request it gets is followed, half a second later,
// by a line "cursor HASH" of the cursor on the screen then, while the asking program still waits.
// It prints "ready" once it owns the clipboard, and runs until it loses it or is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string cursorHash(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image)
        return "none";
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    const auto mix = [&hash](std::uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash ^= value >> (8 * i) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    mix(image->width);
    mix(image->height);
    mix(image->xhot);
    mix(image->yhot);
    for (int i = 0; i < image->width * image->height; ++i)
        mix(image->pixels[i] & 0xFFFFFFFF);
    XFree(image);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

struct Transfer {
    Atom property;
    Atom type;
    const std::string* data;
    std::size_t offset;
};

int fail(const char* what) {
    std::fprintf(stderr, "x_clipboard_owner: %s\n", what);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return fail("cannot open the display");
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "cursor") {
        std::printf("%s\n", cursorHash(display).c_str());
        return 0;
    }
    bool reportCursor = false, silent = false, noData = false;
    std::size_t incr = 0;
    long pause = 0;
    std::map<Atom, std::string> offered;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--report-cursor") {
            reportCursor = true;
        } else if (args[i] == "silent") {
            silent = true;
        } else if (args[i] == "--no-data") {
            noData = true;
        } else if (args[i] == "--incr" && i + 1 < args.size()) {
            incr = std::strtoul(args[++i].c_str(), nullptr, 10);
        } else if (args[i] == "--pause" && i + 1 < args.size()) {
            pause = std::strtol(args[++i].c_str(), nullptr, 10);
        } else if (const auto equals = args[i].find('='); equals != std::string::npos) {
            std::ifstream file(args[i].substr(equals + 1), std::ios::binary);
            if (!file)
                return fail("cannot read a file");
            offered[XInternAtom(display, args[i].substr(0, equals).c_str(), False)] =
                std::string(std::istreambuf_iterator<char>(file), {});
        } else {
            return fail(
                "usage: x_clipboard_owner [--report-cursor] silent | [--incr N [--pause MS]] [--no-data] "
                "TYPE=FILE...");
        }
    }

    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display, "TARGETS", False);
    const Atom incrAtom = XInternAtom(display, "INCR", False);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    // A timestamp of the server's for the ownership: a property change on our own window.
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("owner"), 5);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != PropertyNotify);
    XSetSelectionOwner(display, clipboard, window, event.xproperty.time);
    if (XGetSelectionOwner(display, clipboard) != window)
        return fail("cannot own the clipboard");
    std::printf("ready\n");
    std::fflush(stdout);

    bool reported = false;
    std::map<Window, Transfer> transfers; // INCR transfers under way, by the requestor's window
    for (;;) {
        XNextEvent(display, &event);
        if (event.type == SelectionClear)
            return 0;
        if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete) {
            const auto transfer = transfers.find(event.xproperty.window);
            if (transfer == transfers.end() || transfer->second.property != event.xproperty.atom)
                continue;
            Transfer& t = transfer->second;
            if (pause > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            const std::size_t part = std::min(incr, t.data->size() - t.offset);
            XChangeProperty(display, event.xproperty.window, t.property, t.type, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(t.data->data() + t.offset),
                            static_cast<int>(part));
            t.offset += part;
            if (part == 0) {
                XSelectInput(display, event.xproperty.window, NoEventMask);
                transfers.erase(transfer);
            }
            XFlush(display);
            continue;
        }
        if (event.type != SelectionRequest)
            continue;
        if (reportCursor && !reported) {
            reported = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            std::printf("cursor %s\n", cursorHash(display).c_str());
            std::fflush(stdout);
        }
        const XSelectionRequestEvent& request = event.xselectionrequest;
        if (silent)
            continue;
        XSelectionEvent answer{};
        answer.type = SelectionNotify;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.time = request.time;
        answer.property = None;
        const Atom property = request.property == None ? request.target : request.property;
        const auto form = offered.find(request.target);
        if (request.target == targets) {
            std::vector<Atom> list = {targets};
            for (const auto& [type, bytes] : offered)
                list.push_back(type);
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()),
                            static_cast<int>(list.size()));
            answer.property = property;
        } else if (noData) {
            continue;
        } else if (form != offered.end() && incr > 0) {
            const long size = static_cast<long>(form->second.size());
            XSelectInput(display, request.requestor, PropertyChangeMask);
            XChangeProperty(display, request.requestor, property, incrAtom, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
            transfers[request.requestor] = {property, form->first, &form->second, 0};
            answer.property = property;
        } else if (form != offered.end()) {
            XChangeProperty(display, request.requestor, property, form->first, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(form->second.data()),
                            static_cast<int>(form->second.size()));
            answer.property = property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
        XFlush(display);
    }
}
