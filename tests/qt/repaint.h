// The repaint comparison: the real program on Qt offscreen, driven through a
// scripted session, and after every step each shown window's pixels (the
// caret aside) compared with a fresh full repaint of the same state, and
// every pixel the step changed must have been handed to the window system
// (painted onto the window's surface), or the screen would still show the
// old one. A difference fails the step and saves the images under
// repaint-failures/ in the folder the tests run from.
//
// Adding a view is one line in the file of the part that owns it:
//     REPAINT_VIEW(LessonFlow, prepareLessonFiles, lessonFlowSession);
// where prepareLessonFiles (or nullptr) writes the data files the session
// needs into the fresh current folder (the delivered data/* are already
// copied there), and lessonFlowSession(repaint::Session& s) drives the
// program step by step with s.step(...), s.command(...), s.type(...) and
// s.inDialog(...). Every view becomes a case Views/Repaint.WindowEqualsAFullRepaint/<name>.
#pragma once

#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>
#include <string>

#include "platform/platform.h"

class QWidget;

namespace repaint {

class Session {
public:
    // Runs act, lets the program handle what it caused, then compares every
    // shown window with its full repaint. Steps nest: a step that opens a
    // modal dialog returns when the dialog ends, after the dialog's own steps.
    void step(const std::string& name, const std::function<void()>& act);
    // One step each: a menu command to the main window; characters typed on
    // the keyboard (one step per character; '\r' is Enter); one key.
    void command(uint16_t id);
    void type(const std::string& text);
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Registers the script for the next dialog of that template name, run
    // once it is up; the script ends it (a step pressing OK or Esc).
    void inDialog(const char* templateName, std::function<void(Window* dialog)> script);
    // The next message box (with this text; empty: any) is answered by
    // clicking its button of that text ("OK", "&Yes" ...) once it is up.
    void answerMessageBox(const std::string& text, const QString& button);
    // Clicks a push or radio button of a dialog, as one step.
    void click(Window* dialog, int id);
    // The dialog's own scroll bar: line, page (negative: up) and thumb.
    void scrollLines(Window* dialog, int lines);
    void scrollPages(Window* dialog, int pages);
    void dragThumb(Window* dialog, int position);
    // Wheel notches over the dialog (negative: towards the user, down), as
    // one step each: a notch scrolls three lines before the next paint.
    void wheel(Window* dialog, int notches);

    Window* mainWindow() const;
    std::string view;  // the view's name, for the saved images
    int failures = 0;
    int steps = 0;
};

using SessionScript = void (*)(Session& session);
using PrepareFiles = void (*)();

bool registerView(const char* name, PrepareFiles prepare, SessionScript script);

// Compares one window with its full repaint now; false (with both images
// saved and a test failure added) when they differ.
bool matchesFullRepaint(Window* window, const std::string& label);

}  // namespace repaint

#define REPAINT_VIEW(name, prepare, script) \
    static const bool repaintView##name = repaint::registerView(#name, prepare, script)
