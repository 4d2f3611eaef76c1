// A lesson screen as its evaluation leaves it, put straight into the lesson
// counters and key statistics: grades, mistakes, slow keys, screen speeds
// and the current record, for the result charts and the status bar in tests
// and benchmarks alike.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/practice.h"
#include "engine/scoring.h"
#include "students/studentfile.h"
#include "tutorial/lessonstate.h"

struct EvaluatedKey {
    char key;
    int16_t grade;
    int16_t mistakes;
};

// Every other key absent, with no time and no mistakes.
inline void putEvaluatedKeys(std::initializer_list<EvaluatedKey> keys) {
    clearTextCounts();
    clearKeyTiming();
    for (const EvaluatedKey& k : keys) {
        KeyStat& stat = KeyStats[static_cast<unsigned char>(k.key)];
        stat.present = 1;
        stat.count = k.grade;
        stat.mistakes = k.mistakes;
    }
}

inline void putSlowKeys(const char* keys) {
    std::memset(SlowKeys, 0, sizeof SlowKeys);
    slowKeyCount = static_cast<int16_t>(std::strlen(keys));
    std::memcpy(SlowKeys, keys, static_cast<size_t>(slowKeyCount));
}

inline void putScreenSpeeds(std::initializer_list<int16_t> speeds) {
    std::memset(ScreenSpeeds, 0, sizeof ScreenSpeeds);
    int16_t screen = 0;
    for (int16_t speed : speeds) ScreenSpeeds[++screen] = speed;
}

// Screen 3 of lesson 2: the blank and "," mistyped once, "i" forty times,
// five slow keys; 23 wpm on this screen, 21 on average so far.
inline void putThirdScreenOfLessonTwo() {
    putEvaluatedKeys({{' ', 0, 1}, {',', 3, 1}, {'c', 8, 2}, {'d', 3, 0}, {'e', 5, 1}, {'f', 0, 0}, {'i', 6, 40},
                      {'j', 2, 0}, {'k', 1, 0}, {'m', 7, 0}, {'r', 4, 0}, {'u', 2, 0}, {'v', 5, 0}});
    putSlowKeys("cmiev");
    putScreenSpeeds({18, 22, 23});
    screenNumber = 3;
    speedWpm = 23;
    speedTotal = 63;
    correctTotal = 400;
    mistakesTotal = 12;
    currentRecord.lesson = 1;
    currentRecord.speed = 21;
    currentRecord.accuracy = 97;
}
