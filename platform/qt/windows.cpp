// Window classes and top-level windows: a frame widget holding the menu bar
// and the client surface, the window record behind each handle, and the
// Qt events of the client (keys, clicks, focus, size) turned into messages.
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHash>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>

#include "platform/desktoptext.h"
#include "platform/qt/backend.h"

namespace qtb {
namespace {

std::vector<ClassRecord*> classes;
std::vector<Window*> windows;   // live, in creation order
QHash<QWidget*, Window*> widgetWindows;

ClassRecord* findClass(const char* name) {
    if (!name) return nullptr;
    for (ClassRecord* c : classes)
        if (compareNoCase(c->className.c_str(), name) == 0) return c;
    return nullptr;
}

class StartupStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    // Alt alone does not move the keyboard into the menu bar: in a typing
    // test an Alt tap would otherwise send the next letters to the menus
    // without the bar showing it. Alt with a letter still opens its menu.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
            return overflowIcon();
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

void applicationSettings() {
    static bool done = false;
    if (done) return;
    done = true;
    // The program ends by its own quit message, never because a window went.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    installSpeech();
    // The menu stays in the window, as the program's menus always are; a
    // global menu bar would also have Qt look for one on the session bus.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // The desktop's own style, or the one the user named, under ours.
    bool styleNamed = qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE") ||
                      QCoreApplication::arguments().contains(QStringLiteral("-style"));
    QStyle* named = styleNamed ? QStyleFactory::create(QApplication::style()->name()) : nullptr;
    QApplication::setStyle(new StartupStyle(named));
}

// Virtual keys of the classic keyboard for the keys Qt names.
uint16_t virtualKeyOf(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint16_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal: case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma: case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period: case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash: case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 0xDE;
    default: return 0;
    }
}

// The single-byte character a key types, or -1. Control with a letter gives
// the control codes 1 to 26 (Ctrl+O is 15), as the classic keyboard does.
// A character the keyboard gave, as the byte the program takes: a key that
// types a typographic quote or dash types the plain one. -1: none.
int typedByte(char32_t c) {
    char single[2];
    const char* byte = substituteOf(c, single);
    if (!byte || std::strlen(byte) != 1) return -1;
    unsigned char b = static_cast<unsigned char>(byte[0]);
    return b < 0x20 || b == 0x7F ? -1 : b;
}

int characterOf(const QKeyEvent* event, bool control) {
    int key = event->key();
    if (control) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return 1 + (key - Qt::Key_A);
        switch (key) {
        case Qt::Key_BracketLeft: return 27;
        case Qt::Key_Backslash: return 28;
        case Qt::Key_BracketRight: return 29;
        case Qt::Key_Return: case Qt::Key_Enter: return 10;
        case Qt::Key_Backspace: return 127;
        case Qt::Key_Space: return ' ';
        default: return -1;
        }
    }
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: return '\r';
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return '\b';
    case Qt::Key_Tab: case Qt::Key_Backtab: return '\t';
    default: break;
    }
    QString text = event->text();
    if (text.size() != 1) return -1;
    // The Linefeed key (and a newline typed by a tool) types character 10,
    // as Ctrl+J does; Qt names no key for it, so it comes by its text.
    if (text[0] == QChar('\n')) return 10;
    return typedByte(text[0].unicode());
}

void postKey(Window* window, uint16_t virtualKey, int character, LParam where) {
    LParam lParam = where & (KEY_POSITION_MASK | KEY_STATE_MASK);
    if (character >= 0) lParam |= static_cast<LParam>(character + 1) << KEY_CHAR_SHIFT;
    post(window, WM_KEYDOWN, virtualKey, lParam);
}

// The X11 modifier mask, which Qt gives as the native modifiers on X11 and
// (as xkb's first eight modifiers) on Wayland.
constexpr quint32 NATIVE_LOCK = 0x02;
constexpr quint32 NATIVE_MOD5 = 0x80;  // AltGr, the third level

