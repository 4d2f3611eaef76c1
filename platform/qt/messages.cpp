// The program's one message queue and its loops: posted messages first, then
// the quit message, then paints of invalid windows, then due timers; while
// none is there, Qt's event loop runs until something arrives.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// Everything the program reacts to comes out of takeMessage, one message at a time, for
// getMessage, peekMessage and runModalLoop alike. When it has nothing, waitForEvents sleeps in a
// Qt loop, which wake ends for a posted message, a quit, a timeout or an invalid window. The
// caller then passes the message to translateMessage, which may put a character in front of the
// queue, and to dispatchMessage, which reaches the window's procedure through sendMessage. All of
// this shares the variables below without a lock, so it belongs on one thread.
std::deque<Message> queue;
// A flag, not an entry in the queue: several quits merge into one WM_QUIT carrying the last code.
bool quitPending = false;
uint16_t quitCode = 0;
// The innermost loop that waitForEvents is running, null when there is none.
QEventLoop* activeLoop = nullptr;
// Calls of takeMessage, fruitless ones too, since the last wait or the last turn given to Qt.
int servedWithoutWaiting = 0;

// Qt's own events (input, exposure, the caret's blink) are handled while the
// loop waits; a long run of messages must not starve them.
constexpr int MESSAGES_BEFORE_QT_EVENTS = 32;
// A timer of 0 ms would fire on every pass of Qt's loop.
constexpr int SHORTEST_TIMER_MS = 10;

// Allocated singly, because the timeout handler keeps the record's address while the vector grows
// and shrinks.
struct TimerRecord {
    Window* window;
    uint16_t id;
    QTimer* timer;
    bool due;  // timeouts since the last WM_TIMER coalesce into one
};
std::vector<TimerRecord*> timers;

TimerRecord* findTimer(Window* window, uint16_t id) {
    for (TimerRecord* t : timers)
        if (t->window == window && t->id == id) return t;
    return nullptr;
}

// The record must be in the list. Deleting the QTimer also ends its connection, so the handler
// cannot run on a deleted record.
void removeTimer(TimerRecord* t) {
    timers.erase(std::find(timers.begin(), timers.end(), t));
    t->timer->stop();
    delete t->timer;
    delete t;
}

Window* windowNeedingPaint() {
    for (Window* w : liveWindows())
        if (wantsPaint(w)) return w;
    return nullptr;
}

// One of Qt's loops for each depth of waiting (a dialog's loop waits inside
// the main one), made the first time: waiting for the next key makes none.
int waitDepth = 0;

QEventLoop* loopAt(int depth) {
    // Never destroyed, so no loop is torn down while the program exits.
    static std::vector<QEventLoop*>& loops = *new std::vector<QEventLoop*>;
    while (static_cast<int>(loops.size()) <= depth) loops.push_back(new QEventLoop);
    return loops[static_cast<size_t>(depth)];
}

void waitForEvents() {
    // Shown before sleeping, or what was just drawn would stay unseen until the next event.
    showDrawnPixels();
    // A loop already running cannot be run again: the outermost wait takes loop 0, a wait begun
    // inside it loop 1.
    QEventLoop* loop = loopAt(waitDepth++);
    QEventLoop* outer = activeLoop;
    activeLoop = loop;
    loop->exec();
    activeLoop = outer;
    --waitDepth;
    servedWithoutWaiting = 0;
}

}  // namespace

void wake() {
    // Ending the wait promises no message; the caller looks through all the sources again.
    if (activeLoop) activeLoop->quit();
}

void post(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    if (window && !isLive(window)) return;  // its widgets are being taken down
    queue.push_back(Message{window, message, wParam, lParam});
    wake();
}

bool takeMessage(Message* message) {
    // After 32 calls without a wait, the 33rd lets Qt handle its events first and the count starts
    // again at 0.
    if (++servedWithoutWaiting > MESSAGES_BEFORE_QT_EVENTS) {
        servedWithoutWaiting = 0;
        showDrawnPixels();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (!queue.empty()) {
        *message = queue.front();
        queue.pop_front();
        return true;
    }
    if (quitPending) {
        quitPending = false;
        *message = Message{nullptr, WM_QUIT, quitCode, 0};
        return true;
    }
    // The window stays invalid until beginPaint or validateRect clears its region, so a procedure
    // that does neither is sent WM_PAINT again.
    if (Window* w = windowNeedingPaint()) {
        *message = Message{w, WM_PAINT, 0, 0};
        return true;
    }
    for (TimerRecord* t : timers) {
        if (!t->due) continue;
        // Cleared before delivery, so a timeout during the handling counts as a new one.
        t->due = false;
        *message = Message{t->window, WM_TIMER, t->id, 0};
        return true;
    }
    return false;
}

// done is asked before every message and every wait; firstIdle runs at most once, when the
// messages first run out.
void runModalLoop(const std::function<bool()>& done, const std::function<void()>& firstIdle) {
    ModalPointer pointer;
    bool idleSeen = false;
    while (!done()) {
        Message message;
        if (takeMessage(&message)) {
            if (message.message == WM_QUIT) {
                // The outer loop must still see it.
                quitPending = true;
                quitCode = message.wParam;
                return;
            }
            translateMessage(&message);
            dispatchMessage(&message);
            continue;
        }
        if (!idleSeen) {
            idleSeen = true;
            if (firstIdle) {
                firstIdle();
                // firstIdle may have posted a message or finished the loop. With no loop active
                // its wake did nothing, so waiting now could sleep past it.
                continue;
            }
        }
        if (anyIdleHook()) continue;
        waitForEvents();
    }
}

void killTimersOf(Window* window) {
    // Backwards, because removeTimer closes the gap: only records already looked at change their
    // index.
    for (size_t i = timers.size(); i-- > 0;)
        if (timers[i]->window == window) removeTimer(timers[i]);
}

void purgeMessagesOf(Window* window) {
    queue.erase(std::remove_if(queue.begin(), queue.end(), [window](const Message& m) { return m.window == window; }),
                queue.end());
}

}  // namespace qtb

