// The practice text being typed (fixed line slots) and the per-character
// statistics table, with the four operations that fill them.
#pragma once

#include <cstdint>

constexpr int MAX_PRACTICE_LINES = 100;
constexpr int PRACTICE_LINE_SIZE = 80;
constexpr int KEY_STATS_SIZE = 127;  // character codes 0..126

struct PracticeText {
    char lines[MAX_PRACTICE_LINES][PRACTICE_LINE_SIZE];
    int16_t lineCount;
    int16_t currentLine;
    int16_t typedOnLine;
    int16_t firstVisibleLine;
};

struct KeyStat {
    int16_t present;
    int16_t time;
    int16_t mistakes;
    int16_t count;  // after a screen evaluation: the grade 0..8
    int16_t sentenceCount;
    int16_t sentences[2];
};

extern PracticeText practiceText;
extern KeyStat KeyStats[KEY_STATS_SIZE];

// An empty text and every key's record zero, its sentences among them.
void resetPractice();

void resetTextPosition();
void clearTextCounts();
// Appends ch to line and counts it; below lesson index 7 capitals fold to
// lower case. A slot that already holds 79 characters takes no more.
void addTextChar(char* line, int16_t lessonIndex, char ch);
void clearKeyTiming();

// The record of a character, or null for bytes 127..255, which have none.
KeyStat* keyStatFor(char ch);
// Length of a line in use (at most 79); 0 for an index outside the text.
int16_t practiceLineLength(int16_t line);