// Qt's native scan code on X11 and Wayland is the X key code, the evdev code + 8.
LParam keyPlaceOf(const QKeyEvent* event) {
    quint32 code = event->nativeScanCode();
    LParam where = code >= 8 && code - 8 <= KEY_POSITION_MASK ? static_cast<LParam>(code - 8) : 0;
    Qt::KeyboardModifiers modifiers = event->modifiers();
    quint32 native = event->nativeModifiers();
    if (modifiers & Qt::ShiftModifier) where |= KEY_SHIFT_DOWN;
    if (native & NATIVE_LOCK) where |= KEY_CAPS_LOCK_ON;
    if (modifiers & Qt::ControlModifier) where |= KEY_CONTROL_DOWN;
    if ((native & NATIVE_MOD5) || (modifiers & Qt::GroupSwitchModifier)) where |= KEY_ALTGR_DOWN;
    return where;
}

QPoint clientOrigin(Window* window) {
    if (window->kind == Kind::Control) return window->frame->mapToGlobal(QPoint(0, 0));
    QPoint origin = window->surface->mapToGlobal(QPoint(0, 0));
    // Before it is shown a window's position is that of its frame.
    if (!window->frame->testAttribute(Qt::WA_WState_Created)) {
        QMargins m = estimatedFrameMargins();
        origin += QPoint(m.left(), m.top());
    }
    return origin;
}

void setTitle(Window* window, const char* text) {
    window->title = text ? text : "";
    if (window->kind != Kind::Control) window->frame->setWindowTitle(latin1(window->title.c_str()));
}

int copyText(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int count = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(count));
    buffer[count] = '\0';
    return count;
}

}  // namespace

// ---------------------------------------------------------------------------
// The window records.

bool isLive(Window* window) {
    return window && std::find(windows.begin(), windows.end(), window) != windows.end();
}

Window* windowOfWidget(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        auto found = widgetWindows.find(w);
        if (found != widgetWindows.end()) return found.value();
    }
    return nullptr;
}

void registerWindow(Window* window, QWidget* widget) {
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
    widgetWindows.insert(widget, window);
}

void forgetWidget(QWidget* widget) { widgetWindows.remove(widget); }

const std::vector<Window*>& liveWindows() { return windows; }

Window* firstTopLevel() {
    for (Window* w : windows)
        if (w->kind == Kind::TopLevel) return w;
    return nullptr;
}

void raiseWindow(QWidget* window) {
    // The offscreen platform of the tests has no stacking to change.
    static const bool stacking = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (stacking) window->raise();
    window->activateWindow();
}

namespace {

QMargins marginsOf(QWidget* frame) {
    QRect inner = frame->geometry();
    QRect outer = frame->frameGeometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// The last frame a window manager gave a window of ours: windows to come
// are sized with it, even once that window has gone.
QMargins knownMargins;

}  // namespace

void giveKeyboardBack(Window* owner) {
    if (!isLive(owner)) return;
    if (owner->kind == Kind::Control) owner = owner->parent;
    if (!isLive(owner) || !owner->frame->isVisible()) return;
    // The window itself, not whatever widget of it had the focus last: a
    // menu bar left holding the keyboard would take the next letters typed.
    if (owner->kind == Kind::TopLevel) owner->surface->setFocus(Qt::ActiveWindowFocusReason);
    // A window manager left to itself may activate nothing.
    owner->frame->activateWindow();
}

QMargins estimatedFrameMargins() {
    for (Window* w : windows) {
        if (w->kind == Kind::Control || !w->frame->isVisible()) continue;
        QMargins m = marginsOf(w->frame);
        if (m.isNull()) continue;
        knownMargins = m;
        break;
    }
    return knownMargins;
}

QRect availableArea(const QWidget* frame) {
    QScreen* screen = frame && frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 0x7FFF, 0x7FFF);
}

QSize roomForInside(const QWidget* frame) {
    QMargins m = estimatedFrameMargins();
    QRect area = availableArea(frame);
    return QSize(std::max(1, area.width() - m.left() - m.right()), std::max(1, area.height() - m.top() - m.bottom()));
}

QPoint heldOnScreen(const QWidget* frame, QPoint topLeft, QSize outer) {
    QRect area = availableArea(frame);
    int x = std::max(area.left(), std::min(topLeft.x(), area.left() + area.width() - outer.width()));
    int y = std::max(area.top(), std::min(topLeft.y(), area.top() + area.height() - outer.height()));
    return QPoint(x, y);
}

