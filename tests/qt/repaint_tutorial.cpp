// The repaint comparison's views of the lesson flow: the Tutorial dialog over
// the typing view (on starting, after Esc, from the menu mid-screen), the
// lesson typing view with the lesson dialog over it and the status bar
// toggled, and a lesson screen typed line by line with the status bar on.
//
// No step types a wrong key: it stays in its cell until the next key, where
// a repaint shows only what was typed right.
#include <fstream>
#include <string>

#include "engine/practice.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "tests/qt/repaint.h"
#include "tutorial/lessonflow.h"

namespace {

// Ann: beeper off, status bar on, 2 screens a lesson, 30 wpm; no lessons.
void writeAnn() {
    std::string bytes;
    for (int value : {0, 1, 2, 30, 1}) {
        bytes.push_back(static_cast<char>(value));
        bytes.push_back('\0');
    }
    std::string name = "Ann";
    name.resize(31, '\0');
    bytes += name;
    std::ofstream("@@ANN001", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Opens Ann; her tutorial starts at once, and its dialog is answered.
void openAnn(repaint::Session& s, int tutorialButton) {
    s.inDialog("OpenDLG", [&s](Window* dialog) {
        s.step("select", [dialog] { sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_SETCURSEL, 0, 0); });
        s.answerMessageBox("", "OK");  // no lessons saved yet
        s.click(dialog, IDOK);
    });
    s.inDialog("TutorialDLG", [&s, tutorialButton](Window* dialog) {
        s.answerMessageBox("", "OK");
        s.click(dialog, ID_TUTORIAL_HELP);
        s.click(dialog, tutorialButton);
    });
    s.command(IDM_OPEN);
}

std::string firstKey() { return std::string(1, practiceText.lines[0][0]); }

void tutorialDialogs(repaint::Session& s) {
    openAnn(s, IDOK);
    s.type(firstKey());
    // Esc drops the lesson: the dialog for screen 1 over an empty view.
    s.inDialog("TutorialDLG", [&s](Window* dialog) { s.click(dialog, IDOK); });
    s.key(Qt::Key_Escape);
    // Started again from the menu while a screen shows, then cancelled.
    s.inDialog("TutorialDLG", [&s](Window* dialog) { s.click(dialog, IDCANCEL); });
    s.command(IDM_START_TUTORIAL);
}

void lessonTyping(repaint::Session& s) {
    openAnn(s, IDOK);
    s.type(firstKey());
    // Another lesson chosen over the typing view repaints it at once.
    s.inDialog("LessonDLG", [&s](Window* dialog) {
        s.click(dialog, ID_SETTING_FIRST + 2);
        s.click(dialog, IDOK);
    });
    s.command(IDM_LESSON_NUMBER);
    s.key(Qt::Key_F3);
    s.key(Qt::Key_F3);
    s.inDialog("TutorialDLG", [&s](Window* dialog) { s.click(dialog, IDOK); });
    s.key(Qt::Key_Escape);
    s.type(firstKey());
}

// The lesson screen's lines typed right to the end, each finished with
// Space or Enter.
void lessonScreenTyped(repaint::Session& s) {
    openAnn(s, IDOK);
    for (int line = 0; line < 4 && practiceText.currentLine + 1 < practiceText.lineCount; ++line) {
        s.type(practiceText.lines[practiceText.currentLine] + practiceText.typedOnLine);
        s.type(line % 2 ? " " : "\r");
    }
}

}  // namespace

REPAINT_VIEW(LessonScreenTyped, writeAnn, lessonScreenTyped);
REPAINT_VIEW(TutorialDialogOverTypingView, writeAnn, tutorialDialogs);
REPAINT_VIEW(LessonTypingView, writeAnn, lessonTyping);
