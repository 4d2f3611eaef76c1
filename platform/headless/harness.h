// The test side of the headless backend: fixed metrics, scripted input,
// scripted dialogs and message boxes, a record of every drawing operation,
// a settable clock and injectable faults. Only tests and benchmarks include
// this; the program sees nothing but platform/platform.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace headless {

// ---------------------------------------------------------------------------
// Fixed metrics.
//
// System font: height 16 (ascent 13, descent 3), external leading 2, so a
// text line is 18 pixels; widths by character: 4 for " .,:;'!|il", 10 for
// "MWmw@", 7 for every other byte; average 7, maximum 10.
// OEM fixed font: every byte 8 wide, height 12, external leading 0.
// Dialog base units: 8 horizontal, 16 vertical. Screen 1024 x 768.
// A window with a caption has a 4-pixel frame, a 20-pixel caption and, with
// a menu, a 20-pixel menu bar: client = outer width - 8, outer height - 48.
// A dialog's client = outer width - 8, outer height - 28.
// A vertical scroll bar takes 16 pixels of the client width while it shows
// (a range other than 0..0; a window with WS_VSCROLL starts at 0..100).
// An edit control wraps at its width less 2 pixels of border on each side
// (WS_BORDER) and less the scroll bar (WS_VSCROLL); it wraps only when it is
// multi-line without horizontal scrolling.
// Printer (the "pdf" driver, or a system printer added below): default font height 40,
// external leading 8, maximum width 30, average 20 (every byte 20 wide);
// physical page 2550 x 3300.
constexpr int SYSTEM_FONT_HEIGHT = 16;
constexpr int SYSTEM_FONT_LEADING = 2;
constexpr int OEM_CELL_WIDTH = 8;
constexpr int OEM_CELL_HEIGHT = 12;
constexpr int DIALOG_UNIT_X = 8;
constexpr int DIALOG_UNIT_Y = 16;
constexpr int FRAME = 4;
constexpr int CAPTION = 20;
constexpr int MENU_BAR = 20;
constexpr int SCROLL_BAR = 16;
constexpr int EDIT_BORDER = 2;
int systemCharWidth(unsigned char c);
// The desktop's keyboard layout as getKeyboardLayout gives it; none to start with.
void setKeyboardLayout(const std::string& layout);
void setSysColour(int index, Colour colour);  // e.g. COLOR_GRAYTEXT 0 for a monochrome display
void setDesktopHighContrast(bool on);         // the desktop's theme asks for high contrast

// ---------------------------------------------------------------------------
// The machine. reset() gives a fresh one: no windows, classes, timers or
// caret, an empty queue and record, clock at 1 January 2000 00:00:00.000
// UTC (local time is UTC) and the monotonic clock at 0, rand back at its
// start, no faults, the process number 4242, an empty profile, no folder of
// delivered data files, and the current directory a new empty temporary
// folder (removed at the next reset). A program left running by the last
// test is ended first. Handles from before a reset stay safe to pass (the
// windows are gone, the contexts released). Every test calls it first.
void reset();
std::string currentFolder();

// Test failures (an unexpected dialog or message box, a dialog left open,
// the loop waiting for input with none scripted) are reported here; the
// GoogleTest glue sets it to ADD_FAILURE. The default prints and aborts.
void setFailureHandler(std::function<void(const std::string&)> handler);

// ---------------------------------------------------------------------------
// Input. Each call queues the input, then runs the queue as the program's
// main loop would: accelerators, translation, dispatch, paints, due timers.
// Input goes to the window with the focus (the main window once shown; a
// dialog's first control while a dialog is up); typing with no focus fails
// the test. Input for a disabled window (the owner of an open dialog) is
// dropped. Called from a dialog script, the input runs in that dialog's loop.
// A dialog or a message box takes the focus from the program's window
// (WM_KILLFOCUS) and gives it back when it goes (WM_SETFOCUS).

// The program the machine runs: an entry point with a backend main's call
// (the instance, no previous instance, SHOW_NORMAL) and the resources it gets
// as its instance. The caller that links the program gives it; the backend
// names nothing of the program. It is no state of the machine, so reset()
// keeps it; starting with none given fails the test.
using ProgramEntry = int (*)(Instance* instance, Instance* previousInstance, int showCommand);
void setProgram(ProgramEntry entry, Instance* resources);

