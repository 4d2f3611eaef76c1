// The headless message queue and the program thread. The program's entry
// point runs on a thread of its own in strict hand-off with the test: when its loop finds
// nothing to do, the test runs; each input call of the test hands control
// back until the program waits again. Only one of the two runs at a time.
#include "platform/headless/machine.h"

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace headless;

namespace headless {

namespace {

// Names the side that may run; the other side is blocked in a wait on the condition variable.
enum class Turn { Test, Program };

// State shared by the two threads. The turn is changed and waited for under the mutex; the other
// fields are mostly touched without it, which works because the side not holding the turn is
// blocked.
struct ProgramThread {
    std::mutex mutex;
    std::condition_variable changed;
    Turn turn = Turn::Test;
    std::thread thread;
    std::thread::id id;
    bool started = false;
    bool finished = false;
    bool abandoning = false;
    int exitCode = 0;
    ProgramEntry entry = nullptr;  // given by the caller, kept across resets
    Instance* resources = nullptr;
};

ProgramThread& program() {
    // Never destroyed: the thread may still be joined from an exit handler.
    static ProgramThread* state = new ProgramThread;
    return *state;
}

// Hands control over and blocks until it comes back. The wait releases the mutex so that the other
// side can run, and its predicate covers both spurious wakeups and a turn returned before the wait
// began. With Turn::Program it returns once the turn is Test again, either because the program has
// run out of input or because its entry point has returned.
void giveTurn(Turn turn) {
    ProgramThread& p = program();
    std::unique_lock<std::mutex> lock(p.mutex);
    p.turn = turn;
    p.changed.notify_all();
    Turn other = turn == Turn::Program ? Turn::Test : Turn::Program;
    p.changed.wait(lock, [&] { return p.turn == other; });
}

// True only for a caller off the program thread while the program is unfinished, which is when
// giving it the turn makes sense.
bool programWaiting() {
    ProgramThread& p = program();
    return p.started && !p.finished && !onProgramThread();
}

// Where the key message goes: the focus, or nowhere when the program has none.
Window* inputTarget() { return machine().focus; }

// Maps a character to the key that would type it, setting control for codes that need the Control
// key. Letters lose their case here, so callers carry the character separately.
uint16_t virtualKeyOf(unsigned char ch, bool* control) {
    *control = false;
    if (ch >= 'a' && ch <= 'z') return static_cast<uint16_t>(ch - 'a' + 'A');
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') return ch;
    switch (ch) {
    case 8: return VK_BACK;
    case 9: return VK_TAB;
    case 13: return VK_RETURN;
    case 27: return VK_ESCAPE;
    default: break;
    }
    if (ch >= 1 && ch <= 26) {
        *control = true;
        // Code 3, for example, gives 'A' + 3 - 1 = 'C' with control set.
        return static_cast<uint16_t>('A' + ch - 1);
    }
    return 0xDF;  // a punctuation key: never one of the function keys
}

// Finds the character a bare key press produces, or -1 for none, in which case translateMessage
// queues no WM_CHAR. Letters come out in lower case, as there is no shift state: 'C' gives 'c', or
// 3 with control.
int characterOfKey(uint16_t key, bool control) {
    if (key >= 'A' && key <= 'Z') return control ? key - 'A' + 1 : key - 'A' + 'a';
    if (control) return -1;
    if ((key >= '0' && key <= '9') || key == ' ') return key;
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) return key;
    return -1;
}

void postChar(unsigned char ch) {
    Window* target = inputTarget();
    if (!target) {
        reportFailure("a key was typed while no window has the focus");
        return;
    }
    bool control = false;
    uint16_t key = virtualKeyOf(ch, &control);
    // Only the key-down is queued; the character travels beside it until translateMessage turns it
    // into WM_CHAR. That keeps 'q' and 'Q' apart although both have the key 'Q'.
    postInternal(target, WM_KEYDOWN, key, control ? KEY_CONTROL_DOWN : 0, true, control, ch);
}

void postKeyAt(int position, int character, LParam state) {
    Window* target = inputTarget();
    if (!target) {
        reportFailure("a key was typed while no window has the focus");
        return;
    }
    // A dead key starts a composition, which takes the key.
    if (character < 0 && !target->noComposition) return;
    // Control comes from the given state and not from the character, so the flag virtualKeyOf
    // reports is discarded.
    bool control = (state & KEY_CONTROL_DOWN) != 0;
    bool ignored = false;
    // A negative character has no key to derive, so the message carries key 0 and is told apart by
    // the position in lParam.
    uint16_t key = character < 0 ? 0 : virtualKeyOf(static_cast<unsigned char>(character), &ignored);
    LParam lParam = (static_cast<LParam>(position) & KEY_POSITION_MASK) | (state & KEY_STATE_MASK);
    postInternal(target, WM_KEYDOWN, key, lParam, true, control, character);
}

void postKey(uint16_t key, bool control) {
    Window* target = inputTarget();
    if (!target) {
        reportFailure("a key was pressed while no window has the focus");
        return;
    }
    postInternal(target, WM_KEYDOWN, key, control ? KEY_CONTROL_DOWN : 0, true, control,
                 characterOfKey(key, control));
}

void postCommand(uint16_t id) {
    Machine& m = machine();
    if (!m.mainWindow || !m.mainWindow->alive) {
        reportFailure("menu command " + std::to_string(id) + " with no main window");
        return;
    }
    MenuItem* item = findMenuItem(m.mainWindow->menu, id);
    if (!item) {
        reportFailure("menu command " + std::to_string(id) + " is not in the menu");
        return;
    }
    // This is a silent no-op, unlike an id missing from the menu, which is reported as a failure.
    if (item->flags & MF_GRAYED) return;  // a grayed item cannot be chosen
    postInternal(m.mainWindow, WM_COMMAND, id, 0, true);
}

// Scripted input is taken one piece at a time, each when the loop would wait.
bool takeScriptedInput() {
    Machine& m = machine();
    if (m.scriptedInput.empty()) return false;
    // Copied before pop_front, which destroys the element in the deque.
    ScriptedInput input = m.scriptedInput.front();
    m.scriptedInput.pop_front();
    switch (input.kind) {
    case ScriptedInput::Char: postChar(static_cast<unsigned char>(input.value)); break;
    case ScriptedInput::Key: postKey(input.value, input.control); break;
    case ScriptedInput::KeyAt: postKeyAt(input.value, input.character, input.state); break;
    case ScriptedInput::Command: postCommand(input.value); break;
    case ScriptedInput::Close:
        // Posted as non-input, so it reaches the main window even when that is disabled;
        // closeWindow posts its message as input and does not.
        if (m.mainWindow && m.mainWindow->alive) postInternal(m.mainWindow, WM_CLOSE, 0, 0, false);
        break;
    }
    // True means a piece was consumed, not that a message was queued: a grayed command, for
    // instance, posts nothing. Callers therefore have to look at the queue again.
    return true;
}

// Stands in for the program's message loop on the calling thread when no program is waiting. It
// returns at WM_QUIT, or once the queue, the pending paints, the due timers and the script are
// exhausted.
void localLoop() {
    Machine& m = machine();
    Message message;
    for (;;) {
        if (!nextMessage(&message, true)) {
            if (!takeScriptedInput()) return;
            continue;
        }
        if (message.message == WM_QUIT) return;
        // Accelerators go first, so a key they take produces neither a key-down nor a character
        // for the window.
        if (translateAccelerator(m.loopAccelWindow, m.loopAccelTable, &message)) continue;
        translateMessage(&message);
        dispatchMessage(&message);
    }
}

void runProgramThread() {
    ProgramThread& p = program();
    {
        std::unique_lock<std::mutex> lock(p.mutex);
        // Holds the entry point back until startProgram has stored the thread id, without which
        // onProgramThread could answer wrongly.
        p.changed.wait(lock, [&] { return p.turn == Turn::Program; });
    }
    // Called without the mutex, because getMessage locks it again through giveTurn and std::mutex
    // is not recursive.
    int code = p.entry(p.resources, nullptr, SHOW_NORMAL);
    std::unique_lock<std::mutex> lock(p.mutex);
    p.exitCode = code;
    p.finished = true;
    // The last hand-over sets the turn directly instead of calling giveTurn, which would wait for
    // a turn that need not come and keep the thread from being joined.
    p.turn = Turn::Test;
    p.changed.notify_all();
}

}  // namespace

