// Headless modal dialogs: built from their templates with the fixed dialog
// base units, initialised, shown, then driven by the test's script for that
// template; a dialog nobody scripted, or left open, fails the test and ends
// with -1. Also the dialog keyboard (Enter, Esc) and the DialogDriver.
#include "platform/headless/machine.h"

#include <algorithm>
#include <cstring>

using namespace headless;

namespace {

// Takes the first control with this id in template order and gives null for a null dialog or an
// unknown id, so callers need no check of their own before asking.
Window* findControl(Window* dialog, int id) {
    if (!dialog) return nullptr;
    for (Window* control : dialog->controls)
        if (control->id == id) return control;
    return nullptr;
}

// The innermost open dialog is the last on the stack, because dialogBox pushes each new dialog at
// the back; null when none is open.
Window* topDialog() {
    auto& stack = machine().dialogStack;
    return stack.empty() ? nullptr : stack.back();
}

int defaultButtonId(Window* dialog) {
    for (Window* control : dialog->controls)
        if (control->controlKind == CONTROL_DEFPUSHBUTTON) return control->id;
    return IDOK;
}

// Walks the controls in template order, passing over hidden or disabled ones and kinds not listed
// here. On null, dialogBox gives the focus to the dialog itself.
Window* firstFocusable(Window* dialog) {
    for (Window* control : dialog->controls) {
        if (!control->visible || !control->enabled) continue;
        switch (control->controlKind) {
        case CONTROL_EDIT:
        case CONTROL_LISTBOX:
        case CONTROL_PUSHBUTTON:
        case CONTROL_DEFPUSHBUTTON:
        case CONTROL_RADIOBUTTON:
            return control;
        default:
            break;
        }
    }
    return nullptr;
}

void buildControls(Window* dialog, const DialogTemplate* dialogTemplate) {
    for (int i = 0; i < dialogTemplate->itemCount; ++i) {
        const DialogItemTemplate& item = dialogTemplate->items[i];
        Window* control = newWindow(WindowKind::Control);
        control->controlKind = item.kind;
        control->id = item.id;
        control->text = item.text ? item.text : "";
        control->style = item.style;
        control->parent = dialog;
        control->instance = dialog->instance;
        // Dialog units become pixels: a quarter of the base width across, an eighth of the base
        // height down. With x = 3 this gives 3 * 8 / 4 = 6; dividing first would round 3 / 4 down
        // to 0.
        control->x = item.x * DIALOG_UNIT_X / 4;
        control->y = item.y * DIALOG_UNIT_Y / 8;
        control->width = item.cx * DIALOG_UNIT_X / 4;
        control->height = item.cy * DIALOG_UNIT_Y / 8;
        control->visible = (item.style & WS_HIDDEN_CONTROL) == 0;
        // Template order is kept, since the search for the first focusable control and the radio
        // groups in click() both depend on it.
        dialog->controls.push_back(control);
    }
}

// The script waiting for a dialog of this name, taken from the list.
bool takeScript(const std::string& name, DialogScript* script) {
    auto& scripts = machine().scripts;
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
        // The first match wins, so two scripts registered for one name serve two openings in the
        // order of their registration.
        if (compareNoCase(it->first.c_str(), name.c_str()) == 0) {
            *script = std::move(it->second);
            // Removed before it runs: a second dialog of the same name opened from inside the
            // script must find the next script, not this one.
            scripts.erase(it);
            return true;
        }
    }
    return false;
}

// Runs inside dialogBox, after the dialog has had its first paint. Both failure paths end the
// dialog with -1, so dialogBox can return even when the failure handler merely records the
// failure.
void runScript(Window* dialog) {
    Machine& m = machine();
    DialogScript script;
    if (!takeScript(dialog->dialogName, &script)) {
        reportFailure("dialog \"" + dialog->dialogName + "\" opened with no script for it");
        endDialog(dialog, -1);
        return;
    }
    // A counter rather than a flag, because an action in the script can open another dialog, whose
    // own script then runs within this one.
    ++m.scriptDepth;
    DialogDriver driver(dialog);
    script(driver);
    --m.scriptDepth;
    // Messages still queued get a chance to end the dialog before it counts as left open.
    if (!dialog->ended) pumpNested();
    if (!dialog->ended) {
        reportFailure("dialog \"" + dialog->dialogName + "\" was left open by its script");
        endDialog(dialog, -1);
    }
}

}  // namespace

