// The views of the repaint comparison that the speed test, the student
// files and the main window bring: the opening screen and a resize, the
// results, history and class displays scrolled every way, and dialogs and message
// boxes closing over the window.
#include <QWidget>
#include <fstream>

#include "engine/practice.h"
#include "platform/qt/qttesting.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "speedtest/resultslog.h"
#include "speedtest/speedtest.h"
#include "students/studentfile.h"
#include "tests/qt/repaint.h"
#include "tests/support/student_bytes.h"

namespace {

void writeBytes(const char* name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// 40 results, each row different, so that a row out of place shows.
void writeResults() {
    std::string log;
    for (int k = 0; k < 40; k++) {
        std::string text = (k % 2 ? "Legal\t" : "General\t") + std::to_string(20 + k) + "\t" + std::to_string(60 + k) +
                           "%\t  Mar 01 2024 10:" + std::to_string(10 + k) + "  Student" + std::to_string(k) + "\n";
        log += text + std::string(RESULTS_RECORD_SIZE - text.size(), '\0');
    }
    writeBytes(RESULTS_FILE, log);
}

void writeBob() { writeBytes("@@BOB001", bobWithThirtyLessonsBytes()); }

void openingAndResize(repaint::Session& s) {
    QWidget* frame = qttesting::frameWidget(s.mainWindow());
    QSize size = frame->size();
    s.step("wider", [frame, size] { frame->resize(size.width() + 120, size.height() + 60); });
    s.step("narrower", [frame, size] { frame->resize(size.width() - 80, size.height() - 40); });
    s.step("back", [frame, size] { frame->resize(size); });
}

// A warm-up: every line but the last typed without a mistake (a wrong key
// shows until the next key, and no paint draws it), so the text scrolls up
// as the lines advance.
void typingWithLineAdvances(repaint::Session& s) {
    s.command(IDM_STATUS_BAR);  // the typing view alone; the status bar has a view of its own
    s.inDialog("SpeedDLG", [&s](Window* dialog) { s.click(dialog, ID_WARM_UP); });
    s.command(IDM_SPEED_TEST);
    for (int line = 0; line + 1 < practiceText.lineCount; ++line) {
        std::string text = practiceText.lines[line];
        s.type(text + "\r");
    }
}

// A real test typed right across several of its lines, each finished with
// Space or Enter, the view scrolling as they advance. The status bar is off:
// keys this fast give a four-figure speed wider than its pane.
void realTestTyped(repaint::Session& s) {
    s.command(IDM_STATUS_BAR);
    s.inDialog("SpeedDLG", [&s](Window* dialog) { s.click(dialog, ID_REAL_TEST); });
    s.command(IDM_SPEED_TEST);
    for (int line = 0; line < 6 && practiceText.currentLine + 1 < practiceText.lineCount; ++line) {
        s.type(practiceText.lines[practiceText.currentLine] + practiceText.typedOnLine);
        s.type(line % 2 ? " " : "\r");
    }
}

void resultsScrolled(repaint::Session& s) {
    s.inDialog("ResultsDLG", [&s](Window* dialog) {
        s.scrollLines(dialog, 3);
        s.scrollLines(dialog, -2);
        s.scrollPages(dialog, 2);
        s.scrollPages(dialog, -1);
        s.dragThumb(dialog, 25);
        s.dragThumb(dialog, 4);
        s.scrollPages(dialog, 5);
        s.scrollLines(dialog, -1);
        s.wheel(dialog, 2);
        s.wheel(dialog, -1);
        s.key(Qt::Key_Escape);
    });
    s.command(IDM_RESULTS_DISPLAY);
}

void historyScrolled(repaint::Session& s) {
    s.inDialog("OpenDLG", [&s](Window* dialog) {
        s.step("select", [dialog] { sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_SETCURSEL, 0, 0); });
        s.answerMessageBox("", "OK");  // where Bob's last session ended
        s.click(dialog, IDOK);
    });
    // Opening Bob starts his tutorial, which is left at once.
    s.inDialog("TutorialDLG", [&s](Window* dialog) { s.click(dialog, IDCANCEL); });
    s.command(IDM_OPEN);
    s.inDialog("HistoryDLG", [&s](Window* dialog) {
        s.scrollLines(dialog, 2);
        s.scrollLines(dialog, -1);
        s.scrollPages(dialog, 1);
        s.scrollPages(dialog, -1);
        s.dragThumb(dialog, 15);
        s.dragThumb(dialog, 3);
        s.scrollLines(dialog, -3);
        s.wheel(dialog, -2);
        s.wheel(dialog, 1);
        s.key(Qt::Key_Return);
    });
    s.command(IDM_HISTORY_DISPLAY);
}

// Bob (with 30 lessons) and Carol, who has none.
void writeBobAndCarol() {
    writeBob();
    writeBytes("@@CAR001", studentHeaderBytes("Carol", 1, 1, 6, 30, 1));
}

// The student dialogs closing over the window: Tidy renames Carol and
// deletes Bob, New makes Dave, Open opens Carla; each student opened starts
// a tutorial, which is left at once.
void studentDialogs(repaint::Session& s) {
    s.inDialog("TidyDLG", [&s](Window* tidy) {
        s.inDialog("RenameDLG", [&s](Window* rename) {
            s.step("new-name", [rename] { setDlgItemText(rename, ID_STUDENT_NAME, "Carla"); });
            s.answerMessageBox("", "OK");  // the new name confirmed
            s.click(rename, IDOK);
        });
        s.step("select-carol", [tidy] { sendDlgItemMessage(tidy, ID_STUDENT_LIST, LB_SETCURSEL, 1, 0); });
        s.click(tidy, ID_TIDY_RENAME);
        s.step("select-bob", [tidy] { sendDlgItemMessage(tidy, ID_STUDENT_LIST, LB_SETCURSEL, 0, 0); });
        s.answerMessageBox("", "OK");  // Bob's file deleted
        s.click(tidy, ID_TIDY_DELETE);
        s.click(tidy, IDCANCEL);  // Done
    });
    s.command(IDM_TIDY);
    s.inDialog("NewStudentDLG", [&s](Window* dialog) {
        s.step("name", [dialog] { setDlgItemText(dialog, ID_STUDENT_NAME, "Dave"); });
        s.answerMessageBox("", "OK");  // the name confirmed
        s.click(dialog, IDOK);
    });
    s.inDialog("TutorialDLG", [&s](Window* dialog) { s.click(dialog, IDCANCEL); });
    s.command(IDM_NEW);
    s.inDialog("OpenDLG", [&s](Window* dialog) {
        s.step("select-carla", [dialog] { sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_SETCURSEL, 0, 0); });
        s.answerMessageBox("", "OK");  // no lessons saved yet
        s.click(dialog, IDOK);
    });
    s.inDialog("TutorialDLG", [&s](Window* dialog) { s.click(dialog, IDCANCEL); });
    s.command(IDM_OPEN);
}

