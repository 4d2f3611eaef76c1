// One lesson screen on the headless backend: the largest screen (ten
// slow-key lines, a mistake line and the lesson line) generated from the
// last screen's keys, then judged as typed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/lesson_screen_setup.h"
#include "engine/context.h"
#include "platform/headless/harness.h"
#include "tests/support/klavio_program.h"

namespace {

void BM_TwelveLineScreen(benchmark::State& state) {
    headless::reset();
    klaviotest::useKlavio();
    if (!headless::startProgram()) {
        std::fprintf(stderr, "the program did not start\n");
        std::exit(1);
    }
    headless::recordDrawing(false);
    int16_t lines = 0;
    long rounds = 0;
    for (auto _ : state) {
        lines = generateAndEvaluateScreen();
        // Each screen asks for a repaint; the backend keeps the requests.
        if (++rounds % 1024 == 0) {
            headless::clearInvalidations();
            validateRect(mainWindow, nullptr);
        }
    }
    if (lines != 12) {
        std::fprintf(stderr, "the screen has %d lines, not 12\n", lines);
        std::exit(1);
    }
    state.counters["lines"] = lines;
}
BENCHMARK(BM_TwelveLineScreen);

}  // namespace

BENCHMARK_MAIN();