namespace headless {

// Climbs from a control to the nearest dialog, the window itself included. The climb stops at a
// top-level window, so a control that belongs to the main window gives null.
Window* dialogOf(Window* window) {
    for (Window* w = window; w; w = w->parent) {
        if (w->kind == WindowKind::Dialog) return w;
        if (w->kind == WindowKind::TopLevel) return nullptr;
    }
    return nullptr;
}

// The dialog manager's keys: Enter presses the default button (IDOK when
// there is none), Esc is Cancel.
bool handleDialogKey(const Message& message) {
    // True means the key has been used up here; false leaves it to the caller.
    if (message.message != WM_KEYDOWN) return false;
    Window* dialog = dialogOf(message.window);
    // Only the innermost dialog takes these keys, so a key for a dialog behind it, or for one
    // already ended, is left alone.
    if (!dialog || dialog != topDialog() || dialog->ended) return false;
    if (message.wParam == VK_RETURN) {
        // A push button with the focus answers Enter itself; otherwise the default one does.
        Window* focus = machine().focus;
        bool button = focus && focus->alive && focus->parent == dialog &&
                      (focus->controlKind == CONTROL_PUSHBUTTON || focus->controlKind == CONTROL_DEFPUSHBUTTON);
        int id = button ? focus->id : defaultButtonId(dialog);
        sendMessage(dialog, WM_COMMAND, static_cast<uint16_t>(id), 0);
        return true;
    }
    if (message.wParam == VK_ESCAPE) {
        sendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return true;
    }
    return false;
}

// The dialog's own procedure sees each message first, and the defaults below apply only to what it
// returns zero for.
int32_t dialogWindowProc(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    int handled = dialog->dialogProc ? dialog->dialogProc(dialog, message, wParam, lParam) : FALSE;
    // The answer to WM_INITDIALOG goes back even when it is zero, because dialogBox reads it to
    // decide whether to set the focus itself.
    if (message == WM_INITDIALOG || handled) return handled;
    switch (message) {
    // An empty paint, so that a dialog whose procedure draws nothing still gets its background.
    case WM_PAINT: {
        PaintInfo paint = {};
        beginPaint(dialog, &paint);
        endPaint(dialog, &paint);
        return 0;
    }
    case WM_CLOSE:
        // Posted, not sent, so the Cancel command runs only when the queue is next pumped. The
        // dialog stays open unless its procedure answers that command with endDialog.
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return 0;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return defWindowProc(dialog, message, wParam, lParam);
    default:
        return 0;
    }
}

}  // namespace headless

// ---------------------------------------------------------------------------
// The platform's dialogs.

