// The result charts in the repaint comparison: the results of a screen and
// of a lesson, each with the status bar hidden and shown again and the
// window resized, from counters as a screen's evaluation leaves them.
#include <QWidget>

#include "engine/context.h"
#include "engine/states.h"
#include "platform/qt/qttesting.h"
#include "resources/menuids.h"
#include "tests/qt/repaint.h"
#include "tests/support/lesson_results.h"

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

}  // namespace

REPAINT_VIEW(ResultCharts, nullptr, chartsShownAndResized);