bool onProgramThread() {
    ProgramThread& p = program();
    // The started check matters because the id keeps its old value after abandonProgram.
    return p.started && std::this_thread::get_id() == p.id;
}

// Ends a started program and readies the state for another start. A waiting program is resumed
// with abandoning set, so getMessage reports quit and the entry point can return. It does nothing
// on the program thread, which cannot join itself.
void abandonProgram() {
    ProgramThread& p = program();
    if (!p.started || onProgramThread()) return;
    if (!p.finished) {
        p.abandoning = true;
        muteFailures(true);
        giveTurn(Turn::Program);
        muteFailures(false);
    }
    // A program that finished by itself is joined here too; assigning a new thread over a joinable
    // one in startProgram would terminate the process.
    if (p.thread.joinable()) p.thread.join();
    p.started = p.finished = p.abandoning = false;
    p.exitCode = 0;
}

// Appends to the shared queue without checking the window; nextMessage does that on removal. The
// input flag subjects the message to the disabled-window test, and control and character are kept
// for translateMessage.
void postInternal(Window* window, uint16_t message, uint16_t wParam, LParam lParam, bool input, bool control,
                  int character) {
    machine().queue.push_back(QueuedMessage{Message{window, message, wParam, lParam}, input, control, character});
}

// Fetches the next message without blocking, in a fixed order: queued messages, then quit, then
// painting, then timers. Messages whose window has died or cannot take input are dropped on the
// way.
bool nextMessage(Message* message, bool withQuit) {
    Machine& m = machine();
    while (!m.queue.empty()) {
        QueuedMessage queued = m.queue.front();
        m.queue.pop_front();
        Window* window = queued.message.window;
        if (window && !window->alive) continue;
        // Input does not reach a disabled window (the owner of a modal dialog).
        if (queued.input && window) {
            // A control is blocked by its disabled parent as well, so a click on a button in a
            // disabled window is discarded even if the button itself is enabled.
            Window* top = window->kind == WindowKind::Control ? window->parent : window;
            if (!window->enabled || (top && !top->enabled)) continue;
        }
        *message = queued.message;
        // Remembers what does not fit in Message, for translateMessage to pick up.
        if (queued.message.message == WM_KEYDOWN) {
            m.lastKey = queued.message;
            m.lastKeyControl = queued.control;
            m.lastKeyCharacter = queued.character;
        }
        return true;
    }
    // Quit waits until the queue is empty and is delivered once. Nested loops pass false, which
    // leaves the flag set for the outer loop.
    if (withQuit && m.quitPosted) {
        m.quitPosted = false;
        *message = Message{nullptr, WM_QUIT, static_cast<uint16_t>(m.quitCode), 0};
        return true;
    }
    if (Window* window = windowNeedingPaint()) {
        *message = Message{window, WM_PAINT, 0, 0};
        return true;
    }
    return dueTimer(message);
}

