// One keystroke on the Qt backend (offscreen unless another platform is
// asked for) with the real program running: scoring, the typed glyph and
// the status bar's speed and accuracy panes drawn into the window's kept
// image, the caret moved, in a speed test and in a lesson screen; and the
// same keystroke with Qt's events run after it, so its pixels reach the
// screen. Heap allocations are counted by replacing the global operator new.
#include <benchmark/benchmark.h>

#include "bench/keystroke_setup.h"
#include "bench/qt_bench_main.h"
#include "platform/qt/qttesting.h"

namespace {

void startTyping(uint16_t state = STATE_SPEED_TEST) {
    setStatusBar(true);
    putSpeedTestText(state);
    qttesting::pumpUntilIdle();
}

// The key the text expects next; Space at a line end; near the last line
// the text starts over, so that the run never ends.
char nextKey() {
    if (practiceText.currentLine >= MAX_PRACTICE_LINES - 1) {
        resetTextPosition();
        practiceText.typedOnLine = 1;
        invalidateAll();
        // A real text ends within 7,900 characters; counters that ran on for
        // ever would pass 16 bits and change what the panes draw.
        correctChars = 1;
        mistakeCount = 0;
        typingTime = 1;
    }
    if (lineDone) return ' ';
    return practiceText.lines[practiceText.currentLine][practiceText.typedOnLine];
}

// The keystroke alone: the program's loop (the paints of the strips that
// scrolling uncovers included) and Qt's events run apart, every 64 keys.
void typeKeys(benchmark::State& state, uint16_t displayState) {
    startTyping(displayState);
    long keystrokes = 0;
    for (auto _ : state) {
        typeOne(nextKey());
        if (++keystrokes % 64 == 0) {
            state.PauseTiming();
            qttesting::pumpUntilIdle();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_QtKeystroke(benchmark::State& state) { typeKeys(state, STATE_SPEED_TEST); }
BENCHMARK(BM_QtKeystroke);

// The keystroke and everything up to its pixels on the screen: Qt's events
// (the widget showing the new pixels) and, after a scroll, the program's
// paint of the uncovered strip.
void BM_QtKeystrokeShown(benchmark::State& state) {
    startTyping();
    for (auto _ : state) {
        typeOne(nextKey());
        qttesting::pumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QtKeystrokeShown);

// What running the loops costs with nothing to do, to read the one above by.
void BM_QtIdlePump(benchmark::State& state) {
    startTyping();
    for (auto _ : state) qttesting::pumpUntilIdle();
}
BENCHMARK(BM_QtIdlePump);

// Allocations of a keystroke inside a line, and of a line advance (whose
// scroll moves the kept pixels), after 200 keys have grown what grows once.
void countAllocations(benchmark::State& state, uint16_t displayState) {
    startTyping(displayState);
    for (int i = 0; i < 200; i++) typeOne(nextKey());
    qttesting::pumpUntilIdle();
    AllocationTally tally;
    for (auto _ : state) {
        for (int i = 0; i < 200; i++) {
            tally.type(nextKey());
        }
        state.PauseTiming();
        qttesting::pumpUntilIdle();
        state.ResumeTiming();
    }
    tally.report(state);
}

void BM_QtAllocationsPerKeystroke(benchmark::State& state) { countAllocations(state, STATE_SPEED_TEST); }
BENCHMARK(BM_QtAllocationsPerKeystroke)->Iterations(50);

// The same keystroke in a lesson screen: scoring, the cell and the two panes
// of the status bar, as in a speed test.
void BM_QtLessonKeystroke(benchmark::State& state) { typeKeys(state, STATE_LESSON); }
BENCHMARK(BM_QtLessonKeystroke);

void BM_QtLessonAllocationsPerKeystroke(benchmark::State& state) { countAllocations(state, STATE_LESSON); }
BENCHMARK(BM_QtLessonAllocationsPerKeystroke)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarksInProgram(argc, argv);
}
