// SPDX-License-Identifier: MIT
// The start of any X program, as the X server sees it: starts PROGRAM on the display and
// reports the time from just before its exec to the first drawing into a window that it
// maps (the first damage that the DAMAGE extension reports on one of the display's top-level
// windows), and its peak resident memory at that moment; then ends the program:
//   startup_firstdrawing PROGRAM [ARGUMENT...]
// prints "startup_ms=<ms> peak_rss_kib=<KiB>" on standard output, or fails after 30 s.
// Meant for a display of its own (xvfb-run), where every top-level window is the program's;
// toolkits create their windows without a background (Qt, GTK), so the server paints
// nothing into them by itself and the first damage is the program's own drawing.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr double kTimeoutMs = 30000.0;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long peakRssKib(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    std::FILE *status = std::fopen(path.c_str(), "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kib;
}

// A window that went away before its damage object was made, or an input-only one, gives
// an error that only means "not this one".
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_firstdrawing PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_firstdrawing: no X display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_firstdrawing: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double t0 = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        std::perror("startup_firstdrawing: exec");
        _exit(127);
    }
    if (child < 0) {
        std::perror("startup_firstdrawing: fork");
        return 2;
    }

    const int fd = ConnectionNumber(display);
    double drawnMs = -1.0;
    long kib = -1;
    while (drawnMs < 0.0) {
        while (XPending(display) > 0 && drawnMs < 0.0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                // Every new top-level window reports its first damage.
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == damageEvent + XDamageNotify) {
                drawnMs = nowMs() - t0;
                kib = peakRssKib(child);
            }
        }
        if (drawnMs >= 0.0)
            break;
        const double left = kTimeoutMs - (nowMs() - t0);
        int status = 0;
        if (left <= 0.0 || waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "startup_firstdrawing: %s drew nothing\n", argv[1]);
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{ 0, 20000 };
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("startup_ms=%.1f peak_rss_kib=%ld\n", drawnMs, kib);
    XCloseDisplay(display);
    return 0;
}
