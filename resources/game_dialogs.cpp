// Template of the Game Skill Level dialog: the five levels, Start, Cancel
// and Help. Positions in dialog units.
#include "resources/controlids.h"
#include "resources/dialogs.h"

// A constant table of controls and the template that points to it describe the whole dialog. The
// level buttons have consecutive ids, 101 to 105, so a level's id is ID_LEVEL_FIRST plus its
// offset. WS_GROUP on Level 1 and again on Start marks where the radio group begins and ends.
static const DialogItemTemplate GAME_ITEMS[] = {
    {CONTROL_RADIOBUTTON, ID_LEVEL_FIRST, "Level 1 (Easiest)", 43, 7, 71, 10, WS_TABSTOP | WS_GROUP},
    {CONTROL_RADIOBUTTON, ID_LEVEL_FIRST + 1, "Level 2", 43, 17, 71, 10, 0},
    {CONTROL_RADIOBUTTON, ID_LEVEL_FIRST + 2, "Level 3", 43, 27, 71, 10, 0},
    {CONTROL_RADIOBUTTON, ID_LEVEL_FIRST + 3, "Level 4", 43, 37, 71, 10, 0},
    {CONTROL_RADIOBUTTON, ID_LEVEL_FIRST + 4, "Level 5 (Hardest)", 43, 47, 71, 10, 0},
    {CONTROL_DEFPUSHBUTTON, IDOK, "Start", 10, 69, 40, 14, WS_TABSTOP | WS_GROUP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 60, 69, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, ID_GAME_HELP, "Help", 110, 69, 40, 14, WS_TABSTOP},
};

// The item count follows the array, but a sixth level would get id 106, which Help already has.
const DialogTemplate GAME_DLG = {
    "GameDLG", "Game Skill Level", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 6, 18, 160, 89,
    "Helv", 8, GAME_ITEMS, static_cast<int>(sizeof GAME_ITEMS / sizeof GAME_ITEMS[0]),
};
