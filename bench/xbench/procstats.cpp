// The figures the kernel keeps of a process: CPU time to the nanosecond and
// context switches summed over its threads (from /proc/PID/task), and the
// peak resident memory.
#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/xbench/xbench.h"

// Monotonic time, so a change of the wall clock cannot bend a measured interval or a deadline; 2 s
// and 5 ns give 2000000005.
int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

namespace {

// The first number of a thread's schedstat is the time it ran, in ns.
int64_t threadCpuNs(int pid, int tid) {
    char path[96];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/schedstat", pid, tid);
    FILE* file = std::fopen(path, "r");
    // A thread that ended after the folder was listed has no file left and adds 0.
    if (!file) return 0;
    long long ns = 0;
    if (std::fscanf(file, "%lld", &ns) != 1) ns = 0;
    std::fclose(file);
    return ns;
}

int64_t threadSwitches(int pid, int tid) {
    char path[96];
    std::snprintf(path, sizeof path, "/proc/%d/task/%d/status", pid, tid);
    FILE* file = std::fopen(path, "r");
    if (!file) return 0;
    char line[256];
    int64_t switches = 0;
    while (std::fgets(line, sizeof line, file)) {
        // The match is made from the start of the line, so the nonvoluntary line fails this test
        // and is counted once, by the next; strtoll skips the blanks after the colon.
        if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0) switches += std::strtoll(line + 24, nullptr, 10);
        if (std::strncmp(line, "nonvoluntary_ctxt_switches:", 27) == 0)
            switches += std::strtoll(line + 27, nullptr, 10);
    }
    std::fclose(file);
    return switches;
}

}  // namespace

// Sums over the threads alive at the call, so callers measure an interval by subtracting two
// readings; all figures stay 0 if the task folder cannot be opened.
ProcFigures readProcFigures(pid_t pid) {
    ProcFigures figures{0, 0, 0};
    char folder[64];
    std::snprintf(folder, sizeof folder, "/proc/%d/task", static_cast<int>(pid));
    DIR* tasks = opendir(folder);
    if (!tasks) return figures;
    while (dirent* entry = readdir(tasks)) {
        int tid = std::atoi(entry->d_name);
        // The entries "." and ".." turn into 0 here and are passed over.
        if (tid <= 0) continue;
        figures.threads++;
        figures.cpuNs += threadCpuNs(static_cast<int>(pid), tid);
        figures.switches += threadSwitches(static_cast<int>(pid), tid);
    }
    closedir(tasks);
    return figures;
}

// The kernel's high-water mark in kB, read while the process still exists; -1 means no status file
// or no VmHWM line.
long peakResidentKb(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* file = std::fopen(path, "r");
    if (!file) return -1;
    char line[256];
    long peak = -1;
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "VmHWM:", 6) == 0) peak = std::strtol(line + 6, nullptr, 10);
    std::fclose(file);
    return peak;
}
