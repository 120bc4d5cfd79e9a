// Launch to the window mapped and painted, as the user sees it: starts a program, watches the X
// display for its first top-level window to be mapped, then for that window to show a picture (more
// than one colour on the screen where the window stands, over a black root window), and prints the
// milliseconds from the launch to that moment. The program is then ended.
//
//   launch_to_paint COMMAND [ARGUMENTS...]
//
// Run it in an X server whose root window is black (Xvfb -br) and without a window manager.
//
// The watcher must not slow down what it watches: the programs and the X server share the machine's
// cores with it. So it does not poll the window's pixels; the X server tells it (the DAMAGE
// extension) when something has been drawn in the window, and only then does it look, once.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool showsAPicture(Display* display, Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    // Any byte of a row that differs from the first pixel's (every row of the window at 24 or 32 bits
    // a pixel; any other depth is compared pixel by pixel).
    bool more = false;
    const int bytes = image->bits_per_pixel / 8;
    if (image->bits_per_pixel % 8 == 0 && bytes > 0) {
        const char* const first = image->data;
        for (int y = 0; y < image->height && !more; ++y) {
            const char* row = image->data + std::ptrdiff_t(y) * image->bytes_per_line;
            for (int x = 0; x < image->width && !more; ++x)
                more = std::memcmp(row + std::ptrdiff_t(x) * bytes, first, std::size_t(bytes)) != 0;
        }
    } else {
        const unsigned long first = XGetPixel(image, 0, 0);
        for (int y = 0; y < image->height && !more; ++y)
            for (int x = 0; x < image->width && !more; ++x)
                more = XGetPixel(image, x, y) != first;
    }
    XDestroyImage(image);
    return more;
}

// Waits up to the given time for the X connection to have something to read.
void waitForTheServer(Display* display, std::chrono::microseconds timeout) {
    if (XPending(display))
        return;
    const int fd = ConnectionNumber(display);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    timeval wait{0, static_cast<suseconds_t>(timeout.count())};
    select(fd + 1, &readable, nullptr, nullptr, &wait);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: launch_to_paint COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "launch_to_paint: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "launch_to_paint: the X server has no DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    Window mapped = 0;
    bool look = false;
    double elapsed = -1;
    const auto deadline = start + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect && !mapped) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.width > 50 &&
                    attributes.height > 50) {
                    mapped = event.xmap.window;
                    XDamageCreate(display, mapped, XDamageReportNonEmpty);
                    look = true; // whatever was drawn before the damage was watched
                }
            } else if (mapped && event.type == damageEvent + XDamageNotify) {
                const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
                XDamageSubtract(display, damage->damage, None, None);
                look = true;
            }
        }
        if (look) {
            look = false;
            if (showsAPicture(display, mapped)) {
                elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                              .count();
                break;
            }
        }
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "launch_to_paint: %s ended before it showed a window\n", argv[1]);
            return 1;
        }
        waitForTheServer(display, std::chrono::milliseconds(5));
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (elapsed < 0) {
        std::fprintf(stderr, "launch_to_paint: no painted window from %s within 20 s\n", argv[1]);
        return 1;
    }
    std::printf("%.2f\n", elapsed);
    return 0;
}
