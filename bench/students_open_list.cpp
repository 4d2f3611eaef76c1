// The Open dialog over 1,000 student files on the headless backend, with
// empty histories and with 1,000 records each: the list reads only the
// 41-byte header of each file, so the length of the histories costs nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/headless/harness.h"
#include "students/studentfile.h"
#include "tests/support/klavio_program.h"

namespace {

void writeStudents(int files, int records) {
    std::string record(LESSON_RECORD_SIZE, '\x01');
    std::string history;
    for (int i = 0; i < records; ++i) history += record;
    for (int i = 0; i < files; ++i) {
        char fileName[16];
        std::snprintf(fileName, sizeof fileName, "@@%06d", i);
        std::string bytes("\x01\x00\x01\x00\x06\x00\x1e\x00\x01\x00", 10);
        std::string name = "Student " + std::to_string(i);
        name.resize(STUDENT_NAME_SIZE, '\0');
        bytes += name + history;
        std::ofstream(headless::currentFolder() + "/" + fileName, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

void BM_OpenDialogList(benchmark::State& state) {
    headless::reset();
    klaviotest::useKlavio();
    headless::setFailureHandler([](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(1);
    });
    if (!headless::startProgram()) std::exit(1);
    writeStudents(1000, static_cast<int>(state.range(0)));
    size_t listed = 0;
    for (auto _ : state) {
        headless::onDialog("OpenDLG", [&listed](headless::DialogDriver& dialog) {
            listed = dialog.listEntries(101).size();
            dialog.click(IDCANCEL);
        });
        headless::chooseCommand(1100);
        headless::clearDrawOps();
    }
    state.counters["entries"] = static_cast<double>(listed);
}
// The dialog runs on the program thread: wall-clock time is what counts.
BENCHMARK(BM_OpenDialogList)->Arg(0)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
