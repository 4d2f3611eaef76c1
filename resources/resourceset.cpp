// The program's resources as one set, handed to the entry point as its
// instance: the menu, the accelerators, every dialog template, the string
// table, the icon and the bitmap.
#include "resources/dialogs.h"
#include "resources/resourcedata.h"

// One template per line; each part adds its own dialogs here.
static const DialogTemplate* const DIALOGS[] = {
    &ABOUT_DLG,
    &NEW_STUDENT_DLG,
    &OPEN_DLG,
    &TIDY_DLG,
    &RENAME_DLG,
    &HISTORY_DLG,
    &CLASS_DLG,
    &SPEED_DLG,
    &RESULTS_DLG,
    &CUSTOM_DLG,
    &TUTORIAL_DLG,
    &THRESH_DLG,
    &SCREENS_DLG,
    &LESSON_DLG,
    &GAME_DLG,
};

const ResourceSet KLAVIO_RESOURCES = {
    &KLAVIO_MENU, 1,
    &KLAVIO_ACCELERATORS, 1,
    DIALOGS, static_cast<int>(sizeof DIALOGS / sizeof DIALOGS[0]),
    KLAVIO_STRINGS, KLAVIO_STRING_COUNT,
    &KLAVIO_ICON, 1,
    &KLAVIO_BITMAP, 1,
};
