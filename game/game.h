// The reaction game: a runner on a moving belt steps left for each letter
// typed as shown, the belt carries it right whenever the player is slower
// than a pace that follows the player's own reactions, and an arrow flies in.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint16_t GAME_TIMER = 1;
constexpr uint16_t GAME_TICK_MS = 100;
constexpr int GAME_LEVEL_COUNT = 5;
constexpr int GAME_DEFAULT_LEVEL = 1;  // "Level 2", also for a level no table row has
constexpr int BELT_MAX_CELLS = 99;
constexpr int REACTION_SLOTS = 5;
constexpr int BELT_PHASES = 4;

// Tick counts and tick times are in ticks of 100 ms since the game started.
struct GameRound {
    int32_t tick;
    int32_t nextBelt;
    int32_t nextDrift;
    int32_t nextArrow;
    int32_t nextHelpClear;
    int32_t pace;      // ticks between two belt moves
    int32_t average;   // the player's average reaction time
    int32_t lastHit;   // tick of the last correct letter
    int32_t reactions[REACTION_SLOTS];
    int16_t ringIndex;
    int16_t warmingUp;      // until five correct letters were typed in this game
    int16_t quitRequested;  // the last character typed was Esc
    int16_t won;
    int16_t lost;
    int16_t beltPhase;
    int16_t runnerColumn;   // column of the runner's head
    int16_t arrowColumn;    // column at which the arrow head is drawn next
    int16_t helpColumn;
    int16_t helpRow;
    char letter;
    int16_t promptForm;     // which prompt format comes next; kept from game to game
    char beltPictures[BELT_PHASES][BELT_MAX_CELLS + 1];
};
extern GameRound gameRound;
// No round, and the first prompt format next.
void resetGame();

struct GameLevel {
    const char* text;     // the radio button's text
    int32_t startPace;    // start pace and average
    int32_t paceFactor;   // tenths
};
extern const GameLevel GameLevels[GAME_LEVEL_COUNT];

// The settings' level as an index into GameLevels.
int gameLevelIndex();

int GAMEMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
void startGame();
void paintGame(Dc* dc);
void gameTick(Window* window);
void gameKey(Dc* dc, int8_t ch);
