// The program's resources as one set: menu, accelerators, dialog templates,
// strings, icon and bitmap. (Placeholder until the shell is built.)
#include "resources/dialogs.h"

static const DialogTemplate* const DIALOGS[] = {
    &ABOUT_DLG, &NEW_STUDENT_DLG, &OPEN_DLG, &TIDY_DLG, &RENAME_DLG,
    &HISTORY_DLG, &SPEED_DLG, &RESULTS_DLG, &CUSTOM_DLG,
};

const ResourceSet KLAVIO_RESOURCES = {
    nullptr, 0, nullptr, 0, DIALOGS, static_cast<int>(sizeof DIALOGS / sizeof DIALOGS[0]),
    nullptr, 0, nullptr, 0, nullptr, 0,
};
