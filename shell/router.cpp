// The keystroke router: each character typed into the main window goes to
// the part that the display state names: the engine and the speed test, the
// lesson flow, the finger display or the game.
#include "shell/router.h"

#include "engine/context.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "game/game.h"
#include "shell/statusbar.h"
#include "speedtest/speedtest.h"
#include "tutorial/keyboard.h"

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
    if (escPressed || (endOfText && DisplayState == STATE_WARMUP)) {
        dialogBox(appInstance, "SpeedDLG", window, SPEEDMSGPROC);
    } else if (endOfText) {
        reportSpeedTest(runningTestStyle());
        DisplayState = STATE_IDLE;
        invalidateAll();
    }
}

static void routeLessonKey(Window* window, Dc* dc, int8_t ch) {
    (void)window;
    scoreKeystroke(dc, ch);
    if (escPressed) {
        // LATER(lesson flow): resetLesson(); showTutorialDialog(window);
        // the lesson starts again at screen 1, the state stays STATE_LESSON.
    } else if (endOfText) {
        // LATER(lesson flow): evaluateScreen(); goes here, before the state changes.
        DisplayState = STATE_SCREEN_RESULTS;
        invalidateAll();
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
        if (isSpaceEnterOrEsc(key)) {
            // LATER(lesson flow): if screenNumber < studentHeader.screensPerLesson:
            // screenNumber + 1, DisplayState := STATE_LESSON, showTutorialDialog(window);
            // otherwise DisplayState := STATE_LESSON_RESULTS and invalidateAll().
        }
        break;
    case STATE_LESSON_RESULTS:
        if (isSpaceEnterOrEsc(key)) {
            // LATER(lesson flow): reportLessonResult(currentRecord.speed); resetLesson();
            // then if currentRecord.lesson is 8: currentRecord.lesson := 7 and endTutorial();
            // otherwise DisplayState := STATE_LESSON and showTutorialDialog(window).
        }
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
