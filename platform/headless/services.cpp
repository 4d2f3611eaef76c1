// Headless services: the caret, timers on the test's clock, the beep,
// message boxes answered from the test's queue, cursors and capture, memory
// blocks, bitmaps, printer contexts that record their pages, and the profile.
#include "platform/headless/machine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>


using namespace headless;

namespace {

// Both cursors live for the whole run. loadCursor hands out their addresses, so two loads of the
// same kind give the same pointer and no cursor has to be freed.
Cursor ARROW = {CURSOR_ARROW};
Cursor WAIT = {CURSOR_WAIT};

// Changes only the bytes A to Z, whatever the locale, and leaves others as they are. The profile's
// writer and its reader both pass names through here, and that is what makes their lookups ignore
// case.
std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The answer used when the test's queue holds none that fits: Yes for a Yes/No box, OK for any
// other set of buttons.
int firstButton(uint16_t flags) {
    switch (flags & MB_BUTTON_MASK) {
    case MB_YESNO: return IDYES;
    default: return IDOK;
    }
}

// A button set not listed here accepts any answer, so messageBox reports a mismatch only for the
// three sets it knows.
bool isButtonOf(uint16_t flags, int answer) {
    switch (flags & MB_BUTTON_MASK) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    default: return true;
    }
}

// Moves the timer clock and the calendar together and fires nothing itself. The calendar's
// milliseconds stay below 1000 by carrying: 900 plus 250 gives 1150, so one second is added and
// 150 stay.
void advanceBy(uint32_t milliseconds) {
    Machine& m = machine();
    m.monotonic += milliseconds;
    uint32_t total = m.calendarMillis + milliseconds;
    m.calendarSeconds += static_cast<int32_t>(total / 1000);
    m.calendarMillis = static_cast<uint16_t>(total % 1000);
}

}  // namespace

namespace headless {

void resetServices() { machine().cursor = &ARROW; }

// The earliest due timer, if it is due now.
bool dueTimer(Message* message) {
    Machine& m = machine();
    Timer* next = nullptr;
    for (Timer& timer : m.timers) {
        // A timer is due at its exact time, not one tick later.
        if (m.monotonic < timer.due) continue;
        // The strict comparison lets the timer set first win when two are due at the same moment.
        if (!next || timer.due < next->due) next = &timer;
    }
    if (!next) return false;
    // The next due time counts from now, not from the missed one, so a late timer gives one
    // message instead of a burst. With an interval of 100, due at 100 and taken at 350, it is next
    // due at 450.
    next->due = m.monotonic + next->interval;
    *message = Message{next->window, WM_TIMER, next->id, 0};
    return true;
}

// The first due time up to limit, for advanceClock to stop at.
uint64_t nextTimerDue(uint64_t limit, bool* found) {
    *found = false;
    // With no timer in range the result is just the limit, which looks the same as a timer due
    // exactly then. Callers must look at found to tell them apart.
    uint64_t best = limit;
    for (const Timer& timer : machine().timers) {
        if (timer.due > limit) continue;
        if (!*found || timer.due < best) {
            best = timer.due;
            *found = true;
        }
    }
    return best;
}

// Walks the clock from one due time to the next, so that each handler sees the time its timer was
// due. From 0 with a timer of 100, an advance of 250 stops at 100 and 200 and ends at 250.
void advanceClock(uint32_t milliseconds) {
    Machine& m = machine();
    uint64_t target = m.monotonic + milliseconds;
    for (;;) {
        bool found = false;
        uint64_t due = nextTimerDue(target, &found);
        if (!found) break;
        // An overdue timer has a due time behind the clock. The clock then stays where it is, and
        // the unsigned subtraction cannot wrap.
        if (due > m.monotonic) advanceBy(static_cast<uint32_t>(due - m.monotonic));
        runInput();
        bool stillDue = false;
        // If the earliest due time is unchanged after the input has run, another turn would find
        // the same timer again and the loop would not end. The rest of the time then passes in one
        // step.
        if (nextTimerDue(m.monotonic, &stillDue) == due && stillDue) break;  // nobody takes timers now
    }
    // The clock may already be at the target, or past it if something run above moved it too, so
    // only a remaining distance is added.
    if (target > m.monotonic) advanceBy(static_cast<uint32_t>(target - m.monotonic));
    runInput();
}

CaretState caret() {
    const Caret& c = machine().caret;
    // A caret shows only with an owner and a hide level of zero. The position and size are
    // reported even when it is hidden.
    return CaretState{c.owner, c.owner && c.hideLevel == 0, c.x, c.y, c.width, c.height};
}

int beepCount() { return machine().beeps; }

bool timerRunning(Window* window, uint16_t id) {
    for (const Timer& timer : machine().timers)
        if (timer.window == window && timer.id == id) return true;
    return false;
}

Cursor* currentCursor() { return machine().cursor; }

CursorKind cursorKind(Cursor* cursor) { return cursor ? cursor->kind : CURSOR_ARROW; }

Window* captureWindow() { return machine().capture; }

Window* mainWindow() { return machine().mainWindow; }

std::string windowTitle(Window* window) { return window ? window->text : ""; }

// Answers are used in the order they were queued, one for each box, and may be queued before the
// box comes up or by an action that runs inside it.
void answerMessageBox(int answer) { machine().answers.push_back(answer); }
void whenMessageBox(std::function<void()> action) { machine().boxActions.push_back(std::move(action)); }

// This is the live list, not a copy: a later box may move its elements, and clearMessageBoxes
// empties it.
const std::vector<MessageBoxRecord>& messageBoxes() { return machine().boxes; }

void clearMessageBoxes() { machine().boxes.clear(); }

void setProfileString(const std::string& section, const std::string& key, const std::string& value) {
    // The line break keeps the two names apart, so section "ab" with key "c" is not the same entry
    // as section "a" with key "bc".
    machine().profile[lower(section) + "\n" + lower(key)] = value;
}

const std::vector<PrintJob>& printJobs() { return machine().jobs; }

}  // namespace headless

