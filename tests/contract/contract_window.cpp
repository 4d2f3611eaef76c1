// The contract window, its dialog and their resources: a window that logs
// its messages and paints coloured bands, a menu shaped like the program's
// (a File and a Speed pop-up, one item opening a dialog), and the fixture.
#include "tests/contract/contract.h"

namespace contract {

namespace {

// The list is flat: an MF_POPUP entry opens a pop-up and the next MF_END entry closes it, so
// leaving out an MF_END would run File and Speed together. The letters after the ampersands are
// what the cases type: chooseByMenuKeys('S', 'S', ...) stands for Speed, then Settings.
const MenuItemTemplate MENU_ITEMS[] = {
    {"&File", 0, MF_POPUP},
    {"E&xit", CMD_EXIT, 0},
    {nullptr, 0, MF_END},
    {"&Speed", 0, MF_POPUP},
    {"&Settings...", CMD_OPEN_DIALOG, 0},
    {"&Message", CMD_BOX, 0},
    {nullptr, 0, MF_SEPARATOR},
    {"&Beeper", CMD_CHECKED, MF_CHECKED},
    {"&Greyed", CMD_GREYED, MF_GRAYED},
    {nullptr, 0, MF_END},
};
const MenuTemplate MENUS[] = {{"ContractMenu", MENU_ITEMS, sizeof MENU_ITEMS / sizeof MENU_ITEMS[0]}};

const AccelEntry ACCEL_ENTRIES[] = {{ACCEL_VIRTKEY, VK_F2, CMD_ACCEL}};
const AccelTemplate ACCELERATORS[] = {{"ContractKeys", ACCEL_ENTRIES, 1}};

// DLG_NAME stands first, so it is the control that gets the focus when WM_INITDIALOG returns TRUE.
// DLG_EDIT is 50 units wide, so that a sentence has to wrap, while DLG_WIDE has 290. DLG_SORTED
// has LBS_SORT and DLG_LIST lacks it, which is what separates the two list box cases.
const DialogItemTemplate ITEMS[] = {
    {CONTROL_EDIT, DLG_NAME, "", 10, 8, 80, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {CONTROL_LISTBOX, DLG_LIST, "", 10, 26, 80, 40, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {CONTROL_EDIT, DLG_EDIT, "", 100, 8, 50, 58,
     ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 10, 80, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 60, 80, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, DLG_OTHER, "Other", 110, 80, 40, 14, WS_TABSTOP},
    {CONTROL_EDIT, DLG_WIDE, "", 10, 100, 290, 30, ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | WS_VSCROLL},
    {CONTROL_LISTBOX, DLG_SORTED, "", 160, 26, 80, 40, LBS_SORT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL},
};
const DialogTemplate CONTRACT_DLG = {"ContractDLG", "Contract", WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 6, 18,
                                     310, 136, "Helv", 8, ITEMS, sizeof ITEMS / sizeof ITEMS[0]};
const DialogTemplate* const DIALOGS[] = {&CONTRACT_DLG};

constexpr const char* CLASS_NAME = "ContractWindow";
constexpr Colour HEADER_COLOURS[HEADER_ROWS] = {rgb(200, 0, 0), rgb(0, 0, 200)};

// One log for both procedures: dialog messages land between those of the contract window, and an
// entry does not say which of the two got it.
std::vector<Logged> messages;
std::vector<PaintInfo> paints;

// Logs first, then acts, so the message that ends the dialog is in the log too. The id given to
// endDialog is what dialogBox returns, and so what dialogResult holds afterwards.
int CONTRACTMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    messages.push_back(Logged{message, wParam, lParam});
    switch (message) {
    case WM_INITDIALOG:
        return dialogInitResult;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL || wParam == DLG_OTHER) endDialog(dialog, wParam);
        return TRUE;
    default:
        return FALSE;
    }
}

void paintScene(Window* window) {
    PaintInfo paint{};
    Dc* dc = beginPaint(window, &paint);
    paints.push_back(paint);
    Rect client;
    getClientRect(window, &client);
    // Bands cover the whole client area whatever part was asked for. The last may reach past the
    // bottom: a height of 95 gives ten bands, the last from 90 to 100.
    for (int top = 0; top < client.bottom; top += BAND) {
        Brush* brush = createSolidBrush(sceneColour(top));
        Rect band{0, top, client.right, top + BAND};
        fillRect(dc, &band, brush);
        deleteBrush(brush);
    }
    endPaint(window, &paint);
}

int32_t CONTRACTWNDPROC(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    messages.push_back(Logged{message, wParam, lParam});
    switch (message) {
    case WM_PAINT:
        paintScene(window);
        return 0;
    case WM_COMMAND:
        // dialogBox runs the dialog's own loop, so dialogResult is set once the dialog has ended;
        // code run through whenDialogShown still sees the old value.
        if (wParam == CMD_OPEN_DIALOG)
            dialogResult = dialogBox(&CONTRACT_RESOURCES, "ContractDLG", window, CONTRACTMSGPROC);
        if (wParam == CMD_BOX) boxResult = messageBox(window, "A message", "Contract", MB_YESNO | MB_ICONQUESTION);
        return 0;
    case WM_CLOSE:
        return 0;  // the case closes the window itself
    default:
        return defWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

// Every table is followed by its number of entries, so a second menu, accelerator table or dialog
// needs its count raised here.
const ResourceSet CONTRACT_RESOURCES = {MENUS, 1, ACCELERATORS, 1, DIALOGS, 1, nullptr, 0, nullptr, 0, nullptr, 0};

int sceneOffset = 0;
int dialogInitResult = TRUE;
int dialogResult = 0;
int boxResult = 0;

// With sceneOffset 0, y = 25 is row 2 and gives rgb(114, 144, 172); y = 15 is row 1, a header, and
// stays blue at any offset. Keep row + sceneOffset from going negative, because % keeps the sign
// and the channels would leave their ranges.
Colour sceneColour(int y) {
    int row = y / BAND;
    if (row < HEADER_ROWS) return HEADER_COLOURS[row];
    int shifted = row + sceneOffset;
    // Neighbouring rows differ in every channel, so a row out of place shows.
    return rgb(40 + (shifted * 37) % 200, 250 - (shifted * 53) % 200, 30 + (shifted * 71) % 220);
}

// A reference to the log itself, so a case can empty it with logged().clear() and count from
// there.
std::vector<Logged>& logged() { return messages; }

int countOf(uint16_t message) {
    int n = 0;
    for (const Logged& m : messages) n += m.message == message;
    return n;
}

// Takes in the dialog's WM_COMMANDs as well, such as list box notifications under DLG_LIST, since
// both procedures share the log.
std::vector<uint16_t> commandsLogged() {
    std::vector<uint16_t> ids;
    for (const Logged& m : messages)
        if (m.message == WM_COMMAND) ids.push_back(m.wParam);
    return ids;
}

std::string charsLogged() {
    std::string text;
    for (const Logged& m : messages)
        if (m.message == WM_CHAR) text.push_back(static_cast<char>(m.wParam));
    return text;
}

std::vector<PaintInfo>& paintsLogged() { return paints; }

Window* openContractWindow(int outerWidth, int outerHeight) {
    if (!isWindowClassRegistered(CLASS_NAME)) {
        WindowClass windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.proc = CONTRACTWNDPROC;
        windowClass.instance = &CONTRACT_RESOURCES;
        windowClass.cursor = CURSOR_ARROW;
        windowClass.backgroundSysColour = COLOR_WINDOW;
        windowClass.menuName = "ContractMenu";
        windowClass.className = CLASS_NAME;
        registerWindowClass(&windowClass);
    }
    Window* window = createWindow(CLASS_NAME, "Contract", WS_OVERLAPPEDWINDOW, 40, 30, outerWidth, outerHeight,
                                  nullptr, nullptr, &CONTRACT_RESOURCES, nullptr);
    showWindow(window, SHOW_NORMAL);
    // The pump comes before the clearing, so that creation, showing and the first paint are not
    // counted as the case's own.
    pump();
    messages.clear();
    paints.clear();
    return window;
}

void closeContractWindow(Window* window) {
    // The window may be null, when a case opened none, or already destroyed by the case. It has to
    // go before its class is unregistered.
    if (isWindow(window)) destroyWindow(window);
    unregisterWindowClass(CLASS_NAME, &CONTRACT_RESOURCES);
    pump();
}

}  // namespace contract

void Contract::SetUp() {
    // The reset comes first, so whatever it causes to be logged is cleared with the rest.
    contract::resetBackend();
    contract::messages.clear();
    contract::paints.clear();
    contract::sceneOffset = 0;
    contract::dialogInitResult = TRUE;
    contract::dialogResult = 0;
    contract::boxResult = 0;
}

// GoogleTest runs this even when an ASSERT ended the case early, so the window and its class do
// not reach the next case.
void Contract::TearDown() {
    contract::closeContractWindow(window);
    window = nullptr;
}