namespace {

// What the client area lacks of the height wanted, the frame takes on, as
// far as the screen's work area allows; the window stays on it.
void growForClient(Window* window) {
    layoutTopFrame(window);
    int missing = window->clientHeightWanted - window->surface->height();
    int height = std::min(window->frame->height() + missing, roomForInside(window->frame).height());
    if (missing <= 0 || height <= window->frame->height()) return;
    window->frame->resize(window->frame->width(), height);
    layoutTopFrame(window);
    QMargins m = window->frame->isVisible() ? marginsOf(window->frame) : estimatedFrameMargins();
    window->frame->move(heldOnScreen(window->frame, window->frame->pos(), window->frame->size().grownBy(m)));
}

}  // namespace

void settleOuterSize(Window* window) {
    if (window->kind != Kind::TopLevel || window->outerSettled || !window->frame->isVisible()) return;
    QMargins m = marginsOf(window->frame);
    if (m.isNull()) return;  // not framed yet
    // Once only, so that a later maximize or resize by the user stands.
    window->outerSettled = true;
    knownMargins = m;
    if (m != window->marginsAssumed) {
        // The frame turned out other than assumed when the window was made:
        // the size asked for is the outer one, so the inside gives way.
        QSize inner(std::max(1, window->outerAsked.width() - m.left() - m.right()),
                    std::max(1, window->outerAsked.height() - m.top() - m.bottom()));
        if (window->frame->size() != inner) window->frame->resize(inner);
    }
    growForClient(window);
}

void layoutTopFrame(Window* window) {
    int width = window->frame->width();
    int height = window->frame->height();
    int barHeight = 0;
    if (window->menuBar) {
        barHeight = window->menuBar->heightForWidth(width);
        if (barHeight <= 0) barHeight = window->menuBar->sizeHint().height();
        window->menuBar->setGeometry(0, 0, width, barHeight);
    }
    window->surface->setGeometry(0, barHeight, width, std::max(0, height - barHeight));
}

// ---------------------------------------------------------------------------
// Widgets.

Surface::Surface(Window* owner, QWidget* parent) : QWidget(parent), window(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    if (owner->kind == Kind::TopLevel) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_InputMethodEnabled);
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
}

bool Surface::event(QEvent* event) {
    // Only a key with Alt (the menu bar's mnemonics) can be a shortcut of
    // ours; taking the others at once spares Qt matching each against every
    // shortcut before the key arrives.
    if (event->type() == QEvent::ShortcutOverride && window->kind == Kind::TopLevel &&
        !(static_cast<QKeyEvent*>(event)->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        event->accept();
        return true;
    }
    // Tab is a character the program wants, not a move to another widget.
    if (event->type() == QEvent::KeyPress && window->kind == Kind::TopLevel) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::InputMethod && window->kind == Kind::TopLevel) {
        const QString text = static_cast<QInputMethodEvent*>(event)->commitString();
        for (char32_t c : text.toStdU32String())
            if (int byte = typedByte(c); byte >= 0) postKey(window, 0, byte, 0);
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// The icon (scaled for the screen and sent to the window manager) and the
// class cursor (which loads the cursor theme) are given once the window's
// first frame is up: start-up is shorter, and neither shows any sooner for
// being set earlier.
static void dressTopLevel(Window* window) {
    if (!isLive(window)) return;
    const WindowClass& data = window->windowClass->data;
    if (const PictureTemplate* icon = findIcon(data.instance, data.iconName)) {
        QIcon qicon = windowIcon(icon, window->frame->devicePixelRatioF());
        window->frame->setWindowIcon(qicon);
        if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(qicon);
    }
    window->surface->setCursor(data.cursor == CURSOR_WAIT ? Qt::WaitCursor : Qt::ArrowCursor);
}

namespace {

class StayUp : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->windowState() & Qt::WindowMinimized)
                QTimer::singleShot(0, widget, [widget] {
                    if (!widget->isVisible()) return;
                    widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
                    raiseWindow(widget);
                });
        }
        return false;
    }
};

}  // namespace

void setModalFrame(QWidget* frame, bool closeBox) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (closeBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    frame->setWindowFlags(flags);
    frame->installEventFilter(new StayUp(frame));
}

void Surface::paintEvent(QPaintEvent* event) {
    if (!window->image.isNull() && window->image.devicePixelRatio() != devicePixelRatioF()) {
        syncImage(window);
        invalidateAll(window, true);
    }
    QPainter painter(this);
    qreal ratio = window->image.devicePixelRatio();
    for (const QRect& r : event->region()) {
        if (window->image.isNull()) {
            painter.fillRect(r, qcolour(window->background));
            continue;
        }
        QRectF source(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio);
        painter.drawImage(QRectF(r), window->image, source);
    }
    drawCaret(window, painter, event->region());
    noteHanded(window, event->region());
    if (window->painted) {
        noteFramePainted(window);
        if (window->kind == Kind::TopLevel && !window->dressed) {
            window->dressed = true;
            QTimer::singleShot(0, this, [w = window] { dressTopLevel(w); });
        }
    }
}

