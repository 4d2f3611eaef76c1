// The entry point: registers the main window class, creates and shows the
// main window, runs the message loop with the accelerators of the main
// window, and reports the two ways start-up can fail.
#include "engine/context.h"
#include "platform/platform.h"
#include "resources/menuids.h"
#include "shell/keypositions.h"
#include "shell/paint.h"
#include "shell/programreset.h"
#include "shell/winproc.h"

constexpr const char* MAIN_TITLE = "Klavio";
constexpr int FAILURE_TEXT_SIZE = 128;

static void reportStartupFailure(Instance* instance, uint16_t stringId) {
    char text[FAILURE_TEXT_SIZE];
    loadString(instance, stringId, text, FAILURE_TEXT_SIZE);
    warn(nullptr, text);
}

// Window geometry in dialog units, converted with 16-bit arithmetic.
static int16_t fromDialogUnits(uint16_t unit, int16_t count, int16_t perUnit) {
    return static_cast<int16_t>(static_cast<int16_t>(unit * count) / perUnit);
}

int16_t registerMainClass() {
    WindowClass windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
    windowClass.proc = WNDPROC;
    windowClass.instance = appInstance;
    windowClass.iconName = "KLAVIO";
    windowClass.cursor = CURSOR_ARROW;
    windowClass.backgroundSysColour = COLOR_WINDOW;
    windowClass.menuName = "KLAVIO";
    windowClass.className = MAIN_CLASS_NAME;
    return registerWindowClass(&windowClass) ? 0 : -1;
}

int klavioMain(Instance* instance, Instance* previousInstance, int showCommand) {
    resetProgramState();
    appInstance = instance;
    if (previousInstance == nullptr && registerMainClass() != 0) {
        reportStartupFailure(instance, STR_CLASS_REGISTRATION_FAILED);
        return -1;
    }

    int32_t units = getDialogBaseUnits();
    uint16_t bx = lowWord(units);
    uint16_t by = highWord(units);
    Window* window = createWindow(MAIN_CLASS_NAME, MAIN_TITLE, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  fromDialogUnits(bx, 31, 4), fromDialogUnits(by, 26, 8),
                                  fromDialogUnits(bx, 256, 4), fromDialogUnits(by, 184, 8), nullptr, nullptr,
                                  instance, nullptr);
    if (window == nullptr) {
        reportStartupFailure(instance, STR_WINDOW_CREATION_FAILED);
        if (previousInstance == nullptr) unregisterWindowClass(MAIN_CLASS_NAME, instance);
        return 2;
    }
    mainWindow = window;
    // The size asked for is the outer one; a window manager whose title bar
    // takes more than the size allows for would push the last rows of the
    // keyboard pages under the status bar. The window grows instead.
    ensureClientHeight(window, viewsClientHeight());

    showWindow(window, showCommand);
    accelTable = loadAccelerators(instance, "KLAVIO");

    Message message = {};
    while (getMessage(&message)) {
        // Once the main window is gone only the quit message is still to come.
        if (mainWindow != nullptr && translateAccelerator(mainWindow, accelTable, &message)) continue;
        if (translateUsKey(&message)) continue;
        translateMessage(&message);
        dispatchMessage(&message);
    }

    unregisterWindowClass(MAIN_CLASS_NAME, instance);
    return static_cast<int16_t>(message.wParam);
}
