// The in-memory machine behind the headless backend: windows, drawing
// contexts and objects, the message queue, timers, the caret and the faults.
// Internal to platform/headless; tests see it only through harness.h.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/harness.h"
#include "platform/menumodel.h"

namespace headless {

enum class WindowKind { TopLevel, Dialog, Control };

struct ClassRecord {
    std::string name;
    WindowClass info;
    std::string menuName;
};

struct ScrollBar {
    bool present;
    int minimum, maximum, position;
    bool shown() const { return present && minimum != maximum; }
};

}  // namespace headless

struct AccelTable {
    std::vector<AccelEntry> entries;
};

struct Cursor {
    CursorKind kind;
};

struct Font {
    headless::FontKind kind;
};

struct Pen {
    int style, width;
    Colour colour;
    bool deleted, stock;
};

struct Brush {
    Colour colour;
    bool deleted, stock;
};

struct Bitmap {
    const PictureTemplate* picture;
    std::string name;
    bool deleted;
};

struct Window {
    int serial;
    bool alive;
    headless::WindowKind kind;
    const headless::ClassRecord* windowClass;  // top-level windows
    WindowProc proc;
    Instance* instance;
    std::string text;
    uint32_t style;
    Window* parent;  // controls: their dialog; dialogs: their owner
    int x, y, width, height;  // outer frame: screen (top-level, dialogs) or dialog client (controls)
    bool visible, enabled;
    bool noComposition;  // top-level windows: every key comes as it is (enableKeyComposition)
    Menu* menu;
    headless::ScrollBar vertical;

    // Painting and the record.
    std::vector<Rect> invalid;
    bool eraseNeeded;
    std::vector<headless::DrawOp> ops;
    std::vector<headless::Invalidation> invalidations;
    int paints;

    // Dialogs.
    const DialogTemplate* dialogTemplate;
    std::string dialogName;
    DialogProc dialogProc;
    bool ended;
    int result;
    std::vector<Window*> controls;

    // Controls.
    ControlKind controlKind;
    int id;
    bool checked;
    std::vector<std::string> entries;
    int selected;
    int focusEntry;  // the entry under the focus frame, -1: none yet (the first)
    uint32_t textLimit;
    bool softBreaks;
    int selectionStart, selectionEnd;

    // Speech (top-level windows).
    std::vector<headless::SpokenPart> spoken;
    int spokenFocus = -1;
    std::string notice;     // the last notice told
    int noticePart = -1;    // the part it speaks for while it shows; -1: hidden
    std::string spokenView; // what the client area shows as a whole, "" unnamed
    std::vector<headless::SpeechEvent> told;
};

enum class DcKind { WindowDc, Memory, Printer };

struct Dc {
    DcKind kind;
    bool inUse;
    Window* window;  // window contexts
    bool inPaint;
    int paintNumber;
    Font* font;
    Pen* pen;
    Brush* brush;
    Bitmap* bitmap;  // memory contexts
    Colour textColour, bkColour;
    int bkMode;
    Point position;
    std::vector<Rect> clip;
    // Printers.
    int job;  // index into the print jobs, -1 before the first page
    std::string driver, device, port;
    bool documentStarted;
    AbortProc abortProc;
};

namespace headless {

struct QueuedMessage {
    Message message;
    bool input;       // user input: dropped for disabled windows
    bool control;     // Ctrl held for this key message
    int character;    // the character a WM_KEYDOWN produces, -1 for none
};

struct Timer {
    Window* window;
    uint16_t id;
    uint32_t interval;
    uint64_t due;
};

struct Fault {
    enum Kind { Write, ShortWrite, Read, ShortRead, Flush, Open, Delete, Allocation, TimerFault, Escape, DeleteObject, ListBoxAdd } kind;
    int remaining;  // calls to let pass first, plus one
    int32_t value;  // bytes written, escape code or list-box result
    std::string name;
};

struct ScriptedInput {
    enum Kind { Char, Key, KeyAt, Command, Close } kind;
    uint16_t value;  // KeyAt: the position
    bool control;
    int character = -1;  // KeyAt: what the layout types, -1 for a dead key
    LParam state = 0;    // KeyAt: KEY_SHIFT_DOWN ...
};

struct Caret {
    Window* owner;
    int hideLevel;
    int x, y, width, height;
};

// The whole machine; reset() replaces it with a fresh one.
struct Machine {
    std::string keyboardLayout;  // getKeyboardLayout
    std::vector<std::unique_ptr<ClassRecord>> classes;
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Dc>> dcs;
    std::vector<Dc*> freeDcs;
    std::vector<std::unique_ptr<Pen>> pens;
    std::vector<std::unique_ptr<Brush>> brushes;
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
    std::vector<std::unique_ptr<Menu>> menus;
    std::vector<std::unique_ptr<AccelTable>> accelTables;
    int nextSerial = 1;

