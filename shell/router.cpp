// The keystroke router: each character typed into the main window goes to
// the part that the display state names: the engine and the speed test, the
// lesson flow, the finger display or the game.
#include "shell/router.h"

#include "engine/context.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "game/game.h"
#include "shell/paint.h"
#include "shell/statusbar.h"
#include "speedtest/speedtest.h"
#include "students/studentfile.h"
#include "tutorial/keyboard.h"
#include "tutorial/lessonflow.h"
#include "tutorial/lessonkeys.h"
#include "tutorial/lessonstate.h"

constexpr unsigned char KEY_ENTER = 13;
constexpr unsigned char KEY_ESC = 27;
constexpr unsigned char KEY_SPACE = 32;

static bool isSpaceEnterOrEsc(unsigned char key) {
    return key == KEY_SPACE || key == KEY_ENTER || key == KEY_ESC;
}

// Warm-up and real test: Esc or the end of the warm-up goes back to the
// Speed Test dialog; the end of a real test reports and leaves the text.
static void routeSpeedTestKey(Window* window, Dc* dc, int8_t ch) {
    scoreKeystroke(dc, ch);
    sayTypedKey(ch);
    if (escPressed || (endOfText && DisplayState == STATE_WARMUP)) {
        dialogBox(appInstance, "SpeedDLG", window, SPEEDMSGPROC);
    } else if (endOfText) {
        reportSpeedTest(runningTestStyle());
        DisplayState = STATE_IDLE;
        invalidateAll();
    }
}

// Esc starts the lesson again at screen 1 with nothing kept; the end of
// the screen shows its results.
static void routeLessonKey(Window* window, Dc* dc, int8_t ch) {
    scoreKeystroke(dc, ch);
    sayTypedKey(ch);
    if (escPressed) {
        resetLesson();
        showTutorialDialog(window);
    } else if (endOfText) {
        evaluateScreen();
        DisplayState = STATE_SCREEN_RESULTS;
        invalidateAll();
    }
}

// The next screen's dialog, or the lesson results after the last screen.
static void leaveScreenResults(Window* window) {
    if (!isLastScreen()) {
        screenNumber++;
        DisplayState = STATE_LESSON;
        showTutorialDialog(window);
    } else {
        DisplayState = STATE_LESSON_RESULTS;
        invalidateAll();
    }
}

// Promotion or not, then the next lesson's dialog; passing the final
// lesson ends the tutorial with the student kept at that lesson.
static void leaveLessonResults(Window* window) {
    reportLessonResult(currentRecord.speed);
    resetLesson();
    if (currentRecord.lesson > LESSON_COUNT - 1) {
        currentRecord.lesson = LESSON_COUNT - 1;
        endTutorial();
    } else {
        DisplayState = STATE_LESSON;
        showTutorialDialog(window);
    }
}

void routeKeystroke(Window* window, Dc* dc, int8_t ch) {
    // Opaque text drawn during this keystroke erases with the window colour.
    setBkColour(dc, getSysColour(COLOR_WINDOW));
    unsigned char key = static_cast<unsigned char>(ch);

    switch (DisplayState) {
    case STATE_WARMUP:
    case STATE_SPEED_TEST:
        routeSpeedTestKey(window, dc, ch);
        break;
    case STATE_LESSON:
        routeLessonKey(window, dc, ch);
        break;
    case STATE_SCREEN_RESULTS:
        if (isSpaceEnterOrEsc(key)) leaveScreenResults(window);
        break;
    case STATE_LESSON_RESULTS:
        if (isSpaceEnterOrEsc(key)) leaveLessonResults(window);
        break;
    case STATE_FINGERS_HOME:
    case STATE_FINGERS_LESSON:
        if (isSpaceEnterOrEsc(key)) leaveFingerPlacement();
        break;
    case STATE_FINGERS_ANY:
        if (key == KEY_ESC) {
            leaveFingerPlacement();
        } else {
            showFingerForKey(dc, ch);
        }
        break;
    case STATE_GAME:
        gameKey(dc, ch);
        break;
    default:  // the opening screen and the blank view take no keys
        break;
    }

    // The running figures follow every key, on the state as it is now: also
    // after a dialog opened above has closed.
    if (isStatusBarOn()) paintRunningPanes(dc);
}
