// Headless window classes and windows: creation with the fixed frame
// metrics, focus, texts, geometry, and the synchronous sending of messages
// to window, dialog and control procedures.
#include "platform/headless/machine.h"

#include <algorithm>
#include <cstring>

using namespace headless;

namespace headless {

// The machine owns every window, and destroying one only clears alive. The memory stays until
// forgetRecords, so a pointer to a closed window can still be looked at before then.
Window* newWindow(WindowKind kind) {
    Machine& m = machine();
    auto window = std::make_unique<Window>();
    window->serial = m.nextSerial++;
    window->alive = true;
    window->kind = kind;
    window->enabled = true;
    window->selected = -1;
    window->focusEntry = -1;
    window->textLimit = 32767;
    m.windows.push_back(std::move(window));
    return m.windows.back().get();
}

namespace {

// The caption style is more than one bit and shares one with the plain border, so the whole mask
// has to match. Testing for any bit would give bordered windows a caption.
bool hasCaption(const Window* window) { return (window->style & WS_CAPTION) == WS_CAPTION; }

// The non-client parts: left/right frame, the top (frame, caption, menu bar)
// and the bottom frame.
void frameOf(const Window* window, int* side, int* top, int* bottom) {
    *side = *top = *bottom = 0;
    // A control has no frame here, so its client area is its full rectangle.
    if (window->kind == WindowKind::Control) return;
    // A dialog gets the captioned frame whatever its style says.
    if (window->kind == WindowKind::Dialog || hasCaption(window)) {
        *side = FRAME;
        *bottom = FRAME;
        *top = FRAME + CAPTION + (window->menu ? MENU_BAR : 0);
    } else if (window->style & WS_BORDER) {
        *side = *top = *bottom = 1;
    }
}

ClassRecord* findClass(const char* name) {
    if (!name) return nullptr;
    // Names match without regard to case, for registering, creating and unregistering alike.
    for (auto& record : machine().classes)
        if (compareNoCase(record->name.c_str(), name) == 0) return record.get();
    return nullptr;
}

}  // namespace

Rect clientRectOf(const Window* window) {
    int side, top, bottom;
    frameOf(window, &side, &top, &bottom);
    int width = window->width - 2 * side - (window->vertical.shown() ? SCROLL_BAR : 0);
    int height = window->height - top - bottom;
    // A window smaller than its own frame gets an empty client area, never a negative one.
    return Rect{0, 0, std::max(width, 0), std::max(height, 0)};
}

Point clientOrigin(const Window* window) {
    int side, top, bottom;
    frameOf(window, &side, &top, &bottom);
    Point point = {window->x + side, window->y + top};
    // A control's position counts from its parent's client area, while other windows stand in
    // screen coordinates. With the parent's client origin at (104, 70), a control at (10, 20)
    // starts at (114, 90). Nested controls add up through the recursion.
    if (window->kind == WindowKind::Control && window->parent) {
        Point parent = clientOrigin(window->parent);
        point.x += parent.x;
        point.y += parent.y;
    }
    return point;
}

bool isInputMessage(uint16_t message) {
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_LBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK;
}

std::string ownerName(const Window* window) {
    if (!window) return "";
    // Asked first, so the main window is called "main" whatever its title has become.
    if (window == machine().mainWindow) return "main";
    if (window->kind == WindowKind::Dialog) return window->dialogName;
    // A control answers with the name of the window it sits in, however deep it is nested.
    if (window->kind == WindowKind::Control && window->parent) return ownerName(window->parent);
    return window->text;
}

void destroyWindowTree(Window* window) {
    Machine& m = machine();
    if (!window || !window->alive) return;
    // The controls go first, while their parent is still alive and can answer them.
    for (Window* control : window->controls) destroyWindowTree(control);
    // Sent while the window still counts as alive, because most calls ignore a dead one and the
    // handler could no longer read its texts or its client area.
    sendMessage(window, WM_DESTROY, 0, 0);
    window->alive = false;
    window->visible = false;
    window->invalid.clear();
    std::vector<SpokenPart>().swap(window->spoken);  // a window that is gone says nothing
    // The focus is simply dropped: the window is already dead, so it gets no WM_KILLFOCUS, and no
    // other window is chosen in its place.
    if (m.focus == window) m.focus = nullptr;
    if (m.capture == window) m.capture = nullptr;
    if (m.caret.owner == window) m.caret.owner = nullptr;
    // A timer left behind would go on producing WM_TIMER for a window that is gone.
    m.timers.erase(std::remove_if(m.timers.begin(), m.timers.end(), [window](const Timer& t) { return t.window == window; }),
                   m.timers.end());
    for (auto it = m.queue.begin(); it != m.queue.end();) {
        // erase gives back the element after the removed one, so the iterator moves on by itself
        // only when nothing was taken out.
        it = it->message.window == window ? m.queue.erase(it) : it + 1;
    }
}

}  // namespace headless

