// The test window's procedure, the test dialog's procedure and their
// resources.
#include "tests/headless/testwindow.h"

namespace testwindow {

namespace {

// Submenus are nested by order alone: an MF_POPUP row opens one, the rows after it are its items,
// and the MF_END row closes it. A row added after an MF_END without a new MF_POPUP would belong to
// neither "File" nor "Keys".
const MenuItemTemplate MENU_ITEMS[] = {
    {"&File", 0, MF_POPUP},
    {"&Open...\tCtrl+O", CMD_OPEN, 0},
    {nullptr, 0, MF_SEPARATOR},
    {"&Plain", CMD_PLAIN, MF_CHECKED},
    {nullptr, 0, MF_END},
    {"&Keys", 0, MF_POPUP},
    {"F&2\tF2", CMD_F2, 0},
    {"&Ctrl+O", CMD_CTRL_O, 0},
    {"&Grayed\tF3", CMD_GRAYED, MF_GRAYED},
    {nullptr, 0, MF_END},
};
const MenuTemplate MENUS[] = {{"TESTMENU", MENU_ITEMS, sizeof MENU_ITEMS / sizeof MENU_ITEMS[0]}};

// The first entry has no ACCEL_VIRTKEY, so 15 is a character code: Ctrl+O types control character
// 15, O being the 15th letter. The other two match virtual keys.
const AccelEntry ACCEL_ENTRIES[] = {
    {0, 15, CMD_CTRL_O},
    {ACCEL_VIRTKEY, VK_F2, CMD_F2},
    {ACCEL_VIRTKEY, VK_F3, CMD_GRAYED},
};
// The 3 is written by hand and has to follow the length of ACCEL_ENTRIES, unlike the menu and
// dialog counts, which come from sizeof.
const AccelTemplate ACCELERATORS[] = {{"TESTKEYS", ACCEL_ENTRIES, 3}};

// The order matters: WS_GROUP on A1, on B1 and on the list box splits the radio buttons into the
// pairs A1/A2 and B1/B2. Ids 1 and 2 are the ones TESTMSGPROC closes the dialog on.
const DialogItemTemplate ITEMS[] = {
    {CONTROL_DEFPUSHBUTTON, 1, "OK", 10, 100, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, 2, "Cancel", 60, 100, 40, 14, WS_TABSTOP},
    {CONTROL_RADIOBUTTON, RADIO_A1, "A1", 10, 10, 40, 10, WS_GROUP},
    {CONTROL_RADIOBUTTON, RADIO_A2, "A2", 10, 20, 40, 10, 0},
    {CONTROL_RADIOBUTTON, RADIO_B1, "B1", 60, 10, 40, 10, WS_GROUP},
    {CONTROL_RADIOBUTTON, RADIO_B2, "B2", 60, 20, 40, 10, 0},
    {CONTROL_LISTBOX, LIST, "", 10, 30, 80, 40, LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_GROUP},
    // 45 dialog units = 90 pixels, less 2 x 2 of border and 16 of scroll bar.
    {CONTROL_EDIT, EDIT_WRAP, "", 100, 30, 45, 40, ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | WS_VSCROLL},
    {CONTROL_EDIT, EDIT_SINGLE, "", 100, 75, 45, 12, ES_AUTOHSCROLL | WS_BORDER},
    {CONTROL_PUSHBUTTON, HIDDEN, "Hidden", 110, 100, 40, 14, WS_HIDDEN_CONTROL},
};
const DialogTemplate TEST_DLG = {"TestDLG", "Test dialog", WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 6, 18, 160, 120,
                                 "Helv", 8, ITEMS, sizeof ITEMS / sizeof ITEMS[0]};
const DialogTemplate* const DIALOGS[] = {&TEST_DLG};

// One log shared by both window procedures and the dialog procedure, in order of arrival; entries
// are told apart by their window pointer.
std::vector<Logged> messages;
Window* testWindow;

int32_t TESTWNDPROC(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    // Logged before it is handled, so a WM_COMMAND that opens the dialog stands ahead of the
    // messages the dialog gets while it is open. WM_CREATE is left out of the log but still goes
    // to defWindowProc.
    if (message != WM_CREATE) messages.push_back(Logged{window, message, wParam, lParam, readMonotonicMillis()});
    switch (message) {
    case WM_PAINT: {
        PaintInfo paint;
        Dc* dc = beginPaint(window, &paint);
        textOut(dc, 0, 0, "painted", 7);
        endPaint(window, &paint);
        return 0;
    }
    // Commands other than CMD_OPEN do nothing but leave their log entry, which is what commandsOf
    // reads.
    case WM_COMMAND:
        if (wParam == CMD_OPEN) runTestDialog(window);
        return 0;
    default:
        return defWindowProc(window, message, wParam, lParam);
    }
}

int TESTMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    messages.push_back(Logged{dialog, message, wParam, lParam, readMonotonicMillis()});
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        // The id becomes the result of dialogBox, so runTestDialog returns 1 for OK and 2 for
        // Cancel. Other controls leave the dialog open.
        if (wParam == 1 || wParam == 2) endDialog(dialog, wParam);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

const ResourceSet RESOURCES = {MENUS, 1, ACCELERATORS, 1, DIALOGS, 1, nullptr, 0, nullptr, 0, nullptr, 0};

std::vector<Logged>& log() { return messages; }

std::vector<uint16_t> messagesOf(Window* window) {
    std::vector<uint16_t> numbers;
    for (const Logged& entry : messages)
        if (entry.window == window) numbers.push_back(entry.message);
    return numbers;
}

std::vector<uint16_t> commandsOf(Window* window) {
    std::vector<uint16_t> ids;
    for (const Logged& entry : messages)
        if (entry.window == window && entry.message == WM_COMMAND) ids.push_back(entry.wParam);
    return ids;
}

Window* makeWindow() {
    messages.clear();
    // The class outlives a single call, so a second makeWindow in the same process must not
    // register the name again.
    if (!isWindowClassRegistered("HEADLESSTEST")) {
        WindowClass windowClass = {};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.proc = TESTWNDPROC;
        windowClass.instance = &RESOURCES;
        windowClass.backgroundSysColour = COLOR_WINDOW;
        windowClass.menuName = "TESTMENU";
        windowClass.className = "HEADLESSTEST";
        registerWindowClass(&windowClass);
    }
    testWindow = createWindow("HEADLESSTEST", "Test", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, nullptr,
                              &RESOURCES, nullptr);
    showWindow(testWindow, SHOW_NORMAL);
    headless::setMainLoopAccelerators(testWindow, loadAccelerators(&RESOURCES, "TESTKEYS"));
    // Handles what creating and showing the window left in the queue. The log may therefore hold
    // entries already when the test gets the window.
    headless::pump();
    return testWindow;
}

ExpectedFailures::ExpectedFailures() {
    // The handler keeps a pointer to this object, so it must be replaced before the object is
    // gone; the destructor does that.
    headless::setFailureHandler([this](const std::string& text) { texts_.push_back(text); });
}

ExpectedFailures::~ExpectedFailures() {
    // Puts in reporting by ADD_FAILURE itself, not whatever handler stood before the constructor
    // ran.
    headless::setFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
}

int runTestDialog(Window* owner) { return dialogBox(&RESOURCES, "TestDLG", owner, TESTMSGPROC); }

namespace {

int32_t TESTPROGRAMPROC(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    // Ends the loop in testProgram: the exit code travels as the wParam of WM_QUIT and is returned
    // from there. WM_DESTROY is still logged by TESTWNDPROC afterwards.
    if (message == WM_DESTROY) postQuitMessage(TEST_PROGRAM_EXIT);
    return TESTWNDPROC(window, message, wParam, lParam);
}

}  // namespace

int testProgram(Instance* instance, Instance*, int showCommand) {
    messages.clear();
    WindowClass windowClass = {};
    windowClass.proc = TESTPROGRAMPROC;
    windowClass.instance = instance;
    windowClass.backgroundSysColour = COLOR_WINDOW;
    windowClass.menuName = "TESTMENU";
    windowClass.className = "HEADLESSPROGRAM";
    // Failures return 1, which a caller can tell from TEST_PROGRAM_EXIT, 3.
    if (!isWindowClassRegistered(windowClass.className) && !registerWindowClass(&windowClass)) return 1;
    Window* window = createWindow(windowClass.className, "Test program", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    showWindow(window, showCommand);
    AccelTable* keys = loadAccelerators(instance, "TESTKEYS");
    Message message;
    while (getMessage(&message)) {
        // A key taken as an accelerator has already become a command; dispatching it too would
        // deliver the key a second time.
        if (translateAccelerator(window, keys, &message)) continue;
        translateMessage(&message);
        dispatchMessage(&message);
    }
    return message.wParam;
}

}  // namespace testwindow
