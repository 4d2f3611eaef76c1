// Building the run-time sentence tables from the banks, and the start-up
// check that a sentence never asks for a key the student has not been
// taught by the time it can appear.
#include "tutorial/curriculum.h"

#include <cstring>

#include "engine/practice.h"

const SentenceBanks BUILT_IN_SENTENCES = {
    LessonSentenceBank, LessonSentenceCounts, CharSentenceBank, CharSentenceCounts,
};
const SentenceBanks* sentenceBanks = &BUILT_IN_SENTENCES;

LessonSentences LessonSentenceTable[LESSON_COUNT];

void resetCurriculum() {
    for (LessonSentences& entry : LessonSentenceTable) entry = {};
}

// A count outside its slots (a damaged copy) is held to them, so that no
// reference ever designates a slot that is not there.
static int16_t countWithin(int16_t count, int slots) {
    return count < 0 ? 0 : count > slots ? static_cast<int16_t>(slots) : count;
}

static size_t sentenceLength(const char* sentence) {
    return strnlen(sentence, SENTENCE_SLOT_SIZE - 1);
}

static void fillTables(const SentenceBanks& banks) {
    for (int lesson = 0; lesson < LESSON_COUNT; lesson++) {
        LessonSentences& entry = LessonSentenceTable[lesson];
        entry.count = countWithin(banks.lessonCounts[lesson], LESSON_SENTENCE_SLOTS);
        for (int j = 0; j < entry.count; j++) entry.sentences[j] = banks.lessons[lesson][j];
    }
    for (int code = FIRST_SENTENCE_CODE; code <= LAST_SENTENCE_CODE; code++) {
        int row = code - FIRST_SENTENCE_CODE;
        KeyStat& stat = KeyStats[code];
        stat.sentenceCount = countWithin(banks.charCounts[row], CHAR_SENTENCE_SLOTS);
        for (int j = 0; j < stat.sentenceCount; j++)
            stat.sentences[j] = static_cast<int16_t>(row * CHAR_SENTENCE_SLOTS + j);
    }
}

const char* charSentenceText(int16_t reference) {
    if (reference < 0 || reference >= SENTENCE_CODE_COUNT * CHAR_SENTENCE_SLOTS) return "";
    return sentenceBanks->chars[reference / CHAR_SENTENCE_SLOTS][reference % CHAR_SENTENCE_SLOTS];
}

// The blank and the keys of lessons 1 to lessons, upper case.
struct AllowedKeys {
    char keys[40];
};

static void appendLessonKeys(AllowedKeys* allowed, int lesson) {
    std::strcat(allowed->keys, LessonKeys[lesson]);
}

// Valid when the upper-cased copy holds only allowed keys; the stored
// sentence is never changed.
static bool isSentenceValid(const char* sentence, const AllowedKeys& allowed) {
    char upper[SENTENCE_SLOT_SIZE];
    size_t length = sentenceLength(sentence);
    for (size_t i = 0; i < length; i++) {
        char ch = sentence[i];
        upper[i] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
    }
    upper[length] = '\0';
    return std::strspn(upper, allowed.keys) == length;
}

static bool isLowerCase(int code) { return code >= 'a' && code <= 'z'; }

// A lower-case letter may use only the keys up to the lesson that brings
// it; capitals and punctuation may use every lesson's keys.
static AllowedKeys allowedForChar(int code) {
    AllowedKeys allowed = {" "};
    char capital = static_cast<char>(isLowerCase(code) ? code - 32 : code);
    for (int lesson = 1; lesson <= LESSON_COUNT; lesson++) {
        appendLessonKeys(&allowed, lesson);
        if (isLowerCase(code) && std::strchr(LessonKeys[lesson], capital) != nullptr) break;
    }
    return allowed;
}

const char* findInvalidSentence(const SentenceBanks& banks) {
    AllowedKeys allowed = {" "};
    for (int lesson = 1; lesson <= LESSON_COUNT; lesson++) {
        appendLessonKeys(&allowed, lesson);
        int16_t count = countWithin(banks.lessonCounts[lesson - 1], LESSON_SENTENCE_SLOTS);
        for (int j = 0; j < count; j++) {
            const char* sentence = banks.lessons[lesson - 1][j];
            if (!isSentenceValid(sentence, allowed)) return sentence;
        }
    }
    for (int code = FIRST_SENTENCE_CODE; code <= LAST_SENTENCE_CODE; code++) {
        int row = code - FIRST_SENTENCE_CODE;
        // A one-character first sentence is a placeholder: the code is never
        // practised, so it is not checked.
        if (sentenceLength(banks.chars[row][0]) == 1) continue;
        AllowedKeys forChar = allowedForChar(code);
        int16_t count = countWithin(banks.charCounts[row], CHAR_SENTENCE_SLOTS);
        for (int j = 0; j < count; j++) {
            const char* sentence = banks.chars[row][j];
            if (!isSentenceValid(sentence, forChar)) return sentence;
        }
    }
    return nullptr;
}

const char* buildSentenceTables() {
    fillTables(*sentenceBanks);
    return findInvalidSentence(*sentenceBanks);
}
