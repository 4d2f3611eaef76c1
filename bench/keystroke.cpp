// One keystroke on the headless backend: scoring, the typed cell, the caret,
// the status bar's speed and accuracy panes (and, once a line, the advance
// and its scroll), timed, in a speed test and in a lesson screen, and the
// heap allocations it makes counted by replacing the global operator new.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "bench/keystroke_setup.h"
#include "platform/headless/harness.h"
#include "tests/support/klavio_program.h"

namespace {

// A full text of 100 lines of 79 characters, typed as a speed test or a
// lesson screen, with the status bar on.
void startTyping(uint16_t state = STATE_SPEED_TEST) {
    static bool started = false;
    if (!started) {
        headless::reset();
        klaviotest::useKlavio();
        if (!headless::startProgram()) {
            std::fprintf(stderr, "the program did not start\n");
            std::exit(1);
        }
        started = true;
    }
    setStatusBar(true);
    putSpeedTestText(state);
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
        // A real text ends within 7,900 characters; counters that ran on for
        // ever would pass 16 bits and change what the panes draw.
        correctChars = 1;
        mistakeCount = 0;
        typingTime = 1;
    }
    if (lineDone) return ' ';
    return practiceText.lines[practiceText.currentLine][practiceText.typedOnLine];
}

// Every keystroke, in line and at line ends (one in 80 advances a line and
// scrolls; the strip it uncovers is painted later, not by the keystroke).
void typeKeys(benchmark::State& state, uint16_t displayState) {
    startTyping(displayState);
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

void BM_Keystroke(benchmark::State& state) { typeKeys(state, STATE_SPEED_TEST); }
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

// A lesson screen types as a speed test does: one cell and the two panes
// drawn per key, counted here as text operations outside paints.
void BM_LessonKeystroke(benchmark::State& state) { typeKeys(state, STATE_LESSON); }
BENCHMARK(BM_LessonKeystroke);

void BM_LessonAllocationsPerKeystroke(benchmark::State& state) {
    startTyping(STATE_LESSON);
    for (int i = 0; i < 1024; i++) typeOne(nextKey());
    headless::clearDrawOps();
    headless::clearInvalidations();
    AllocationTally tally;
    long texts = 0, keys = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; i++) {
            tally.type(nextKey());
        }
        state.PauseTiming();
        for (const headless::DrawOp& op : headless::drawOps(mainWindow))
            texts += !op.inPaint && op.op == headless::Op::Text;
        keys += 1000;
        headless::clearDrawOps();
        headless::clearInvalidations();
        validateRect(mainWindow, nullptr);
        state.ResumeTiming();
    }
    tally.report(state);
    // 6 for a key inside a line: the cell (its blanks and the glyph) and
    // each pane (its blanks and the figure); a line advance draws no cell.
    state.counters["texts_per_key"] = keys ? static_cast<double>(texts) / static_cast<double>(keys) : 0.0;
}
BENCHMARK(BM_LessonAllocationsPerKeystroke)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
