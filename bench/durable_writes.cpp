// What flushing costs where a user waits: the RESULTS append after a speed
// test, the lesson record append after a lesson, a new student's header and
// the custom save, each timed with its flushes (fsync of the file, and of
// the folder after a create or a rename) on the disk that the temporary
// folder is on, beside the same 80-byte append made at the file layer with
// no flush. The difference is the price of a result that survives a power
// cut; a few milliseconds at the end of a test or a lesson go unnoticed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless/harness.h"
#include "resources/controlids.h"
#include "speedtest/customtext.h"
#include "speedtest/resultslog.h"
#include "students/studentfile.h"
#include "tests/support/klavio_program.h"

namespace {

void prepare() {
    static bool prepared = false;
    if (prepared) return;
    headless::reset();
    klaviotest::useKlavio();
    if (!headless::startProgram()) {
        std::fprintf(stderr, "the program did not start\n");
        std::exit(1);
    }
    prepared = true;
}

void BM_ResultsAppend(benchmark::State& state) {
    prepare();
    for (auto _ : state) appendResultsLine("General", 42, 97);
}

// The same append without its flush: open, move to the end, write, close.
void BM_AppendWithoutFlush(benchmark::State& state) {
    prepare();
    char record[RESULTS_RECORD_SIZE] = "General\t42\t97%\t  Mar 05 1995 14:07  Ann\n";
    for (auto _ : state) {
        FileHandle file = openFile("UNFLUSHED", nullptr, OF_WRITE);
        if (file == FILE_ERROR) file = openFile("UNFLUSHED", nullptr, OF_CREATE | OF_WRITE);
        seekFile(file, 0, SEEK_FROM_END);
        writeFile(file, record, sizeof record);
        closeFile(file);
    }
}

void BM_LessonRecordAppend(benchmark::State& state) {
    prepare();
    FileRef ref{};
    char name[] = "@@XXXXXX";
    closeFile(createNewFile(name, &ref));
    StudentFileRef = ref;
    studentOpen = 1;
    for (auto _ : state) appendLessonRecord();
    studentOpen = 0;
    deleteFileRef(&ref);
}

void BM_NewStudentFile(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        createStudentFile();
        saveStudentHeader(nullptr);
        state.PauseTiming();
        deleteFileRef(&StudentFileRef);
        state.ResumeTiming();
    }
}

void BM_CustomSave(benchmark::State& state) {
    prepare();
    FileHandle old = openFile(CUSTOM_FILE, nullptr, OF_CREATE | OF_WRITE);
    closeFile(old);
    static char text[4000];
    std::memset(text, 'a', sizeof text - 1);
    for (auto _ : state) {
        headless::onDialog("CustomDLG", [](headless::DialogDriver& d) {
            d.setText(ID_CUSTOM_EDIT, text);
            headless::answerMessageBox(IDOK);
            d.click(IDOK);
            if (d.isOpen()) d.pressEscape();
        });
        headless::chooseCommand(2450);
        headless::clearMessageBoxes();
        headless::clearDrawOps();
    }
}

}  // namespace

BENCHMARK(BM_AppendWithoutFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ResultsAppend)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LessonRecordAppend)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NewStudentFile)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CustomSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
