// Speed test runs: the style radio group kept as the check marks of the
// Speed menu, the Speed Test dialog, and the start of a warm-up or of a real
// test of the checked style.
#include "speedtest/speedtest.h"

#include <cstdio>

#include "engine/context.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "helpprint/help.h"
#include "resources/controlids.h"
#include "resources/menuids.h"

static const uint16_t STYLE_COMMANDS[STYLE_COUNT] = {
    IDM_STYLE_GENERAL, IDM_STYLE_LEGAL, IDM_STYLE_MEDICAL, IDM_STYLE_TECHNO, IDM_STYLE_CUSTOM,
};

// The checked item's menu text, ampersand first; empty until first asked.
static char styleName[STYLE_NAME_SIZE];

void selectStyle(uint16_t id) {
    Menu* menu = getMenu(mainWindow);
    for (uint16_t command : STYLE_COMMANDS) checkMenuItem(menu, command, MF_BYCOMMAND | MF_UNCHECKED);
    checkMenuItem(menu, id, MF_BYCOMMAND | MF_CHECKED);
}

const char* checkedStyleName() {
    Menu* menu = getMenu(mainWindow);
    for (uint16_t command : STYLE_COMMANDS) {
        int32_t state = getMenuState(menu, command, MF_BYCOMMAND);
        if (state != MENU_ITEM_MISSING && (state & MF_CHECKED))
            getMenuString(menu, command, styleName, STYLE_NAME_SIZE, MF_BYCOMMAND);
    }
    return styleName[0] ? styleName + 1 : styleName;
}

void startWarmUp() {
    DisplayState = STATE_WARMUP;
    endOfText = 0;
    escPressed = 0;
    loadWarmUpText();
}

// The style a real test was started with: it names the test in its
// results, whatever the Speed menu shows by the time the text is done.
static char testStyleName[STYLE_NAME_SIZE];

const char* runningTestStyle() { return testStyleName; }

void resetSpeedTest() {
    styleName[0] = '\0';
    testStyleName[0] = '\0';
}

void startRealTest(const char* style) {
    snprintf(testStyleName, sizeof testStyleName, "%s", style);
    DisplayState = STATE_SPEED_TEST;
    endOfText = 0;
    escPressed = 0;
    char fileName[STYLE_NAME_SIZE + 8];
    snprintf(fileName, sizeof fileName, "%s.kvx", style);
    TextFile* file = openTextFile(fileName);
    if (!file) {
        // Nothing to type: staying in the test state would score the text
        // left from an earlier run as a test of this style.
        clearPracticeText();
        enterIdle();
        char text[STYLE_NAME_SIZE + 40];
        snprintf(text, sizeof text, "Error opening file %s", fileName);
        warn(nullptr, text);
        return;
    }
    loadStyleText(file);
    closeTextFile(file);
}

int SPEEDMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        return TRUE;
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case ID_WARM_UP:
            startWarmUp();
            endDialog(dialog, 1);
            break;
        case ID_REAL_TEST:
            // Loaded before the dialog ends, so a failure's message box
            // appears over the dialog.
            startRealTest(checkedStyleName());
            endDialog(dialog, 1);
            break;
        case IDCANCEL:
            enterIdle();
            endDialog(dialog, 0);
            break;
        case ID_SPEED_HELP:
            showHelpTopic(dialog, "@speed");
            break;
        default:
            break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}
