// The sentence banks of the curriculum and the two tables built from them at
// start-up: the sentences of each lesson and, in KeyStats, the sentences of
// each character. Also the check that every sentence uses only keys taught.
#pragma once

#include <cstdint>

#include "tutorial/lessonkeys.h"

constexpr int SENTENCE_SLOT_SIZE = 80;  // 79 characters and a terminator
constexpr int LESSON_SENTENCE_SLOTS = 3;
constexpr int CHAR_SENTENCE_SLOTS = 2;
constexpr int FIRST_SENTENCE_CODE = 32;   // the blank
constexpr int LAST_SENTENCE_CODE = 126;   // "~"
constexpr int SENTENCE_CODE_COUNT = LAST_SENTENCE_CODE - FIRST_SENTENCE_CODE + 1;

using SentenceSlot = char[SENTENCE_SLOT_SIZE];

// The content: a slot past its count of sentences in use is empty.
extern const SentenceSlot LessonSentenceBank[LESSON_COUNT][LESSON_SENTENCE_SLOTS];
extern const int16_t LessonSentenceCounts[LESSON_COUNT];
extern const SentenceSlot CharSentenceBank[SENTENCE_CODE_COUNT][CHAR_SENTENCE_SLOTS];
extern const int16_t CharSentenceCounts[SENTENCE_CODE_COUNT];

// Banks of the same shapes as the built-in ones.
struct SentenceBanks {
    const SentenceSlot (*lessons)[LESSON_SENTENCE_SLOTS];
    const int16_t* lessonCounts;
    const SentenceSlot (*chars)[CHAR_SENTENCE_SLOTS];
    const int16_t* charCounts;
};
extern const SentenceBanks BUILT_IN_SENTENCES;
// The banks the tables are built from: the built-in ones, unless a test
// puts damaged copies in their place before start-up.
extern const SentenceBanks* sentenceBanks;

struct LessonSentences {
    int16_t count;
    const char* sentences[LESSON_SENTENCE_SLOTS];  // set below count only
};
extern LessonSentences LessonSentenceTable[LESSON_COUNT];

// The lesson table empty until buildSentenceTables fills it. sentenceBanks
// is left as it is: it is chosen before start-up, and only read after.
void resetCurriculum();

// Fills LessonSentenceTable and the sentence fields of KeyStats from
// sentenceBanks, then checks every sentence in use. Returns the first
// invalid sentence as stored, or null when all are valid.
const char* buildSentenceTables();
// The first sentence of banks that uses a key not yet taught where it can
// appear, or null.
const char* findInvalidSentence(const SentenceBanks& banks);

// The text of a KeyStats sentence reference; "" for a reference that
// designates no slot.
const char* charSentenceText(int16_t reference);
