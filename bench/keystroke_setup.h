// What the keystroke benchmarks of both backends share: heap allocations
// counted by replacing the global operator new, a full speed-test text put
// in front of the engine, and one keystroke routed as the main window does.
// Include it from the one source file of a benchmark program only.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/context.h"
#include "platform/platform.h"
#include "shell/router.h"
#include "tests/support/practice_text.h"

static std::atomic<long> allocationCount{0};

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) return block;
    std::abort();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

// A full text of 100 lines of 79 characters, typed as a speed test (or, in
// STATE_LESSON, as a lesson screen); the paint it asks for is the caller's
// to run.
inline void putSpeedTestText(uint16_t state = STATE_SPEED_TEST) {
    const char* words = "the quick brown fox jumps over the lazy dog ";
    std::vector<std::string> lines(MAX_PRACTICE_LINES);
    for (int line = 0; line < MAX_PRACTICE_LINES; line++)
        for (int i = 0; i < PRACTICE_LINE_SIZE - 1; i++) lines[line] += words[(line * 7 + i) % 44];
    putPracticeText(lines, state);
}

inline void typeOne(char key) {
    Dc* dc = getDC(mainWindow);
    routeKeystroke(mainWindow, dc, static_cast<int8_t>(key));
    releaseDC(mainWindow, dc);
}

// Heap allocations of keystrokes, kept apart for the keys inside a line and
// for the line advances (a Space that starts the next line).
struct AllocationTally {
    long inLine = 0, inLineKeys = 0, advances = 0, advanceKeys = 0;

    void type(char key) {
        long before = allocationCount.load(std::memory_order_relaxed);
        typeOne(key);
        long made = allocationCount.load(std::memory_order_relaxed) - before;
        if (key == ' ' && practiceText.typedOnLine == 0) {
            advances += made;
            advanceKeys++;
        } else {
            inLine += made;
            inLineKeys++;
        }
    }

    void report(benchmark::State& state) const {
        state.counters["allocs_per_key_in_line"] =
            inLineKeys ? static_cast<double>(inLine) / static_cast<double>(inLineKeys) : 0.0;
        state.counters["allocs_per_line_advance"] =
            advanceKeys ? static_cast<double>(advances) / static_cast<double>(advanceKeys) : 0.0;
    }
};
