// Start-up of the klavio executable: the time from process start to the
// first painted frame of the main window, and the peak resident memory.
// Each run starts klavio (beside this program in the build folder, or
// $KLAVIO_BINARY) in an empty folder with KLAVIO_EXIT_AFTER_FIRST_FRAME=1,
// reads the time it reports and takes its peak memory from wait4. It uses
// the display in $DISPLAY or $WAYLAND_DISPLAY, the offscreen platform if
// there is none. Goal: first frame within 48 ms, under 30 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Run {
    bool ok;
    double firstFrameMs;
    long peakKilobytes;
};

std::string klavioPath() {
    if (const char* path = std::getenv("KLAVIO_BINARY")) return path;
    char self[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = length > 0 ? std::string(self, static_cast<size_t>(length)) : std::string("./x");
    return folder.substr(0, folder.rfind('/')) + "/klavio";
}

std::string emptyFolder() {
    static std::string folder = [] {
        char name[] = "/tmp/klavio-startup-XXXXXX";
        return std::string(mkdtemp(name) ? name : "/tmp");
    }();
    return folder;
}

Run launch(const std::string& binary) {
    int output[2];
    if (pipe(output) != 0) return Run{false, 0, 0};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::string start = std::to_string(static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO);
        if (chdir(emptyFolder().c_str()) != 0) _exit(126);
        setenv("KLAVIO_EXIT_AFTER_FIRST_FRAME", "1", 1);
        setenv("KLAVIO_START_NS", start.c_str(), 1);
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(output[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return Run{false, 0, 0};
    double ms = 0;
    const char* report = std::strstr(text.c_str(), "first frame ");
    if (!report || std::sscanf(report, "first frame %lf ms", &ms) != 1) return Run{false, 0, 0};
    return Run{WIFEXITED(status) && WEXITSTATUS(status) == 0, ms, usage.ru_maxrss};
}

void StartupToFirstFrame(benchmark::State& state) {
    std::string binary = klavioPath();
    std::vector<double> times;
    long peak = 0;
    for (auto _ : state) {
        Run run = launch(binary);
        if (!run.ok) {
            state.SkipWithError(("klavio did not report a first frame: " + binary).c_str());
            break;
        }
        state.SetIterationTime(run.firstFrameMs / 1000.0);
        times.push_back(run.firstFrameMs);
        peak = std::max(peak, run.peakKilobytes);
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["best_ms"] = times.front();
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
    state.SetLabel(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") ? "display" : "offscreen");
}

}  // namespace

BENCHMARK(StartupToFirstFrame)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
