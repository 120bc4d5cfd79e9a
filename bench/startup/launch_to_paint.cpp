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
// cores with it. So it does not poll the window's pixels: the X server tells it (the DAMAGE
// extension) when something has been drawn in the window, and only then does it look. A look copies
// the window's pixels into shared memory made and touched before the launch (MIT-SHM), which costs
// the server a copy, instead of sending them through the socket into fresh memory each time (a look
// then took 13 to 19 ms on the measuring machine, longer than the difference being measured).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <sys/ipc.h>
#include <sys/select.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Shared memory as large as the screen, for the window's pixels.
struct SharedPixels {
    XShmSegmentInfo info{};
    std::size_t size = 0;

    bool make(Display* display) {
        const Screen* screen = DefaultScreenOfDisplay(display);
        size = std::size_t(WidthOfScreen(screen)) * std::size_t(HeightOfScreen(screen)) * 4;
        info.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (info.shmid < 0)
            return false;
        info.shmaddr = static_cast<char*>(shmat(info.shmid, nullptr, 0));
        shmctl(info.shmid, IPC_RMID, nullptr); // gone once both sides have let go of it
        if (info.shmaddr == reinterpret_cast<char*>(-1))
            return false;
        std::memset(info.shmaddr, 0, size); // every page made now, not while measuring
        info.readOnly = False;
        if (!XShmAttach(display, &info))
            return false;
        XSync(display, False);
        return true;
    }
};

bool showsAPicture(Display* display, Window window, SharedPixels& pixels) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image =
        XShmCreateImage(display, attributes.visual, unsigned(attributes.depth), ZPixmap, pixels.info.shmaddr,
                        &pixels.info, unsigned(attributes.width), unsigned(attributes.height));
    if (!image)
        return false;
    bool more = false;
    if (std::size_t(image->bytes_per_line) * std::size_t(image->height) <= pixels.size &&
        XShmGetImage(display, window, image, 0, 0, AllPlanes)) {
        // Any pixel that differs from the first (at whole bytes a pixel; any other depth is compared
        // pixel by pixel).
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
    }
    image->data = nullptr; // the shared memory is not the image's to free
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
    SharedPixels pixels;
    if (!XShmQueryExtension(display) || !pixels.make(display)) {
        std::fprintf(stderr, "launch_to_paint: no shared memory with the X server (MIT-SHM)\n");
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
            if (showsAPicture(display, mapped, pixels)) {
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
    // The X server notices the connection closed only later: wait until the window is gone, so that
    // the next program's window does not map over its pixels (a window shows what was on the screen
    // where it stands until it paints, which would look like a picture).
    if (mapped) {
        const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool destroyed = false;
        while (!destroyed && std::chrono::steady_clock::now() < gone) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                destroyed =
                    destroyed || (event.type == DestroyNotify && event.xdestroywindow.window == mapped);
            }
            if (!destroyed)
                waitForTheServer(display, std::chrono::milliseconds(5));
        }
    }
    XShmDetach(display, &pixels.info);
    XCloseDisplay(display);
    shmdt(pixels.info.shmaddr);
    if (elapsed < 0) {
        std::fprintf(stderr, "launch_to_paint: no painted window from %s within 20 s\n", argv[1]);
        return 1;
    }
    std::printf("%.2f\n", elapsed);
    return 0;
}
