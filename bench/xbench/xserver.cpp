// The private X server (Xvfb on a display it picks itself, so that it never
// takes one in use), openbox on it so that focus and frames are a desktop's,
// the programs started on it, and a DAMAGE watch on every window they make.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/xbench/xbench.h"

namespace {

// A new window that comes when the table is full is not tracked at all, so drawing on it is never
// reported.
const int MAX_TRACKED = 512;
// Zero is the state in which ownerOf asks the server; any other value, OWNER_NONE included, is
// kept and not asked for again.
const pid_t OWNER_UNKNOWN = 0;
const pid_t OWNER_NONE = -1;  // a frame of the window manager

// A window made at the top of the tree (a program's window, or a frame of
// the window manager), the DAMAGE object that reports drawing on it, the
// process it belongs to, and the box round what was drawn since armDamage.
struct TrackedWindow {
    Window window;
    Damage damage;
    pid_t owner;
    // In the window's own coordinates, with right and bottom exclusive; right <= left means that
    // nothing was drawn yet.
    short left, top, right, bottom;
};

Display* display = nullptr;
pid_t serverPid = -1;
pid_t managerPid = -1;
char serverName[32];
// The server assigns extension event numbers at run time, so DAMAGE events are recognised by this
// base plus XDamageNotify.
int damageEventBase = 0;
Atom pidAtom = None;
pid_t watchedPid = -1;
TrackedWindow tracked[MAX_TRACKED];
int trackedCount = 0;
Window lastDamaged = None;

// Xlib's default handler would end the whole benchmark on the first request for a vanished window.
// With this one, callers have to judge by the return values of their calls.
int ignoreXError(Display*, XErrorEvent*) { return 0; }  // windows go away while we look at them

// Called in the child between fork and exec, so the benchmark's own output is untouched. With
// XBENCH_VERBOSE set, the child's errors still show.
void quietOutput() {
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet < 0) return;
    dup2(quiet, STDOUT_FILENO);
    if (!std::getenv("XBENCH_VERBOSE")) dup2(quiet, STDERR_FILENO);
    close(quiet);
}

// Reads up to a newline, which is dropped. The timeout applies to each byte, not to the whole
// line. An empty line, a timeout and a closed pipe all give false.
bool readLine(int fd, char* line, int size, int timeoutMs) {
    int used = 0;
    while (used < size - 1) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return false;
        ssize_t n = read(fd, line + used, 1);
        if (n <= 0) return false;
        if (line[used] == '\n') break;
        ++used;
    }
    line[used] = '\0';
    return used > 0;
}

// The child reports its display number through the pipe: "99" and a newline make serverName ":99".
bool startServerProcess() {
    int channel[2];
    if (pipe(channel) != 0) return false;
    serverPid = fork();
    if (serverPid == 0) {
        close(channel[0]);
        quietOutput();
        char fd[16];
        std::snprintf(fd, sizeof fd, "%d", channel[1]);
        // With -displayfd the server picks a free display and writes its number to the descriptor,
        // which stays open across exec. Without -noreset it would reset itself whenever its last
        // client leaves.
        execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // Our copy of the write end must go first: otherwise a child that dies at once would leave
    // readLine waiting out its ten seconds instead of seeing the end of the pipe.
    close(channel[1]);
    char number[16];
    bool told = serverPid > 0 && readLine(channel[0], number, sizeof number, 10000);
    close(channel[0]);
    if (!told) return false;
    std::snprintf(serverName, sizeof serverName, ":%s", number);
    return true;
}

// A window manager following the EWMH standard sets this property on the root window. A missing
// property also returns Success, so the item count is what decides.
bool windowManagerReady() {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    bool ready = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &items, &after, &data) == Success &&
                 items == 1;
    if (data) XFree(data);
    return ready;
}

