// The builders of speed-test texts: the built-in warm-up and a style text
// file. Capitals are kept, and only the characters that occur in the text
// have their timing and mistakes cleared.
#include "speedtest/styletext.h"

#include <cstring>

#include "engine/practice.h"
#include "engine/states.h"

const char* const WARM_UP_LINES[WARM_UP_LINE_COUNT] = {
    "The quick brown fox jumps over the lazy dog.",
    "The five boxing wizards jump quickly.",
    "When you're warmed up enough you can hit ESC to abort this...",
};

// Lesson index 7 keeps capitals as typed.
constexpr int16_t KEEP_CAPITALS = 7;

static void beginText() {
    resetTextPosition();
    clearTextCounts();
}

static void fillLine(int16_t index, const char* text, size_t length) {
    char* slot = practiceText.lines[index];
    slot[0] = '\0';
    for (size_t k = 0; k < length && k < PRACTICE_LINE_SIZE - 1; k++) {
        addTextChar(slot, KEEP_CAPITALS, text[k]);
        unsigned char code = static_cast<unsigned char>(text[k]);
        if (code < KEY_STATS_SIZE) {
            KeyStats[code].mistakes = 0;
            KeyStats[code].time = 0;
        }
    }
}

void loadWarmUpText() {
    beginText();
    for (int16_t i = 0; i < WARM_UP_LINE_COUNT; i++) fillLine(i, WARM_UP_LINES[i], strlen(WARM_UP_LINES[i]));
    practiceText.lineCount = WARM_UP_LINE_COUNT;
    invalidateAll();
}

void loadStyleText(TextFile* file) {
    beginText();
    int16_t count = 0;
    char buffer[PRACTICE_LINE_SIZE];
    // Each read stops after a line end or after 79 characters, so a longer
    // file line goes on in the next practice line.
    while (count < MAX_PRACTICE_LINES && readTextLine(file, buffer, PRACTICE_LINE_SIZE)) {
        size_t length = strnlen(buffer, PRACTICE_LINE_SIZE - 1);
        if (length > 0 && buffer[length - 1] == '\n') length--;
        fillLine(count, buffer, length);
        count++;
    }
    practiceText.lineCount = count;
    invalidateAll();
}

void clearPracticeText() {
    resetTextPosition();
    clearTextCounts();
    practiceText.lineCount = 0;
}