void pumpNested() {
    Machine& m = machine();
    Message message;
    // Once the innermost dialog has ended, what is left is for the loop outside it.
    while (!(!m.dialogStack.empty() && m.dialogStack.back()->ended) && nextMessage(&message, false)) {
        // Dialog keys are offered first; a key taken there is neither translated nor dispatched.
        if (handleDialogKey(message)) continue;
        translateMessage(&message);
        dispatchMessage(&message);
    }
}

void runInput() {
    Machine& m = machine();
    // Reached from inside a script step or the program's own handlers, the messages must be pumped
    // in place. Giving the turn to the program from its own thread would block both sides for
    // good.
    if (m.scriptDepth > 0 || onProgramThread()) {
        pumpNested();
    } else if (programWaiting()) {
        giveTurn(Turn::Program);
    } else {
        localLoop();
    }
}

}  // namespace headless

// ---------------------------------------------------------------------------
// The platform's side of the loop.

void enableKeyComposition(Window* window, bool enable) {
    if (window && window->alive && window->kind == WindowKind::TopLevel) window->noComposition = !enable;
}

bool postMessage(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    // A null window is accepted: the message is queued and returned by the loop, but
    // dispatchMessage ignores it.
    if (window && !window->alive) return false;
    postInternal(window, message, wParam, lParam, false);
    return true;
}

