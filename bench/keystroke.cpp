// One keystroke on the headless backend: scoring, the typed cell, the caret
// (and, once a line, the advance and its scroll), timed, and the heap
// allocations it makes counted by replacing the global operator new.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/keystroke_setup.h"
#include "platform/headless/harness.h"

namespace {

// A full text of 100 lines of 79 characters, typed as a speed test.
void startTyping() {
    static bool started = false;
    if (!started) {
        headless::reset();
        if (!headless::startProgram()) {
            std::fprintf(stderr, "the program did not start\n");
            std::exit(1);
        }
        started = true;
    }
    putSpeedTestText();
    headless::pump();
    headless::clearDrawOps();
    headless::clearInvalidations();
}

// The key the text expects next; Space at a line end; at the last line the
// text starts over, so that the run never ends.
char nextKey() {
    if (practiceText.currentLine >= MAX_PRACTICE_LINES - 1) {
        resetTextPosition();
        practiceText.typedOnLine = 1;  // past the start, so the counters run on
    }
    if (lineDone) return ' ';
    return practiceText.lines[practiceText.currentLine][practiceText.typedOnLine];
}

// Every keystroke, in line and at line ends (one in 80 advances a line and
// scrolls; the strip it uncovers is painted later, not by the keystroke).
void BM_Keystroke(benchmark::State& state) {
    startTyping();
    long keystrokes = 0;
    for (auto _ : state) {
        typeOne(nextKey());
        if (++keystrokes % 1024 == 0) {
            // The backend records every drawing operation; keep the record short.
            headless::clearDrawOps();
            headless::clearInvalidations();
            validateRect(mainWindow, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Keystroke);

// A wrong key: the cell is drawn, nothing advances.
void BM_WrongKeystroke(benchmark::State& state) {
    startTyping();
    typeOne(nextKey());
    long keystrokes = 0;
    for (auto _ : state) {
        typeOne('#');
        if (++keystrokes % 1024 == 0) headless::clearDrawOps();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WrongKeystroke);

// Heap allocations per keystroke, after the backend's record has grown to
// the size it is cleared at: the keystrokes inside a line, and the line
// advances (whose scroll the headless backend keeps as rectangle lists).
void BM_AllocationsPerKeystroke(benchmark::State& state) {
    startTyping();
    for (int i = 0; i < 1024; i++) typeOne(nextKey());
    headless::clearDrawOps();
    headless::clearInvalidations();
    AllocationTally tally;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++) {
            tally.type(nextKey());
        }
        state.PauseTiming();
        headless::clearDrawOps();
        headless::clearInvalidations();
        validateRect(mainWindow, nullptr);
        state.ResumeTiming();
    }
    tally.report(state);
}
BENCHMARK(BM_AllocationsPerKeystroke)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
