// The lesson counters: where the current lesson stands, read by the lesson
// flow that sets them, the result charts and the status bar.
#pragma once

#include <cstdint>

#include "students/historyfile.h"  // MAX_SCREENS_PER_LESSON, the longest lesson a student's settings give
constexpr int MAX_SLOW_KEYS = 10;

extern int16_t screenNumber;   // the current screen of the lesson, from 1
extern int16_t speedTotal;     // sum of the speeds of the screens evaluated so far
extern int16_t correctTotal;   // sum of their correct keystrokes
extern int16_t mistakesTotal;  // sum of their mistakes
// The speed of each evaluated screen, by screen number 1 to 10 (entry 0 unused).
extern int16_t ScreenSpeeds[MAX_SCREENS_PER_LESSON + 1];
// The slowest keys of the last evaluated screen, slowest first.
extern char SlowKeys[MAX_SLOW_KEYS + 1];
extern int16_t slowKeyCount;

// Screen 1 of a lesson with nothing evaluated yet.
void resetLessonState();
