// The Open dialog on the headless backend: over 1,000 student files with
// empty histories and with 1,000 records each (the list reads only the
// 41-byte header of each file, so the length of the histories costs
// nothing), and over folders of 10 to 100,000 students, with each figure's
// ratio to the smallest folder's; and New's name check over the same folders.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/student_folder.h"
#include "platform/headless/harness.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "tests/support/klavio_program.h"

namespace {

void startProgram() {
    headless::reset();
    klaviotest::useKlavio();
    headless::setFailureHandler([](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(1);
    });
    if (!headless::startProgram()) std::exit(1);
}

size_t openAndCancel() {
    size_t listed = 0;
    headless::onDialog("OpenDLG", [&listed](headless::DialogDriver& dialog) {
        listed = dialog.listEntries(ID_STUDENT_LIST).size();
        dialog.click(IDCANCEL);
    });
    headless::chooseCommand(IDM_OPEN);
    headless::clearDrawOps();
    return listed;
}

void BM_OpenDialogList(benchmark::State& state) {
    startProgram();
    studentfolder::enterFolder(1000, static_cast<int>(state.range(0)));
    size_t listed = 0;
    for (auto _ : state) listed = openAndCancel();
    state.counters["entries"] = static_cast<double>(listed);
}
// The dialog runs on the program thread: wall-clock time is what counts.
BENCHMARK(BM_OpenDialogList)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_OpenDialogFolder(benchmark::State& state) {
    startProgram();
    studentfolder::enterFolder(static_cast<int>(state.range(0)));
    size_t listed = openAndCancel();
    studentfolder::Clock::time_point began = studentfolder::Clock::now();
    for (auto _ : state) listed = openAndCancel();
    studentfolder::reportTime(state, "OpenDLG", began);
    state.counters["entries"] = static_cast<double>(listed);
}
BENCHMARK(BM_OpenDialogFolder)->Apply(studentfolder::folderSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

// New with a name no student has: the name check reads every header once,
// and the confirmation is declined, so nothing is made.
void BM_NewStudentNameCheck(benchmark::State& state) {
    startProgram();
    studentfolder::enterFolder(static_cast<int>(state.range(0)));
    auto checkName = [] {
        headless::onDialog("NewStudentDLG", [](headless::DialogDriver& dialog) {
            dialog.setText(ID_STUDENT_NAME, "Nobody Yet");
            headless::answerMessageBox(IDCANCEL);  // "Confirm new name"
            dialog.click(IDOK);
            dialog.click(IDCANCEL);
        });
        headless::chooseCommand(IDM_NEW);
        headless::clearMessageBoxes();
        headless::clearDrawOps();
    };
    checkName();
    studentfolder::Clock::time_point began = studentfolder::Clock::now();
    for (auto _ : state) checkName();
    studentfolder::reportTime(state, "NewStudentDLG", began);
}
BENCHMARK(BM_NewStudentNameCheck)->Apply(studentfolder::folderSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
