// Hooks of the Qt backend for its own tests (tests/qt), not for the program:
// run code when a dialog or message box is up or when the program's main
// loop falls idle, and reach the widgets and kept images behind its windows.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

class QAccessibleEvent;
class QWidget;

namespace qttesting {

using ShownHook = std::function<void(QWidget* widget, Window* window)>;

// Runs once, for the next dialog of that template name (any case), once it
// is shown and its loop has nothing left to do. widget is the QDialog.
void onDialogShown(const std::string& templateName, ShownHook hook);
// Runs once, for the next message box with exactly this text (empty: any).
// widget is the QMessageBox, window its owner (may be null).
void onMessageBoxShown(const std::string& text, ShownHook hook);
// Runs once, the next time the program's main loop has nothing to do.
void onIdle(std::function<void()> hook);
// Runs once, the next time the innermost loop running (the main loop, a
// dialog's or a message box's) has nothing to do.
void onNextIdle(std::function<void()> hook);
bool hooksPending();
void clearHooks();

// Runs queued messages, paints, timers and Qt's events until none is left,
// for tests that create their own windows instead of running klavioMain.
void pumpUntilIdle();
// A window system shows, frames and activates a new window some time after
// the program shows it: this waits (a second at most) until the top window
// (the modal one, else the newest) is exposed and active and a main window
// has taken its frame's measure. A compositor with no keyboard of its own
// (Wayland's headless one) activates nothing: there the top window is made
// active here, as a desktop's compositor gives a new window the keyboard.
void settleShownWindows();
// Where a key goes now: an open pop-up menu, the focus, the active window
// (after settleShownWindows).
QWidget* keyboardTarget();

QWidget* frameWidget(Window* window);              // the top-level widget or the control
QWidget* clientWidget(Window* window);             // the client area
QWidget* controlWidget(Window* dialog, int id);
QImage keptImage(Window* window);                  // what the program drew, device pixels
QColor background(Window* window);                 // what a client area shows before anything is drawn
// From the first call on (until clearHooks), each client area's paints onto the window
// system's surface are collected: what was handed since the last call, in
// logical pixels of the client area.
QRegion takeHandedRegion(Window* window);
int paintMessages(Window* window);                 // WM_PAINT delivered so far
Window* firstTopLevelWindow();
Window* windowOf(QWidget* widget);                 // the window, dialog or control a widget belongs to
int beepCount();                                   // beeps asked for so far
// Top-level windows and dialogs now on the screen, in creation order.
std::vector<Window*> shownWindows();

// The program's caret: its owner (null: none), whether it is shown (blink
// aside) and where.
struct CaretInfo {
    Window* owner;
    bool shown;
    int x, y, width, height;
};
CaretInfo caret();

// Hears every accessibility event the windows' parts send, as a screen
// reader would (on a platform without one, such as offscreen, too); null
// to stop.
void listenToSpeech(std::function<void(QAccessibleEvent* event)> listener);

}  // namespace qttesting
