// Start-up timing for the benchmark: with KLAVIO_EXIT_AFTER_FIRST_FRAME=1 the
// backend reports the first frame the main window shows (milliseconds since
// the process started, and the peak resident memory so far) and then asks
// the program to close, so that it ends by its own path.
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

double nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The launcher may hand over its own clock reading taken just before it
// started us; otherwise the kernel's start time of the process (in clock
// ticks since boot) serves, at a coarser grain.
double millisecondsSinceStart() {
    if (const char* start = std::getenv("KLAVIO_START_NS"))
        return (nanoseconds(CLOCK_MONOTONIC) - std::strtod(start, nullptr)) / 1e6;
    FILE* file = std::fopen("/proc/self/stat", "r");
    if (!file) return -1;
    char line[1024] = {};
    size_t length = std::fread(line, 1, sizeof line - 1, file);
    std::fclose(file);
    line[length] = '\0';
    const char* field = std::strrchr(line, ')');
    if (!field) return -1;
    for (int i = 0; i < 20 && field; ++i) field = std::strchr(field + 1, ' ');  // to the 22nd field
    if (!field) return -1;
    double ticks = std::strtod(field + 1, nullptr);
    return nanoseconds(CLOCK_BOOTTIME) / 1e6 - ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long peakResidentKilobytes() {
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return -1;
    char line[256];
    long peak = -1;
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::strtol(line + 6, nullptr, 10);
    std::fclose(file);
    return peak;
}

}  // namespace

void noteFramePainted(Window* window) {
    static const bool wanted = [] {
        const char* value = std::getenv("KLAVIO_EXIT_AFTER_FIRST_FRAME");
        return value && std::strcmp(value, "1") == 0;
    }();
    static bool reported = false;
    if (!wanted || reported || window != firstTopLevel()) return;
    reported = true;
    // The frame reaches the screen when this paint has returned.
    QTimer::singleShot(0, [window] {
        std::printf("klavio: first frame %.1f ms after process start, peak resident %ld kB\n", millisecondsSinceStart(),
                    peakResidentKilobytes());
        std::fflush(stdout);
        if (isLive(window)) post(window, WM_CLOSE, 0, 0);
    });
}

}  // namespace qtb
