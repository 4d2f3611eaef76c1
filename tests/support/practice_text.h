// Puts a practice text in front of the engine as the speed-test loaders
// build it (lesson index 7 keeps capitals), with fresh counts and key
// statistics, in the given display state; for tests and benchmarks alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/states.h"

// Asks for a paint of the whole view; running it is the caller's, as each
// backend pumps its own way. At most MAX_PRACTICE_LINES lines are taken.
inline void putPracticeText(const std::vector<std::string>& lines, uint16_t state) {
    resetTextPosition();
    clearTextCounts();
    int16_t index = 0;
    for (const std::string& line : lines) {
        if (index >= MAX_PRACTICE_LINES) break;
        practiceText.lines[index][0] = '\0';
        for (char ch : line) {
            addTextChar(practiceText.lines[index], 7, ch);
            KeyStat* stat = keyStatFor(ch);
            if (stat) stat->mistakes = stat->time = 0;
        }
        index++;
    }
    practiceText.lineCount = index;
    endOfText = 0;
    escPressed = 0;
    DisplayState = state;
    invalidateAll();
}