bool startWindowManager() {
    managerPid = fork();
    if (managerPid == 0) {
        quietOutput();
        setenv("DISPLAY", serverName, 1);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Asks every 20 ms for about ten seconds; a failed fork skips the loop and gives false.
    for (int waited = 0; managerPid > 0 && waited < 10000; waited += 20) {
        if (windowManagerReady()) return true;
        usleep(20000);
    }
    return false;
}

int findTracked(Window window) {
    for (int i = 0; i < trackedCount; ++i)
        if (tracked[i].window == window) return i;
    return -1;
}

// A window reparented into a frame dies unseen by us, and the next client
// may be given the same id: a window made with a known id is a new one.
void track(Window window) {
    int i = findTracked(window);
    if (i < 0 && trackedCount == MAX_TRACKED) return;
    if (i < 0) i = trackedCount++;
    // Overwriting a known entry also resets its owner and box, so nothing of the earlier window is
    // carried over. XDamageReportNonEmpty sends one event when the damage goes from empty to
    // non-empty, then stays silent until it is subtracted.
    tracked[i] = TrackedWindow{window, XDamageCreate(display, window, XDamageReportNonEmpty), OWNER_UNKNOWN, 0, 0, 0, 0};
}

void forget(Window window) {
    int i = findTracked(window);
    if (i < 0) return;
    // The last entry fills the gap, so the table's order changes and an index must not be kept
    // across this call.
    tracked[i] = tracked[--trackedCount];
}

// Qt names the process of each of its top-level windows in _NET_WM_PID,
// before the window is mapped; the window manager's frames have none.
pid_t ownerOf(TrackedWindow* entry) {
    if (entry->owner != OWNER_UNKNOWN) return entry->owner;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, entry->window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data && items == 1 && format == 32) {
        // Xlib hands out format 32 data as an array of longs, even where a long has 64 bits.
        entry->owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return entry->owner;
}

// The arrival time of a DAMAGE event on a watched window, else 0.
int64_t handleEvent(XEvent* event) {
    // Taken before anything else, because ownerOf may need a round trip to the server that would
    // be added to the measured delay.
    int64_t arrived = nowNs();
    Window root = DefaultRootWindow(display);
    static const bool trace = std::getenv("XBENCH_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "event %d window %lx\n", event->type, event->xany.window);
    if (event->type == CreateNotify && event->xcreatewindow.parent == root) {
        track(event->xcreatewindow.window);
    } else if (event->type == DestroyNotify) {
        forget(event->xdestroywindow.window);
    } else if (event->type == damageEventBase + XDamageNotify) {
        auto* notice = reinterpret_cast<XDamageNotifyEvent*>(event);
        int i = findTracked(notice->drawable);
        if (i < 0) return 0;
        // Emptying the damage is what lets the next drawing raise an event again, so it is done
        // before the owner is looked at.
        XDamageSubtract(display, notice->damage, None, None);
        TrackedWindow& entry = tracked[i];
        if (ownerOf(&entry) == OWNER_UNKNOWN) entry.owner = OWNER_NONE;  // drawn, yet nobody's: a frame
        if (entry.owner != watchedPid) return 0;
        const XRectangle& area = notice->area;
        // The first area is taken as it is, since uniting it with the zeroed box would stretch it
        // to the window's corner. Areas at x 10 with width 20, then x 40 with width 5, give left
        // 10 and right 45.
        if (entry.right <= entry.left) {
            entry.left = area.x;
            entry.top = area.y;
            entry.right = static_cast<short>(area.x + area.width);
            entry.bottom = static_cast<short>(area.y + area.height);
        } else {
            entry.left = std::min(entry.left, area.x);
            entry.top = std::min(entry.top, area.y);
            entry.right = std::max<short>(entry.right, static_cast<short>(area.x + area.width));
            entry.bottom = std::max<short>(entry.bottom, static_cast<short>(area.y + area.height));
        }
        lastDamaged = entry.window;
        return arrived;
    }
    return 0;
}

}  // namespace

Display* xDisplay() { return display; }
pid_t xServerPid() { return serverPid; }
const char* displayName() { return serverName; }

// On failure, whatever was already started is left running; stopXServer copes with a partial
// start.
bool startXServer() {
    if (!startServerProcess()) return false;
    for (int waited = 0; !display && waited < 10000; waited += 20) {
        display = XOpenDisplay(serverName);
        if (!display) usleep(20000);
    }
    if (!display) return false;
    XSetErrorHandler(ignoreXError);
    int event, error, major, minor;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) return false;
    if (!XDamageQueryExtension(display, &damageEventBase, &error)) return false;
    XDamageQueryVersion(display, &major, &minor);
    pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    if (!startWindowManager()) return false;
    // From here on the root window reports children being made and destroyed. Windows made earlier
    // are not in the table, so programs have to be launched after this.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    return true;
}

// The connection is closed while the server still runs, because Xlib ends the process when it
// finds its server gone.
void stopXServer() {
    if (managerPid > 0) endProgram(managerPid);
    if (display) XCloseDisplay(display);
    display = nullptr;
    if (serverPid > 0) endProgram(serverPid);
    managerPid = serverPid = -1;
}