void postQuitMessage(int exitCode) {
    // Only a flag is set, so messages already queued, and those posted before the queue runs
    // empty, are still handled first. A later call replaces the exit code.
    machine().quitPosted = true;
    machine().quitCode = exitCode;
}

bool getMessage(Message* message) {
    ProgramThread& p = program();
    for (;;) {
        // Tested before the queue on every pass, so an abandoned program gets no further messages
        // and each new call reports quit again.
        if (p.abandoning && onProgramThread()) {
            *message = Message{nullptr, WM_QUIT, 0xFFFF, 0};
            return false;
        }
        if (nextMessage(message, true)) return message->message != WM_QUIT;
        if (takeScriptedInput()) continue;
        if (onProgramThread()) {
            // This is where the program waits. When the turn returns, the loop starts over,
            // because the test may have queued input or set abandoning.
            giveTurn(Turn::Test);
            continue;
        }
        // The program's loop runs on the test's own thread (runProgram with
        // no input left): it would wait for ever, so end it.
        reportFailure("the program waits for input and none is scripted");
        *message = Message{nullptr, WM_QUIT, 0xFFFF, 0};
        return false;
    }
}

bool peekMessage(Message* message) {
    if (!message) return false;
    // Quit is held back here and stays pending for getMessage.
    if (nextMessage(message, false)) return true;
    // What the script does next is what the user did while the job ran.
    return takeScriptedInput() && nextMessage(message, false);
}

void translateMessage(const Message* message) {
    Machine& m = machine();
    if (!message || message->message != WM_KEYDOWN) return;
    // Only the key fetched last can be translated, and only once, since the stored character is
    // reset to -1 below.
    if (message->window != m.lastKey.window || message->wParam != m.lastKey.wParam || m.lastKeyCharacter < 0) return;
    // The character comes before anything queued after its key.
    LParam where = m.lastKey.lParam & (KEY_POSITION_MASK | KEY_STATE_MASK);
    // With keys a and b both queued, pushing to the front yields key a, character a, key b. Marked
    // as input, the character is still dropped if the key's handler disables the window.
    m.queue.push_front(QueuedMessage{
        Message{message->window, WM_CHAR, static_cast<uint16_t>(m.lastKeyCharacter), where}, true,
        m.lastKeyControl, -1});
    m.lastKeyCharacter = -1;
}

int32_t dispatchMessage(const Message* message) {
    if (!message || !message->window || !message->window->alive) return 0;
    Window* window = message->window;
    if (message->message == WM_TIMER) {
        // A timer with a procedure is not part of this interface; the window gets it.
        return sendMessage(window, WM_TIMER, message->wParam, message->lParam);
    }
    if (message->message == WM_PAINT) {
        paintNow(window);
        return 0;
    }
    return sendMessage(window, message->message, message->wParam, message->lParam);
}

// ---------------------------------------------------------------------------
// The test's side.