// ---------------------------------------------------------------------------
// The caret.

bool createCaret(Window* window, Bitmap*, int width, int height) {
    if (!window || !window->alive) return false;
    Caret& c = machine().caret;
    c.owner = window;
    // A new caret starts hidden once, so it takes one showCaret to make it visible. The position
    // is left from before until setCaretPos is called.
    c.hideLevel = 1;
    c.width = width;
    c.height = height;
    return true;
}

// Having no owner is what marks the caret as gone. showCaret and hideCaret then do nothing until
// another is created.
void destroyCaret() { machine().caret.owner = nullptr; }

void showCaret(Window* window) {
    Caret& c = machine().caret;
    // Hides nest: after two hides it takes two shows. The level stops at zero, so extra shows are
    // not saved up against a later hide. A null window stands for whichever window owns the caret.
    if (c.owner && (window == nullptr || window == c.owner) && c.hideLevel > 0) --c.hideLevel;
}

void hideCaret(Window* window) {
    Caret& c = machine().caret;
    if (c.owner && (window == nullptr || window == c.owner)) ++c.hideLevel;
}

void setCaretPos(int x, int y) {
    Caret& c = machine().caret;
    c.x = x;
    c.y = y;
}

// ---------------------------------------------------------------------------
// Timers and the beep.

uint16_t setTimer(Window* window, uint16_t id, uint16_t milliseconds) {
    Machine& m = machine();
    // The fault is asked for last, so a call with a bad window fails before it and does not reach
    // takeFault.
    if (!window || !window->alive || takeFault(Fault::TimerFault)) return 0;
    // An interval of zero would make dueTimer set the timer due again at the very same moment, and
    // it would never stop being due. One millisecond is the least.
    uint32_t interval = milliseconds ? milliseconds : 1;
    // Setting a timer that already runs restarts it with the new interval. So a window has at most
    // one timer for each id, and killTimer needs to remove only one.
    for (Timer& timer : m.timers) {
        if (timer.window == window && timer.id == id) {
            timer.interval = interval;
            timer.due = m.monotonic + interval;
            // Zero is the answer for failure, so a timer with id 0 reports 1. It is still kept and
            // delivered under id 0.
            return id ? id : 1;
        }
    }
    m.timers.push_back(Timer{window, id, interval, m.monotonic + interval});
    return id ? id : 1;
}

bool killTimer(Window* window, uint16_t id) {
    auto& timers = machine().timers;
    auto found = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == window && t.id == id; });
    if (found == timers.end()) return false;
    timers.erase(found);
    return true;
}

void messageBeep(unsigned) { ++machine().beeps; }

// ---------------------------------------------------------------------------
// Message boxes: recorded and answered at once, but the focus leaves the
// program's window and comes back as it does around a real box.

