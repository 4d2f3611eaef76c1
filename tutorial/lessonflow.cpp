// The lesson flow: a run of screens, each built from the keys the student
// was slow on or mistyped in the last and ending with a lesson sentence;
// after the last one the average speed decides whether the student moves on.
#include "tutorial/lessonflow.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "helpprint/help.h"
#include "resources/controlids.h"
#include "students/studentfile.h"
#include "tutorial/curriculum.h"
#include "tutorial/layoutnotice.h"
#include "tutorial/lessonstate.h"

// Ties the Tutorial dialog to the text being practised through shared globals. startTutorial
// clears the totals and opens the dialog, whose OK button has generateScreen fill practiceText.
// evaluateScreen then turns the typing times in KeyStats into grades, from which chooseSlowKeys
// fills SlowKeys; those keys and the mistake counts shape the next generateScreen, so a screen
// must be evaluated before the next is built. reportLessonResult compares a speed with the
// threshold and moves currentRecord.lesson on.
constexpr int FIRST_KEY = FIRST_SENTENCE_CODE;
constexpr int LAST_KEY = LAST_SENTENCE_CODE;
constexpr int FINAL_LESSON = LESSON_COUNT - 1;
constexpr int16_t TOP_GRADE = 8;
constexpr int16_t SLOW_GRADE = 5;  // this grade and above makes a slow key
constexpr int32_t NO_AVERAGE_YET = 10000;

static const char LESSON_RESULTS[] = "Lesson results";

// A student who passed the final lesson has a stored lesson one past the table, so lookups go
// through this clamp while currentRecord keeps its real value.
int16_t currentLessonIndex() {
    int16_t lesson = currentRecord.lesson;
    return lesson < 0 ? 0 : lesson > FINAL_LESSON ? static_cast<int16_t>(FINAL_LESSON) : lesson;
}

bool isLastScreen() {
    return screenNumber >= studentHeader.screensPerLesson || screenNumber >= MAX_SCREENS_PER_LESSON;
}

// Sums of 16-bit figures stay at the end of the range instead of wrapping.
static int16_t addClamped(int16_t total, int32_t amount) {
    // The sum is formed in 32 bits before it is cut down: 32000 + 1000 gives 33000, returned as
    // 32767 rather than a negative total.
    int32_t sum = total + amount;
    return static_cast<int16_t>(sum > INT16_MAX ? INT16_MAX : sum < INT16_MIN ? INT16_MIN : sum);
}

void startTutorial(Window* owner) {
    if (!studentOpen) {
        messageBox(nullptr,
                   "You must open an existing student file or create a new one first.  Select the FILE menu.",
                   "Tutorial mode", MB_OK | MB_ICONSTOP);
        return;
    }
    DisplayState = STATE_LESSON;
    resetLesson();
    showTutorialDialog(owner);
}

// Clearing present and mistakes is enough for the key table: evaluateScreen skips keys that are
// not present, and leftover mistakes would otherwise add lines to the first screen.
void resetLesson() {
    for (int code = FIRST_KEY; code <= LAST_KEY; code++) {
        KeyStats[code].present = 0;
        KeyStats[code].mistakes = 0;
    }
    screenNumber = 1;
    SlowKeys[0] = '\0';
    slowKeyCount = 0;
    practiceText.lineCount = 0;
    speedTotal = 0;
    currentRecord.speed = 0;
    correctTotal = 0;
    mistakesTotal = 0;
    escPressed = 0;
}

void showTutorialDialog(Window* owner) {
    // The view behind the dialog is the lesson's typing view as it now
    // stands (empty after a reset), not whatever was shown before.
    invalidateAll();
    dialogBox(appInstance, "TutorialDLG", owner, TUTORIALMSGPROC);
}

static void setTutorialTexts(Window* dialog) {
    char text[40];
    // Lessons are stored from 0 but shown from 1.
    std::snprintf(text, sizeof text, "Lesson %d", currentRecord.lesson + 1);
    setDlgItemText(dialog, ID_TUTORIAL_LESSON, text);
    std::snprintf(text, sizeof text, "Screen %d of %d", screenNumber, studentHeader.screensPerLesson);
    setDlgItemText(dialog, ID_TUTORIAL_SCREEN, text);
    // Asking also uses up the notice, so call this only where the text is really put on the
    // dialog.
    if (takeTutorialLayoutNotice()) setDlgItemText(dialog, ID_TUTORIAL_LAYOUT, LAYOUT_NOTICE);
}

int TUTORIALMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        setTutorialTexts(dialog);
        return TRUE;
    case WM_CLOSE:
        // Closing the window is passed on as Cancel, so endTutorial runs on both ways out.
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            DisplayState = STATE_LESSON;
            endOfText = 0;
            generateScreen();
            endDialog(dialog, 1);
            break;
        case IDCANCEL:
            endTutorial();
            endDialog(dialog, 0);
            break;
        case ID_TUTORIAL_HELP:
            showHelpTopic(dialog, "@tutorial");
            break;
        default:
            break;
        }
        return TRUE;
    default:
        return FALSE;
    }
}

// One of the sentences of a list of count, by the program's one rand sequence.
static int16_t chooseAtRandom(int16_t count) {
    // The guard avoids a division by zero, but 0 is no valid index into an empty list; both
    // callers check the count themselves.
    return count > 0 ? static_cast<int16_t>(crtRand() % count) : 0;
}

static void appendSentence(int16_t line, const char* sentence) {
    char* slot = practiceText.lines[line];
    slot[0] = '\0';
    int16_t lesson = currentRecord.lesson;
    for (size_t i = 0; i < PRACTICE_LINE_SIZE - 1 && sentence[i] != '\0'; i++) addTextChar(slot, lesson, sentence[i]);
}

static void appendCharSentence(int16_t line, char key) {
    const KeyStat* stat = keyStatFor(key);
    if (stat == nullptr || stat->sentenceCount <= 0) {
        appendSentence(line, "");
        return;
    }
    // Only the first two sentences of a key are drawn from, even when it has more.
    int16_t count = stat->sentenceCount > 2 ? 2 : stat->sentenceCount;
    appendSentence(line, charSentenceText(stat->sentences[chooseAtRandom(count)]));
}

void generateScreen() {
    resetTextPosition();
    clearTextCounts();
    // The leading blank marks the space as already used, so mistyped spaces get no line of their
    // own. The size covers that blank, every slow key and the terminator.
    char used[MAX_SLOW_KEYS + 2] = " ";

    int16_t slowLines = slowKeyCount < 0 ? 0 : slowKeyCount > MAX_SLOW_KEYS ? MAX_SLOW_KEYS : slowKeyCount;
    for (int16_t i = 0; i < slowLines; i++) {
        used[i + 1] = SlowKeys[i];
        used[i + 2] = '\0';
        appendCharSentence(i, SlowKeys[i]);
    }

    practiceText.lineCount = slowLines;
    for (int code = FIRST_KEY; code <= LAST_KEY; code++) {
        char key = static_cast<char>(code);
        if (KeyStats[code].mistakes > 0 && practiceText.lineCount < MISTAKE_LINE_LIMIT &&
            std::strchr(used, key) == nullptr) {
            appendCharSentence(practiceText.lineCount, key);
            practiceText.lineCount++;
        }
    }

    const LessonSentences& lesson = LessonSentenceTable[currentLessonIndex()];
    appendSentence(practiceText.lineCount, lesson.count > 0 ? lesson.sentences[chooseAtRandom(lesson.count)] : "");
    practiceText.lineCount++;

    clearKeyTiming();
    invalidateAll();
}

