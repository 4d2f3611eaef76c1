// One game from start to end: the round's counters, the steps each tick
// takes when they fall due, the player's letters and the pace that follows
// the player's reactions, and the end of a game with its question.
#include "game/game.h"

#include <cstdio>

#include "engine/cells.h"
#include "engine/context.h"
#include "engine/speech.h"
#include "engine/states.h"
#include "game/gamescene.h"
#include "students/studentfile.h"

GameRound gameRound;

void resetGame() { gameRound = {}; }

const GameLevel GameLevels[GAME_LEVEL_COUNT] = {
    {"Level 1 (Easiest)", 14, 18},
    {"Level 2", 11, 15},
    {"Level 3", 10, 12},
    {"Level 4", 10, 10},
    {"Level 5 (Hardest)", 10, 9},
};

constexpr int32_t ARROW_STEP_TICKS = 10;
constexpr int32_t HELP_SHOWN_TICKS = 30;
constexpr int32_t NEVER = 1000000;  // beyond any game
constexpr int HELP_BLANKS = 20;
constexpr unsigned char KEY_ESC = 27;
constexpr const char* NO_TIMER = "Error - no system timer resource currently available.";

// For a screen reader the game is one text, the letter to type, whose
// description says how far the arrow is from the runner and the runner
// from the safe end, told again at every move.
static void sayGame() {
    const GameRound& g = gameRound;
    GameScene scene = gameScene();
    char letter[2] = {g.letter, '\0'};
    char description[96];
    std::snprintf(description, sizeof description, "type %s; arrow %d steps from the runner, safe end %d steps away",
                  letter, g.arrowColumn - g.runnerColumn, g.runnerColumn - scene.beltLeft);
    if (DisplayState != STATE_GAME) return;
    setAccessibleText(mainWindow, PART_VIEW, letter, g.letter ? 1 : 0);
    setAccessibleDescription(mainWindow, PART_VIEW, description);
}

static void turnBelt(Dc* dc, const GameScene& scene) {
    Font* previous = selectFont(dc, oemFont);
    drawBelt(dc, scene, gameRound.beltPhase);
    selectFont(dc, previous);
    gameRound.beltPhase = static_cast<int16_t>((gameRound.beltPhase + 1) % BELT_PHASES);
    gameRound.nextBelt = gameRound.tick + gameRound.pace;
}

// Every move, in either direction, restarts the wait for the next drift.
static void moveRunner(Dc* dc, const GameScene& scene, int direction) {
    GameRound& g = gameRound;
    g.nextDrift = g.tick + g.pace;
    Font* previous = selectFont(dc, oemFont);
    drawRunner(dc, scene, g.runnerColumn, 0);
    g.runnerColumn = static_cast<int16_t>(g.runnerColumn + direction);
    drawRunner(dc, scene, g.runnerColumn, direction);
    selectFont(dc, previous);
    g.won = g.runnerColumn <= scene.beltLeft;
    g.lost = g.arrowColumn <= g.runnerColumn;
    sayGame();
    if (g.average <= g.pace) {
        g.pace = (g.average * GameLevels[gameLevelIndex()].paceFactor + 5) / 10 + crtRand() % 2;
    }
}

// One step a second, each due ten ticks after the one before rather than
// after now; so a repaint, which puts the arrow back and steps it at once,
// also puts its next step off by a second.
static void advanceArrow(Dc* dc, const GameScene& scene) {
    Font* previous = selectFont(dc, oemFont);
    drawArrow(dc, scene, gameRound.arrowColumn);
    selectFont(dc, previous);
    gameRound.arrowColumn--;
    gameRound.nextArrow += ARROW_STEP_TICKS;
    gameRound.lost = gameRound.arrowColumn <= gameRound.runnerColumn;
    sayGame();
}

static void clearHelpText(Dc* dc) {
    char blanks[HELP_BLANKS + 1];
    for (int i = 0; i < HELP_BLANKS; i++) blanks[i] = ' ';
    blanks[HELP_BLANKS] = '\0';
    drawCellText(dc, gameRound.helpColumn, gameRound.helpRow, gameColour(GAME_BLACK), blanks);
    gameRound.nextHelpClear = NEVER;
}

static void showNewLetter(Dc* dc, const GameScene& scene) {
    gameRound.letter = static_cast<char>('A' + crtRand() % 26);
    Font* previous = selectFont(dc, oemFont);
    drawPrompt(dc, scene, gameRound.letter, gameRound.promptForm);
    selectFont(dc, previous);
    gameRound.promptForm = static_cast<int16_t>(1 - gameRound.promptForm);
    sayGame();
}