int messageBox(Window* owner, const char* text, const char* caption, uint16_t flags) {
    Machine& m = machine();
    MessageBoxRecord box;
    box.text = text ? text : "";
    // The record keeps whether a caption was passed, because the default put in below would
    // otherwise look like one the program chose.
    box.captionGiven = caption != nullptr;
    box.caption = caption ? caption : "Error";
    box.flags = flags;
    box.owner = owner;
    // The name is taken now, while the owner is still there to be asked; the action below may
    // destroy it.
    box.ownerName = ownerName(owner);
    if (!m.boxActions.empty()) {
        // The action leaves the queue before it runs, so a second box opened from inside it takes
        // the next action and not this one again.
        std::function<void()> action = std::move(m.boxActions.front());
        m.boxActions.pop_front();
        action();
    }
    // The answers are looked at after the action, which may itself have queued the one for this
    // box.
    if (m.answers.empty()) {
        reportFailure("message box \"" + box.text + "\" came up with no answer waiting");
        box.answer = firstButton(flags);
    } else {
        box.answer = m.answers.front();
        m.answers.pop_front();
        if (!isButtonOf(flags, box.answer)) {
            reportFailure("message box \"" + box.text + "\" has no button for the answer " + std::to_string(box.answer));
            box.answer = firstButton(flags);
        }
    }
    // Recorded only once answered, so a box opened from inside the action stands before this one
    // in the list.
    m.boxes.push_back(box);
    m.capture = nullptr;  // the box disables the windows behind it, which lose the capture
    Window* focus = m.focus;
    if (focus) {
        setFocus(nullptr);
        // The handlers for the lost focus may have closed or disabled the window, and then the
        // focus stays nowhere.
        if (focus->alive && focus->enabled) setFocus(focus);
    }
    return box.answer;
}

// ---------------------------------------------------------------------------
// Cursor, capture, dialog units, memory.

Cursor* loadCursor(CursorKind kind) { return kind == CURSOR_WAIT ? &WAIT : &ARROW; }

// Returns the cursor it replaces, so that a caller can put it back after a wait.
Cursor* setCursor(Cursor* cursor) {
    Machine& m = machine();
    Cursor* old = m.cursor;
    m.cursor = cursor;
    return old;
}

Window* setCapture(Window* window) {
    Machine& m = machine();
    Window* old = m.capture;
    m.capture = window;
    return old;
}

void releaseCapture() { machine().capture = nullptr; }

int32_t getDialogBaseUnits() { return makeLong(DIALOG_UNIT_X, DIALOG_UNIT_Y); }