void Surface::resizeEvent(QResizeEvent* event) { clientResized(window, event->oldSize()); }

void Surface::keyPressEvent(QKeyEvent* event) {
    if (window->kind != Kind::TopLevel) {
        event->ignore();
        return;
    }
    bool control = event->modifiers() & Qt::ControlModifier;
    bool alt = event->modifiers() & Qt::AltModifier;
    if (alt && !control && event->key() != Qt::Key_Alt) {  // the menu bar's mnemonics
        event->ignore();
        return;
    }
    uint16_t virtualKey = virtualKeyOf(event->key());
    int character = characterOf(event, control);
    LParam where = keyPlaceOf(event);
    // Without composition a dead key is a key like any other, known by its place.
    bool placed = window->noComposition && keyPositionOf(where) != 0;
    if (virtualKey == 0 && character < 0 && !placed) {
        event->ignore();
        return;
    }
    postKey(window, virtualKey, character, where);
    event->accept();
}

void Surface::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    QPoint p = event->position().toPoint();
    post(window, WM_LBUTTONDOWN, 0, makeLong(static_cast<uint16_t>(p.x()), static_cast<uint16_t>(p.y())));
}

void Surface::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void Surface::wheelEvent(QWheelEvent* event) {
    // The wheel works the dialog's own scroll bar, three lines a notch.
    if (window->kind != Kind::Dialog || !window->scrollBarShown) return;
    int notches = event->angleDelta().y() / 120;
    for (int i = 0; i < std::abs(notches) * 3; ++i) post(window, WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    if (notches != 0) post(window, WM_VSCROLL, SB_ENDSCROLL, 0);
}

void Surface::focusInEvent(QFocusEvent* event) {
    // A menu dropping down does not take the focus away from the program.
    if (window->kind == Kind::TopLevel && event->reason() != Qt::PopupFocusReason) post(window, WM_SETFOCUS, 0, 0);
    if (window->kind == Kind::TopLevel) speechFocusIn(window);
}

void Surface::focusOutEvent(QFocusEvent* event) {
    if (window->kind == Kind::TopLevel && event->reason() != Qt::PopupFocusReason) post(window, WM_KILLFOCUS, 0, 0);
}

TopFrame::TopFrame(Window* owner) : QWidget(nullptr, Qt::Window), window(owner) {}

void TopFrame::resizeEvent(QResizeEvent*) {
    layoutTopFrame(window);
    settleOuterSize(window);
}

void TopFrame::moveEvent(QMoveEvent*) {
    settleOuterSize(window);
    QPoint origin = clientOrigin(window);
    post(window, WM_MOVE, 0, makeLong(static_cast<uint16_t>(origin.x()), static_cast<uint16_t>(origin.y())));
}

void TopFrame::closeEvent(QCloseEvent* event) {
    // The program decides: its window procedure destroys the window or not.
    post(window, WM_CLOSE, 0, 0);
    event->ignore();
}

}  // namespace qtb

using namespace qtb;

// ---------------------------------------------------------------------------
// Window classes.

bool registerWindowClass(const WindowClass* windowClass) {
    if (!windowClass || !windowClass->className || findClass(windowClass->className)) return false;
    auto* record = new ClassRecord{*windowClass, windowClass->className,
                                   windowClass->iconName ? windowClass->iconName : "",
                                   windowClass->menuName ? windowClass->menuName : ""};
    record->data.className = record->className.c_str();
    record->data.iconName = windowClass->iconName ? record->iconName.c_str() : nullptr;
    record->data.menuName = windowClass->menuName ? record->menuName.c_str() : nullptr;
    classes.push_back(record);
    return true;
}

bool unregisterWindowClass(const char* className, Instance*) {
    ClassRecord* record = findClass(className);
    if (!record) return false;
    for (Window* w : windows)
        if (w->windowClass == record) return false;
    classes.erase(std::find(classes.begin(), classes.end(), record));
    delete record;
    return true;
}

bool isWindowClassRegistered(const char* className) { return findClass(className) != nullptr; }

