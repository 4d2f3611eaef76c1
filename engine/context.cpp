// The program-wide context: its one definition of each shared value, and the
// small operations on it that need nothing above the platform: the
// monochrome test, dialog centring and the option check marks.
#include "engine/context.h"

#include "resources/menuids.h"

Instance* appInstance;
Window* mainWindow;
AccelTable* accelTable;
int16_t lineHeight, cellWidth, cellHeight;
Font* oemFont;
Pen *framePen, *shadowPen, *highlightPen, *defaultPen;
Brush *barBrush, *redBrush, *greenBrush, *defaultBrush;
Colour defaultTextColour;
Rect clientRect;
Rect typingRect;
int16_t visibleRows;
// The High contrast item's check mark, kept here too because every key's
// colours ask for it.
static bool highContrastOn;

void resetContext() {
    appInstance = nullptr;
    mainWindow = nullptr;
    accelTable = nullptr;
    lineHeight = cellWidth = cellHeight = 0;
    oemFont = nullptr;
    framePen = shadowPen = highlightPen = defaultPen = nullptr;
    barBrush = redBrush = greenBrush = defaultBrush = nullptr;
    defaultTextColour = 0;
    clientRect = {};
    typingRect = {};
    visibleRows = 0;
    highContrastOn = false;
}

static bool isChecked(uint16_t id) {
    if (mainWindow == nullptr) return false;
    int32_t state = getMenuState(getMenu(mainWindow), id, MF_BYCOMMAND);
    return state != MENU_ITEM_MISSING && (state & MF_CHECKED) != 0;
}

static void setChecked(uint16_t id, bool on) {
    if (mainWindow == nullptr) return;
    checkMenuItem(getMenu(mainWindow), id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// A display without solid grey, or the user's (or the desktop's) choice of
// Options > High contrast: either way the black and white variants.
bool isMonochrome() {
    return getSysColour(COLOR_GRAYTEXT) == 0 || (highContrastOn && mainWindow != nullptr);
}

void setHighContrast(Window*, bool on) { highContrastOn = on; }

void centreDialog(Window* dialog) {
    Rect outer = {};
    getWindowRect(dialog, &outer);
    int width = outer.right - outer.left;
    int height = outer.bottom - outer.top;

    Rect client = {};
    getClientRect(mainWindow, &client);
    Point centre = {(client.right - client.left) / 2, (client.bottom - client.top) / 2};
    clientToScreen(mainWindow, &centre);
    moveWindowTo(dialog, centre.x - width / 2, centre.y - height / 2);
}

void warn(Window* owner, const char* text) { messageBox(owner, text, nullptr, MB_OK | MB_ICONEXCLAMATION); }

void toggleMenuCheck(Window* window, uint16_t id) {
    Menu* menu = getMenu(window);
    int32_t state = getMenuState(menu, id, MF_BYCOMMAND);
    if (state == MENU_ITEM_MISSING) return;
    checkMenuItem(menu, id, MF_BYCOMMAND | ((state & MF_CHECKED) != 0 ? MF_UNCHECKED : MF_CHECKED));
}

bool isBeeperOn() { return isChecked(IDM_BEEPER); }
void setBeeper(bool on) { setChecked(IDM_BEEPER, on); }
bool isStatusBarOn() { return isChecked(IDM_STATUS_BAR); }
void setStatusBar(bool on) { setChecked(IDM_STATUS_BAR, on); }
bool isUsKeyPositionsOn() { return isChecked(IDM_US_KEY_POSITIONS); }