int getKeyboardLayout(char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const std::string& layout = machine().keyboardLayout;
    // One byte is kept for the ending zero, which the result does not count. A buffer of 5 takes
    // at most 4 characters.
    int count = std::min(static_cast<int>(layout.size()), size - 1);
    std::memcpy(buffer, layout.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

void headless::setKeyboardLayout(const std::string& layout) { machine().keyboardLayout = layout; }

void* allocateBlock(uint32_t size) {
    if (takeFault(Fault::Allocation)) return nullptr;
    // malloc may answer null for a size of zero, which a caller would take for a failure, so at
    // least one byte is asked for.
    return std::malloc(size ? size : 1);
}

void freeBlock(void* block) { std::free(block); }

Bitmap* loadBitmap(Instance* instance, const char* name) {
    if (!instance || !name) return nullptr;
    for (int i = 0; i < instance->bitmapCount; ++i) {
        const PictureTemplate& picture = instance->bitmaps[i];
        if (!picture.name || compareNoCase(picture.name, name) != 0) continue;
        Machine& m = machine();
        // Each load makes a new bitmap that the machine owns. It points at the picture in the
        // instance's table, so that table must outlive it.
        m.bitmaps.push_back(std::make_unique<Bitmap>(Bitmap{&picture, picture.name, false}));
        return m.bitmaps.back().get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Printers and the profile.

namespace {

bool isSystemPrinter(const char* device) {
    for (const std::string& name : machine().systemPrinters)
        if (compareNoCase(name.c_str(), device) == 0) return true;
    return false;
}

}  // namespace

void headless::whenPageEnds(std::function<void(int)> action) { machine().pageEndAction = std::move(action); }

void headless::addSystemPrinter(const std::string& name, bool isDefault) {
    Machine& m = machine();
    m.systemPrinters.push_back(name);
    if (isDefault) m.defaultPrinter = name;
}

Dc* createDC(const char* driver, const char* device, const char* port, const void*) {
    Machine& m = machine();
    // Set before any check, so that the early returns leave a reason behind. A system printer that
    // opens leaves it set too: the value tells something only after a null result.
    m.printerFailure = PRINTER_NOT_THERE;
    // The forced failure serves one call and then switches itself off.
    if (m.failPrinterNext) {
        m.failPrinterNext = false;
        return nullptr;
    }
    if (!driver || !driver[0]) return nullptr;
    if (compareNoCase(driver, "pdf") == 0) {
        // Nothing is written, but the port is checked as the Qt backend does:
        // a folder, a device, a link or a read-only file there makes no context.
        if (!port || !port[0]) return nullptr;
        m.printerFailure = checkWriteTarget(port);
        if (m.printerFailure != WRITE_TARGET_FREE) return nullptr;
    } else if (!device || !isSystemPrinter(device)) {
        return nullptr;
    }
    Dc* dc = printerDc();
    dc->driver = driver;
    dc->device = device ? device : "";
    dc->port = port ? port : "";
    return dc;
}

int lastPrinterFailure() { return machine().printerFailure; }

int getDefaultPrinter(const char* pdfFile, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const std::string& name = machine().defaultPrinter;
    // The form is device, driver, port. With "Laser" as the default the text is "Laser,printer,",
    // and without one "PDF,pdf," and the file. The driver word is what createDC chooses by.
    std::string value = name.empty() ? "PDF,pdf," + std::string(pdfFile ? pdfFile : "") : name + ",printer,";
    size_t count = std::min<size_t>(value.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

int escape(Dc* dc, int code, int, const void* in, void* out) {
    // Zero means the call was not taken at all, while -1 below means that it came in the wrong
    // state or lacked its output.
    if (!dc || !dc->inUse || dc->kind != DcKind::Printer) return 0;
    if (takeFault(Fault::Escape, nullptr, nullptr, code)) return 0;
    // As on a real print engine, a job that the abort procedure stops is
    // over: nothing after it ends a page or the document.
    auto abandoned = [dc] {
        // The procedure stops the job by returning zero. With none set, a job is not stopped this
        // way.
        if (!dc->abortProc || dc->abortProc(dc, 0)) return false;
        dc->documentStarted = false;
        return true;
    };
    switch (code) {
    case STARTDOC:
        if (dc->documentStarted) return -1;
        dc->documentStarted = true;
        recordPrinterMark(dc, Op::StartDoc, in ? static_cast<const char*>(in) : "");
        return 1;
    case NEWFRAME:
        if (!dc->documentStarted) return -1;
        // Asked before the mark is recorded, so a page on which the job was stopped does not count
        // as ended.
        if (abandoned()) return SP_APPABORT;
        recordPrinterMark(dc, Op::NewFrame, "");
        // The action runs after the mark, so it finds the record already brought up to date. The
        // number it gets is one less than the entries in pages: 2 when there are 3.
        if (machine().pageEndAction)
            machine().pageEndAction(static_cast<int>(machine().jobs[static_cast<size_t>(dc->job)].pages.size()) - 1);
        return 1;
    case ENDDOC:
        if (!dc->documentStarted) return -1;
        if (abandoned()) return SP_APPABORT;
        dc->documentStarted = false;
        recordPrinterMark(dc, Op::EndDoc, "");
        return 1;
    // Ends the job without asking the abort procedure and without an EndDoc mark.
    case ABORTDOC:
        if (!dc->documentStarted) return -1;
        dc->documentStarted = false;
        return 1;
    case SETABORTPROC:
        // A null pointer takes the procedure away again.
        dc->abortProc = reinterpret_cast<AbortProc>(const_cast<void*>(in));
        return 1;
    case GETPHYSPAGESIZE:
        if (!out) return -1;
        *static_cast<Point*>(out) = Point{2550, 3300};
        return 1;
    default:
        return 0;
    }
}

int getProfileString(const char* section, const char* key, const char* defaultValue, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const auto& profile = machine().profile;
    auto found = profile.find(lower(section ? section : "") + "\n" + lower(key ? key : ""));
    // An entry that is there but empty wins over the default, which serves only for a missing key.
    const char* value = found != profile.end() ? found->second.c_str() : (defaultValue ? defaultValue : "");
    // Cut to fit with its ending zero: "Hello" in a buffer of 4 becomes "Hel", and the result is
    // 3.
    size_t count = std::min<size_t>(std::strlen(value), static_cast<size_t>(size - 1));
    std::memcpy(buffer, value, count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