static void endGame(Dc* dc, const GameScene& scene, bool won) {
    killTimer(mainWindow, GAME_TIMER);
    drawCellText(dc, gameRound.runnerColumn + 2, scene.runnerRow - 1, gameColour(GAME_MAGENTA),
                 won ? "Weeee!" : "Aargghh!");
    const char* text = won ? "YOU WON !!!\n\nTry again?" : "YOU LOST!!!\n\nTry again?";
    if (messageBox(mainWindow, text, "Game mode", MB_YESNO) == IDYES) {
        startGame();
    } else {
        DisplayState = STATE_IDLE;
        invalidateAll();
    }
}

int gameLevelIndex() {
    int level = studentHeader.gameLevel;
    return level >= 0 && level < GAME_LEVEL_COUNT ? level : GAME_DEFAULT_LEVEL;
}

void startGame() {
    GameRound& g = gameRound;
    g.quitRequested = 0;
    g.ringIndex = 0;
    g.tick = 0;
    g.won = 0;
    g.lost = 0;
    g.warmingUp = 1;
    g.pace = g.average = GameLevels[gameLevelIndex()].startPace;
    g.nextBelt = g.nextDrift = g.nextArrow = g.nextHelpClear = g.lastHit = 0;
    g.beltPhase = 0;
    GameScene scene = gameScene();
    g.runnerColumn = static_cast<int16_t>(scene.beltLeft + scene.beltLength / 2);

    if (setTimer(mainWindow, GAME_TIMER, GAME_TICK_MS) != 0) {
        DisplayState = STATE_GAME;
    } else {
        warn(mainWindow, NO_TIMER);
    }
    invalidateAll();
}

// Sets up the arrow, "Help!" and the letter anew; the belt, the rollers and
// the runner come with the next tick.
void paintGame(Dc* dc) {
    GameRound& g = gameRound;
    GameScene scene = gameScene();
    drawTitleAndHint(dc, scene);
    focusViewPart = sayViewPart(ACCESSIBLE_TEXT, "game");

    Font* previous = selectFont(dc, oemFont);
    buildBeltPictures(scene);
    drawBeltEnds(dc, scene);
    g.arrowColumn = static_cast<int16_t>(scene.beltLeft + scene.beltLength);
    advanceArrow(dc, scene);
    g.helpColumn = static_cast<int16_t>(g.runnerColumn + 2);
    g.helpRow = static_cast<int16_t>(scene.runnerRow - 1);
    drawCellText(dc, g.helpColumn, g.helpRow, gameColour(GAME_MAGENTA), "Help!");
    g.nextHelpClear = HELP_SHOWN_TICKS;
    drawLetterBox(dc, scene);
    showNewLetter(dc, scene);
    selectFont(dc, previous);
}

void gameTick(Window* window) {
    if (DisplayState != STATE_GAME) return;  // a game left for another view waits
    GameRound& g = gameRound;
    g.tick++;
    Dc* dc = getDC(window);
    if (dc == nullptr) return;
    // Text is drawn opaquely, so that blanks erase.
    setBkColour(dc, getSysColour(COLOR_WINDOW));
    GameScene scene = gameScene();
    if (g.tick >= g.nextBelt) turnBelt(dc, scene);
    if (g.tick >= g.nextDrift) moveRunner(dc, scene, +1);
    if (g.tick >= g.nextArrow) advanceArrow(dc, scene);
    if (g.tick >= g.nextHelpClear) clearHelpText(dc);
    if (g.quitRequested) {
        killTimer(window, GAME_TIMER);
        DisplayState = STATE_IDLE;
        invalidateAll();
    } else if (g.won || g.lost) {
        endGame(dc, scene, g.won != 0);  // reaching the left end wins, even as the arrow arrives
    }
    releaseDC(window, dc);
}

void gameKey(Dc* dc, int8_t ch) {
    GameRound& g = gameRound;
    char c = static_cast<char>(ch);
    if (isLowerAscii(static_cast<unsigned char>(c))) c = static_cast<char>(c - 'a' + 'A');
    if (c == g.letter) {
        GameScene scene = gameScene();
        showNewLetter(dc, scene);
        // The first reaction of a game counts from its start.
        g.reactions[g.ringIndex] = g.tick - g.lastHit;
        g.lastHit = g.tick;
        int32_t sum = 0;
        if (g.warmingUp) {
            // Only the slots written in this game count.
            for (int i = 0; i <= g.ringIndex; i++) sum += g.reactions[i];
            g.average = sum / (g.ringIndex + 1);
            if (++g.ringIndex == REACTION_SLOTS) {
                g.warmingUp = 0;
                g.ringIndex = 0;
            }
        } else {
            for (int32_t reaction : g.reactions) sum += reaction;
            g.average = sum / REACTION_SLOTS;
            g.ringIndex = static_cast<int16_t>((g.ringIndex + 1) % REACTION_SLOTS);
        }
        moveRunner(dc, scene, -1);
    }
    // Only the last character before a tick counts.
    g.quitRequested = static_cast<unsigned char>(ch) == KEY_ESC;
}
