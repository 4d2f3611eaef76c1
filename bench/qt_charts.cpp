// One result chart painted on the Qt backend (offscreen unless another
// platform is asked for) with the real program running at its default
// window size: the whole window repainted, status bar included, in the
// screen results and in the lesson results of a ten-screen lesson; and the
// same with Qt's events run after it, so its pixels reach the screen.
#include <benchmark/benchmark.h>

#include "bench/qt_bench_main.h"
#include "engine/context.h"
#include "engine/states.h"
#include "platform/qt/qttesting.h"
#include "tests/support/lesson_results.h"

namespace {

void showChart(uint16_t state) {
    putThirdScreenOfLessonTwo();
    putScreenSpeeds({18, 22, 25, 31, 28, 35, 40, 38, 52, 47});
    screenNumber = state == STATE_LESSON_RESULTS ? 10 : 3;
    studentHeader.screensPerLesson = 10;
    setStatusBar(true);
    DisplayState = state;
    invalidateAll();
    qttesting::pumpUntilIdle();
}

// The paint alone: the program's WM_PAINT into the kept image.
void BM_QtChartPaint(benchmark::State& state) {
    showChart(static_cast<uint16_t>(state.range(0)));
    long paints = 0;
    for (auto _ : state) {
        invalidateAll();
        updateWindow(mainWindow);
        if (++paints % 64 == 0) {
            state.PauseTiming();
            qttesting::pumpUntilIdle();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_QtChartPaint)->Arg(STATE_SCREEN_RESULTS)->Arg(STATE_LESSON_RESULTS);

// The paint and everything up to its pixels on the screen.
void BM_QtChartPaintShown(benchmark::State& state) {
    showChart(static_cast<uint16_t>(state.range(0)));
    for (auto _ : state) {
        invalidateAll();
        qttesting::pumpUntilIdle();
    }
}
BENCHMARK(BM_QtChartPaintShown)->Arg(STATE_SCREEN_RESULTS)->Arg(STATE_LESSON_RESULTS);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarksInProgram(argc, argv);
}
