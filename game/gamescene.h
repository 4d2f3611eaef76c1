// The game scene in cells of the OEM font: its geometry from the last
// paint, its colours and their monochrome variants, and the pieces drawn.
#pragma once

#include "platform/platform.h"

struct GameScene {
    int width, height;  // client area of the last paint, in pixels
    int beltLeft;       // column of the belt's left end
    int beltLength;     // cells, at most BELT_MAX_CELLS
    int runnerRow;      // row of the runner's head
};
GameScene gameScene();

constexpr Colour GAME_DARK_GREEN = rgb(0, 127, 0);
constexpr Colour GAME_BROWN = rgb(127, 50, 0);
constexpr Colour GAME_BLUE = rgb(0, 0, 255);
constexpr Colour GAME_RED = rgb(255, 0, 0);
constexpr Colour GAME_ORANGE = rgb(255, 127, 50);
constexpr Colour GAME_MAGENTA = rgb(255, 0, 255);
constexpr Colour GAME_BLACK = rgb(0, 0, 0);
constexpr Colour GAME_WHITE = rgb(255, 255, 255);
// Every game text is black on a monochrome display.
Colour gameColour(Colour colour);

void drawTitleAndHint(Dc* dc, const GameScene& scene);
void drawBeltEnds(Dc* dc, const GameScene& scene);
void buildBeltPictures(const GameScene& scene);
void drawBelt(Dc* dc, const GameScene& scene, int phase);
// direction +1: carried right by the belt, -1: stepping left, 0: erased.
void drawRunner(Dc* dc, const GameScene& scene, int column, int direction);
void drawArrow(Dc* dc, const GameScene& scene, int column);
void drawLetterBox(Dc* dc, const GameScene& scene);
void drawPrompt(Dc* dc, const GameScene& scene, char letter, int form);