// ---------------------------------------------------------------------------
// Classes.

bool registerWindowClass(const WindowClass* windowClass) {
    Machine& m = machine();
    // Like the other forced failures, this one is used up by a single call.
    if (m.failClass) {
        m.failClass = false;
        return false;
    }
    // A second class under the same name is refused, even when only the case differs.
    if (!windowClass || !windowClass->className || !windowClass->proc || findClass(windowClass->className)) return false;
    auto record = std::make_unique<ClassRecord>();
    record->name = windowClass->className;
    record->info = *windowClass;
    record->menuName = windowClass->menuName ? windowClass->menuName : "";
    // The copied structure still points at the caller's strings, so both pointers are turned to
    // the record's own copies. The record is allocated by itself and stays put when the list
    // grows. A missing menu name stays null, which createWindow tests for.
    record->info.className = record->name.c_str();
    record->info.menuName = windowClass->menuName ? record->menuName.c_str() : nullptr;
    m.classes.push_back(std::move(record));
    return true;
}

bool unregisterWindowClass(const char* className, Instance*) {
    Machine& m = machine();
    ClassRecord* record = findClass(className);
    if (!record) return false;
    // A class in use cannot go: its living windows still refer to the record.
    for (auto& window : m.windows)
        if (window->alive && window->windowClass == record) return false;
    // Windows of the class may be gone but still be looked at by the test.
    for (auto& window : m.windows)
        if (window->windowClass == record) window->windowClass = nullptr;
    m.classes.erase(std::find_if(m.classes.begin(), m.classes.end(), [record](auto& r) { return r.get() == record; }));
    return true;
}

bool isWindowClassRegistered(const char* className) { return findClass(className) != nullptr; }

// ---------------------------------------------------------------------------
// Windows.

Window* createWindow(const char* className, const char* title, uint32_t style, int x, int y, int width, int height,
                     Window* parent, Menu* menu, Instance* instance, void* creationData) {
    Machine& m = machine();
    if (m.failWindow) {
        m.failWindow = false;
        return nullptr;
    }
    ClassRecord* record = findClass(className);
    if (!record) return nullptr;
    Window* window = newWindow(WindowKind::TopLevel);
    window->windowClass = record;
    window->proc = record->info.proc;
    window->instance = instance;
    window->text = title ? title : "";
    window->style = style;
    window->parent = parent;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    // A window made visible at once does not get the focus here, and a later showWindow finds it
    // visible already and does not give it either.
    window->visible = (style & WS_VISIBLE) != 0;
    window->menu = menu;
    // The class's menu serves only when the caller passed none. It has to be in place before the
    // client area is worked out, because a menu bar lowers its top.
    if (!window->menu && record->info.menuName) window->menu = loadMenu(record->info.instance, record->info.menuName);
    window->vertical = ScrollBar{(style & WS_VSCROLL) != 0, 0, (style & WS_VSCROLL) ? 100 : 0, 0};
    // The first window becomes the main one before WM_CREATE, so a message box that comes up
    // during creation already names its owner "main".
    if (!m.mainWindow) m.mainWindow = window;
    invalidateWhole(window, true);
    // A result of -1 refuses the window. It is then taken down in the usual way, WM_DESTROY
    // included, and the caller gets null.
    if (sendMessage(window, WM_CREATE, 0, reinterpret_cast<LParam>(creationData)) == -1) {
        destroyWindowTree(window);
        // destroyWindowTree leaves this pointer alone. Unless it is cleared, the next window
        // created could not become the main one.
        if (m.mainWindow == window) m.mainWindow = nullptr;
        return nullptr;
    }
    // Worked out only now, since WM_CREATE may have changed the menu or the scroll bar. WM_SIZE
    // carries the client size, not that of the whole window.
    Rect client = clientRectOf(window);
    sendMessage(window, WM_SIZE, 0, makeLong(static_cast<uint16_t>(client.right), static_cast<uint16_t>(client.bottom)));
    sendMessage(window, WM_MOVE, 0, 0);
    return window;
}

bool destroyWindow(Window* window) {
    if (!window || !window->alive) return false;
    destroyWindowTree(window);
    return true;
}

void showWindow(Window* window, int showCommand) {
    if (!window || !window->alive) return;
    bool show = showCommand != SHOW_HIDE;
    bool wasVisible = window->visible;
    window->visible = show;
    // Hiding a control changes only its flag: it keeps the focus if it had it, and nothing is
    // invalidated.
    if (window->kind == WindowKind::Control) return;
    // Only the step from hidden to shown repaints and activates; showing a visible window again
    // does neither.
    if (show && !wasVisible) {
        invalidateWhole(window, true);
        // Showing a top-level window activates it, which gives it the focus.
        if (window->kind == WindowKind::TopLevel && window->enabled) setFocus(window);
    }
    if (!show && machine().focus == window) setFocus(nullptr);
}