// ---------------------------------------------------------------------------
// Windows.

Window* createWindow(const char* className, const char* title, uint32_t, int x, int y, int width, int height,
                     Window* parent, Menu* menu, Instance*, void* creationData) {
    ClassRecord* record = findClass(className);
    if (!record) return nullptr;
    applicationSettings();

    auto* window = new Window{};
    window->kind = Kind::TopLevel;
    window->windowClass = record;
    window->parent = isLive(parent) ? parent : nullptr;
    window->background = getSysColour(record->data.backgroundSysColour);
    auto* frame = new TopFrame(window);
    window->frame = frame;
    setTitle(window, title);
    window->surface = new Surface(window, frame);
    frame->setFocusProxy(window->surface);
    if (!menu && record->data.menuName) menu = loadMenu(record->data.instance, record->data.menuName);
    if (menu) attachMenu(window, menu);
    registerWindow(window, frame);
    registerWindow(window, window->surface);

    // The size asked for is the outer one; the window manager's frame is
    // known only once a window of ours has been shown.
    // A window larger than the screen's work area is held inside it.
    QMargins m = estimatedFrameMargins();
    QRect area = availableArea(frame);
    width = std::min(width, area.width());
    height = std::min(height, area.height());
    window->outerAsked = QSize(width, height);
    window->marginsAssumed = m;
    frame->move(heldOnScreen(frame, QPoint(x, y), window->outerAsked));
    frame->resize(std::max(1, width - m.left() - m.right()), std::max(1, height - m.top() - m.bottom()));
    layoutTopFrame(window);
    invalidateAll(window, true);

    if (sendMessage(window, WM_CREATE, 0, reinterpret_cast<LParam>(creationData)) == -1) {
        destroyWindow(window);
        return nullptr;
    }
    return window;
}

bool destroyWindow(Window* window) {
    if (!isLive(window)) return false;
    sendMessage(window, WM_DESTROY, 0, 0);
    if (!isLive(window)) return true;

    for (Window* control : window->controls) {
        purgeMessagesOf(control);
        windows.erase(std::find(windows.begin(), windows.end(), control));
        delete control;
    }
    window->controls.clear();
    if (window->kind == Kind::Control && isLive(window->parent)) {
        auto& siblings = window->parent->controls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    }
    killTimersOf(window);
    caretWindowDestroyed(window);
    windows.erase(std::find(windows.begin(), windows.end(), window));
    for (auto it = widgetWindows.begin(); it != widgetWindows.end();) {
        if (it.value() == window || !isLive(it.value()))
            it = widgetWindows.erase(it);
        else
            ++it;
    }
    if (window->menu) deleteMenu(window->menu);
    if (QWidget::mouseGrabber() && windowOfWidget(QWidget::mouseGrabber()) == nullptr)
        QWidget::mouseGrabber()->releaseMouse();
    // Widgets going away still send events (focus, for one): nothing of
    // theirs may stay queued for a window that is no more.
    endImagePainter(window);
    forgetSpeech(window);
    delete window->imagePainter;
    delete window->frame;
    purgeMessagesOf(window);
    delete window;
    return true;
}

namespace {

// Each widget shown tells the accessibility bridge so, and the first to
// tell it makes Qt start the bridge: a connection to the session bus, and
// where none runs, a wait for D-Bus's autolaunch. Children shown with their
// window tell it before the window is mapped, so that wait would come
// before the window manager's framing. A window first shown with its
// children held back, and they shown at once after it, overlaps that wait
// with the framing; nothing is painted in between.
void showFrameFirst(QWidget* frame) {
    if (frame->isVisible() || !frame->isWindow()) {
        frame->show();
        return;
    }
    QWidgetList held;
    for (QObject* child : frame->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->isHidden()) held.append(widget);
    }
    for (QWidget* widget : held) widget->hide();
    frame->show();
    for (QWidget* widget : held) widget->show();
}

}  // namespace

void showWindow(Window* window, int showCommand) {
    if (!isLive(window)) return;
    if (showCommand == SHOW_HIDE) {
        window->frame->hide();
        return;
    }
    showFrameFirst(window->frame);
    settleOuterSize(window);
    if (window->kind != Kind::Control) {
        raiseWindow(window->frame);
        if (window->kind == Kind::TopLevel) window->surface->setFocus(Qt::ActiveWindowFocusReason);
    }
    wake();
}

bool isWindow(Window* window) { return isLive(window); }

