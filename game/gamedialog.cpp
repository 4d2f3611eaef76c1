// The Game Skill Level dialog: one radio button per level, Start, Cancel and
// Help. Start keeps the level in the settings and starts a game.
#include "engine/context.h"
#include "game/game.h"
#include "helpprint/help.h"
#include "resources/controlids.h"
#include "students/studentfile.h"

int GAMEMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        sendDlgItemMessage(dialog, ID_LEVEL_FIRST + gameLevelIndex(), BM_SETCHECK, 1, 0);
        return TRUE;
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            for (int level = 0; level < GAME_LEVEL_COUNT; level++) {
                if (sendDlgItemMessage(dialog, ID_LEVEL_FIRST + level, BM_GETCHECK, 0, 0) != 0) {
                    studentHeader.gameLevel = static_cast<int16_t>(level);
                }
            }
            startGame();
            endDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            endDialog(dialog, 0);
            return TRUE;
        case ID_GAME_HELP:
            showHelpTopic(dialog, "@game");
            return TRUE;
        default:
            // The level buttons check themselves.
            return wParam >= ID_LEVEL_FIRST && wParam < ID_LEVEL_FIRST + GAME_LEVEL_COUNT ? TRUE : FALSE;
        }
    default:
        return FALSE;
    }
}
