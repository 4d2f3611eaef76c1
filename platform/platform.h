// The one interface between Klavio and the machine: windows and messages,
// modal dialogs built from templates, menus, device contexts and drawing,
// the caret, timers, message boxes, cursors, printers and the profile.
// Two backends implement it: platform/qt (real windows) and
// platform/headless (in memory, scripted by the tests). Files, the clock and
// the run-time pieces are declared in files.h and crt.h, shared by both.
//
// Contents, in the order of the sections below:
//   Handles          Window, Dc, Font, Pen, Brush, Bitmap, Menu ...; Colour, Rect, LParam
//   Messages         WM_*, the controls' BM_/LB_/EM_ messages and notifications, SB_*, IDOK ...
//   Resources        the ResourceSet and its templates; klavioMain, findDialogTemplate, loadString
//   Windows          registerWindowClass, createWindow, sendMessage, the message loop, key composition
//   Modal dialogs    dialogBox, endDialog, the dialog items
//   Menus            checkMenuItem, enableMenuItem, getMenuState
//   Painting         beginPaint, getDC, invalidateRect, scrollWindow, the scroll bars
//   Drawing          fonts, pens, brushes, colours, text out and extents, lines, bitmaps
//   The caret        createCaret, showCaret, setCaretPos
//   Speech           what a window draws, said in words for a screen reader
//   Services         timers, the beep, message boxes, cursors, mouse capture, dialog units, keyboard layout
//   Memory           allocateBlock, freeBlock
//   Printers         createDC, escape, the profile and the default printer
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crt.h"
#include "platform/files.h"

// ---------------------------------------------------------------------------
// Handles. All are opaque; a null pointer means "none" or failure.

struct Window;   // a top-level window, a dialog or a dialog control
struct Dc;       // a device context (window, memory or printer)
struct Font;
struct Pen;
struct Brush;
struct Bitmap;
struct Menu;
struct Cursor;
struct AccelTable;
struct ResourceSet;
using Instance = const ResourceSet;  // the program's resources, like a module

using Colour = uint32_t;  // 0x00BBGGRR
constexpr Colour rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

struct Point { int x, y; };
struct Size { int cx, cy; };
struct Rect { int left, top, right, bottom; };

