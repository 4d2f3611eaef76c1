// One lesson screen on the Qt backend (offscreen unless another platform is
// asked for) at the default window size: the largest screen generated and
// judged, and the same with it painted and Qt's events run to the screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/qt_bench_main.h"
#include "bench/lesson_screen_setup.h"
#include "engine/context.h"
#include "engine/states.h"
#include "platform/qt/qttesting.h"

namespace {

void checkTwelve(int16_t lines) {
    if (lines == 12) return;
    std::fprintf(stderr, "the screen has %d lines, not 12\n", lines);
    std::exit(1);
}

void BM_QtTwelveLineScreen(benchmark::State& state) {
    DisplayState = STATE_LESSON;
    int16_t lines = 0;
    long rounds = 0;
    for (auto _ : state) {
        lines = generateAndEvaluateScreen();
        if (++rounds % 64 == 0) {
            state.PauseTiming();
            qttesting::pumpUntilIdle();
            state.ResumeTiming();
        }
    }
    checkTwelve(lines);
}
BENCHMARK(BM_QtTwelveLineScreen);

// Generated, judged, and the new screen's typing view painted and shown.
void BM_QtTwelveLineScreenShown(benchmark::State& state) {
    DisplayState = STATE_LESSON;
    setStatusBar(true);
    int16_t lines = 0;
    for (auto _ : state) {
        lines = generateAndEvaluateScreen();
        DisplayState = STATE_LESSON;
        qttesting::pumpUntilIdle();
    }
    checkTwelve(lines);
}
BENCHMARK(BM_QtTwelveLineScreenShown);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarksInProgram(argc, argv);
}
