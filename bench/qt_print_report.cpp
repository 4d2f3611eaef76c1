// The results report printed to a PDF on the Qt backend, from a log of
// 1,000, 10,000 and 100,000 records (8 MB, about 1,700 pages): the time per
// page and the growth of the peak resident memory over a job. Pages are
// streamed to the file as they end, so neither should grow with the log.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <unistd.h>

#include "bench/qt_bench_main.h"
#include "engine/context.h"
#include "helpprint/print.h"
#include "platform/qt/qttesting.h"
#include "speedtest/resultslog.h"

namespace {

// A field of /proc/self/status in kB (VmRSS, VmHWM).
long statusKb(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long value = 0;
    size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') value = std::atol(line + length + 1);
    std::fclose(status);
    return value;
}

void writeLog(int records) {
    static int written = -1;
    if (written == records) return;
    std::string log;
    log.reserve(static_cast<size_t>(records) * RESULTS_RECORD_SIZE);
    for (int k = 0; k < records; k++) {
        std::string text = "General\t" + std::to_string(40 + k % 30) + "\t97%\t  Mar 05 1995 14:07  Student " +
                           std::to_string(k) + "\n";
        text.resize(RESULTS_RECORD_SIZE, '\0');
        log += text;
    }
    QFile file(RESULTS_FILE);
    if (!file.open(QIODevice::WriteOnly) || file.write(log.data(), static_cast<qint64>(log.size())) != static_cast<qint64>(log.size())) {
        std::fprintf(stderr, "cannot write %s\n", RESULTS_FILE);
        std::exit(1);
    }
    written = records;
}

// Starts the peak resident size afresh from the current one (Linux).
void resetPeak() {
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs) return;
    std::fputs("5", refs);
    std::fclose(refs);
}

// Lines per page as printReport works them out.
int pageLines() {
    Dc* printer = createDC("pdf", "PDF", "measure.pdf", nullptr);
    TextMetrics metrics{};
    getTextMetrics(printer, &metrics);
    Point sheet{};
    escape(printer, GETPHYSPAGESIZE, 0, nullptr, &sheet);
    deleteDC(printer);
    return sheet.y / (metrics.height + metrics.externalLeading + 2) - 2;
}

// Each job ends with the box that says where the PDF went: it is taken
// down as soon as it shows.
void printReportToPdf() {
    qttesting::onMessageBoxShown("", [](QWidget* box, Window*) { box->close(); });
    printReport(mainWindow, PRINT_RESULTS);
}

// A first job loads the fonts and starts Qt's PDF machinery; that is paid
// once per run of the program, not per page, so it is kept out of the figures.
void warmUp() {
    static bool done = false;
    if (done) return;
    writeLog(100);
    printReportToPdf();
    done = true;
}

void BM_PrintResultsToPdf(benchmark::State& state) {
    int records = static_cast<int>(state.range(0));
    warmUp();
    writeLog(records);
    int lines = pageLines();
    int pages = 1 + (records - (lines - 2) + lines - 1) / lines;
    resetPeak();
    long before = statusKb("VmRSS");
    long peak = 0;
    for (auto _ : state) {
        printReportToPdf();
        state.PauseTiming();
        peak = std::max(peak, statusKb("VmHWM"));
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
    state.counters["us_per_page"] =
        benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The peak over the run less what was resident before it: the job's own memory.
    state.counters["peak_growth_kB"] = static_cast<double>(peak - before);
    state.counters["pdf_kB"] = static_cast<double>(QFileInfo("bench.pdf").size() / 1024);
}
BENCHMARK(BM_PrintResultsToPdf)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir folder;
    if (!folder.isValid() || chdir(folder.path().toLocal8Bit().constData()) != 0) return 1;
    {
        QFile profile("win.ini");
        if (!profile.open(QIODevice::WriteOnly)) return 1;
        profile.write("[windows]\ndevice=PDF,pdf,bench.pdf\n");
    }
    setenv("KLAVIO_PROFILE", (folder.path() + "/win.ini").toLocal8Bit().constData(), 1);
    int result = runBenchmarksInProgram(argc, argv);
    if (chdir("/") != 0) return 1;
    return result;
}