// Message parameters: a 16-bit word and a long. The long is wide enough to
// carry a pointer (list-box text buffers and the like).
using LParam = intptr_t;
constexpr LParam makeLong(uint16_t low, uint16_t high) {
    return static_cast<LParam>(static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16)));
}
constexpr uint16_t lowWord(LParam l) { return static_cast<uint16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
constexpr uint16_t highWord(LParam l) { return static_cast<uint16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

using WindowProc = int32_t (*)(Window* window, uint16_t message, uint16_t wParam, LParam lParam);
// Returns nonzero (TRUE) for the messages it handles, zero for the others.
using DialogProc = int (*)(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
// Printer abort procedure: nonzero to go on printing.
using AbortProc = int (*)(Dc* printer, int code);

constexpr int TRUE = 1;
constexpr int FALSE = 0;

struct Message {
    Window* window;
    uint16_t message;
    uint16_t wParam;
    LParam lParam;
};

// ---------------------------------------------------------------------------
// Messages.

constexpr uint16_t WM_CREATE = 0x0001;       // before createWindow returns
constexpr uint16_t WM_DESTROY = 0x0002;
constexpr uint16_t WM_MOVE = 0x0003;
constexpr uint16_t WM_SIZE = 0x0005;         // lParam: client width (low), height (high)
constexpr uint16_t WM_SETFOCUS = 0x0007;
constexpr uint16_t WM_KILLFOCUS = 0x0008;
constexpr uint16_t WM_SETTEXT = 0x000C;      // lParam: const char*
constexpr uint16_t WM_GETTEXT = 0x000D;      // wParam: buffer size, lParam: char*; result: length copied
constexpr uint16_t WM_GETTEXTLENGTH = 0x000E;
constexpr uint16_t WM_PAINT = 0x000F;
constexpr uint16_t WM_CLOSE = 0x0010;
constexpr uint16_t WM_QUIT = 0x0012;         // wParam: exit code
constexpr uint16_t WM_ERASEBKGND = 0x0014;
constexpr uint16_t WM_KEYDOWN = 0x0100;      // wParam: virtual key
constexpr uint16_t WM_KEYUP = 0x0101;
constexpr uint16_t WM_CHAR = 0x0102;         // wParam: character code (single byte)
constexpr uint16_t WM_INITDIALOG = 0x0110;
constexpr uint16_t WM_COMMAND = 0x0111;      // wParam: id; lParam high word: notification code
constexpr uint16_t WM_TIMER = 0x0113;        // wParam: timer id
constexpr uint16_t WM_VSCROLL = 0x0115;      // wParam: SB_ code; lParam low word: thumb position
constexpr uint16_t WM_LBUTTONDOWN = 0x0201;  // lParam: x (low), y (high), client coordinates
constexpr uint16_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint16_t WM_USER = 0x0400;

// Button control messages and notifications.
constexpr uint16_t BM_GETCHECK = WM_USER + 0;  // result: 1 checked, 0 not
constexpr uint16_t BM_SETCHECK = WM_USER + 1;  // wParam: 1 check, 0 clear
constexpr uint16_t BN_CLICKED = 0;

// List box messages, results and notifications.
constexpr uint16_t LB_ADDSTRING = WM_USER + 1;     // lParam: const char*; result: index, LB_ERR or LB_ERRSPACE
constexpr uint16_t LB_DELETESTRING = WM_USER + 3;  // wParam: index; result: entries left or LB_ERR
constexpr uint16_t LB_RESETCONTENT = WM_USER + 5;
constexpr uint16_t LB_SETCURSEL = WM_USER + 7;     // wParam: index (0xFFFF: none)
constexpr uint16_t LB_GETCURSEL = WM_USER + 9;     // result: index or LB_ERR
constexpr uint16_t LB_GETTEXT = WM_USER + 10;      // wParam: index, lParam: char*; result: length or LB_ERR
constexpr uint16_t LB_GETTEXTLEN = WM_USER + 11;
constexpr uint16_t LB_GETCOUNT = WM_USER + 12;
constexpr int32_t LB_ERR = -1;
constexpr int32_t LB_ERRSPACE = -2;
constexpr uint16_t LBN_SELCHANGE = 1;
constexpr uint16_t LBN_DBLCLK = 2;

// Edit control messages and notifications.
constexpr uint16_t EM_SETSEL = WM_USER + 1;      // lParam: start (low), end (high)
constexpr uint16_t EM_LIMITTEXT = WM_USER + 21;  // wParam: limit in bytes, 0 for the default
constexpr uint16_t EM_FMTLINES = WM_USER + 24;   // wParam: 1 = soft breaks read back as CR CR LF
// A multi-line edit control wraps at its width, and also after at most this
// many characters (after the last blank within them, or else at the limit),
// so that every line it shows is one line the program can type: a practice
// line holds 79 characters, and a text line of 79 with its line end reads
// as two, the line end alone making the second.
constexpr int EDIT_MAX_LINE_CHARS = 78;
constexpr uint16_t EN_CHANGE = 0x0300;
constexpr uint16_t EN_ERRSPACE = 0x0500;
constexpr uint16_t EN_MAXTEXT = 0x0501;

// Scroll bar codes (WM_VSCROLL wParam) and bars.
constexpr uint16_t SB_LINEUP = 0;
constexpr uint16_t SB_LINEDOWN = 1;
constexpr uint16_t SB_PAGEUP = 2;
constexpr uint16_t SB_PAGEDOWN = 3;
constexpr uint16_t SB_THUMBPOSITION = 4;
constexpr uint16_t SB_THUMBTRACK = 5;
constexpr uint16_t SB_TOP = 6;
constexpr uint16_t SB_BOTTOM = 7;
constexpr uint16_t SB_ENDSCROLL = 8;
constexpr int SB_VERT = 1;

// Dialog results of message boxes and the standard control ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Virtual keys (WM_KEYDOWN, accelerators).
constexpr uint16_t VK_BACK = 0x08;
constexpr uint16_t VK_TAB = 0x09;
constexpr uint16_t VK_RETURN = 0x0D;
constexpr uint16_t VK_ESCAPE = 0x1B;
constexpr uint16_t VK_SPACE = 0x20;
constexpr uint16_t VK_END = 0x23;
constexpr uint16_t VK_HOME = 0x24;
constexpr uint16_t VK_UP = 0x26;
constexpr uint16_t VK_DOWN = 0x28;
constexpr uint16_t VK_F1 = 0x70;
constexpr uint16_t VK_F2 = 0x71;
constexpr uint16_t VK_F3 = 0x72;

// Where a key sits, whatever the desktop's layout says it types: a key
// message (WM_KEYDOWN, and the WM_CHAR made from it) carries in its lParam
// the key's position, its scan code on a PC keyboard, which is the Linux
// evdev code (16 for the key that types q on a US keyboard, 86 for the key
// between the left Shift and Z that ISO keyboards have), 0 when the backend
// cannot tell; and what Shift, Caps Lock, Ctrl and AltGr were at the press.
constexpr LParam KEY_POSITION_MASK = 0xFF;
constexpr LParam KEY_SHIFT_DOWN = 0x100;
constexpr LParam KEY_CAPS_LOCK_ON = 0x200;
constexpr LParam KEY_CONTROL_DOWN = 0x400;
constexpr LParam KEY_ALTGR_DOWN = 0x800;
constexpr LParam KEY_STATE_MASK = KEY_SHIFT_DOWN | KEY_CAPS_LOCK_ON | KEY_CONTROL_DOWN | KEY_ALTGR_DOWN;
constexpr int keyPositionOf(LParam lParam) { return static_cast<int>(lParam & KEY_POSITION_MASK); }

// ---------------------------------------------------------------------------
// Resources: menus, accelerators, dialog templates, strings, pictures. The
// program defines one ResourceSet (resources/); whoever starts the program
// hands it to klavioMain as the instance. The backends name neither.

// Menu templates are flat lists in the manner of a resource script: a
// MF_POPUP item opens a pop-up whose items follow, up to an item with MF_END.
constexpr uint16_t MF_ENABLED = 0x0000;
constexpr uint16_t MF_UNCHECKED = 0x0000;
constexpr uint16_t MF_GRAYED = 0x0001;
constexpr uint16_t MF_CHECKED = 0x0008;
constexpr uint16_t MF_POPUP = 0x0010;
constexpr uint16_t MF_SEPARATOR = 0x0800;
constexpr uint16_t MF_END = 0x0080;       // template only: closes the current pop-up
constexpr uint16_t MF_BYCOMMAND = 0x0000;
constexpr int32_t MENU_ITEM_MISSING = -1;  // getMenuState/checkMenuItem on an unknown id

struct MenuItemTemplate {
    const char* text;  // "&Open...\tCtrl+O"; null for a separator or an END marker
    uint16_t id;
    uint16_t flags;
};
struct MenuTemplate {
    const char* name;
    const MenuItemTemplate* items;
    int itemCount;
};

constexpr uint8_t ACCEL_VIRTKEY = 0x01;  // key is a virtual key, else a character code
constexpr uint8_t ACCEL_CONTROL = 0x08;
struct AccelEntry {
    uint8_t flags;
    uint16_t key;
    uint16_t command;
};
struct AccelTemplate {
    const char* name;
    const AccelEntry* entries;
    int entryCount;
};

// Window and control styles used by the templates.
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_HSCROLL = 0x00100000;
constexpr uint32_t WS_BORDER = 0x00800000;
constexpr uint32_t WS_TABSTOP = 0x00010000;
constexpr uint32_t WS_GROUP = 0x00020000;
constexpr uint32_t DS_MODALFRAME = 0x00000080;
constexpr uint32_t ES_MULTILINE = 0x0004;
constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t LBS_NOTIFY = 0x0001;
constexpr uint32_t LBS_SORT = 0x0002;
constexpr uint32_t SS_LEFT = 0x0000;
constexpr uint32_t SS_CENTER = 0x0001;
constexpr uint32_t SS_RIGHT = 0x0002;

enum ControlKind : uint8_t {
    CONTROL_PUSHBUTTON,
    CONTROL_DEFPUSHBUTTON,
    CONTROL_RADIOBUTTON,  // automatic: a click checks it and clears the rest of its group
    CONTROL_STATIC,       // text; SS_LEFT, SS_CENTER or SS_RIGHT
    CONTROL_ICON,         // text is the icon's resource name
    CONTROL_EDIT,
    CONTROL_LISTBOX,
    CONTROL_GROUPBOX,
};

struct DialogItemTemplate {
    ControlKind kind;
    int16_t id;     // -1 for static texts that are never addressed
    const char* text;
    int16_t x, y, cx, cy;  // dialog units
    uint32_t style;        // WS_VISIBLE is implied unless WS_HIDDEN_CONTROL is given
};
constexpr uint32_t WS_HIDDEN_CONTROL = 0x00000100;  // template only: create the control hidden

struct DialogTemplate {
    const char* name;     // "NewStudentDLG"; looked up without regard to case
    const char* caption;
    uint32_t style;       // WS_CAPTION, WS_SYSMENU, DS_MODALFRAME, WS_VSCROLL ...
    int16_t x, y, cx, cy; // dialog units
    const char* fontName; // "Helv"
    int16_t pointSize;    // 8
    const DialogItemTemplate* items;
    int itemCount;
};

struct StringEntry {
    uint16_t id;
    const char* text;
};

// A 16-colour picture: width x height palette indices, one byte each, rows
// from the top; palette entries are Colour values.
struct PictureTemplate {
    const char* name;
    int width, height;
    const Colour* palette;  // 16 entries
    const uint8_t* pixels;
};

struct ResourceSet {
    const MenuTemplate* menus;
    int menuCount;
    const AccelTemplate* accelerators;
    int acceleratorCount;
    const DialogTemplate* const* dialogs;
    int dialogCount;
    const StringEntry* strings;
    int stringCount;
    const PictureTemplate* icons;
    int iconCount;
    const PictureTemplate* bitmaps;
    int bitmapCount;
};

// The program's resources and its entry point, defined by the program. The
// executable's main() (platform/qt/main.cpp) calls
// klavioMain(&KLAVIO_RESOURCES, nullptr, SHOW_NORMAL) and returns its result;
// the tests hand the two to the headless machine (headless::setProgram).
extern const ResourceSet KLAVIO_RESOURCES;
int klavioMain(Instance* instance, Instance* previousInstance, int showCommand);
// The size the user has chosen for the whole program's text and pictures, in
// percent (100, 150 or 200), from the program's settings in settingsFolder().
// The executable asks before it makes its first window, since its windows
// take their scale once, at start.
int klavioTextScale();
// The reports that the executable writes without a window, for the current
// folder: the class (REPORT_CLASS_CSV) or the RESULTS log (REPORT_RESULTS_CSV)
// as CSV into out, with what was left out or went wrong into errors, as
// lines for a terminal. Returns the exit status.
constexpr int REPORT_CLASS_CSV = 1;
constexpr int REPORT_RESULTS_CSV = 2;
int klavioReportMain(int which, FileHandle out, FileHandle errors);

const DialogTemplate* findDialogTemplate(Instance* instance, const char* name);  // case-insensitive
Menu* loadMenu(Instance* instance, const char* name);
AccelTable* loadAccelerators(Instance* instance, const char* name);
// Copies string id into buffer (at most size - 1 characters and a zero);
// returns the length, 0 when there is no such string.
int loadString(Instance* instance, uint16_t id, char* buffer, int size);
Bitmap* loadBitmap(Instance* instance, const char* name);

// ---------------------------------------------------------------------------
// Window classes and windows.

constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_BYTEALIGNWINDOW = 0x2000;

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_GRAYTEXT = 17;

enum CursorKind { CURSOR_ARROW, CURSOR_WAIT };

struct WindowClass {
    uint32_t style;
    WindowProc proc;
    Instance* instance;
    const char* iconName;       // icon resource, or null
    CursorKind cursor;
    int backgroundSysColour;    // the class background: a system colour index
    const char* menuName;       // menu resource, or null
    const char* className;
};

constexpr int SHOW_HIDE = 0;
constexpr int SHOW_NORMAL = 1;

// Returns false when the class cannot be registered (or is already registered).
bool registerWindowClass(const WindowClass* windowClass);
bool unregisterWindowClass(const char* className, Instance* instance);
bool isWindowClassRegistered(const char* className);

// Creates a top-level window. WM_CREATE reaches the window procedure before
// this returns (lParam: the creation data). Returns null on failure.
Window* createWindow(const char* className, const char* title, uint32_t style, int x, int y, int width,
                     int height, Window* parent, Menu* menu, Instance* instance, void* creationData);
bool destroyWindow(Window* window);
void showWindow(Window* window, int showCommand);
bool isWindow(Window* window);
void setWindowText(Window* window, const char* text);
int getWindowText(Window* window, char* buffer, int size);
int getWindowTextLength(Window* window);
void getClientRect(Window* window, Rect* rect);   // left and top are 0
void getWindowRect(Window* window, Rect* rect);   // outer frame, screen coordinates
void clientToScreen(Window* window, Point* point);
void moveWindowTo(Window* window, int x, int y);  // keeps the size, no repaint
// Makes a top-level window taller, now and once the window system's frame
// is known, until its client area is at least height pixels high: the
// outer size grows by what the frame and the menu bar take. A later resize
// by the user stands.
void ensureClientHeight(Window* window, int height);
Window* getParent(Window* window);
Window* setFocus(Window* window);                  // returns the window that had it
Window* getFocus();
bool enableWindow(Window* window, bool enable);

int32_t defWindowProc(Window* window, uint16_t message, uint16_t wParam, LParam lParam);
int32_t sendMessage(Window* window, uint16_t message, uint16_t wParam, LParam lParam);
bool postMessage(Window* window, uint16_t message, uint16_t wParam, LParam lParam);
void postQuitMessage(int exitCode);

// The message loop. getMessage waits for the next message of any window and
// returns false for WM_QUIT (message->wParam then holds the exit code). While
// no other message is queued it delivers WM_PAINT to windows with an invalid
// region, then WM_TIMER for due timers.
bool getMessage(Message* message);
// Takes the next message without waiting, in getMessage's order (posted
// messages, paints of invalid windows, due timers), after taking in what
// the window system has for the program; the quit message stays for the
// loop. False when nothing is there. A long job calls it between its steps
// so that its windows keep painting and it sees the user's keys.
bool peekMessage(Message* message);
// Applies the table for window: a matching key becomes WM_COMMAND with the
// entry's command, sent to window. Only the main loop calls this, so the
// accelerators do nothing while a modal dialog or message box is up.
bool translateAccelerator(Window* window, AccelTable* table, const Message* message);
void translateMessage(const Message* message);  // WM_KEYDOWN of a character key posts its WM_CHAR
// Dead keys and input methods compose the characters typed into a
// top-level window; that is the start. Turned off, no composition starts:
// every key press, a dead key's too, arrives as a WM_KEYDOWN of its own
// with its position, and a dead key's has no WM_CHAR.
void enableKeyComposition(Window* window, bool enable);
int32_t dispatchMessage(const Message* message);

// ---------------------------------------------------------------------------
// Modal dialogs. dialogBox builds the dialog from its template (dialog units
// converted with the template font's base units), sends WM_INITDIALOG, and
// runs a nested loop until endDialog; the owner and its other windows get no
// input meanwhile, but still paint and get timer messages. Esc in a dialog
// sends WM_COMMAND IDCANCEL, Enter the default push button's command; the
// close box sends WM_CLOSE. Returns the endDialog result, or -1 when the
// dialog cannot be built.

int dialogBox(Instance* instance, const char* templateName, Window* owner, DialogProc proc);
void endDialog(Window* dialog, int result);
Window* getDlgItem(Window* dialog, int id);
int getDlgCtrlId(Window* control);
int32_t sendDlgItemMessage(Window* dialog, int id, uint16_t message, uint16_t wParam, LParam lParam);
void setDlgItemText(Window* dialog, int id, const char* text);
// Copies at most size - 1 characters and a zero; returns the count copied.
int getDlgItemText(Window* dialog, int id, char* buffer, int size);

// ---------------------------------------------------------------------------
// Menus.

Menu* getMenu(Window* window);
// Returns the previous check state (MF_CHECKED or MF_UNCHECKED) or MENU_ITEM_MISSING.
int32_t checkMenuItem(Menu* menu, uint16_t id, uint16_t flags);
// Returns the previous state (MF_GRAYED or MF_ENABLED) or MENU_ITEM_MISSING.
int32_t enableMenuItem(Menu* menu, uint16_t id, uint16_t flags);
// Returns the item's flags (MF_CHECKED, MF_GRAYED ...) or MENU_ITEM_MISSING.
int32_t getMenuState(Menu* menu, uint16_t id, uint16_t flags);
int getMenuString(Menu* menu, uint16_t id, char* buffer, int size, uint16_t flags);
void drawMenuBar(Window* window);

// ---------------------------------------------------------------------------
// Painting and invalidation. Invalidating asks for WM_PAINT; drawing into a
// window context outside a paint shows its pixels at once and never causes
// a paint. A window keeps its pixels between paints.

struct PaintInfo {
    Dc* dc;
    bool erase;      // the background was erased with the class brush
    Rect paintRect;  // bounding box of the region being painted
};

Dc* beginPaint(Window* window, PaintInfo* paint);  // clip: the invalid region; validates it
void endPaint(Window* window, PaintInfo* paint);
Dc* getDC(Window* window);                         // clip: the whole client area
int releaseDC(Window* window, Dc* dc);
void invalidateRect(Window* window, const Rect* rect, bool erase);  // null: the whole client area
void validateRect(Window* window, const Rect* rect);
void updateWindow(Window* window);                 // sends WM_PAINT now if anything is invalid
// Moves the pixels of the client area by (dx, dy) within clip (null: the
// client area), invalidates the strip that is uncovered, and moves the
// caret with them. scroll is the part to move (null: all of it).
void scrollWindow(Window* window, int dx, int dy, const Rect* scroll, const Rect* clip);

// Scroll bars of a window itself (the dialogs' vertical bar). A range of
// 0..0 hides the bar.
void setScrollRange(Window* window, int bar, int minimum, int maximum, bool redraw);
int setScrollPos(Window* window, int bar, int position, bool redraw);  // returns the old position
int getScrollPos(Window* window, int bar);
void getScrollRange(Window* window, int bar, int* minimum, int* maximum);

// ---------------------------------------------------------------------------
// Device contexts and drawing objects. A fresh window context holds the
// system font, a black 1-pixel pen, a white brush, black text, a white
// opaque background and the window's clip.

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int PS_SOLID = 0;
constexpr int SYSTEM_FONT = 13;
constexpr int OEM_FIXED_FONT = 10;
constexpr uint32_t SRCCOPY = 0x00CC0020;

struct TextMetrics {
    int height;            // ascent + descent
    int ascent;
    int descent;
    int internalLeading;
    int externalLeading;
    int aveCharWidth;
    int maxCharWidth;
};

Font* getStockFont(int which);  // SYSTEM_FONT or OEM_FIXED_FONT; never deleted
Pen* createPen(int style, int width, Colour colour);
Brush* createSolidBrush(Colour colour);
bool deletePen(Pen* pen);      // false when the pen cannot be deleted
bool deleteBrush(Brush* brush);
bool deleteBitmap(Bitmap* bitmap);

Font* selectFont(Dc* dc, Font* font);      // each returns the object it replaces
Pen* selectPen(Dc* dc, Pen* pen);
Brush* selectBrush(Dc* dc, Brush* brush);
Bitmap* selectBitmap(Dc* dc, Bitmap* bitmap);  // memory contexts only
Colour setTextColour(Dc* dc, Colour colour);   // each returns the previous value
Colour setBkColour(Dc* dc, Colour colour);
int setBkMode(Dc* dc, int mode);
Colour getSysColour(int index);
// Whether the desktop asks programs for high contrast (its theme or its
// colours say so), as it stands when asked.
bool isDesktopHighContrast();

// Text is single-byte: ANSI (Latin-1) in the system font, code page 437 in
// the OEM font. The point (x, y) is the top-left corner of the text cell.
bool textOut(Dc* dc, int x, int y, const char* text, int length);
// Expands tabs at the given stops (pixels from origin); with no stops, one
// every 8 average character widths. Returns the extent: width (low word), height (high word).
int32_t tabbedTextOut(Dc* dc, int x, int y, const char* text, int length, int tabCount, const int* tabStops,
                      int tabOrigin);
Size getTextExtent(Dc* dc, const char* text, int length);
bool getTextMetrics(Dc* dc, TextMetrics* metrics);
bool rectangle(Dc* dc, int left, int top, int right, int bottom);  // outlined with the pen, filled with the brush
void fillRect(Dc* dc, const Rect* rect, Brush* brush);
Point moveTo(Dc* dc, int x, int y);  // returns the previous position
bool lineTo(Dc* dc, int x, int y);
int excludeClipRect(Dc* dc, int left, int top, int right, int bottom);
Dc* createCompatibleDC(Dc* dc);
bool deleteDC(Dc* dc);
bool stretchBlt(Dc* dest, int x, int y, int width, int height, Dc* source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, uint32_t rop);

// ---------------------------------------------------------------------------
// The caret (one for the whole program, owned by a window).

bool createCaret(Window* window, Bitmap* shape, int width, int height);  // null shape: a solid bar; starts hidden
void destroyCaret();
void showCaret(Window* window);
void hideCaret(Window* window);
void setCaretPos(int x, int y);

// ---------------------------------------------------------------------------
// Speech: what a window draws itself, said in words for a screen reader.
// A top-level window or a dialog holds numbered parts (0 up to ACCESSIBLE_PARTS - 1),
// each with a role, a name and a description; a text part also has text
// and a caret, a table rows of cells, a key its selected mark, a pane a
// value. The Qt backend hands them to the desktop's accessibility; the
// headless one records them for the tests. Saying again what a part already
// says changes nothing and tells nobody, so a painter may say what it draws
// on every paint. Texts are Latin-1 like the program's own.

enum AccessibleRole : uint8_t {
    ACCESSIBLE_NONE,   // no such part (what removing one leaves)
    ACCESSIBLE_TEXT,   // read-only text with a caret: a practice text, a page of lines
    ACCESSIBLE_LABEL,  // a figure or line of text, said by its name
    ACCESSIBLE_PANE,   // a status-bar pane: its name is what it shows
    ACCESSIBLE_TABLE,  // a chart: rows of cells under column headings
    ACCESSIBLE_KEY,    // a key of a keyboard picture, which may be selected
};
constexpr int ACCESSIBLE_PARTS = 64;
constexpr int ACCESSIBLE_NAME_SIZE = 160;         // names and descriptions are cut to this less one
constexpr int ACCESSIBLE_TABLE_CELLS = 128;       // headings and cells together

// Gives the part its role and name; ACCESSIBLE_NONE removes it. A part
// that changes role starts afresh (no text, caret 0, nothing selected).
void setAccessiblePart(Window* window, int part, AccessibleRole role, const char* name);
void setAccessibleDescription(Window* window, int part, const char* description);
void setAccessibleText(Window* window, int part, const char* text, int length);
// The caret of a text part: the offset of the character it stands before.
// Each move is told (a screen reader speaks the character there).
void setAccessibleCaret(Window* window, int part, int offset);
// The caret and the description that goes with its new place, as one
// change: a move is told alone (a reader speaks the character there and
// reads the description when it asks). A description that changes with
// the caret standing (a key that did not go) is told as a change and also
// shown as a notice, which readers speak as it shows; the notice goes when
// the part's caret or description next changes, or the part goes.
void setAccessibleCaretDescribed(Window* window, int part, int offset, const char* description);
// The same with the description written by describe (into a buffer of
// size characters, terminated) only when it is wanted: at once where a
// reader listens or the caret stands, else when a reader first asks. It
// describes the program's state as it stands then, which must not change
// before the part's next change.
typedef void (*AccessibleDescriber)(char* description, int size);
void setAccessibleCaretDescribedBy(Window* window, int part, int offset, AccessibleDescriber describe);
void setAccessibleSelected(Window* window, int part, bool selected);
void setAccessibleValue(Window* window, int part, int value);  // a pane's figure
// A table part's cells: the column headings, then rows of columns cells.
void setAccessibleTable(Window* window, int part, int rows, int columns, const char* const* cells);
// The part that holds the keyboard focus while the window has it; -1: none.
void setAccessibleFocus(Window* window, int part);
// Names what the client area shows as a whole ("" or null: nothing): the
// view then holds the parts other than panes. While no part holds the
// focus, a reader comes to the named view itself and reads its name and
// its labels; each new name is told as the focus moving there.
void setAccessibleView(Window* window, const char* name);
// Removes the parts numbered from first on.
void removeAccessibleParts(Window* window, int first);

// ---------------------------------------------------------------------------
// Timers, the beep, message boxes, the cursor and mouse capture.

uint16_t setTimer(Window* window, uint16_t id, uint16_t milliseconds);  // 0 on failure
bool killTimer(Window* window, uint16_t id);

void messageBeep(unsigned type);  // 0: the standard beep

constexpr uint16_t MB_OK = 0x0000;
constexpr uint16_t MB_OKCANCEL = 0x0001;
constexpr uint16_t MB_YESNO = 0x0004;
constexpr uint16_t MB_ICONSTOP = 0x0010;
constexpr uint16_t MB_ICONQUESTION = 0x0020;
constexpr uint16_t MB_ICONEXCLAMATION = 0x0030;
constexpr uint16_t MB_ICONINFORMATION = 0x0040;
constexpr uint16_t MB_BUTTON_MASK = 0x000F;
constexpr uint16_t MB_ICON_MASK = 0x00F0;
// A modal message box. A null caption shows "Error". A null owner is
// allowed. Returns IDOK, IDCANCEL, IDYES or IDNO.
int messageBox(Window* owner, const char* text, const char* caption, uint16_t flags);

Cursor* loadCursor(CursorKind kind);
Cursor* setCursor(Cursor* cursor);  // returns the cursor that was set
// A modal dialog or message box ends the capture: the windows behind it are
// disabled, and a disabled window loses it. Over the box the pointer is the arrow.
Window* setCapture(Window* window);
void releaseCapture();

// Dialog base units: horizontal (low word) and vertical (high word), pixels.
int32_t getDialogBaseUnits();

// The desktop's keyboard layout as XKB names it, the first layout and its
// variant ("us", "fr", "de", "us(dvorak)"); empty when it cannot be told.
// Returns the length copied (at most size - 1 characters and a zero).
int getKeyboardLayout(char* buffer, int size);

// ---------------------------------------------------------------------------
// Movable memory blocks: the program's only allocations (edit and history
// buffers). Returns null when the memory cannot be had.

void* allocateBlock(uint32_t size);
void freeBlock(void* block);

// ---------------------------------------------------------------------------
// Printers and the profile.

constexpr int STARTDOC = 10;         // in: the document name (count includes the zero)
constexpr int NEWFRAME = 1;          // ends a page
constexpr int ENDDOC = 11;
constexpr int SETABORTPROC = 9;      // in: the AbortProc
constexpr int GETPHYSPAGESIZE = 12;  // out: a Point (x: width, y: height) in device units
constexpr int ABORTDOC = 2;          // stops the document: nothing of it is put out
constexpr int SP_APPABORT = -2;      // the result once the abort procedure has stopped the job

// Creates a printer context from the driver, device and port of the profile.
// The driver "pdf" writes a PDF file named by the port (relative names in
// the current directory); any other driver prints on the system's printer
// whose name is the device name. Null when the driver or the printer is
// not there. A new context holds the printer's default font. The PDF goes
// to a new file beside the port's, which replaces it only when the document
// ends with every byte written and flushed; a port that checkWriteTarget
// refuses (a link, a folder, a read-only file) makes no context.
Dc* createDC(const char* driver, const char* device, const char* port, const void* initData);
// Why the last createDC made no context: the WriteTarget that refused the
// PDF's file, or PRINTER_NOT_THERE for a driver or printer that is not there.
constexpr int PRINTER_NOT_THERE = 0;
int lastPrinterFailure();
// The printing escapes; > 0 is success. STARTDOC fails while a document is
// started, NEWFRAME and ENDDOC while none is. NEWFRAME and ENDDOC ask the
// abort procedure (code 0) first, and a job it stops is over (SP_APPABORT).
// ABORTDOC stops a started document the same way; an earlier PDF stays.
int escape(Dc* dc, int code, int inCount, const void* in, void* out);

// Reads an entry of the program's profile (section "windows", key "device"
// and the like). Copies the default when there is no such entry; an entry
// that is there but empty gives the empty value. On the Qt backend the
// profile is the file named by KLAVIO_PROFILE, else win.ini in
// $XDG_CONFIG_HOME/klavio (or ~/.config/klavio); the headless one keeps it
// in memory for the tests.
int getProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size);
// The printer that stands in when the profile names none, as a "device"
// value (device, driver and port separated by commas): the system's default
// printer, else the "pdf" driver writing pdfFile. Returns the length.
int getDefaultPrinter(const char* pdfFile, char* buffer, int size);