int dialogBox(Instance* instance, const char* templateName, Window* owner, DialogProc proc) {
    Machine& m = machine();
    const DialogTemplate* dialogTemplate = findDialogTemplate(instance, templateName);
    if (!dialogTemplate) {
        reportFailure(std::string("no dialog template \"") + (templateName ? templateName : "(null)") + "\"");
        return -1;
    }
    Window* dialog = newWindow(WindowKind::Dialog);
    dialog->dialogTemplate = dialogTemplate;
    dialog->dialogName = dialogTemplate->name;
    dialog->dialogProc = proc;
    dialog->instance = instance;
    dialog->text = dialogTemplate->caption ? dialogTemplate->caption : "";
    dialog->style = dialogTemplate->style;
    dialog->parent = owner;
    Point origin = owner ? clientOrigin(owner) : Point{0, 0};
    // The template's position counts from the owner's client area, or from the screen's corner
    // without an owner. With that area at (100, 80), a template at (10, 10) lands at (100 + 20, 80
    // + 20) = (120, 100).
    dialog->x = origin.x + dialogTemplate->x * DIALOG_UNIT_X / 4;
    dialog->y = origin.y + dialogTemplate->y * DIALOG_UNIT_Y / 8;
    dialog->width = dialogTemplate->cx * DIALOG_UNIT_X / 4;
    dialog->height = dialogTemplate->cy * DIALOG_UNIT_Y / 8;
    bool bar = (dialogTemplate->style & WS_VSCROLL) != 0;
    dialog->vertical = ScrollBar{bar, 0, bar ? 100 : 0, 0};
    // The controls must exist before WM_INITDIALOG is sent, since the procedure may look them up
    // and fill them there.
    buildControls(dialog, dialogTemplate);
    m.dialogsOpened.push_back(dialogTemplate->name);
    m.dialogStack.push_back(dialog);

    // Remembered before initialisation, because the dialog's procedure may move the focus while it
    // handles WM_INITDIALOG.
    Window* previousFocus = m.focus;
    // An owner that was already disabled must not come back enabled when this dialog goes.
    bool ownerEnabled = owner && owner->enabled;
    int32_t focusDefault = sendMessage(dialog, WM_INITDIALOG, 0, 0);
    // The procedure may call endDialog during initialisation; the dialog is then never shown and
    // its script stays in the list.
    if (!dialog->ended) {
        // Nonzero asks for the default focus; zero says the procedure has placed it and it must be
        // left there.
        if (focusDefault) {
            Window* first = firstFocusable(dialog);
            setFocus(first ? first : dialog);
        }
        if (owner) owner->enabled = false;
        m.capture = nullptr;  // the windows behind a modal dialog lose the capture
        dialog->visible = true;
        invalidateWhole(dialog, true);
        // Runs the first paint and anything else queued before the script sees the dialog, which
        // may already end it here.
        pumpNested();
    }
    if (!dialog->ended) runScript(dialog);

    // Must come before the focus is given back, because a window that is still disabled is passed
    // over below.
    if (owner && ownerEnabled) owner->enabled = true;
    m.dialogStack.erase(std::find(m.dialogStack.begin(), m.dialogStack.end(), dialog));
    // Only here does the window go, not in endDialog. The record itself stays readable, as the
    // result is taken from it afterwards.
    destroyWindowTree(dialog);
    if (previousFocus && previousFocus->alive && previousFocus->enabled) setFocus(previousFocus);
    return dialog->result;
}

// Only marks the dialog as ended and hides it; dialogBox tears it down later, so the procedure
// that called this can go on using its controls. A second call is ignored and the first result
// stands.
void endDialog(Window* dialog, int result) {
    if (!dialog || dialog->kind != WindowKind::Dialog || dialog->ended) return;
    dialog->ended = true;
    dialog->result = result;
    dialog->visible = false;
}

Window* getDlgItem(Window* dialog, int id) { return findControl(dialog, id); }

int getDlgCtrlId(Window* control) { return control && control->kind == WindowKind::Control ? control->id : 0; }

int32_t sendDlgItemMessage(Window* dialog, int id, uint16_t message, uint16_t wParam, LParam lParam) {
    Window* control = findControl(dialog, id);
    if (!control) {
        reportFailure("dialog \"" + ownerName(dialog) + "\" has no control " + std::to_string(id));
        return 0;
    }
    return sendMessage(control, message, wParam, lParam);
}

// The text pointer travels in lParam and needs to last only for the call, as the message is sent
// and not posted. Null is sent as an empty text.
void setDlgItemText(Window* dialog, int id, const char* text) {
    sendDlgItemMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LParam>(text ? text : ""));
}

int getDlgItemText(Window* dialog, int id, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string in the buffer when the control does not exist.
    buffer[0] = '\0';
    // wParam holds 16 bits, so the size is capped first: 70000 becomes 65535, where a bare cast
    // would turn it into 4464.
    return sendDlgItemMessage(dialog, id, WM_GETTEXT, static_cast<uint16_t>(std::min(size, 0xFFFF)),
                              reinterpret_cast<LParam>(buffer));
}

// ---------------------------------------------------------------------------
// The test's side.