// Runs the program's entry point to its end (until WM_QUIT) and returns its
// exit code; input queued before the call is consumed by its loop.
// Use queue* to script the input before calling it. A program still waiting
// for input when the script is used up fails the test and is ended.
int runProgram();
// Scripted input, taken one piece at a time whenever the program's loop
// would otherwise wait (by runProgram, startProgram or any later input).
void queueText(const char* text);
void queueKey(uint16_t virtualKey, bool control = false);
void queueKeyAt(int position, int character, LParam state = 0);  // as typeKeyAt
void queueCommand(uint16_t id);
void queueClose();  // WM_CLOSE to the main window

// Starts the program: its entry point's steps up to its message loop, which then
// runs as the queue empties each time input is given below. The program's
// loop is suspended (not ended) when the queue is empty.
// Returns false when start-up ended the program (see exitCode()).
bool startProgram();
bool programEnded();
int exitCode();

void typeChar(unsigned char ch);          // WM_KEYDOWN / WM_CHAR to the focus
void typeText(const char* text);          // one typeChar per byte
void pressKey(uint16_t virtualKey, bool control = false);  // F2, F3, Ctrl+O ...
// A key at a place of the keyboard (its position, as key messages carry it)
// with KEY_SHIFT_DOWN, KEY_CAPS_LOCK_ON ... in state, typing character as
// the desktop's layout gives it; -1 for a dead key, which a window that
// composes takes in silence (the composition waits for the next key).
void typeKeyAt(int position, int character, LParam state = 0);
void chooseCommand(uint16_t id);          // a menu item (refused when it is grayed: returns nothing)
bool menuCommandEnabled(uint16_t id);
void clickClient(Window* window, int x, int y);  // WM_LBUTTONDOWN
void closeWindow(Window* window);         // the close box: WM_CLOSE
void setFocusTo(Window* window);          // null: the program loses the focus
void resizeClient(Window* window, int width, int height);  // WM_SIZE and a full invalidation
void advanceClock(uint32_t milliseconds); // fires the timers that fall due, in order
void pump();                              // run the queue until it is empty
// With no program started (tests of the backend with windows of their own),
// the input calls run a loop on the test's thread; it applies this table
// for this window as the program's main loop would.
void setMainLoopAccelerators(Window* window, AccelTable* table);

// ---------------------------------------------------------------------------
// The clock (both the calendar and the monotonic clock move together).
void setCalendarClock(int32_t seconds, uint16_t milliseconds);
void setMonotonicMillis(uint64_t millis);

// ---------------------------------------------------------------------------
// Dialogs. A script is registered, before the action that opens the dialog,
// for the next dialog of that template name (without regard to case); it
// runs once the dialog has been initialised and shown (its first paint is
// done) and acts on it like a user; every action runs what it caused before
// it returns. If the dialog is still open when the script returns and the
// queue is empty, the test fails with the dialog's name and the dialog is
// ended with -1. A dialog that opens with no script waiting fails the test
// the same way. A dialog that ends while it is initialised never shows and
// takes no script. Acting on a dialog once it has ended fails the test.

class DialogDriver {
public:
    explicit DialogDriver(Window* dialog);
    Window* window() const;
    const std::string& name() const;   // template name as registered
    std::string caption() const;
    void click(int id);                 // push or radio button (radio: checks it, group cleared)
    void pressEnter();                  // the default button
    void pressEscape();                 // IDCANCEL
    void close();                       // the close box: WM_CLOSE
    void setText(int id, const std::string& text);  // type into an edit field (replaces)
    std::string text(int id) const;                 // control text
    bool isChecked(int id) const;
    bool isVisible(int id) const;
    bool isOpen() const;
    std::vector<std::string> listEntries(int id) const;  // in list order
    int selectedIndex(int id) const;
    void selectEntry(int id, int index);                 // LBN_SELCHANGE
    void selectEntry(int id, const std::string& text);   // first entry with this text
    void doubleClickEntry(int id, int index);            // LBN_DBLCLK
    void scroll(uint16_t code, int thumbPosition = 0);   // WM_VSCROLL on the dialog
    int scrollPos() const;
    void scrollRange(int* minimum, int* maximum) const;
    void repaint();                                      // invalidate all and paint now
    Rect clientRect() const;
    Rect controlRect(int id) const;  // pixels, dialog client coordinates
    // The edit control's soft line breaks at the headless wrap width: the
    // text wraps at word boundaries so that no line is wider than its
    // control's client width in the system font (see editWrapWidth).
    std::vector<std::string> editLines(int id) const;

private:
    Window* control(int id, const char* action) const;  // fails the test when closed or missing
    Window* readControl(int id) const;
    void settle() const;  // runs what the action queued, inside the dialog's loop
    void pressKey(uint16_t key);
    void notifyList(Window* list, uint16_t code);
    Window* dialog_;
};
using DialogScript = std::function<void(DialogDriver&)>;
void onDialog(const std::string& templateName, DialogScript script);
// Names of the dialogs opened so far, in order.
const std::vector<std::string>& dialogsOpened();
// Set for an edit control's notifications: make the next text change report
// EN_ERRSPACE (or EN_MAXTEXT) to the dialog instead of taking place.
void failNextEditChange(uint16_t notification);
// The width at which edit control id of the dialog wraps its lines.
int editWrapWidth(Window* dialog, int id);

