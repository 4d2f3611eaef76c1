// The test hooks of the Qt backend: registered hooks run from the dialog,
// message box and main loops when they fall idle.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include "platform/qt/backend.h"
#include "platform/qt/qttesting.h"

namespace {

struct NamedHook {
    std::string name;
    qttesting::ShownHook hook;
};
std::vector<NamedHook> dialogHooks;
std::vector<NamedHook> messageBoxHooks;
std::vector<std::function<void()>> idleHooks;
std::vector<std::function<void()>> anyIdleHooks;
bool handedWatched = false;

// Wayland leaves activation to the compositor alone; a compositor without
// a keyboard (the headless one of the tests) never gives it.
bool onlyCompositorActivates() {
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

// Keys go to Qt's own active window. A window's isActiveWindow() also holds
// while only the window system still counts it active: a compositor that
// activates windows itself (sway) may keep the owner of an ended dialog so
// while Qt has no active window at all.
bool holdsKeyboard(QWidget* window) { return QApplication::activeWindow() == window->window(); }

// Until the window system has framed a main window, its outer size is not
// yet the one asked for (the frame is assumed until then).
bool framePending(Window* window) {
    static const bool framed = QGuiApplication::platformName() == QLatin1String("xcb");
    return framed && window->kind == qtb::Kind::TopLevel && !window->outerSettled;
}

QWidget* topWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    std::vector<Window*> shown = qttesting::shownWindows();
    return shown.empty() ? nullptr : shown.back()->frame;
}

bool settled(QWidget* top) {
    if (!top->windowHandle() || !top->windowHandle()->isExposed()) return false;
    if (!holdsKeyboard(top)) return false;
    for (Window* w : qttesting::shownWindows())
        if (framePending(w)) return false;
    return true;
}

// A hook acts as the user would once the window is up, and the user types
// into the active window: the window system's activation, queued after the
// show, is let in first, and the messages it causes (the focus leaving the
// owner) are handled.
void waitUntilActive(QWidget* window) {
    QElapsedTimer clock;
    clock.start();
    while (!holdsKeyboard(window) && clock.elapsed() < 1000) {
        if (onlyCompositorActivates() && window->windowHandle() && window->windowHandle()->isExposed())
            QApplication::setActiveWindow(window);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!holdsKeyboard(window)) QThread::msleep(1);
    }
    qttesting::pumpUntilIdle();
}

}  // namespace

namespace qtb {

void dialogShownHook(Window* dialog) {
    for (size_t i = 0; i < dialogHooks.size(); ++i) {
        if (compareNoCase(dialogHooks[i].name.c_str(), dialog->dialogTemplate->name) != 0) continue;
        qttesting::ShownHook hook = std::move(dialogHooks[i].hook);
        dialogHooks.erase(dialogHooks.begin() + static_cast<long>(i));
        waitUntilActive(dialog->frame);
        hook(dialog->frame, dialog);
        return;
    }
}

void messageBoxShownHook(QWidget* box, const char* text, Window* owner) {
    for (size_t i = 0; i < messageBoxHooks.size(); ++i) {
        if (!messageBoxHooks[i].name.empty() && messageBoxHooks[i].name != (text ? text : "")) continue;
        qttesting::ShownHook hook = std::move(messageBoxHooks[i].hook);
        messageBoxHooks.erase(messageBoxHooks.begin() + static_cast<long>(i));
        waitUntilActive(box);
        hook(box, owner);
        return;
    }
}

void noteHanded(Window* window, const QRegion& region) {
    if (handedWatched) window->handed += region;
}

bool topLevelIdleHook() {
    if (idleHooks.empty()) return false;
    std::function<void()> hook = std::move(idleHooks.front());
    idleHooks.erase(idleHooks.begin());
    hook();
    return true;
}

bool anyIdleHook() {
    if (anyIdleHooks.empty()) return false;
    std::function<void()> hook = std::move(anyIdleHooks.front());
    anyIdleHooks.erase(anyIdleHooks.begin());
    hook();
    return true;
}

}  // namespace qtb

namespace qttesting {

void onDialogShown(const std::string& templateName, ShownHook hook) {
    dialogHooks.push_back(NamedHook{templateName, std::move(hook)});
}

void onMessageBoxShown(const std::string& text, ShownHook hook) {
    messageBoxHooks.push_back(NamedHook{text, std::move(hook)});
}

void onIdle(std::function<void()> hook) { idleHooks.push_back(std::move(hook)); }

void onNextIdle(std::function<void()> hook) { anyIdleHooks.push_back(std::move(hook)); }

bool hooksPending() {
    return !dialogHooks.empty() || !messageBoxHooks.empty() || !idleHooks.empty() || !anyIdleHooks.empty();
}

void clearHooks() {
    dialogHooks.clear();
    messageBoxHooks.clear();
    idleHooks.clear();
    anyIdleHooks.clear();
    handedWatched = false;
}

void pumpUntilIdle() {
    int quietRounds = 0;
    while (quietRounds < 3) {
        qtb::showDrawnPixels();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        bool any = false;
        Message message;
        while (qtb::takeMessage(&message)) {
            if (message.message == WM_QUIT) {
                postQuitMessage(message.wParam);
                return;
            }
            any = true;
            translateMessage(&message);
            dispatchMessage(&message);
        }
        quietRounds = any ? 0 : quietRounds + 1;
    }
}

void settleShownWindows() {
    QElapsedTimer clock;
    clock.start();
    pumpUntilIdle();
    while (clock.elapsed() < 1000) {
        QWidget* top = topWindow();
        if (!top || settled(top)) break;
        if (onlyCompositorActivates() && !holdsKeyboard(top) && top->windowHandle() && top->windowHandle()->isExposed())
            QApplication::setActiveWindow(top);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
        pumpUntilIdle();
    }
}

QWidget* keyboardTarget() {
    settleShownWindows();
    if (QWidget* popup = QApplication::activePopupWidget()) return popup;
    if (QWidget* focus = QApplication::focusWidget()) return focus;
    return QApplication::activeWindow();
}

QWidget* frameWidget(Window* window) { return qtb::isLive(window) ? window->frame : nullptr; }

QWidget* clientWidget(Window* window) {
    if (!qtb::isLive(window)) return nullptr;
    return window->kind == qtb::Kind::Control ? window->frame : window->surface;
}

QWidget* controlWidget(Window* dialog, int id) {
    Window* control = qtb::controlById(dialog, id);
    return control ? control->frame : nullptr;
}

QImage keptImage(Window* window) {
    if (!qtb::isLive(window)) return QImage();
    // A copy shares the pixels: the open painter must not draw into it later.
    qtb::endImagePainter(window);
    qtb::syncImage(window, true);
    return window->image;
}

QColor background(Window* window) { return qtb::isLive(window) ? qtb::qcolour(window->background) : QColor(); }

QRegion takeHandedRegion(Window* window) {
    handedWatched = true;
    if (!qtb::isLive(window)) return QRegion();
    QRegion handed = window->handed;
    window->handed = QRegion();
    return handed;
}

int paintMessages(Window* window) { return qtb::isLive(window) ? window->paintMessages : 0; }

Window* firstTopLevelWindow() { return qtb::firstTopLevel(); }

Window* windowOf(QWidget* widget) { return qtb::windowOfWidget(widget); }

int beepCount() { return qtb::beepsRequested(); }

std::vector<Window*> shownWindows() {
    std::vector<Window*> shown;
    for (Window* w : qtb::liveWindows())
        if (w->kind != qtb::Kind::Control && w->frame->isVisible() && !w->ended) shown.push_back(w);
    return shown;
}

}  // namespace qttesting
