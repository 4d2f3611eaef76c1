// A school's folder of students on the Qt backend (offscreen unless another
// platform is asked for): File > Open and File > Tidy from the command to
// the dialog shown with its list filled, at 10 to 100,000 student files,
// with each figure's ratio to the smallest folder's.
#include <benchmark/benchmark.h>


#include "bench/qt_bench_main.h"
#include "bench/student_folder.h"
#include "engine/context.h"
#include "platform/qt/qttesting.h"
#include "resources/menuids.h"

namespace {

// Chooses command and closes the dialog named dialog as soon as it is up.
void showAndClose(uint16_t command, const char* dialog) {
    qttesting::onDialogShown(dialog, [](QWidget*, Window* shown) { endDialog(shown, 0); });
    sendMessage(mainWindow, WM_COMMAND, command, 0);
}

void listDialog(benchmark::State& state, uint16_t command, const char* dialog) {
    studentfolder::enterFolder(static_cast<int>(state.range(0)));
    showAndClose(command, dialog);  // the folder's entries are read once before the figures
    studentfolder::Clock::time_point began = studentfolder::Clock::now();
    for (auto _ : state) showAndClose(command, dialog);
    studentfolder::reportTime(state, dialog, began);
}

void BM_QtOpenDialogList(benchmark::State& state) { listDialog(state, IDM_OPEN, "OpenDLG"); }
BENCHMARK(BM_QtOpenDialogList)->Apply(studentfolder::folderSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_QtTidyDialogList(benchmark::State& state) { listDialog(state, IDM_TIDY, "TidyDLG"); }
BENCHMARK(BM_QtTidyDialogList)->Apply(studentfolder::folderSizes)->UseRealTime()->Unit(benchmark::kMillisecond);

// The class report over the same folders and sizes is in class_report.cpp.

}  // namespace

int main(int argc, char** argv) { return runBenchmarksInProgram(argc, argv); }