// ---------------------------------------------------------------------------
// Message boxes. Each box shown takes the next answer registered; a box with
// no answer waiting fails the test with its text and is answered with its
// first button. Every box is recorded.

struct MessageBoxRecord {
    std::string text;
    std::string caption;   // "Error" when none was given
    bool captionGiven;
    uint16_t flags;        // MB_ buttons | MB_ icon
    Window* owner;
    std::string ownerName; // "main", a dialog's template name, or "" for none
    int answer;
};
void answerMessageBox(int answer);  // IDOK, IDCANCEL, IDYES, IDNO; queued in order
// Runs action when the next message box comes up, before it takes its
// answer: what another program might do while this one waits for the user.
void whenMessageBox(std::function<void()> action);
const std::vector<MessageBoxRecord>& messageBoxes();
void clearMessageBoxes();

// ---------------------------------------------------------------------------
// What was drawn. Every drawing operation on a window (or printer) context
// is recorded with the context state at that moment.

enum class Op {
    Text,        // textOut
    TabbedText,  // tabbedTextOut (text holds the raw string with its tabs)
    Rectangle,
    Line,        // from (x, y) to (x2, y2)
    FillRect,
    Erase,       // the class background painted by beginPaint
    StretchBlt,  // bitmap name in text
    Scroll,      // scrollWindow: dx in x2, dy in y2, area in (x, y, right, bottom)
    NewFrame,    // printer: end of a page
    StartDoc,    // printer: document name in text
    EndDoc,
};

enum class FontKind { System, Oem, Printer };

struct DrawOp {
    Op op;
    int x, y, x2, y2;          // rectangle/line/blt corners; text: top-left in x, y
    int right, bottom;         // bounds of what was drawn (text: its extent)
    std::string text;
    FontKind font;
    Colour textColour, bkColour;
    int bkMode;
    Colour penColour;
    int penWidth;
    Colour brushColour;
    bool inPaint;              // drawn during beginPaint..endPaint
    int paintNumber;           // which paint of this window (1, 2 ...), 0 outside paints
    bool visible;              // some part lies inside the clip region
    Rect clipBox;              // bounding box of the clip region
    std::vector<int> tabStops; // TabbedText only
};
const std::vector<DrawOp>& drawOps(Window* window);
void clearDrawOps();  // all windows
// Frees the windows that were destroyed and that nothing refers to any more,
// and forgets the names of the dialogs opened and every window's record of
// invalidations and of what it told a screen reader, so that a long scripted
// session keeps only what is alive; returns how many windows went. Any later use of a freed window by the
// program is then a use after free that the address sanitizer reports.
size_t forgetRecords();
void recordDrawing(bool on);  // off: nothing is recorded (benchmarks)
// Texts drawn (Text and TabbedText) with some part visible, in order.
std::vector<std::string> textsDrawn(Window* window);
int paintCount(Window* window);

// Invalidations asked for, in order (whole client area as its rectangle).
struct Invalidation {
    Rect rect;
    bool erase;
};
const std::vector<Invalidation>& invalidations(Window* window);
void clearInvalidations();

struct CaretState {
    Window* owner;  // null: no caret
    bool visible;
    int x, y, width, height;
};
CaretState caret();

int beepCount();
bool timerRunning(Window* window, uint16_t id);
Cursor* currentCursor();
CursorKind cursorKind(Cursor* cursor);
// A message box or a modal dialog takes the capture away, as disabling the
// windows behind it does on a real desktop.
Window* captureWindow();

// Windows, by what they are.
Window* mainWindow();  // the first top-level window created
Window* activeDialog();  // innermost open dialog, or null
std::string windowTitle(Window* window);
std::vector<uint16_t> menuItems();  // every item id of the main window's menu, in order (0 for separators)
struct MenuEntry {
    int depth;       // 0 for the menu bar's pop-ups
    std::string text;
    uint16_t id;     // 0 for pop-ups and separators
    uint16_t flags;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED
};
std::vector<MenuEntry> menuStructure();  // the whole menu, depth first

