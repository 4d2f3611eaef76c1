// Templates of the speed test dialogs: the Speed Test dialog, the results
// display (which draws its own contents) and the Custom text editor.
#include "resources/controlids.h"
#include "resources/dialogs.h"

static const DialogItemTemplate SPEED_ITEMS[] = {
    {CONTROL_STATIC, -1, "Select WARM UP for some practice, or", 10, 7, 193, 9, SS_LEFT},
    {CONTROL_STATIC, -1, "Select REAL TEST to start the actual speed test.", 10, 17, 193, 9, SS_LEFT},
    {CONTROL_PUSHBUTTON, ID_WARM_UP, "Warm Up", 10, 38, 42, 14, WS_TABSTOP | WS_GROUP},
    {CONTROL_DEFPUSHBUTTON, ID_REAL_TEST, "Real Test", 60, 38, 42, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 111, 38, 42, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, ID_SPEED_HELP, "Help", 161, 38, 42, 14, WS_TABSTOP},
};

const DialogTemplate SPEED_DLG = {
    "SpeedDLG", "Speed Test", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 40, 40, 213, 60, "Helv", 8,
    SPEED_ITEMS, static_cast<int>(sizeof SPEED_ITEMS / sizeof SPEED_ITEMS[0]),
};

// The dialog paints its rows itself; the hidden default button only lets
// Enter close it.
static const DialogItemTemplate RESULTS_ITEMS[] = {
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 120, 112, 48, 14, WS_HIDDEN_CONTROL},
};

const DialogTemplate RESULTS_DLG = {
    "ResultsDLG", "Speed Test Results File", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VSCROLL | DS_MODALFRAME,
    16, 20, 288, 131, "Helv", 8,
    RESULTS_ITEMS, static_cast<int>(sizeof RESULTS_ITEMS / sizeof RESULTS_ITEMS[0]),
};

// The edit control comes first so that it has the focus; no button is the
// default, so Enter in the text makes a new line.
static const DialogItemTemplate CUSTOM_ITEMS[] = {
    {CONTROL_EDIT, ID_CUSTOM_EDIT, "", 6, 6, 250, 104,
     ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP},
    {CONTROL_PUSHBUTTON, IDOK, "Save", 50, 117, 44, 14, WS_TABSTOP | WS_GROUP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 109, 117, 44, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, ID_CUSTOM_HELP, "Help", 168, 117, 44, 14, WS_TABSTOP},
};

const DialogTemplate CUSTOM_DLG = {
    "CustomDLG", "Define Custom File", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 20, 16, 262, 138,
    "Helv", 8, CUSTOM_ITEMS, static_cast<int>(sizeof CUSTOM_ITEMS / sizeof CUSTOM_ITEMS[0]),
};