bool isWindow(Window* window) { return window && window->alive; }

void setWindowText(Window* window, const char* text) {
    if (!window || !window->alive) return;
    // Goes through the window's own procedure, so a class or a control can handle its text in its
    // own way. defWindowProc does the plain storing.
    sendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(text ? text : ""));
}

int getWindowText(Window* window, char* buffer, int size) {
    if (!window || !window->alive || !buffer || size <= 0) return 0;
    // The size travels in 16 bits. Without the limit a buffer of 65536 would arrive as 0 and get
    // no text at all.
    return sendMessage(window, WM_GETTEXT, static_cast<uint16_t>(std::min(size, 0xFFFF)), reinterpret_cast<LParam>(buffer));
}

int getWindowTextLength(Window* window) {
    if (!window || !window->alive) return 0;
    return sendMessage(window, WM_GETTEXTLENGTH, 0, 0);
}

void getClientRect(Window* window, Rect* rect) {
    if (!rect) return;
    *rect = window ? clientRectOf(window) : Rect{0, 0, 0, 0};
}

void getWindowRect(Window* window, Rect* rect) {
    if (!rect) return;
    if (!window) {
        *rect = Rect{0, 0, 0, 0};
        return;
    }
    Point origin = {window->x, window->y};
    // The rectangle covers the frame too, so this adds the parent's client origin to the window's
    // own corner and not to its client area.
    if (window->kind == WindowKind::Control && window->parent) {
        Point parent = clientOrigin(window->parent);
        origin.x += parent.x;
        origin.y += parent.y;
    }
    *rect = Rect{origin.x, origin.y, origin.x + window->width, origin.y + window->height};
}

void clientToScreen(Window* window, Point* point) {
    if (!window || !point) return;
    Point origin = clientOrigin(window);
    point->x += origin.x;
    point->y += origin.y;
}

void ensureClientHeight(Window* window, int height) {
    if (!window || !window->alive) return;
    Rect client = clientRectOf(window);
    // Only ever grows the window. With a client height of 200 and 260 wanted, the whole window
    // becomes 60 taller and the frame keeps its size.
    if (client.bottom >= height) return;
    window->height += height - client.bottom;
    sendMessage(window, WM_SIZE, 0, makeLong(static_cast<uint16_t>(client.right), static_cast<uint16_t>(height)));
    invalidateRect(window, nullptr, true);
}

void moveWindowTo(Window* window, int x, int y) {
    if (!window || !window->alive) return;
    // Changes the position only: no WM_MOVE is sent and nothing is invalidated.
    window->x = x;
    window->y = y;
}

Window* getParent(Window* window) { return window ? window->parent : nullptr; }

Window* setFocus(Window* window) {
    Machine& m = machine();
    Window* old = m.focus;
    if (window && !window->alive) return old;
    if (window == old) return old;
    // Set before either message, so a handler that calls getFocus already sees the new window.
    m.focus = window;
    if (old && old->alive) sendMessage(old, WM_KILLFOCUS, 0, 0);
    // The handler of WM_KILLFOCUS may have moved the focus elsewhere or destroyed this window.
    // Then it no longer holds the focus and must not be told that it does.
    if (window && m.focus == window) sendMessage(window, WM_SETFOCUS, 0, 0);
    return old;
}

Window* getFocus() { return machine().focus; }

bool enableWindow(Window* window, bool enable) {
    if (!window) return false;
    // The result tells whether the window was disabled before, not whether the call worked.
    bool wasDisabled = !window->enabled;
    window->enabled = enable;
    // A disabled window cannot keep the focus, which goes to no window at all; enabling it again
    // does not bring it back.
    if (!enable && machine().focus == window) setFocus(nullptr);
    return wasDisabled;
}

// ---------------------------------------------------------------------------
// Messages.

int32_t defWindowProc(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    if (!window || !window->alive) return 0;
    switch (message) {
    case WM_PAINT: {
        PaintInfo paint = {};
        beginPaint(window, &paint);
        endPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        destroyWindow(window);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0) return 0;
        // wParam counts the ending zero, so with 5 the text "Report" comes back as "Repo" and the
        // result is 4. The test for zero above keeps the subtraction from wrapping.
        size_t count = std::min<size_t>(window->text.size(), wParam - 1u);
        std::memcpy(buffer, window->text.data(), count);
        buffer[count] = '\0';
        return static_cast<int32_t>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<int32_t>(window->text.size());
    default:
        return 0;
    }
}

