// Shared pieces of the Qt backend's tests: a window class of the tests' own
// that records its messages and paints a plain background, the record, and
// small ways to act on widgets as a user would.
#pragma once

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/qt/qttesting.h"

namespace qttest {

struct Received {
    uint16_t message;
    uint16_t wParam;
    LParam lParam;
};

// Everything the test window and the test dialogs were sent, in order.
inline std::vector<Received>& received() {
    static std::vector<Received> list;
    return list;
}

inline int countOf(uint16_t message) {
    int n = 0;
    for (const Received& r : received()) n += r.message == message;
    return n;
}

inline std::vector<std::pair<uint16_t, uint16_t>> commands() {
    std::vector<std::pair<uint16_t, uint16_t>> list;
    for (const Received& r : received())
        if (r.message == WM_COMMAND) list.emplace_back(r.wParam, highWord(r.lParam));
    return list;
}

// The paint of the test window: its class background, and the paint box kept.
inline Rect& lastPaintRect() {
    static Rect rect{};
    return rect;
}

inline int32_t TESTPROC(Window* window, uint16_t message, uint16_t wParam, LParam lParam) {
    received().push_back(Received{message, wParam, lParam});
    if (message == WM_PAINT) {
        PaintInfo paint{};
        beginPaint(window, &paint);
        lastPaintRect() = paint.paintRect;
        endPaint(window, &paint);
        return 0;
    }
    return defWindowProc(window, message, wParam, lParam);
}

constexpr const char* TEST_CLASS = "QtTestWindow";

// A shown test window of the given client size with its first paint done.
inline Window* openTestWindow(int width, int height, const char* menuName = nullptr, Instance* instance = nullptr) {
    if (!isWindowClassRegistered(TEST_CLASS)) {
        WindowClass windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.proc = TESTPROC;
        windowClass.instance = instance;
        windowClass.cursor = CURSOR_ARROW;
        windowClass.backgroundSysColour = COLOR_WINDOW;
        windowClass.menuName = menuName;
        windowClass.className = TEST_CLASS;
        registerWindowClass(&windowClass);
    }
    Window* window = createWindow(TEST_CLASS, "Test", WS_OVERLAPPEDWINDOW, 20, 20, width, height, nullptr, nullptr,
                                  instance, nullptr);
    showWindow(window, SHOW_NORMAL);
    qttesting::pumpUntilIdle();
    // Made at that outer size, then grown by its frame and any menu bar so
    // that the client area is the size given.
    QWidget* frame = qttesting::frameWidget(window);
    frame->resize(frame->size() - qttesting::clientWidget(window)->size() + QSize(width, height));
    qttesting::pumpUntilIdle();
    received().clear();
    return window;
}

inline void closeTestWindow(Window* window) {
    destroyWindow(window);
    unregisterWindowClass(TEST_CLASS, nullptr);
    qttesting::clearHooks();
    qttesting::pumpUntilIdle();
    received().clear();
}

inline QRgb pixelAt(const QImage& image, int x, int y) {
    qreal ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)) & 0xFFFFFF;
}

// The region of every paint event the widget gets while this lives. What
// reaches the screen is what the widget is asked to repaint; a grab of the
// widget would repaint all of it and hide a region left out.
class PaintEvents : public QObject {
public:
    explicit PaintEvents(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintEvents() override { widget_->removeEventFilter(this); }
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* widget_;
};

// What the client area shows on the screen, through its own paint.
inline QImage shown(Window* window) { return qttesting::clientWidget(window)->grab().toImage(); }

inline void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

inline void mouse(QWidget* target, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void doubleClick(QWidget* target, QPoint at) {
    mouse(target, QEvent::MouseButtonPress, at);
    mouse(target, QEvent::MouseButtonRelease, at);
    mouse(target, QEvent::MouseButtonDblClick, at);
    mouse(target, QEvent::MouseButtonRelease, at);
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* previous = std::getenv(name);
        had_ = previous != nullptr;
        if (had_) saved_ = previous;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, saved_.c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// Dialog units to pixels with the dialog base units, rounded.
inline int unitsX(int units) { return (units * lowWord(getDialogBaseUnits()) + 2) / 4; }
inline int unitsY(int units) { return (units * highWord(getDialogBaseUnits()) + 4) / 8; }

}  // namespace qttest