// ---------------------------------------------------------------------------
// Speech: what the program said of a window for a screen reader (the parts
// of platform.h's speech section), and each change it told, in order.
struct SpokenPart {
    AccessibleRole role;  // ACCESSIBLE_NONE: no part of this number
    std::string name, description, text;
    int caret;
    bool selected;
    bool hasValue;
    int value;
    int rows, columns;
    std::vector<std::string> cells;  // the column headings, then row by row
};
std::vector<SpokenPart> spokenParts(Window* window);  // indexed by part number
const SpokenPart* spokenPart(Window* window, int part);  // null when there is none
int spokenFocus(Window* window);
// The notice of a key that did not go, while it shows (the part's
// description when it was told); "" when none shows.
std::string spokenNotice(Window* window);
std::string spokenView(Window* window);  // the client area's name, "" for none
// Notice: a notice showed (part: the text part it speaks for);
// NoticeHidden: it went, as that part moved on. View: a newly named view
// was told as the focus (part -1, text: its name).
enum class Told { Part, Name, Description, Text, Caret, Selected, Value, Table, Focus, Removed, Notice, NoticeHidden, View };
struct SpeechEvent {
    Told what;
    int part;
    int caret;         // Caret: the new offset
    std::string text;  // Notice: what it says; View: the name
};
const std::vector<SpeechEvent>& speechEvents(Window* window);
int speechEventCount(Window* window, Told what);
void clearSpeechEvents();  // all windows

// ---------------------------------------------------------------------------
// Printers and the profile.
void setProfileString(const std::string& section, const std::string& key, const std::string& value);
struct PrintedPage {
    std::vector<DrawOp> ops;
};
struct PrintJob {
    std::string document;
    std::vector<PrintedPage> pages;  // the page in progress at ENDDOC counts as the last
    bool ended;
    std::string driver, device, port;  // as createDC was given them
};
// A job is recorded from its first escape or drawing on; lines sent while
// no document is started are recorded all the same.
const std::vector<PrintJob>& printJobs();
// The texts put on a page (textOut and tabbedTextOut), in order, with their
// top-left corner and right edge.
struct PrintedLine {
    int x, y, right;
    std::string text;
    bool tabbed;
};
std::vector<PrintedLine> printedLines(const PrintedPage& page);
// Runs action each time a page ends (NEWFRAME, after the abort procedure
// let the job go on), with the number of pages ended so far in that job:
// what the user or another program does while the report prints.
void whenPageEnds(std::function<void(int pagesEnded)> action);
// The machine's printers. A fresh machine has none, so getDefaultPrinter
// falls back to the "pdf" driver. createDC takes a driver other than "pdf"
// only for a device name added here (compared without regard to case).
void addSystemPrinter(const std::string& name, bool isDefault = false);

// ---------------------------------------------------------------------------
// Faults. Each arms one failure of the next matching call (count calls from
// now: 1 is the next one).
void failWrite(int nth = 1);               // writeFile returns -1 and writes nothing
void failShortWrite(int nth, uint32_t bytesWritten);  // writes only part
void failRead(int nth = 1);                // readFile or readFileAt returns -1 and reads nothing
void failShortRead(int nth, uint32_t bytesRead);  // reads only part (the rest stays unread)
void failFlush(int nth = 1);               // flushFile, or the folder flush of a create or replace, fails
// Calls made since the last reset: writeFile calls and flushes (of files and
// of folders), so that a test can fail each one in turn.
int fileWriteCalls();
int fileFlushCalls();
void failOpen(const std::string& name, int nth = 1);  // openFile / openFoundFile / openTextFile of that name
void failDelete(const std::string& name, int nth = 1);  // deleteFile / deleteFileRef of that name
void failAllocation(int nth = 1);          // allocateBlock returns null
void failTimer(int nth = 1);               // setTimer returns 0
void failClassRegistration();
void failWindowCreation();
void failPrinter();                         // createDC returns null
void failEscape(int code, int nth = 1);     // escape(code) returns 0
void failDeleteObject(int nth = 1);         // deletePen / deleteBrush returns false
void failListBoxAdd(int32_t result, int nth = 1);  // LB_ADDSTRING returns LB_ERR or LB_ERRSPACE
void clearFaults();

}  // namespace headless
