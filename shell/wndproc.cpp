// The main window procedure: creation, painting, closing, characters to the
// keystroke router, menu commands to the dispatch table, the click that
// leaves the opening screen, and the caret following the focus.
#include "engine/context.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "game/game.h"
#include "shell/paint.h"
#include "shell/router.h"
#include "shell/winproc.h"

// The first command or click turns the opening screen into the blank idle
// view at once; the status bar painted with it stays.
static void leaveOpeningScreen(Window* window) {
    if (DisplayState != STATE_OPENING) return;
    DisplayState = STATE_IDLE;
    invalidateRect(window, &typingRect, true);
    updateWindow(window);
}

static void paintWindow(Window* window) {
    PaintInfo paint = {};
    Dc* dc = beginPaint(window, &paint);
    if (dc == nullptr) return;
    setBkMode(dc, TRANSPARENT);
    paintMainWindow(dc);
    endPaint(window, &paint);
}

// A new caret starts hidden; caretShown tells whether the typing view had it
// shown when the focus went, so it comes back with the focus.
static void gainFocus(Window* window) {
    createCaret(window, nullptr, 10, 2);
    if (caretShown == 1) {
        caretShown = 0;
        setCaretShown(1);
    }
}

static void typeCharacter(Window* window, uint16_t code) {
    Dc* dc = getDC(window);
    if (dc == nullptr) return;
    routeKeystroke(window, dc, static_cast<int8_t>(code & 0xFF));
    releaseDC(window, dc);
}

static void closeWindow(Window* window) {
    closeMainWindow(window);
    destroyWindow(window);
    if (window == mainWindow) mainWindow = nullptr;
    postQuitMessage(0);
}

int32_t WNDPROC(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    switch (message) {
    case WM_CREATE:
        initMainWindow(window);
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        return 0;
    case WM_SETFOCUS:
        gainFocus(window);
        return 0;
    case WM_KILLFOCUS:
        destroyCaret();
        return 0;
    case WM_PAINT:
        paintWindow(window);
        return 0;
    case WM_CLOSE:
        closeWindow(window);
        return 0;
    case WM_CHAR:
        typeCharacter(window, wParam);
        return 0;
    case WM_COMMAND:
        leaveOpeningScreen(window);
        if (dispatchCommand(window, wParam)) return 0;
        return defWindowProc(window, message, wParam, lParam);
    case WM_TIMER:
        gameTick(window);  // the game's 100 ms timer is the only timer
        return 0;
    case WM_LBUTTONDOWN:
        leaveOpeningScreen(window);
        return 0;
    default:
        return defWindowProc(window, message, wParam, lParam);
    }
}