void setWindowText(Window* window, const char* text) {
    sendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LParam>(text ? text : ""));
}

int getWindowText(Window* window, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    return sendMessage(window, WM_GETTEXT, static_cast<uint16_t>(std::min(size, 0xFFFF)),
                       reinterpret_cast<LParam>(buffer));
}

int getWindowTextLength(Window* window) { return sendMessage(window, WM_GETTEXTLENGTH, 0, 0); }

void getClientRect(Window* window, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    if (!isLive(window)) return;
    QWidget* client = window->kind == Kind::Control ? window->frame : window->surface;
    rect->right = client->width();
    rect->bottom = client->height();
}

void getWindowRect(Window* window, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    if (!isLive(window)) return;
    QRect r;
    if (window->kind == Kind::Control) {
        r = QRect(window->frame->mapToGlobal(QPoint(0, 0)), window->frame->size());
    } else if (window->frame->testAttribute(Qt::WA_WState_Created)) {
        r = window->frame->frameGeometry();
    } else {
        // Not shown yet: its position is that of the frame to come.
        QMargins m = estimatedFrameMargins();
        r = QRect(window->frame->pos(), window->frame->size().grownBy(m));
    }
    *rect = Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void clientToScreen(Window* window, Point* point) {
    if (!point || !isLive(window)) return;
    QPoint origin = clientOrigin(window);
    point->x += origin.x();
    point->y += origin.y();
}

void ensureClientHeight(Window* window, int height) {
    if (!isLive(window) || window->kind != Kind::TopLevel) return;
    window->clientHeightWanted = height;
    growForClient(window);
}

// A window of its own stays wholly on the work area; a control goes where asked.
void moveWindowTo(Window* window, int x, int y) {
    if (!isLive(window)) return;
    if (window->kind == Kind::Control) {
        window->frame->move(x, y);
        return;
    }
    QMargins m = window->frame->isVisible() ? marginsOf(window->frame) : estimatedFrameMargins();
    QSize outer = window->frame->size().grownBy(m);
    window->frame->move(heldOnScreen(window->frame, QPoint(x, y), outer));
}

Window* getParent(Window* window) { return isLive(window) ? window->parent : nullptr; }

Window* getFocus() { return windowOfWidget(QApplication::focusWidget()); }

Window* setFocus(Window* window) {
    Window* previous = getFocus();
    if (!window) {
        if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
        return previous;
    }
    if (!isLive(window)) return previous;
    if (window->kind == Kind::Control)
        window->frame->setFocus(Qt::OtherFocusReason);
    else if (window->kind == Kind::TopLevel)
        window->surface->setFocus(Qt::OtherFocusReason);
    else
        window->frame->setFocus(Qt::OtherFocusReason);
    return previous;
}

bool enableWindow(Window* window, bool enable) {
    if (!isLive(window)) return false;
    bool wasDisabled = !window->frame->isEnabled();
    window->frame->setEnabled(enable);
    return wasDisabled;
}

void enableKeyComposition(Window* window, bool enable) {
    if (!isLive(window) || window->kind != Kind::TopLevel) return;
    window->noComposition = !enable;
    // A surface that takes no input method is passed by the compose and
    // input method filters: a dead key then reaches it as a key press.
    window->surface->setAttribute(Qt::WA_InputMethodEnabled, enable);
    if (window->surface->hasFocus()) {
        QGuiApplication::inputMethod()->reset();
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    }
}

int32_t defWindowProc(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    if (!isLive(window)) return 0;
    switch (message) {
    case WM_PAINT: {
        PaintInfo paint;
        beginPaint(window, &paint);
        endPaint(window, &paint);
        return 0;
    }
    case WM_CLOSE:
        destroyWindow(window);
        return 0;
    case WM_SETTEXT:
        setTitle(window, reinterpret_cast<const char*>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return copyText(window->title, reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH:
        return static_cast<int32_t>(window->title.size());
    case WM_ERASEBKGND:
        return 1;
    default:
        return 0;
    }
}

namespace qtb {

int32_t defaultDialogProc(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    switch (message) {
    case WM_CLOSE:
        // The close box acts as Cancel when the dialog does not handle it.
        post(dialog, WM_COMMAND, IDCANCEL, makeLong(0, BN_CLICKED));
        return 0;
    default:
        return defWindowProc(dialog, message, wParam, lParam);
    }
}

}  // namespace qtb
