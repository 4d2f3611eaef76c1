// The results display with a log of 10, 1,000 and 100,000 records (8 MB):
// opening it with its first paint, a full repaint, and page scrolling. Only
// the rows inside the painted area are read and drawn, so the figures should
// not grow with the log. The dialog work runs on the headless program
// thread, so the times are wall-clock times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/headless/harness.h"
#include "resources/menuids.h"
#include "speedtest/resultslog.h"
#include "tests/support/klavio_program.h"

namespace {

void prepare(int records) {
    static int prepared = -1;
    if (prepared == records) return;
    headless::reset();
    klaviotest::useKlavio();
    {
        std::ofstream out(headless::currentFolder() + "/" + RESULTS_FILE, std::ios::binary);
        std::string log;
        log.reserve(static_cast<size_t>(records) * RESULTS_RECORD_SIZE);
        for (int k = 0; k < records; k++) {
            std::string text = "General\t" + std::to_string(40 + k % 30) + "\t97%\t  Mar 05 1995 14:07  Student " +
                               std::to_string(k) + "\n";
            text.resize(RESULTS_RECORD_SIZE, '\0');
            log += text;
        }
        out << log;
    }
    if (!headless::startProgram()) {
        std::fprintf(stderr, "the program did not start\n");
        std::exit(1);
    }
    prepared = records;
}

// Runs body inside an open results display.
template <typename Body>
void insideDisplay(Body body) {
    headless::onDialog("ResultsDLG", [&body](headless::DialogDriver& d) {
        body(d);
        d.pressEscape();
    });
    headless::chooseCommand(IDM_RESULTS_DISPLAY);
}

void BM_ResultsOpenPaintClose(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        insideDisplay([](headless::DialogDriver& d) { d.repaint(); });
        headless::clearDrawOps();
    }
}

void BM_ResultsRepaint(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    insideDisplay([&state](headless::DialogDriver& d) {
        int n = 0;
        for (auto _ : state) {
            d.repaint();
            if (++n % 256 == 0) headless::clearDrawOps();
        }
    });
    headless::clearDrawOps();
}

// Page down and page up in turn: each scrolls a page and paints what it
// uncovered.
void BM_ResultsPageScroll(benchmark::State& state) {
    prepare(static_cast<int>(state.range(0)));
    insideDisplay([&state](headless::DialogDriver& d) {
        int n = 0;
        for (auto _ : state) {
            d.scroll(n % 2 ? SB_PAGEUP : SB_PAGEDOWN);
            if (++n % 256 == 0) headless::clearDrawOps();
        }
    });
    headless::clearDrawOps();
}

}  // namespace

BENCHMARK(BM_ResultsOpenPaintClose)->Arg(10)->Arg(1000)->Arg(100000)->UseRealTime();
BENCHMARK(BM_ResultsRepaint)->Arg(10)->Arg(1000)->Arg(100000)->UseRealTime();
BENCHMARK(BM_ResultsPageScroll)->Arg(10)->Arg(1000)->Arg(100000)->UseRealTime();

BENCHMARK_MAIN();
