// Template of the About dialog: the product name and version, the copyright
// notice, an OK button and the program's icon. Positions in dialog units.
#include "resources/dialogs.h"
#include "resources/resourcedata.h"

// The icon keeps its own 32 x 32 pixels: 16 x 16 dialog units at the classic
// base units of 8 x 16 pixels.
static const DialogItemTemplate ABOUT_ITEMS[] = {
    {CONTROL_STATIC, -1, "Klavio  Version 1.1", 33, 7, 112, 11, SS_LEFT},
    {CONTROL_STATIC, -1, COPYRIGHT_NOTICE, 33, 18, 112, 8, SS_LEFT},
    {CONTROL_PUSHBUTTON, IDOK, "OK", 60, 33, 40, 14, WS_TABSTOP},
    {CONTROL_ICON, -1, "klavio", 6, 6, 16, 16, 0},
};

const DialogTemplate ABOUT_DLG = {
    "AboutDLG", "About Klavio", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 58, 31, 160, 53, "Helv", 8,
    ABOUT_ITEMS, static_cast<int>(sizeof ABOUT_ITEMS / sizeof ABOUT_ITEMS[0]),
};
