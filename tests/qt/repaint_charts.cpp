// The result charts in the repaint comparison: the results of a screen and
// of a lesson, each with the status bar hidden and shown again and the
// window resized, from counters as a screen's evaluation leaves them; and
// both charts as a two-screen lesson played through the program shows them.
#include <QWidget>
#include <fstream>

#include "engine/context.h"
#include "engine/states.h"
#include "platform/qt/qttesting.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "tests/qt/repaint.h"
#include "tests/support/lesson_results.h"
#include "tutorial/lessonflow.h"

namespace {

void showResults(uint16_t state) {
    putThirdScreenOfLessonTwo();
    putScreenSpeeds({18, 22, 25, 31, 28, 35});
    if (state == STATE_LESSON_RESULTS) screenNumber = 6;
    studentHeader.screensPerLesson = 6;
    practiceText.currentLine = 1;
    DisplayState = state;
    invalidateAll();
}

void chartsShownAndResized(repaint::Session& s) {
    QWidget* frame = qttesting::frameWidget(s.mainWindow());
    QSize size = frame->size();
    for (uint16_t state : {STATE_SCREEN_RESULTS, STATE_LESSON_RESULTS}) {
        std::string name = state == STATE_SCREEN_RESULTS ? "screen" : "lesson";
        s.step(name + "-results", [state] { showResults(state); });
        s.key(Qt::Key_F3);
        s.step(name + "-wider", [frame, size] { frame->resize(size.width() + 100, size.height() + 50); });
        s.key(Qt::Key_F3);
        s.step(name + "-back", [frame, size] { frame->resize(size); });
    }
}

// Cy: beeper off, status bar on, 2 screens a lesson, 30 wpm; no lessons.
void writeCy() {
    std::string bytes;
    for (int value : {0, 1, 2, 30, 1}) {
        bytes.push_back(static_cast<char>(value));
        bytes.push_back('\0');
    }
    std::string name = "Cy";
    name.resize(31, '\0');
    bytes += name;
    std::ofstream("@@CY0001", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole screen in one step, Enter after each line but the last: the
// typed copies the keystrokes draw are gone with the repaint of the results.
void typeScreen(repaint::Session& s, const std::string& name) {
    s.step(name, [] {
        for (int line = 0; line < practiceText.lineCount; line++) {
            for (const char* p = practiceText.lines[line]; *p; p++)
                postMessage(mainWindow, WM_CHAR, static_cast<unsigned char>(*p), 0);
            if (line + 1 < practiceText.lineCount) postMessage(mainWindow, WM_CHAR, '\r', 0);
        }
    });
}

void lessonPlayed(repaint::Session& s) {
    s.inDialog("OpenDLG", [&s](Window* dialog) {
        s.step("select", [dialog] { sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_SETCURSEL, 0, 0); });
        s.answerMessageBox("", "OK");  // no lessons saved yet
        s.click(dialog, IDOK);
    });
    s.inDialog("TutorialDLG", [&s](Window* dialog) { s.click(dialog, IDOK); });
    s.command(IDM_OPEN);
    typeScreen(s, "first-screen");
    s.key(Qt::Key_F2);
    s.key(Qt::Key_F3);
    s.key(Qt::Key_F3);
    s.inDialog("TutorialDLG", [&s](Window* dialog) { s.click(dialog, IDOK); });
    s.type(" ");
    typeScreen(s, "second-screen");
    s.type(" ");  // the lesson results
    s.key(Qt::Key_F3);
    s.key(Qt::Key_F3);
    // The key after them is left out: the promotion's message box comes up
    // with the lesson already raised, which a repaint under it would show.
}

}  // namespace

REPAINT_VIEW(ResultCharts, nullptr, chartsShownAndResized);
REPAINT_VIEW(ResultChartsOfAPlayedLesson, writeCy, lessonPlayed);
