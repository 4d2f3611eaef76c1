// The main window's program-wide values, the work done when it is created
// (start-up defaults, font metrics, the shared drawing objects) and closed,
// and the small shared operations: dialog centring, check marks as
// settings, the student menus and the window title.
#include "shell/mainwindow.h"

#include <cstdio>

#include "engine/scoring.h"
#include "engine/states.h"
#include "resources/menuids.h"
#include "shell/winproc.h"
#include "students/studentfile.h"

Instance* appInstance;
Window* mainWindow;
AccelTable* accelTable;
int16_t lineHeight, cellWidth, cellHeight;
Font* oemFont;
Pen *framePen, *shadowPen, *highlightPen, *defaultPen;
Brush *barBrush, *redBrush, *greenBrush, *defaultBrush;
Colour defaultTextColour;

namespace {

constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour WHITE = rgb(255, 255, 255);

void setStartupDefaults() {
    DisplayState = STATE_OPENING;
    studentOpen = 0;
    caretShown = 0;
    studentHeader.name[0] = 0;
    studentHeader.screensPerLesson = 6;
    studentHeader.wpmThreshold = 30;
    studentHeader.gameLevel = 1;
    studentHeader.beeper = 1;
}

void measureFonts(Dc* dc) {
    TextMetrics metrics = {};
    getTextMetrics(dc, &metrics);
    lineHeight = static_cast<int16_t>(metrics.height + metrics.externalLeading);

    oemFont = getStockFont(OEM_FIXED_FONT);
    Font* previous = selectFont(dc, oemFont);
    metrics = {};
    getTextMetrics(dc, &metrics);
    cellHeight = static_cast<int16_t>(metrics.height + metrics.externalLeading);
    cellWidth = static_cast<int16_t>(metrics.maxCharWidth);
    selectFont(dc, previous);
}

// Each colour makes its own monochrome test, as painting code does later.
void createDrawingObjects() {
    framePen = createPen(PS_SOLID, 3, rgb(200, 200, 200));
    barBrush = createSolidBrush(isMonochrome() ? WHITE : rgb(192, 192, 192));
    shadowPen = createPen(PS_SOLID, 1, isMonochrome() ? BLACK : rgb(128, 128, 128));
    highlightPen = createPen(PS_SOLID, 1, isMonochrome() ? BLACK : WHITE);
    redBrush = createSolidBrush(isMonochrome() ? BLACK : rgb(255, 0, 0));
    greenBrush = createSolidBrush(isMonochrome() ? WHITE : rgb(0, 255, 0));
}

// The shared objects in the order they are deleted at close.
struct Tool {
    Pen** pen;
    Brush** brush;
};
const Tool TOOLS[] = {
    {&framePen, nullptr}, {nullptr, &barBrush}, {&shadowPen, nullptr},
    {&highlightPen, nullptr}, {nullptr, &redBrush}, {nullptr, &greenBrush},
};

bool deleteTool(const Tool& tool) {
    bool deleted = tool.pen != nullptr ? deletePen(*tool.pen) : deleteBrush(*tool.brush);
    if (!deleted) return false;
    if (tool.pen != nullptr) *tool.pen = nullptr;
    if (tool.brush != nullptr) *tool.brush = nullptr;
    return true;
}

bool isChecked(uint16_t id) {
    if (mainWindow == nullptr) return false;
    int32_t state = getMenuState(getMenu(mainWindow), id, MF_BYCOMMAND);
    return state != MENU_ITEM_MISSING && (state & MF_CHECKED) != 0;
}

void setChecked(uint16_t id, bool on) {
    if (mainWindow == nullptr) return;
    checkMenuItem(getMenu(mainWindow), id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

}  // namespace

void initMainWindow(Window* window) {
    // Creation is still under way, but everything run from here already
    // addresses the main window.
    mainWindow = window;

    // LATER(curriculum): buildSentenceTables (); a sentence it returns is shown in
    // "The following sentence is invalid:\n%s" (owner window, no caption,
    // exclamation icon), and start-up continues.

    setStartupDefaults();

    Dc* dc = getDC(window);
    if (dc == nullptr) return;
    measureFonts(dc);
    createDrawingObjects();
    defaultPen = selectPen(dc, shadowPen);
    defaultBrush = selectBrush(dc, redBrush);
    defaultTextColour = setTextColour(dc, BLACK);
    releaseDC(window, dc);
}

void closeMainWindow(Window* window) {
    if (studentOpen) saveStudentHeader(window);
    for (const Tool& tool : TOOLS) {
        if (!deleteTool(tool)) {
            messageBox(window, "Error deleting a tool.", nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
}

bool isMonochrome() {
    return getSysColour(COLOR_GRAYTEXT) == 0;
}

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

void toggleMenuCheck(Window* window, uint16_t id) {
    Menu* menu = getMenu(window);
    int32_t state = getMenuState(menu, id, MF_BYCOMMAND);
    if (state == MENU_ITEM_MISSING) return;
    checkMenuItem(menu, id, MF_BYCOMMAND | ((state & MF_CHECKED) != 0 ? MF_UNCHECKED : MF_CHECKED));
}

void updateStudentMenus() {
    if (mainWindow == nullptr) return;
    Menu* menu = getMenu(mainWindow);
    uint16_t flags = MF_BYCOMMAND | (studentOpen ? MF_ENABLED : MF_GRAYED);
    enableMenuItem(menu, IDM_FINGERS_LESSON, flags);
    enableMenuItem(menu, IDM_HISTORY_DISPLAY, flags);
    enableMenuItem(menu, IDM_HISTORY_PRINT, flags);
}

void updateWindowTitle() {
    if (mainWindow == nullptr) return;
    // "Klavio - " and a name of at most STUDENT_NAME_SIZE bytes; the name is
    // bounded in case a damaged header left it without its zero.
    char title[16 + STUDENT_NAME_SIZE];
    if (studentOpen) {
        std::snprintf(title, sizeof title, "Klavio - %.*s", STUDENT_NAME_SIZE, studentHeader.name);
    } else {
        std::snprintf(title, sizeof title, "Klavio");
    }
    setWindowText(mainWindow, title);
}

bool isBeeperOn() { return isChecked(IDM_BEEPER); }
void setBeeper(bool on) { setChecked(IDM_BEEPER, on); }
bool isStatusBarOn() { return isChecked(IDM_STATUS_BAR); }
void setStatusBar(bool on) { setChecked(IDM_STATUS_BAR, on); }
