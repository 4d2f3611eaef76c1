// The practice text and the key statistics: the one text being typed, held
// in fixed line slots, and the per-character table that the text builders
// count into and the scoring and lesson evaluation add to.
#include "engine/practice.h"

#include <cstring>

PracticeText practiceText;
KeyStat KeyStats[KEY_STATS_SIZE];

void resetPractice() {
    practiceText = {};
    for (KeyStat& stat : KeyStats) stat = {};
}

// The codes the resets visit: the printable ASCII characters.
constexpr int FIRST_KEY = 32;
constexpr int LAST_KEY = 126;

void resetTextPosition() {
    practiceText.currentLine = 0;
    practiceText.typedOnLine = 0;
    practiceText.firstVisibleLine = 0;
}

void clearTextCounts() {
    for (int code = FIRST_KEY; code <= LAST_KEY; code++) {
        KeyStats[code].count = 0;
        KeyStats[code].present = 0;
    }
}

KeyStat* keyStatFor(char ch) {
    unsigned char code = static_cast<unsigned char>(ch);
    return code < KEY_STATS_SIZE ? &KeyStats[code] : nullptr;
}

void addTextChar(char* line, int16_t lessonIndex, char ch) {
    if (lessonIndex < 7 && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    // A full slot takes nothing more: the terminator must stay inside it.
    size_t length = strnlen(line, PRACTICE_LINE_SIZE - 1);
    if (length >= PRACTICE_LINE_SIZE - 1) return;
    line[length] = ch;
    line[length + 1] = '\0';
    // Bytes of 127 and above have no record; they are typed like any other
    // character but left out of the statistics.
    if (KeyStat* stat = keyStatFor(ch)) {
        stat->count++;
        stat->present = 1;
    }
}

void clearKeyTiming() {
    for (int code = FIRST_KEY; code <= LAST_KEY; code++) {
        KeyStats[code].time = 0;
        KeyStats[code].mistakes = 0;
    }
}

int16_t practiceLineLength(int16_t line) {
    if (line < 0 || line >= practiceText.lineCount || line >= MAX_PRACTICE_LINES) return 0;
    return static_cast<int16_t>(strnlen(practiceText.lines[line], PRACTICE_LINE_SIZE - 1));
}
