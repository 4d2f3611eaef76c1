// What both lesson-screen benchmarks share: a lesson-7 screen left ten slow
// keys and further mistyped ones, so the next is the largest (twelve lines),
// timed as if typed and judged. No student is open, so no file is written.
#pragma once

#include "engine/practice.h"
#include "engine/scoring.h"
#include "students/studentfile.h"
#include "tutorial/lessonflow.h"
#include "tutorial/lessonstate.h"

inline void putTwelveLineCause() {
    studentOpen = 0;
    currentRecord.lesson = 6;
    studentHeader.screensPerLesson = 6;
    screenNumber = 2;
    const char slow[] = "bfjmxacgkp";
    for (int i = 0; i < MAX_SLOW_KEYS; i++) SlowKeys[i] = slow[i];
    SlowKeys[MAX_SLOW_KEYS] = '\0';
    slowKeyCount = MAX_SLOW_KEYS;
    KeyStats['o'].mistakes = 1;
    KeyStats['z'].mistakes = 2;
}

// Times every key of the screen as typed at a pace that differs by key.
inline void timeTheScreen() {
    int32_t total = 0;
    for (int code = 32; code <= 126; code++) {
        KeyStat& stat = KeyStats[code];
        if (!stat.present) continue;
        stat.time = static_cast<int16_t>(stat.count * (8 + code % 23));
        total += stat.time;
    }
    correctChars = 0;
    for (int line = 0; line < practiceText.lineCount; line++) correctChars += practiceLineLength(static_cast<int16_t>(line));
    mistakeCount = 3;
    typingTime = total;
}

// One screen built from the last one's keys, typed and judged; the state
// is put back so that every round builds the same twelve lines.
inline int16_t generateAndEvaluateScreen() {
    putTwelveLineCause();
    generateScreen();
    int16_t lines = practiceText.lineCount;
    timeTheScreen();
    evaluateScreen();
    speedTotal = 0;
    correctTotal = 0;
    mistakesTotal = 0;
    return lines;
}
