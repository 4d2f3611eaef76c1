// The game and the keyboard on the Qt backend (offscreen unless another
// platform is asked for) with the real program running: one game tick that
// turns the belt and moves the runner, as the 100 ms timer brings it, with
// and without Qt's events that show its pixels; and one keyboard page
// painted whole. A tick must cost well under 1 ms of CPU, so that a game
// keeps under 1 % of a core busy.
#include <benchmark/benchmark.h>

#include "bench/qt_bench_main.h"
#include "engine/context.h"
#include "engine/states.h"
#include "game/game.h"
#include "platform/qt/qttesting.h"
#include "students/studentfile.h"

namespace {

void startBenchGame() {
    studentHeader.gameLevel = 1;
    startGame();
    qttesting::pumpUntilIdle();  // the game's first paint
}

// The next tick turns the belt and carries the runner; the runner is put
// back in the middle and the arrow kept away, so that the game never ends.
void dueBeltAndDrift() {
    GameRound& g = gameRound;
    g.nextBelt = g.nextDrift = g.tick + 1;
    g.nextArrow = g.nextHelpClear = g.tick + 1000000;
    g.runnerColumn = static_cast<int16_t>(g.helpColumn - 2);
    g.won = g.lost = 0;
}

void BM_QtGameTick(benchmark::State& state) {
    startBenchGame();
    long ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        dueBeltAndDrift();
        state.ResumeTiming();
        gameTick(mainWindow);
        if (++ticks % 64 == 0) {
            state.PauseTiming();
            qttesting::pumpUntilIdle();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QtGameTick);

// The tick and its pixels on the screen.
void BM_QtGameTickShown(benchmark::State& state) {
    startBenchGame();
    for (auto _ : state) {
        state.PauseTiming();
        dueBeltAndDrift();
        state.ResumeTiming();
        gameTick(mainWindow);
        qttesting::pumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QtGameTickShown);

// The home keys page painted whole: picture, highlights and finger texts.
void BM_QtKeyboardPage(benchmark::State& state) {
    killTimer(mainWindow, GAME_TIMER);
    showFingerPlacement(STATE_FINGERS_HOME);
    qttesting::pumpUntilIdle();
    for (auto _ : state) {
        invalidateAll();
        updateWindow(mainWindow);
    }
    state.SetItemsProcessed(state.iterations());
    qttesting::pumpUntilIdle();
}
BENCHMARK(BM_QtKeyboardPage);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarksInProgram(argc, argv);
}
