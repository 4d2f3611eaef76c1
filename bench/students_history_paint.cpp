// The history display on the headless backend: a full repaint of the
// dialog, and the strip a one-line scroll uncovers, for a short and a long
// history. Only rows inside the painted area are drawn, so both cost the
// same whatever the number of records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/headless/harness.h"
#include "resources/controlids.h"
#include "students/historyview.h"
#include "students/studentfile.h"
#include "tests/support/klavio_program.h"

namespace {

void putInt16(std::string& bytes, int value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// A fresh machine with a student "Bob" of records lessons open.
void openStudentWith(int records) {
    headless::reset();
    klaviotest::useKlavio();
    headless::setFailureHandler([](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::exit(1);
    });
    if (!headless::startProgram()) {
        std::fprintf(stderr, "the program did not start\n");
        std::exit(1);
    }
    std::string bytes;
    for (int value : {1, 1, 6, 30, 1}) putInt16(bytes, value);
    std::string name = "Bob";
    name.resize(STUDENT_NAME_SIZE, '\0');
    bytes += name;
    for (int i = 0; i < records; ++i) {
        for (int value : {i % 8, 20 + i % 40, 90}) putInt16(bytes, value);
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(((946684800 + i * 3600) >> shift) & 0xFF));
    }
    std::ofstream(headless::currentFolder() + "/@@BOB001", std::ios::binary).write(bytes.data(),
                                                                                  static_cast<std::streamsize>(bytes.size()));
    headless::onDialog("OpenDLG", [](headless::DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, "Bob");
        headless::answerMessageBox(IDOK);
        dialog.click(IDOK);
    });
    // Opening starts the tutorial; it is left at once.
    headless::onDialog("TutorialDLG", [](headless::DialogDriver& dialog) { dialog.click(IDCANCEL); });
    headless::chooseCommand(1100);
}

void BM_HistoryRepaint(benchmark::State& state) {
    openStudentWith(static_cast<int>(state.range(0)));
    headless::onDialog("HistoryDLG", [&state](headless::DialogDriver& dialog) {
        state.counters["records"] = static_cast<double>(historyView.recordCount);
        for (auto _ : state) {
            dialog.repaint();
            headless::clearDrawOps();
        }
        dialog.pressEnter();
    });
    headless::chooseCommand(3450);
}
BENCHMARK(BM_HistoryRepaint)->Arg(10)->Arg(1000);

// Down and up by one line: each scroll moves the pixels and paints the strip
// it uncovered.
void BM_HistoryLineScroll(benchmark::State& state) {
    openStudentWith(static_cast<int>(state.range(0)));
    headless::onDialog("HistoryDLG", [&state](headless::DialogDriver& dialog) {
        state.counters["records"] = static_cast<double>(historyView.recordCount);
        int paintsBefore = headless::paintCount(dialog.window());
        for (auto _ : state) {
            dialog.scroll(SB_LINEDOWN);
            dialog.scroll(SB_LINEUP);
            headless::clearDrawOps();
        }
        state.counters["paints"] = benchmark::Counter(
            static_cast<double>(headless::paintCount(dialog.window()) - paintsBefore), benchmark::Counter::kAvgIterations);
        dialog.pressEnter();
    });
    headless::chooseCommand(3450);
}
BENCHMARK(BM_HistoryLineScroll)->Arg(10)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