// Needs two passes, since a grade depends on the fastest and slowest averages of the whole screen.
// It overwrites its own input: time goes from a sum to an average and count from a number of
// presses to a grade, so run it once per screen.
void evaluateScreen() {
    // Averages, kept wide: a key left waiting for minutes has an average
    // beyond 16 bits, and the grades must still come out 0 to 8.
    int32_t averages[LAST_KEY + 1] = {};
    int32_t fastest = NO_AVERAGE_YET;
    int32_t slowest = -1;
    for (int code = FIRST_KEY; code <= LAST_KEY; code++) {
        KeyStat& stat = KeyStats[code];
        if (!stat.present) continue;
        // Scoring adds each key's times as 16 unsigned bits.
        int32_t average = stat.count > 0 ? static_cast<uint16_t>(stat.time) / stat.count : 0;
        averages[code] = average;
        stat.time = static_cast<int16_t>(average > INT16_MAX ? INT16_MAX : average);
        if (average < fastest) fastest = average;
        if (average > slowest) slowest = average;
    }

    computeSpeed();
    if (screenNumber >= 1 && screenNumber <= MAX_SCREENS_PER_LESSON) ScreenSpeeds[screenNumber] = speedWpm;
    speedTotal = addClamped(speedTotal, speedWpm);
    // The mean over the screens so far, rounded down: 30, 34 and 37 wpm total 101, and after
    // screen 3 give 33.
    currentRecord.speed = static_cast<int16_t>(speedTotal / (screenNumber > 0 ? screenNumber : 1));

    correctTotal = addClamped(correctTotal, correctChars);
    mistakesTotal = addClamped(mistakesTotal, mistakeCount);
    currentRecord.accuracy = accuracyPercent(mistakesTotal, correctTotal);

    int32_t spread = slowest - fastest;
    for (int code = FIRST_KEY; code <= LAST_KEY; code++) {
        KeyStat& stat = KeyStats[code];
        if (!stat.present) continue;
        // Scales the averages so that the fastest key gets 0 and the slowest 8. With averages from
        // 100 to 300, a key at 225 gets 125 * 8 / 200 = 5, just enough to be slow. When all
        // averages are equal there is no spread to divide by, and each key gets 1, so none is
        // slow.
        stat.count = static_cast<int16_t>(spread > 0 ? (averages[code] - fastest) * TOP_GRADE / spread : 1);
    }

    chooseSlowKeys();
    // Comes last because the record's speed and accuracy must be up to date by now.
    if (isLastScreen()) appendLessonRecord();
}

// Reads count as a grade, so it depends on evaluateScreen having replaced the press counts. Going
// down from the top grade means that the slowest keys win when there are more than MAX_SLOW_KEYS;
// within a grade, lower character codes come first.
void chooseSlowKeys() {
    slowKeyCount = 0;
    for (int16_t grade = TOP_GRADE; grade >= SLOW_GRADE; grade--) {
        for (int code = FIRST_KEY + 1; code <= LAST_KEY && slowKeyCount < MAX_SLOW_KEYS; code++) {
            if (KeyStats[code].present && KeyStats[code].count == grade) SlowKeys[slowKeyCount++] = static_cast<char>(code);
        }
    }
    SlowKeys[slowKeyCount] = '\0';
}

void reportLessonResult(int16_t speed) {
    char text[200];
    int16_t lesson = currentRecord.lesson;
    // A speed equal to the threshold passes.
    if (speed < studentHeader.wpmThreshold) {
        std::snprintf(text, sizeof text,
                      lesson < FINAL_LESSON
                          ? "Your speed of %d wpm is less than the %d wpm threshold required to progress to the next lesson."
                          : "Your speed of %d wpm is less than the %d wpm threshold required to pass the final lesson.",
                      speed, studentHeader.wpmThreshold);
    } else if (lesson < FINAL_LESSON) {
        // Raised before the message is built, which adds 1 again for display: a stored lesson 2
        // becomes 3 and is announced as lesson 4.
        currentRecord.lesson = static_cast<int16_t>(lesson + 1);
        std::snprintf(text, sizeof text, "Congratulations!  Your speed of %d wpm promotes you to lesson %d", speed,
                      currentRecord.lesson + 1);
    } else {
        // Goes one past the last table index on purpose of marking the course as finished;
        // currentLessonIndex brings it back into range for lookups.
        currentRecord.lesson = static_cast<int16_t>(lesson + 1);
        for (int i = 0; i < 4; i++) beep();
        std::snprintf(text, sizeof text,
                      "You have successfully completed the final lesson!\n\nYour speed of %d wpm graduates you with honors!",
                      speed);
    }
    messageBox(mainWindow, text, LESSON_RESULTS, MB_OK | MB_ICONEXCLAMATION);
}
