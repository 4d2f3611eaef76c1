// The one definition of each lesson counter.
#include "tutorial/lessonstate.h"

// Zero at program start, which is no valid screen until resetLessonState sets it to 1.
int16_t screenNumber;
int16_t speedTotal, correctTotal, mistakesTotal;
int16_t ScreenSpeeds[MAX_SCREENS_PER_LESSON + 1];
char SlowKeys[MAX_SLOW_KEYS + 1];
int16_t slowKeyCount;

void resetLessonState() {
    screenNumber = 1;
    speedTotal = correctTotal = mistakesTotal = 0;
    for (int16_t& speed : ScreenSpeeds) speed = 0;
    // Clears all 11 entries, the spare one after ten keys included.
    for (char& key : SlowKeys) key = 0;
    slowKeyCount = 0;
}
