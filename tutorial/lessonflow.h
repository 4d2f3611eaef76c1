// The lesson flow: starting the tutorial, the Tutorial dialog before each
// screen, building a screen from the slow and mistyped keys of the last,
// judging a finished screen, and promotion after the last screen.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int MAX_SCREEN_LINES = 12;    // slow-key lines, mistake lines, the lesson line
constexpr int MISTAKE_LINE_LIMIT = 11;  // mistake lines stop once this many lines exist

// Refuses with "Tutorial mode" while no student is open; otherwise starts
// the current lesson at screen 1 with the Tutorial dialog owned by owner.
void startTutorial(Window* owner);
void resetLesson();
void showTutorialDialog(Window* owner);
int TUTORIALMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);

void generateScreen();
void evaluateScreen();
void chooseSlowKeys();
// Applies the threshold to the lesson's average speed and says what follows;
// a pass raises the current record's lesson (to 8 after the final lesson).
void reportLessonResult(int16_t speed);

// Whether the screen now shown ends the lesson: its number has reached the
// setting, or the last screen a lesson can have.
bool isLastScreen();

// The current record's lesson held to the lessons there are (0 to 7), for
// looking up a damaged or not yet corrected value.
int16_t currentLessonIndex();
