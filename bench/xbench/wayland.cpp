// Start-up and memory on Wayland: a headless Weston of our own, each program
// started on it in turn, its first frame taken as the first buffer it
// commits to a surface (read from the protocol log the client writes with
// WAYLAND_DEBUG, as it writes it), and its peak memory once it has settled.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/xbench/xbench.h"

namespace {

const int64_t MS = 1000000;
const char SOCKET[] = "xbench-wayland-0";
char runtimeFolder[PATH_MAX];
pid_t westonPid = -1;

void quiet(bool keepErrors) {
    int null = open("/dev/null", O_WRONLY);
    if (null < 0) return;
    dup2(null, STDOUT_FILENO);
    if (!keepErrors) dup2(null, STDERR_FILENO);
    close(null);
}

void useWayland() {
    setenv("XDG_RUNTIME_DIR", runtimeFolder, 1);
    setenv("WAYLAND_DISPLAY", SOCKET, 1);
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    unsetenv("DISPLAY");
}

// Reads what the program writes to its standard error until the deadline;
// with `frame` set, stops at the first commit that follows an attach.
bool readLog(int fd, int64_t deadlineNs, bool frame) {
    static char buffer[1 << 16];
    static int used = 0;
    bool attached = false;
    for (;;) {
        int64_t left = deadlineNs - nowNs();
        if (left <= 0) return false;
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left / MS) + 1) <= 0) continue;
        ssize_t n = read(fd, buffer + used, sizeof buffer - 1 - static_cast<size_t>(used));
        if (n <= 0) return false;
        used += static_cast<int>(n);
        buffer[used] = '\0';
        char* line = buffer;
        for (char* end; (end = std::strchr(line, '\n')); line = end + 1) {
            *end = '\0';
            if (!frame || !std::strstr(line, "wl_surface@")) continue;
            if (std::strstr(line, ".attach(")) attached = true;
            if (attached && std::strstr(line, ".commit()")) {
                used = 0;
                return true;
            }
        }
        used = static_cast<int>(std::strlen(line));
        std::memmove(buffer, line, static_cast<size_t>(used));
        if (used == static_cast<int>(sizeof buffer) - 1) used = 0;
    }
}

}  // namespace

bool startWayland() {
    std::snprintf(runtimeFolder, sizeof runtimeFolder, "/tmp/xbench-wayland-XXXXXX");
    if (!mkdtemp(runtimeFolder)) return false;
    chmod(runtimeFolder, 0700);
    westonPid = fork();
    if (westonPid == 0) {
        quiet(std::getenv("XBENCH_VERBOSE") != nullptr);
        useWayland();
        char socket[64];
        std::snprintf(socket, sizeof socket, "--socket=%s", SOCKET);
        execlp("weston", "weston", "--backend=headless-backend.so", socket, "--idle-time=0",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    char path[PATH_MAX + 64];
    std::snprintf(path, sizeof path, "%s/%s", runtimeFolder, SOCKET);
    for (int waited = 0; westonPid > 0 && waited < 10000; waited += 20) {
        if (access(path, F_OK) == 0) return true;
        usleep(20000);
    }
    return false;
}

void stopWayland() {
    if (westonPid > 0) endProgram(westonPid);
    westonPid = -1;
    char command[PATH_MAX + 16];
    std::snprintf(command, sizeof command, "rm -rf '%s'", runtimeFolder);
    if (runtimeFolder[0] && std::system(command) != 0) std::fprintf(stderr, "xbench: %s is left behind\n", runtimeFolder);
}

bool startOnWayland(const char* const* argv, const char* const* environment, const char* folder, double* firstFrameMs,
                    long* peakKb) {
    int log[2];
    if (pipe(log) != 0) return false;
    int64_t start = nowNs();
    pid_t child = fork();
    if (child == 0) {
        close(log[0]);
        quiet(true);
        dup2(log[1], STDERR_FILENO);
        close(log[1]);
        useWayland();
        setenv("WAYLAND_DEBUG", "client", 1);
        for (const char* const* setting = environment; setting && *setting; ++setting)
            putenv(const_cast<char*>(*setting));
        if (chdir(folder) != 0) _exit(126);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    close(log[1]);
    bool framed = child > 0 && readLog(log[0], start + 15000 * MS, true);
    *firstFrameMs = framed ? static_cast<double>(nowNs() - start) / 1e6 : -1;
    if (framed) readLog(log[0], nowNs() + 1500 * MS, false);  // settled, the log drained meanwhile
    *peakKb = child > 0 ? peakResidentKb(child) : -1;
    close(log[0]);  // a program still writing its log ends at once
    if (child > 0) endProgram(child);
    return framed;
}
