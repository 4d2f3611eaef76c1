// The program's own share of start-up on the headless backend: registering
// the class, creating the main window (metrics, drawing objects, menu),
// showing it and painting the opening screen; and one repaint of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "engine/context.h"
#include "platform/headless/harness.h"
#include "tests/support/klavio_program.h"

namespace {

void startOrDie() {
    if (!headless::startProgram()) {
        std::fprintf(stderr, "the program did not start\n");
        std::exit(1);
    }
}

void BM_StartToFirstPaint(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        headless::reset();
        klaviotest::useKlavio();
        state.ResumeTiming();
        startOrDie();
        headless::pump();
        benchmark::DoNotOptimize(headless::paintCount(headless::mainWindow()));
        state.PauseTiming();
        headless::closeWindow(headless::mainWindow());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMicrosecond);

void BM_OpeningScreenRepaint(benchmark::State& state) {
    headless::reset();
    klaviotest::useKlavio();
    startOrDie();
    headless::pump();
    for (auto _ : state) {
        invalidateRect(mainWindow, nullptr, true);
        headless::pump();
        state.PauseTiming();
        headless::clearDrawOps();
        state.ResumeTiming();
    }
    headless::closeWindow(mainWindow);
}
BENCHMARK(BM_OpeningScreenRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
