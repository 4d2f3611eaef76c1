// The Game Skill Level dialog: one radio button per level, Start, Cancel and
// Help. Start keeps the level in the settings and starts a game.
#include "engine/context.h"
#include "game/game.h"
#include "helpprint/help.h"
#include "students/studentfile.h"

constexpr int FIRST_LEVEL_BUTTON = 101;
constexpr int HELP_BUTTON = 106;

int GAMEMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        sendDlgItemMessage(dialog, FIRST_LEVEL_BUTTON + gameLevelIndex(), BM_SETCHECK, 1, 0);
        return TRUE;
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            for (int level = 0; level < GAME_LEVEL_COUNT; level++) {
                if (sendDlgItemMessage(dialog, FIRST_LEVEL_BUTTON + level, BM_GETCHECK, 0, 0) != 0) {
                    studentHeader.gameLevel = static_cast<int16_t>(level);
                }
            }
            startGame();
            endDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            endDialog(dialog, 0);
            return TRUE;
        case HELP_BUTTON:
            showHelpTopic(dialog, "@game");
            return TRUE;
        default:
            // The level buttons check themselves.
            return wParam >= FIRST_LEVEL_BUTTON && wParam < FIRST_LEVEL_BUTTON + GAME_LEVEL_COUNT ? TRUE : FALSE;
        }
    default:
        return FALSE;
    }
}
