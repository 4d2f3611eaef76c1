// Template of the About dialog. (Placeholder until the shell is built.)
#include "resources/dialogs.h"

const DialogTemplate ABOUT_DLG = {"AboutDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