namespace headless {

void setProgram(ProgramEntry entry, Instance* resources) {
    program().entry = entry;
    program().resources = resources;
}

// Runs the program up to its first wait for input. The result is true if it is waiting there and
// false if it has already ended or could not be started.
bool startProgram() {
    ProgramThread& p = program();
    if (!p.entry) {
        reportFailure("startProgram: no program was given to the machine (setProgram)");
        return false;
    }
    if (p.started) {
        reportFailure("startProgram: the program has already been started");
        return !p.finished;
    }
    p.started = true;
    p.finished = false;
    p.abandoning = false;
    p.thread = std::thread(runProgramThread);
    // Written while the new thread is still held at its first wait; giveTurn then releases it.
    p.id = p.thread.get_id();
    giveTurn(Turn::Program);
    return !p.finished;
}

int runProgram() {
    ProgramThread& p = program();
    if (!p.started) {
        startProgram();
        if (!p.started) return -1;  // there was no program to run
    }
    // The program takes all scripted input before it gives up the turn, so being unfinished here
    // means it wants more than was queued. It is then resumed once to let it quit.
    if (!p.finished) {
        reportFailure("the program waits for input and none is scripted");
        p.abandoning = true;
        giveTurn(Turn::Program);
    }
    return p.exitCode;
}

bool programEnded() { return program().started && program().finished; }

int exitCode() { return program().exitCode; }

void typeChar(unsigned char ch) {
    postChar(ch);
    runInput();
}

void typeText(const char* text) {
    if (!text) return;
    // Each character is handled completely before the next is posted, so a focus change caused by
    // one decides where the next goes.
    for (const char* c = text; *c; ++c) typeChar(static_cast<unsigned char>(*c));
}

void pressKey(uint16_t virtualKey, bool control) {
    postKey(virtualKey, control);
    runInput();
}

void typeKeyAt(int position, int character, LParam state) {
    postKeyAt(position, character, state);
    runInput();
}

void chooseCommand(uint16_t id) {
    postCommand(id);
    runInput();
}

bool menuCommandEnabled(uint16_t id) {
    Window* main = machine().mainWindow;
    MenuItem* item = main ? findMenuItem(main->menu, id) : nullptr;
    return item && !(item->flags & MF_GRAYED);
}

void clickClient(Window* window, int x, int y) {
    if (!window || !window->alive) {
        reportFailure("clickClient on a window that is gone");
        return;
    }
    // Posted as input, so a disabled window ignores the click. The coordinates are packed as two
    // 16-bit halves, and the focus is not moved here.
    postInternal(window, WM_LBUTTONDOWN, 0, makeLong(static_cast<uint16_t>(x), static_cast<uint16_t>(y)), true);
    runInput();
}

void closeWindow(Window* window) {
    if (!window || !window->alive) {
        reportFailure("closeWindow on a window that is gone");
        return;
    }
    postInternal(window, WM_CLOSE, 0, 0, true);
    runInput();
}

void setFocusTo(Window* window) {
    setFocus(window);
    runInput();
}

void resizeClient(Window* window, int width, int height) {
    if (!window || !window->alive) return;
    Rect client = clientRectOf(window);
    // Adds the change in client size to the outer size, so the frame keeps its thickness: an outer
    // width of 320 with a client width of 300, resized to 400, becomes 420.
    window->width += width - client.right;
    window->height += height - client.bottom;
    sendMessage(window, WM_SIZE, 0, makeLong(static_cast<uint16_t>(width), static_cast<uint16_t>(height)));
    invalidateWhole(window, true);
    runInput();
}

void pump() { runInput(); }

// Only stores the text. Each character is posted when a loop runs out of messages, and goes to the
// window that has the focus at that moment.
void queueText(const char* text) {
    if (!text) return;
    for (const char* c = text; *c; ++c)
        machine().scriptedInput.push_back(ScriptedInput{ScriptedInput::Char, static_cast<unsigned char>(*c), false});
}

void queueKey(uint16_t virtualKey, bool control) {
    machine().scriptedInput.push_back(ScriptedInput{ScriptedInput::Key, virtualKey, control});
}

void queueKeyAt(int position, int character, LParam state) {
    ScriptedInput input{ScriptedInput::KeyAt, static_cast<uint16_t>(position), false};
    input.character = character;
    input.state = state;
    machine().scriptedInput.push_back(input);
}

void queueCommand(uint16_t id) { machine().scriptedInput.push_back(ScriptedInput{ScriptedInput::Command, id, false}); }

void queueClose() { machine().scriptedInput.push_back(ScriptedInput{ScriptedInput::Close, 0, false}); }

void setMainLoopAccelerators(Window* window, AccelTable* table) {
    // Read by localLoop, which has no program code to supply its accelerator table.
    machine().loopAccelWindow = window;
    machine().loopAccelTable = table;
}

}  // namespace headless
