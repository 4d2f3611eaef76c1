// Drawing the game scene: title and hint, belt ends, rollers and belt, the
// runner's two poses, the arrow and the letter box, each at its cell.
#include "game/gamescene.h"

#include <cstring>

#include "engine/cells.h"
#include "engine/context.h"
#include "game/game.h"

// Lays the game out in character cells and draws each piece at an offset from the belt's left end
// and the runner's row. gameScene() derives that geometry from clientRect and the cell size, and
// the draw functions take it as their scene. buildBeltPictures() must run before drawBelt(), which
// shows the pictures kept in gameRound. Moving pieces are wiped by drawing blanks over them, so
// they need an opaque text background.
constexpr const char* TITLE = "G A M E    M O D E";
constexpr const char* HINT = "Press ESC to quit";
constexpr char ROLLERS[BELT_PHASES + 1] = "/-\\|";
constexpr char FACE[] = "\001";
constexpr char ARROW_HEAD[] = "\021";
constexpr char ARROW_SHAFT[] = "\304\304\304\304\304\304\304 ";  // the blank clears the cell it leaves
constexpr char BELT_LINE = '\304';
constexpr char BELT_DOT = '\372';

// The runner's four lines, each with its column offset from the head.
struct Pose {
    const char* lines[4];
};
// With the head at column 20, the arms cover 18 to 22 and the legs 19 to 23.
constexpr int POSE_OFFSETS[4] = {0, -2, 0, -1};
constexpr Pose CARRIED_RIGHT = {{FACE, "_/o\\/", ",\\", "/_ |_"}};
constexpr Pose STEPPING_LEFT = {{FACE, "\\/o\\_", "/\\", "_| _\\"}};
// Each blank line is as long as the same line of both poses, so either one is wiped completely.
constexpr Pose ERASED = {{" ", "     ", "  ", "     "}};

// A cell size of zero gives 0 instead of a division by zero.
static int cells(int pixels, int cell) { return cell > 0 ? pixels / cell : 0; }

GameScene gameScene() {
    GameScene scene{};
    scene.width = clientRect.right;
    scene.height = clientRect.bottom;
    // At 640 pixels and 8-pixel cells the belt starts at column 640 / 64 = 10 and is 1280 / 24 =
    // 53 cells long.
    scene.beltLeft = cells(scene.width, 8 * cellWidth);
    scene.beltLength = cells(2 * scene.width, 3 * cellWidth);
    // A row of beltPictures holds this many cells and the terminator.
    if (scene.beltLength > BELT_MAX_CELLS) scene.beltLength = BELT_MAX_CELLS;
    scene.runnerRow = cells(scene.height, 2 * cellHeight);
    return scene;
}

Colour gameColour(Colour colour) { return isMonochrome() ? GAME_BLACK : colour; }

void drawTitleAndHint(Dc* dc, const GameScene& scene) {
    int columns = cells(scene.width, cellWidth);
    // 18 and 17 are the lengths of TITLE and HINT and must change with them.
    drawCellText(dc, (columns - 18) / 2, cells(scene.height, 8 * cellHeight), gameColour(GAME_DARK_GREEN), TITLE);
    drawCellText(dc, (columns - 17) / 2, cells(7 * scene.height, 8 * cellHeight), gameColour(GAME_BLACK), HINT);
}

void drawBeltEnds(Dc* dc, const GameScene& scene) {
    Colour brown = gameColour(GAME_BROWN);
    int left = scene.beltLeft, right = scene.beltLeft + scene.beltLength, row = scene.runnerRow;
    drawCellText(dc, left - 1, row + 4, brown, "/");
    drawCellText(dc, left - 2, row + 5, brown, "(");
    drawCellText(dc, right + 1, row + 4, brown, "\\");
    drawCellText(dc, right + 2, row + 5, brown, ")");
}

// Picture k has its dots where i mod 4 = k, so showing 0, 1, 2, 3 in turn
// moves them right.
void buildBeltPictures(const GameScene& scene) {
    for (int phase = 0; phase < BELT_PHASES; phase++) {
        char* picture = gameRound.beltPictures[phase];
        for (int i = 0; i < scene.beltLength; i++) picture[i] = i % BELT_PHASES == phase ? BELT_DOT : BELT_LINE;
        picture[scene.beltLength] = '\0';
    }
}

// phase indexes both ROLLERS and the pictures, so it must stay within 0 to 3.
void drawBelt(Dc* dc, const GameScene& scene, int phase) {
    char roller[2] = {ROLLERS[phase], '\0'};
    Colour brown = gameColour(GAME_BROWN);
    drawCellText(dc, scene.beltLeft, scene.runnerRow + 5, brown, roller);
    drawCellText(dc, scene.beltLeft + scene.beltLength, scene.runnerRow + 5, brown, roller);
    drawCellText(dc, scene.beltLeft, scene.runnerRow + 4, gameColour(GAME_BLUE), gameRound.beltPictures[phase]);
}

// A move takes two calls: direction 0 at the old column, then the new pose at the new one.
void drawRunner(Dc* dc, const GameScene& scene, int column, int direction) {
    const Pose& pose = direction > 0 ? CARRIED_RIGHT : direction < 0 ? STEPPING_LEFT : ERASED;
    Colour red = gameColour(GAME_RED);
    for (int line = 0; line < 4; line++) {
        drawCellText(dc, column + POSE_OFFSETS[line], scene.runnerRow + line, red, pose.lines[line]);
    }
}

void drawArrow(Dc* dc, const GameScene& scene, int column) {
    drawCellText(dc, column, scene.runnerRow + 2, gameColour(GAME_ORANGE), ARROW_HEAD);
    // The shaft ends at column + 8, just where the blank falls after a step of one cell left; a
    // longer step would leave remnants.
    drawCellText(dc, column + 1, scene.runnerRow + 2, gameColour(GAME_DARK_GREEN), ARROW_SHAFT);
}

void drawLetterBox(Dc* dc, const GameScene& scene) {
    drawCellRect(dc, scene.beltLeft + scene.beltLength / 3 - 1, scene.runnerRow - 4, 4, 3);
}

// Two forms, so that the same letter twice in a row still visibly changes.
void drawPrompt(Dc* dc, const GameScene& scene, char letter, int form) {
    char prompt[3] = {letter, ' ', '\0'};
    if (form != 0) {
        prompt[0] = ' ';
        prompt[1] = letter;
    }
    // The caller's background is put back afterwards, as later blanks erase with it.
    Colour previous = setBkColour(dc, GAME_WHITE);
    drawCellText(dc, scene.beltLeft + scene.beltLength / 3, scene.runnerRow - 3, gameColour(GAME_BLACK), prompt);
    setBkColour(dc, previous);
}