int32_t sendMessage(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    // Dead windows get nothing except WM_DESTROY. For the living, the procedure has finished by
    // the time this returns, so handlers can nest and may destroy the window they were called for.
    if (!window || (!window->alive && message != WM_DESTROY)) return 0;
    switch (window->kind) {
    case WindowKind::TopLevel:
        return window->proc ? window->proc(window, message, wParam, lParam) : defWindowProc(window, message, wParam, lParam);
    case WindowKind::Dialog:
        return dialogWindowProc(window, message, wParam, lParam);
    case WindowKind::Control:
        return controlProc(window, message, wParam, lParam);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// A window's own vertical scroll bar.

void setScrollRange(Window* window, int bar, int minimum, int maximum, bool redraw) {
    if (!window || !window->alive || bar != SB_VERT) return;
    // Taken before the range changes, since the range has a part in whether the bar shows.
    bool wasShown = window->vertical.shown();
    window->vertical.present = true;
    window->vertical.minimum = minimum;
    window->vertical.maximum = maximum;
    // The bounds may come in either order, and std::clamp needs the lower one first. At position
    // 80 a new range of 0 to 50 pulls the bar to 50.
    window->vertical.position = std::clamp(window->vertical.position, std::min(minimum, maximum), std::max(minimum, maximum));
    // The bar coming or going changes the client area, which the window then repaints.
    if (wasShown != window->vertical.shown() && redraw) invalidateWhole(window, true);
}

int setScrollPos(Window* window, int bar, int position, bool) {
    if (!window || !window->alive || bar != SB_VERT) return 0;
    ScrollBar& scroll = window->vertical;
    int old = scroll.position;
    // Held to the range set last, so a wider range must be set before a position inside it. In 0
    // to 100 a position of 120 becomes 100.
    scroll.position = std::clamp(position, std::min(scroll.minimum, scroll.maximum), std::max(scroll.minimum, scroll.maximum));
    return old;
}

int getScrollPos(Window* window, int bar) {
    if (!window || bar != SB_VERT) return 0;
    return window->vertical.position;
}

void getScrollRange(Window* window, int bar, int* minimum, int* maximum) {
    // Another bar or a null window reads as 0 to 0, and either output may be left null.
    int low = 0, high = 0;
    if (window && bar == SB_VERT) {
        low = window->vertical.minimum;
        high = window->vertical.maximum;
    }
    if (minimum) *minimum = low;
    if (maximum) *maximum = high;
}

// ---------------------------------------------------------------------------
// Forgetting what a long scripted session no longer needs.

namespace headless {

size_t forgetRecords() {
    Machine& m = machine();
    // Lists what may still point at a dead window. Being named by any of these keeps the window in
    // memory for now, and a later call can take it.
    auto referenced = [&m](const Window* w) {
        if (w == m.mainWindow || w == m.focus || w == m.capture || w == m.caret.owner || w == m.loopAccelWindow)
            return true;
        if (std::find(m.dialogStack.begin(), m.dialogStack.end(), w) != m.dialogStack.end()) return true;
        for (const Timer& timer : m.timers)
            if (timer.window == w) return true;
        for (const QueuedMessage& queued : m.queue)
            if (queued.message.window == w) return true;
        for (const auto& dc : m.dcs)
            if (dc->inUse && dc->window == w) return true;
        return false;
    };
    std::vector<const Window*> gone;
    for (const auto& window : m.windows)
        if (!window->alive && !referenced(window.get())) gone.push_back(window.get());
    // A dead dialog goes only with all its controls, and a control only
    // with its dialog, so that nothing left points into freed memory.
    auto isGone = [&gone](const Window* w) { return std::find(gone.begin(), gone.end(), w) != gone.end(); };
    // A living window goes on using its parent pointer, for its origin or its name, so a dead
    // parent is struck from the list and stays.
    for (const auto& window : m.windows)
        if (window->alive && window->parent && isGone(window->parent))
            gone.erase(std::find(gone.begin(), gone.end(), window->parent));
    // A context that is not in use still remembers its last window. It does not keep that window,
    // so its pointer is cleared before the memory goes.
    for (const auto& dc : m.dcs)
        if (!dc->inUse && isGone(dc->window)) dc->window = nullptr;
    size_t before = m.windows.size();
    // Here the windows are really freed. Pointers that a test kept to them are no good afterwards,
    // not even for isWindow, which would read freed memory.
    m.windows.erase(std::remove_if(m.windows.begin(), m.windows.end(),
                                   [&isGone](const std::unique_ptr<Window>& w) { return isGone(w.get()); }),
                    m.windows.end());
    m.dialogsOpened.clear();
    for (const auto& window : m.windows) {
        window->invalidations.clear();
        window->told.clear();
    }
    return before - m.windows.size();
}

}  // namespace headless