pid_t launchProgram(const char* const* argv, const char* const* environment, const char* folder, int64_t* startNs) {
    // Lets the server finish our earlier requests before the clock is read.
    XSync(display, False);
    *startNs = nowNs();
    pid_t child = fork();
    if (child == 0) {
        quietOutput();
        setenv("DISPLAY", serverName, 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        // Applied after the defaults above, so a setting such as QT_QPA_PLATFORM=offscreen
        // replaces xcb.
        for (const char* const* setting = environment; setting && *setting; ++setting) putenv(const_cast<char*>(*setting));
        // A relative argv[0] is therefore looked up from `folder`. A failure here or in execv
        // shows only as exit code 126 or 127; the caller still gets a valid pid.
        if (chdir(folder) != 0) _exit(126);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return child;
}

// Gives the process about three seconds to leave after SIGTERM, then kills it; both ways reap it.
// The pid must be a child's own positive one, as kill takes zero and negative values for groups of
// processes.
void endProgram(pid_t pid) {
    kill(pid, SIGTERM);
    for (int waited = 0; waited < 3000; waited += 10) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void watchProgram(pid_t pid) { watchedPid = pid; }

// Queued events are handled before the deadline is checked, so a deadline already past, such as 0,
// empties the queue without waiting. When it stops on damage, later events stay queued for the
// next call.
int64_t pumpEvents(int64_t deadlineNs, bool stopOnDamage) {
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            int64_t arrived = handleEvent(&event);
            if (arrived && stopOnDamage) return arrived;
        }
        int64_t left = deadlineNs - nowNs();
        if (left <= 0) return 0;
        // Sleeping on the socket is right only once XPending has found nothing, since events Xlib
        // has already read would not wake it.
        pollfd ready{ConnectionNumber(display), POLLIN, 0};
        timespec wait{static_cast<time_t>(left / 1000000000LL), static_cast<long>(left % 1000000000LL)};
        ppoll(&ready, 1, &wait, nullptr);
    }
}

void armDamage() {
    for (int i = 0; i < trackedCount; ++i)
        if (tracked[i].owner != OWNER_NONE) XDamageSubtract(display, tracked[i].damage, None, None);
    // After this round trip, every event caused by earlier drawing is in our queue. The pump then
    // discards them, and the boxes are cleared last because handleEvent fills them while pumping.
    XSync(display, False);
    pumpEvents(0, false);
    for (int i = 0; i < trackedCount; ++i) tracked[i].left = tracked[i].top = tracked[i].right = tracked[i].bottom = 0;
    lastDamaged = None;
}

unsigned long lastDamagedWindow() { return lastDamaged; }

long damagedArea(unsigned long window) {
    int i = findTracked(window);
    if (i < 0) return 0;
    // The area of the surrounding box, not the sum of the drawn parts: 10 to 45 across and 5 to 15
    // down give 350.
    return static_cast<long>(tracked[i].right - tracked[i].left) * (tracked[i].bottom - tracked[i].top);
}

// The width and height are left untouched when no window is found; either pointer may be null.
unsigned long watchedMainWindow(int* width, int* height) {
    long best = 0;
    Window found = None;
    for (int i = 0; i < trackedCount; ++i) {
        XWindowAttributes attributes;
        if (ownerOf(&tracked[i]) != watchedPid || !XGetWindowAttributes(display, tracked[i].window, &attributes))
            continue;
        long area = static_cast<long>(attributes.width) * attributes.height;
        if (attributes.map_state == IsViewable && area > best) {
            best = area;
            found = tracked[i].window;
            if (width) *width = attributes.width;
            if (height) *height = attributes.height;
        }
    }
    return found;
}

// Through the window manager, as a pager asks for it, then directly: the
// keys that follow go to the watched program's main window.
bool focusWatched() {
    Window main = watchedMainWindow(nullptr, nullptr);
    if (main == None) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = main;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // In EWMH, 2 marks the request as coming from a pager, that is, from a direct user action.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XRaiseWindow(display, main);
    XSetInputFocus(display, main, RevertToParent, CurrentTime);
    XSync(display, False);
    // The window manager gets 300 ms to act, while events go on being handled; only then is the
    // server asked who really has the focus.
    pumpEvents(nowNs() + 300 * 1000000LL, false);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == main;
}

int watchedWindowsShown() {
    int count = 0;
    for (int i = 0; i < trackedCount; ++i) {
        XWindowAttributes attributes;
        if (ownerOf(&tracked[i]) == watchedPid && XGetWindowAttributes(display, tracked[i].window, &attributes) &&
            attributes.map_state == IsViewable)
            ++count;
    }
    return count;
}

bool saveScreen(const char* path) {
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return false;
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    FILE* file = std::fopen(path, "wb");
    bool ok = file != nullptr;
    if (ok) {
        std::fprintf(file, "P6\n%d %d\n255\n", image->width, image->height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                unsigned long pixel = XGetPixel(image, x, y);
                // Relies on the 24-bit screen the server is started with, red in the high byte:
                // 0x336699 becomes 0x33, 0x66, 0x99.
                unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                        static_cast<unsigned char>(pixel)};
                std::fwrite(rgb, 1, 3, file);
            }
        // Buffered data may be written only at the close, so a full disk can first show here.
        ok = std::fclose(file) == 0;
    }
    XDestroyImage(image);
    return ok;
}