namespace headless {

void onDialog(const std::string& templateName, DialogScript script) {
    machine().scripts.emplace_back(templateName, std::move(script));
}

const std::vector<std::string>& dialogsOpened() { return machine().dialogsOpened; }

Window* activeDialog() { return topDialog(); }

// The driver only refers to the dialog. runScript makes it for the length of one script, and
// dialogBox still disposes of the window.
DialogDriver::DialogDriver(Window* dialog) : dialog_(dialog) {}

Window* DialogDriver::window() const { return dialog_; }

const std::string& DialogDriver::name() const { return dialog_->dialogName; }

std::string DialogDriver::caption() const { return dialog_->text; }

// An ended dialog can still be alive, since its window is destroyed only after the script has
// returned.
bool DialogDriver::isOpen() const { return dialog_->alive && !dialog_->ended; }

// The lookup for actions: it also refuses a closed dialog, and names the action in the failure.
// Callers stop on null.
Window* DialogDriver::control(int id, const char* action) const {
    if (!isOpen()) {
        reportFailure(std::string(action) + " on dialog \"" + name() + "\", which is closed");
        return nullptr;
    }
    Window* control = findControl(dialog_, id);
    if (!control) reportFailure(std::string(action) + ": dialog \"" + name() + "\" has no control " + std::to_string(id));
    return control;
}

// The lookup for queries does not ask whether the dialog is open, so a script can still read the
// controls after its last action has closed it.
Window* DialogDriver::readControl(int id) const {
    Window* control = findControl(dialog_, id);
    if (!control) reportFailure("dialog \"" + name() + "\" has no control " + std::to_string(id));
    return control;
}

// Nothing is pumped once the action has closed the dialog; what remains queued is left to the loop
// outside.
void DialogDriver::settle() const {
    if (isOpen()) pumpNested();
}

void DialogDriver::click(int id) {
    Window* button = control(id, "click");
    if (!button) return;
    if (!button->visible || !button->enabled) {
        reportFailure("click on control " + std::to_string(id) + " of dialog \"" + name() + "\", which cannot be clicked");
        return;
    }
    if (button->controlKind == CONTROL_RADIOBUTTON) {
        auto& controls = dialog_->controls;
        // A radio group runs from the nearest WS_GROUP control at or before the button up to the
        // next one after it. With WS_GROUP on controls 2 and 5, a click on control 3 gives first =
        // 2 and last = 5, so controls 2 to 4 are updated.
        size_t at = static_cast<size_t>(std::find(controls.begin(), controls.end(), button) - controls.begin());
        size_t first = at;
        while (first > 0 && !(controls[first]->style & WS_GROUP)) --first;
        size_t last = at + 1;
        while (last < controls.size() && !(controls[last]->style & WS_GROUP)) ++last;
        for (size_t i = first; i < last; ++i)
            if (controls[i]->controlKind == CONTROL_RADIOBUTTON) controls[i]->checked = controls[i] == button;
    }
    // Sent after the check marks have changed, so the procedure already finds the new choice.
    sendMessage(dialog_, WM_COMMAND, static_cast<uint16_t>(id), makeLong(static_cast<uint16_t>(id), BN_CLICKED));
    settle();
}

void DialogDriver::pressKey(uint16_t key) {
    if (!isOpen()) {
        reportFailure("key on dialog \"" + name() + "\", which is closed");
        return;
    }
    Machine& m = machine();
    // The key goes to the focused window when that lies in this dialog, otherwise to the dialog
    // itself; either way dialogOf leads back to this dialog.
    Window* target = m.focus && dialogOf(m.focus) == dialog_ ? m.focus : dialog_;
    postInternal(target, WM_KEYDOWN, key, 1, true, false, -1);
    settle();
}

void DialogDriver::pressEnter() { pressKey(VK_RETURN); }

void DialogDriver::pressEscape() { pressKey(VK_ESCAPE); }

void DialogDriver::close() {
    if (!isOpen()) {
        reportFailure("close on dialog \"" + name() + "\", which is closed");
        return;
    }
    sendMessage(dialog_, WM_CLOSE, 0, 0);
    // Needed for the close to take effect, because the default answer to WM_CLOSE only posts the
    // Cancel command.
    settle();
}

void DialogDriver::setText(int id, const std::string& text) {
    Window* edit = control(id, "setText");
    if (!edit) return;
    if (edit->controlKind != CONTROL_EDIT) {
        reportFailure("setText on control " + std::to_string(id) + " of dialog \"" + name() + "\", which is no edit");
        return;
    }
    typeIntoEdit(edit, text, true);
    settle();
}

std::string DialogDriver::text(int id) const {
    Window* control = readControl(id);
    if (!control) return "";
    return control->controlKind == CONTROL_EDIT ? editText(control, false) : control->text;
}

bool DialogDriver::isChecked(int id) const {
    Window* control = readControl(id);
    return control && control->checked;
}

bool DialogDriver::isVisible(int id) const {
    Window* control = readControl(id);
    return control && control->visible;
}

std::vector<std::string> DialogDriver::listEntries(int id) const {
    Window* control = readControl(id);
    return control ? control->entries : std::vector<std::string>();
}

int DialogDriver::selectedIndex(int id) const {
    Window* control = readControl(id);
    return control ? control->selected : -1;
}

// A list without LBS_NOTIFY still changes its selection, but the dialog is not told.
void DialogDriver::notifyList(Window* list, uint16_t code) {
    if (list->style & LBS_NOTIFY)
        sendMessage(dialog_, WM_COMMAND, static_cast<uint16_t>(list->id), makeLong(static_cast<uint16_t>(list->id), code));
}

void DialogDriver::selectEntry(int id, int index) {
    Window* list = control(id, "selectEntry");
    if (!list) return;
    if (index < 0 || index >= static_cast<int>(list->entries.size())) {
        reportFailure("selectEntry: list " + std::to_string(id) + " of dialog \"" + name() + "\" has no entry " +
                      std::to_string(index));
        return;
    }
    // Set before the notification, so that a procedure asking for the selection gets the new
    // entry.
    list->selected = list->focusEntry = index;
    notifyList(list, LBN_SELCHANGE);
    settle();
}

void DialogDriver::selectEntry(int id, const std::string& text) {
    Window* list = control(id, "selectEntry");
    if (!list) return;
    // The whole text must match, case included; among equal entries the first is taken.
    auto found = std::find(list->entries.begin(), list->entries.end(), text);
    if (found == list->entries.end()) {
        reportFailure("selectEntry: list " + std::to_string(id) + " of dialog \"" + name() + "\" has no entry \"" + text +
                      "\"");
        return;
    }
    selectEntry(id, static_cast<int>(found - list->entries.begin()));
}

void DialogDriver::doubleClickEntry(int id, int index) {
    // As with a user's double click, the selection changes and is notified first.
    selectEntry(id, index);
    // Looked up again, because the selection notice may have closed the dialog; that then fails
    // the test here.
    Window* list = control(id, "doubleClickEntry");
    // Stops when the entry was refused or the procedure moved the selection elsewhere: index 9 in
    // a list of three leaves another value selected, so no double click follows.
    if (!list || list->selected != index) return;
    notifyList(list, LBN_DBLCLK);
    settle();
}

void DialogDriver::scroll(uint16_t code, int thumbPosition) {
    if (!isOpen()) {
        reportFailure("scroll on dialog \"" + name() + "\", which is closed");
        return;
    }
    // The stored position is not touched here; moving it is up to the dialog's procedure.
    sendMessage(dialog_, WM_VSCROLL, code, makeLong(static_cast<uint16_t>(thumbPosition), 0));
    settle();
}

int DialogDriver::scrollPos() const { return dialog_->vertical.position; }

void DialogDriver::scrollRange(int* minimum, int* maximum) const {
    if (minimum) *minimum = dialog_->vertical.minimum;
    if (maximum) *maximum = dialog_->vertical.maximum;
}

// On a closed dialog this does nothing and reports nothing, unlike the other actions.
void DialogDriver::repaint() {
    if (!isOpen()) return;
    invalidateWhole(dialog_, true);
    updateWindow(dialog_);
    settle();
}

Rect DialogDriver::clientRect() const { return clientRectOf(dialog_); }

Rect DialogDriver::controlRect(int id) const {
    Window* control = readControl(id);
    if (!control) return Rect{0, 0, 0, 0};
    // The right and bottom edges lie just past the control: x = 20 with width 100 gives a right
    // edge of 120.
    return Rect{control->x, control->y, control->x + control->width, control->y + control->height};
}

std::vector<std::string> DialogDriver::editLines(int id) const {
    Window* edit = readControl(id);
    if (!edit) return {};
    return wrapEditLines(edit);
}

}  // namespace headless