using namespace qtb;

// False means WM_QUIT, with the exit code in wParam, or a null message.
bool getMessage(Message* message) {
    if (!message) return false;
    for (;;) {
        if (takeMessage(message)) return message->message != WM_QUIT;
        // A true answer from a hook skips the wait. The top-level hook is asked here only, not in
        // modal loops.
        if (topLevelIdleHook() || anyIdleHook()) continue;
        waitForEvents();
    }
}

// Never waits. At a quit it answers false although *message has been overwritten.
bool peekMessage(Message* message) {
    if (!message) return false;
    showDrawnPixels();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (!takeMessage(message)) return false;
    if (message->message != WM_QUIT) return true;
    quitPending = true;  // the loop must still see it
    quitCode = message->wParam;
    return false;
}

// Calls the procedure at once, past the queue, and returns its result.
int32_t sendMessage(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    if (!isLive(window)) return 0;
    if (message == WM_PAINT) ++window->paintMessages;
    switch (window->kind) {
    case Kind::TopLevel:
        if (window->windowClass->data.proc) return window->windowClass->data.proc(window, message, wParam, lParam);
        return defWindowProc(window, message, wParam, lParam);
    case Kind::Dialog: {
        int handled = window->dialogProc ? window->dialogProc(window, message, wParam, lParam) : FALSE;
        // Zero means not handled, so a dialog procedure cannot itself answer 0: the default's
        // answer is returned instead.
        if (handled) return handled;
        return defaultDialogProc(window, message, wParam, lParam);
    }
    case Kind::Control:
        return controlProc(window, message, wParam, lParam);
    }
    return 0;
}

bool postMessage(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    if (window && !isLive(window)) return false;
    post(window, message, wParam, lParam);
    return true;
}

void postQuitMessage(int exitCode) {
    quitPending = true;
    // Only the low 16 bits survive: -1 becomes 65535.
    quitCode = static_cast<uint16_t>(exitCode);
    wake();
}

int32_t dispatchMessage(const Message* message) {
    // The window may have been destroyed after its message was taken.
    if (!message || !isLive(message->window)) return 0;
    return sendMessage(message->window, message->message, message->wParam, message->lParam);
}

void translateMessage(const Message* message) {
    if (!message || message->message != WM_KEYDOWN) return;
    // The field holds the character plus one, so that 0 can mean a key without a character: 98
    // gives WM_CHAR 97.
    LParam code = (message->lParam >> KEY_CHAR_SHIFT) & KEY_CHAR_MASK;
    if (code == 0) return;
    // Ahead of everything else, so characters keep the order of their keys.
    queue.push_front(Message{message->window, WM_CHAR, static_cast<uint16_t>(code - 1),
                             message->lParam & (KEY_POSITION_MASK | KEY_STATE_MASK)});
}

bool translateAccelerator(Window* window, AccelTable* table, const Message* message) {
    if (!table || !message || !isLive(window)) return false;
    bool key = message->message == WM_KEYDOWN;
    if (!key && message->message != WM_CHAR) return false;
    bool control = (message->lParam & KEY_CONTROL_DOWN) != 0;
    for (const AccelEntry& entry : table->entries) {
        bool virtualKey = (entry.flags & ACCEL_VIRTKEY) != 0;
        // Entries with ACCEL_VIRTKEY match key presses, the others match characters; Control is
        // compared for the first kind only. The first match wins.
        if (virtualKey != key || entry.key != message->wParam) continue;
        if (virtualKey && ((entry.flags & ACCEL_CONTROL) != 0) != control) continue;
        sendMessage(window, WM_COMMAND, entry.command, makeLong(0, 1));
        return true;
    }
    return false;
}

uint16_t setTimer(Window* window, uint16_t id, uint16_t milliseconds) {
    if (!isLive(window)) return 0;
    TimerRecord* t = findTimer(window, id);
    if (!t) {
        t = new TimerRecord{window, id, new QTimer, false};
        t->timer->setTimerType(Qt::PreciseTimer);
        // A timeout only marks the record; takeMessage makes the WM_TIMER when its turn comes.
        QObject::connect(t->timer, &QTimer::timeout, [t] {
            t->due = true;
            wake();
        });
        timers.push_back(t);
    }
    // Setting a timer again restarts it and drops a timeout not yet delivered.
    t->due = false;
    // 0 and 5 both become 10 ms; 50 stays 50.
    t->timer->start(std::max<int>(milliseconds, SHORTEST_TIMER_MS));
    // 0 means failure, so id 0 is answered with 1; the record and its messages keep 0.
    return id != 0 ? id : 1;
}

bool killTimer(Window* window, uint16_t id) {
    TimerRecord* t = findTimer(window, id);
    if (!t) return false;
    // A timeout still due goes with the record, so no WM_TIMER follows.
    removeTimer(t);
    return true;
}
