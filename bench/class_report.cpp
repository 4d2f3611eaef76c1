// The class report over folders of 10 to 100,000 students with 20 lessons
// each, beside the Open list's benchmark and on the same folders' sizes:
// klavio --class-report (every file and every record read, the CSV written
// to /dev/null) and File > Class report (up and closed), each with its
// ratio to the smallest folder's. The goal: 10,000 students in under a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "bench/student_folder.h"
#include "platform/headless/harness.h"
#include "resources/menuids.h"
#include "tests/support/klavio_program.h"

namespace {

constexpr int LESSONS = 20;

void startProgram() {
    headless::reset();
    klaviotest::useKlavio();
    headless::setFailureHandler([](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(1);
    });
    if (!headless::startProgram()) std::exit(1);
}

void BM_ClassReportCsv(benchmark::State& state) {
    studentfolder::enterFolder(static_cast<int>(state.range(0)), LESSONS);
    int nowhere = open("/dev/null", O_WRONLY);
    if (klavioReportMain(REPORT_CLASS_CSV, nowhere, STDERR_FILENO) != 0) std::exit(1);
    studentfolder::Clock::time_point began = studentfolder::Clock::now();
    for (auto _ : state) klavioReportMain(REPORT_CLASS_CSV, nowhere, STDERR_FILENO);
    studentfolder::reportTime(state, "class-report", began);
    close(nowhere);
}
BENCHMARK(BM_ClassReportCsv)->Apply(studentfolder::folderSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ClassReportDialog(benchmark::State& state) {
    startProgram();
    studentfolder::enterFolder(static_cast<int>(state.range(0)), LESSONS);
    auto showAndClose = [] {
        headless::onDialog("ClassDLG", [](headless::DialogDriver& dialog) { dialog.pressEnter(); });
        headless::chooseCommand(IDM_CLASS_REPORT);
        headless::clearDrawOps();
    };
    showAndClose();
    studentfolder::Clock::time_point began = studentfolder::Clock::now();
    for (auto _ : state) showAndClose();
    studentfolder::reportTime(state, "ClassDLG", began);
}
BENCHMARK(BM_ClassReportDialog)->Apply(studentfolder::folderSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
