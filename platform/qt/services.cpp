// Message boxes (a QMessageBox run in the program's own nested loop, so the
// other windows keep painting and getting their timers), the beep, the
// cursor and mouse capture.
#include <QApplication>
#include <QMessageBox>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <dlfcn.h>

#include "platform/qt/backend.h"

namespace qtb {
namespace {

// Room beside a message box's caption for the window manager's buttons.
constexpr int CAPTION_ROOM = 120;

QWidget* ownerWidget(Window* owner) {
    if (!isLive(owner)) return nullptr;
    if (owner->kind == Kind::Control) owner = owner->parent;
    return owner ? owner->frame : nullptr;
}

QMessageBox::Icon iconOf(uint16_t flags) {
    switch (flags & MB_ICON_MASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int answerOf(QMessageBox::StandardButton button, uint16_t flags) {
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: break;
    }
    // Closed some other way: the answer of its way out.
    switch (flags & MB_BUTTON_MASK) {
    case MB_OKCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

// The desktop's bell sound through libcanberra when it is there, loaded
// only when the first beep is wanted so start-up does not pay for it.
class Bell {
public:
    bool ring() {
        if (!tried_) load();
        return play_ && context_ && play_(context_, 0, "event.id", "bell", "event.description", "Klavio", static_cast<const char*>(nullptr)) == 0;
    }
    ~Bell() {
        if (destroy_ && context_) destroy_(context_);
    }

private:
    using Create = int (*)(void**);
    using Destroy = int (*)(void*);
    using Play = int (*)(void*, uint32_t, ...);
    void load() {
        tried_ = true;
        void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!library) return;
        auto create = reinterpret_cast<Create>(dlsym(library, "ca_context_create"));
        destroy_ = reinterpret_cast<Destroy>(dlsym(library, "ca_context_destroy"));
        play_ = reinterpret_cast<Play>(dlsym(library, "ca_context_play"));
        if (!create || !destroy_ || !play_ || create(&context_) != 0) context_ = nullptr;
    }
    bool tried_ = false;
    void* context_ = nullptr;
    Destroy destroy_ = nullptr;
    Play play_ = nullptr;
};

Cursor arrowCursor{CURSOR_ARROW};
Cursor waitCursor{CURSOR_WAIT};
Cursor* currentCursor = &arrowCursor;
bool cursorOverridden = false;
Window* captureWindow = nullptr;

QWidget* captureTarget(Window* window) { return window->kind == Kind::Control ? window->frame : window->surface; }

}  // namespace

}  // namespace qtb

using namespace qtb;

int messageBox(Window* owner, const char* text, const char* caption, uint16_t flags) {
    QMessageBox box(ownerWidget(owner));
    box.setTextFormat(Qt::PlainText);
    box.setText(latin1(text));
    box.setWindowTitle(caption ? latin1(caption) : QStringLiteral("Error"));
    box.setIcon(iconOf(flags));
    switch (flags & MB_BUTTON_MASK) {
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    }
    // Wide enough for its caption: a box with a short text would cut it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        int width = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + CAPTION_ROOM;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    setModalFrame(&box, true);
    box.setWindowModality(Qt::ApplicationModal);
    bool finished = false;
    QObject::connect(&box, &QMessageBox::finished, [&finished] {
        finished = true;
        wake();
    });
    box.show();
    raiseWindow(&box);
    runModalLoop([&finished] { return finished; }, [&box, text, owner] { messageBoxShownHook(&box, text, owner); });
    box.hide();
    giveKeyboardBack(owner);
    return answerOf(box.standardButton(box.clickedButton()), flags);
}

void messageBeep(unsigned) {
    static Bell bell;
    if (!bell.ring()) QApplication::beep();
}

Cursor* loadCursor(CursorKind kind) { return kind == CURSOR_WAIT ? &waitCursor : &arrowCursor; }

Cursor* setCursor(Cursor* cursor) {
    Cursor* previous = currentCursor;
    currentCursor = cursor ? cursor : &arrowCursor;
    bool wait = currentCursor->kind == CURSOR_WAIT;
    if (wait && !cursorOverridden) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorOverridden = true;
    } else if (!wait && cursorOverridden) {
        QGuiApplication::restoreOverrideCursor();
        cursorOverridden = false;
    }
    return previous;
}

Window* setCapture(Window* window) {
    Window* previous = isLive(captureWindow) ? captureWindow : nullptr;
    if (!isLive(window)) return previous;
    if (previous && previous != window) captureTarget(previous)->releaseMouse();
    QWidget* target = captureTarget(window);
    if (target->isVisible()) target->grabMouse();
    captureWindow = window;
    return previous;
}

void releaseCapture() {
    if (isLive(captureWindow)) captureTarget(captureWindow)->releaseMouse();
    captureWindow = nullptr;
}