void dialogsAndMessageBoxes(repaint::Session& s) {
    s.inDialog("AboutDLG", [&s](Window* dialog) { s.click(dialog, IDOK); });
    s.command(IDM_ABOUT);
    s.inDialog("SpeedDLG", [&s](Window*) { s.key(Qt::Key_Escape); });
    s.command(IDM_SPEED_TEST);
    s.inDialog("NewStudentDLG", [&s](Window*) { s.key(Qt::Key_Escape); });
    s.command(IDM_NEW);
    // No student files yet: Open says so in a message box.
    s.answerMessageBox("", "OK");
    s.command(IDM_OPEN);
}

// A class of 40, each row different, one with a Latin-1 name and one file
// that gives no student, so that the last row is the note of it.
void writeClass() {
    for (int i = 0; i < 40; ++i) {
        char file[16];
        std::snprintf(file, sizeof file, "@@C%05d", i);
        std::string name = i == 7 ? "Zo\xEB" : "Student " + std::to_string(i);
        std::string bytes = studentHeaderBytes(name, 1, 1, 6, 30, 1);
        if (i % 5) bytes += lessonRecordBytes(static_cast<int16_t>(i % 8), static_cast<int16_t>(10 + i), 90, 1709251200 + i * 600);
        writeBytes(file, bytes);
    }
    writeBytes("@@BROKEN", std::string("\x01\x00", 2));
}

void classScrolled(repaint::Session& s) {
    s.inDialog("ClassDLG", [&s](Window* dialog) {
        s.scrollLines(dialog, 2);
        s.scrollLines(dialog, -1);
        s.scrollPages(dialog, 1);
        s.scrollPages(dialog, 1);
        s.scrollPages(dialog, -1);
        s.dragThumb(dialog, 20);
        s.dragThumb(dialog, 2);
        s.scrollLines(dialog, -3);
        s.answerMessageBox("", "OK");  // where the export went
        s.click(dialog, ID_CLASS_EXPORT);
        s.key(Qt::Key_Return);
    });
    s.command(IDM_CLASS_REPORT);
}

}  // namespace

REPAINT_VIEW(ClassReportScrolled, writeClass, classScrolled);
REPAINT_VIEW(OpeningScreenAndResize, nullptr, openingAndResize);
REPAINT_VIEW(TypingWithLineAdvances, nullptr, typingWithLineAdvances);
REPAINT_VIEW(RealTestTyped, nullptr, realTestTyped);
REPAINT_VIEW(ResultsDisplayScrolled, writeResults, resultsScrolled);
REPAINT_VIEW(HistoryDisplayScrolled, writeBob, historyScrolled);
REPAINT_VIEW(DialogsAndMessageBoxesClosing, nullptr, dialogsAndMessageBoxes);
REPAINT_VIEW(StudentDialogsClosing, writeBobAndCarol, studentDialogs);