    Window* mainWindow = nullptr;
    Window* focus = nullptr;
    Window* capture = nullptr;
    Cursor* cursor = nullptr;
    std::vector<Window*> dialogStack;

    std::deque<QueuedMessage> queue;
    bool quitPosted = false;
    int quitCode = 0;
    // The key message last taken from the queue, for translateMessage and
    // translateAccelerator.
    Message lastKey = {};
    bool lastKeyControl = false;
    int lastKeyCharacter = -1;
    std::deque<ScriptedInput> scriptedInput;
    Window* loopAccelWindow = nullptr;
    AccelTable* loopAccelTable = nullptr;

    std::vector<Timer> timers;
    int32_t calendarSeconds = 946684800;  // 1 January 2000 00:00:00 UTC
    uint16_t calendarMillis = 0;
    uint64_t monotonic = 0;

    Caret caret = {};
    int beeps = 0;
    bool recording = true;

    std::vector<std::pair<std::string, DialogScript>> scripts;
    std::vector<std::string> dialogsOpened;
    int scriptDepth = 0;
    uint16_t editChangeFault = 0;

    std::deque<int> answers;
    std::deque<std::function<void()>> boxActions;
    std::vector<MessageBoxRecord> boxes;

    std::vector<Fault> faults;
    int fileWrites = 0;   // writeFile calls, for tests that fail each in turn
    int fileFlushes = 0;  // flushes of files and folders
    bool failClass = false, failWindow = false, failPrinterNext = false;
    int printerFailure = 0;  // why the last createDC failed (lastPrinterFailure)

    std::map<std::string, std::string> profile;  // "section\nkey", both lower case
    std::vector<PrintJob> jobs;
    std::function<void(int)> pageEndAction;
    std::vector<std::string> systemPrinters;
    std::string defaultPrinter;  // one of systemPrinters, or empty for none
    Colour sysColours[32] = {};
    bool desktopHighContrast = false;
};

Machine& machine();

// Failures of the test (an unexpected dialog or message box, a wrong use of
// the platform by the program) go to the handler set by the test.
void reportFailure(const std::string& text);
void muteFailures(bool mute);  // while a program left over from the last test is ended

// Arms and consumes faults: true when the call being made is to fail.
bool takeFault(Fault::Kind kind, int32_t* value = nullptr, const char* name = nullptr, int32_t code = 0);

// Windows (windows.cpp).
Window* newWindow(WindowKind kind);
Rect clientRectOf(const Window* window);
Point clientOrigin(const Window* window);  // screen coordinates of the client area's corner
bool isInputMessage(uint16_t message);
std::string ownerName(const Window* window);
void destroyWindowTree(Window* window);

// The queue (queue.cpp).
void postInternal(Window* window, uint16_t message, uint16_t wParam, LParam lParam, bool input, bool control = false,
                  int character = -1);
// Takes the next message a loop would deliver: queued, then paints, then due
// timers. False when there is none. The quit message is left for the main loop
// when withQuit is false.
bool nextMessage(Message* message, bool withQuit);
void pumpNested();  // deliver until nothing is waiting, inside a dialog
void runInput();    // let the program (or the local loop) take the queued input
bool onProgramThread();
void abandonProgram();  // ends a program left waiting by the last test

// Painting (paint.cpp).
void invalidateWhole(Window* window, bool erase);
bool hasInvalid(const Window* window);
Window* windowNeedingPaint();
void paintNow(Window* window);
void resetDrawing();
Font* stockFont(FontKind kind);
Dc* printerDc();
void recordPrinterMark(Dc* dc, Op op, const std::string& text);  // StartDoc, NewFrame, EndDoc

// Dialogs (dialogs.cpp) and controls (controls.cpp).
int32_t dialogWindowProc(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int32_t controlProc(Window* control, uint16_t message, uint16_t wParam, LParam lParam);
bool handleDialogKey(const Message& message);
Window* dialogOf(Window* window);  // the dialog a window belongs to, or null
std::string editText(const Window* control, bool withSoftBreaks);
std::vector<std::string> wrapEditLines(const Window* control);
int editWrapWidth(const Window* control);
void typeIntoEdit(Window* control, const std::string& text, bool replaceAll);

// Services (services.cpp).
void fireDueTimer();
bool dueTimer(Message* message);
uint64_t nextTimerDue(uint64_t limit, bool* found);
void resetServices();

}  // namespace headless
