// The sentence banks and the tables built from them: the built-in content
// passes its own check, the check catches a key taught too late, and a bad
// sentence is reported at start-up without stopping it.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "tests/tutorial/tutorial_fixture.h"

using namespace tutorialtest;

namespace {

// A copy of the built-in banks that a test may damage.
struct BankCopy {
    SentenceSlot lessons[LESSON_COUNT][LESSON_SENTENCE_SLOTS];
    int16_t lessonCounts[LESSON_COUNT];
    SentenceSlot chars[SENTENCE_CODE_COUNT][CHAR_SENTENCE_SLOTS];
    int16_t charCounts[SENTENCE_CODE_COUNT];

    // The sizes are those of the members, so each member must keep the dimensions of the bank it
    // copies. The counts are copied too, which lets a test bring a further slot into use without
    // touching the built-in banks.
    BankCopy() {
        std::memcpy(lessons, LessonSentenceBank, sizeof lessons);
        std::memcpy(lessonCounts, LessonSentenceCounts, sizeof lessonCounts);
        std::memcpy(chars, CharSentenceBank, sizeof chars);
        std::memcpy(charCounts, CharSentenceCounts, sizeof charCounts);
    }
    // The result refers to the arrays of this copy: a sentence changed afterwards is seen through
    // it, and the copy must outlive every use of it.
    SentenceBanks banks() const { return {lessons, lessonCounts, chars, charCounts}; }
    // Lessons are numbered from 1 as the user sees them, slots from 0: lesson(1, 2) is
    // lessons[0][2], "Fred irked Judie" before any damage.
    char* lesson(int number, int slot) { return lessons[number - 1][slot]; }
    // The cast keeps a code above 127 from turning negative where char is signed, which would
    // index before the array.
    char* forChar(char code, int slot) { return chars[static_cast<unsigned char>(code) - FIRST_SENTENCE_CODE][slot]; }
    int16_t& countFor(char code) { return charCounts[static_cast<unsigned char>(code) - FIRST_SENTENCE_CODE]; }
};

const char* rowOf(const SentenceSlot* row, int slot) { return row[slot]; }

}  // namespace

TEST(Curriculum, BuiltInSentencesAreAllValidAndFitTheirSlots) {
    EXPECT_EQ(findInvalidSentence(BUILT_IN_SENTENCES), nullptr);
    for (int lesson = 0; lesson < LESSON_COUNT; lesson++) {
        for (int j = 0; j < LessonSentenceCounts[lesson]; j++) {
            // The lesson line ends a screen, so it must have a key to type.
            EXPECT_GT(std::strlen(LessonSentenceBank[lesson][j]), 0u) << lesson;
            EXPECT_LE(std::strlen(LessonSentenceBank[lesson][j]), 79u) << lesson;
        }
        // Slots past the count must stay empty, so a sentence added without raising its count
        // fails here.
        for (int j = LessonSentenceCounts[lesson]; j < LESSON_SENTENCE_SLOTS; j++)
            EXPECT_STREQ(LessonSentenceBank[lesson][j], "") << lesson;
    }
}

TEST(Curriculum, EveryCodeHasItsCountAndPlaceholdersAreTheirOwnCharacter) {
    const std::string practised = ",.:;ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int placeholders = 0;
    for (int code = FIRST_SENTENCE_CODE; code <= LAST_SENTENCE_CODE; code++) {
        const SentenceSlot* row = CharSentenceBank[code - FIRST_SENTENCE_CODE];
        int16_t count = CharSentenceCounts[code - FIRST_SENTENCE_CODE];
        bool lower = code >= 'a' && code <= 'z';
        // Small letters have two sentences each, every other code one, whether that is a real
        // sentence or a placeholder.
        EXPECT_EQ(count, lower ? 2 : 1) << static_cast<char>(code);
        if (practised.find(static_cast<char>(code)) == std::string::npos) {
            EXPECT_EQ(std::string(rowOf(row, 0)), std::string(1, static_cast<char>(code)));
            placeholders++;
        } else {
            for (int j = 0; j < count; j++) {
                // A length of 1 would make the entry look like a placeholder, so a practised
                // character needs a longer sentence.
                EXPECT_GT(std::strlen(row[j]), 1u) << static_cast<char>(code);
                EXPECT_LE(std::strlen(row[j]), 79u) << static_cast<char>(code);
            }
        }
        for (int j = count; j < CHAR_SENTENCE_SLOTS; j++) EXPECT_STREQ(row[j], "");
    }
    // The 4 punctuation marks and 52 letters are practised; with these 39 placeholders they make
    // up the 95 codes of the range.
    EXPECT_EQ(placeholders, 39);
    EXPECT_EQ(std::vector<int16_t>(LessonSentenceCounts, LessonSentenceCounts + LESSON_COUNT),
              (std::vector<int16_t>{3, 3, 3, 3, 2, 1, 1, 1}));
}

// These texts are compared letter by letter, so rewording one of them in the banks means changing
// it here as well.
TEST(Curriculum, HoldsTheQuotedSentencesAsStored) {
    EXPECT_STREQ(LessonSentenceBank[0][0], "Duke fired rude jerk");
    EXPECT_STREQ(LessonSentenceBank[0][1], "Duke Jeffrie");
    EXPECT_STREQ(LessonSentenceBank[0][2], "Fred irked Judie");
    EXPECT_STREQ(LessonSentenceBank[2][0], "Jack saved fuel; Jack is a miser");
    EXPECT_STREQ(LessonSentenceBank[5][0], "Wait, maybe this pink gown would just cover the parquet floor.");
    EXPECT_STREQ(LessonSentenceBank[6][0], "The quick brown fox jumps over the lazy dog.");
    EXPECT_STREQ(LessonSentenceBank[7][0], "She said: The five boxing wizards jump quickly.");
    auto sentence = [](char code, int slot) { return CharSentenceBank[code - FIRST_SENTENCE_CODE][slot]; };
    EXPECT_STREQ(sentence('a', 0), "Armed aardvarks raided Alaska area");
    EXPECT_STREQ(sentence('a', 1), "A realm is a real area");
    EXPECT_STREQ(sentence('q', 0), "A quick quarrel will quell quite quickly");
    EXPECT_STREQ(sentence('q', 1), "They acquiesced quite quickly");
    EXPECT_STREQ(sentence('T', 0), "Tomorrow will be Tuesday, the day before Thanksgiving");
    EXPECT_STREQ(sentence(':', 0), "a: red  b: white  c: green  d: none of these");
    EXPECT_STREQ(sentence(';', 0), "Feared; dreamed; made calm remarks;");
    EXPECT_STREQ(sentence(',', 0), "There were red, orange, yellow, green, blue and indigo stripes");
}

// The same check, with one sentence changed in a copy of the banks.
struct Damage {
    const char* label;
    // Runs on a fresh copy of the banks. A case with reported set should change one sentence only,
    // since the test compares the result with a single slot.
    std::function<void(BankCopy&)> apply;
    bool reported;  // the changed sentence is the first invalid one
};
// GoogleTest finds this by the argument's type and prints the label in place of the raw bytes of
// the struct.
void PrintTo(const Damage& d, std::ostream* out) { *out << d.label; }

class ValidationTest : public ::testing::TestWithParam<Damage> {};

// The check returns the address of the offending slot, so the test first finds the slot that the
// case changed and then compares pointers, not texts. An equal sentence elsewhere in the banks
// would not satisfy it.
TEST_P(ValidationTest, ReportsOnlyASentenceWithAKeyNotYetTaught) {
    BankCopy copy;
    const char* changed = nullptr;
    GetParam().apply(copy);
    // The sentence the case changed is the one that differs from the built-in banks.
    for (int l = 0; l < LESSON_COUNT && !changed; l++)
        for (int j = 0; j < LESSON_SENTENCE_SLOTS; j++)
            if (std::strcmp(copy.lessons[l][j], LessonSentenceBank[l][j]) != 0) changed = copy.lessons[l][j];
    // Searched only when no lesson sentence differs. Within a row the last differing slot wins,
    // which matters only to the case that changes both sentences of "k", and that one expects no
    // report.
    for (int c = 0; c < SENTENCE_CODE_COUNT && !changed; c++)
        for (int j = 0; j < CHAR_SENTENCE_SLOTS; j++)
            if (std::strcmp(copy.chars[c][j], CharSentenceBank[c][j]) != 0) changed = copy.chars[c][j];
    // A case that writes the text already in the bank, or changes nothing but a count, would test
    // nothing and stops here.
    ASSERT_NE(changed, nullptr);
    SentenceBanks banks = copy.banks();
    EXPECT_EQ(findInvalidSentence(banks), GetParam().reported ? changed : nullptr);
}

// The cases come in contrasting pairs where a rule has a limit: "fred irked a judie" fails in
// lesson 1, which has no "a" yet, but passes in lesson 3, and "Max: six boxes" fails for the small
// "x" but passes for the capital. Digits fail even in lesson 8 and in a capital's sentence.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidationTest,
    ::testing::Values(
        Damage{"LessonOneWithCapitalA", [](BankCopy& b) { std::strcpy(b.lesson(1, 1), "Duke Jeffrie Ate"); }, true},
        Damage{"LessonOneWithSmallA", [](BankCopy& b) { std::strcpy(b.lesson(1, 2), "fred irked a judie"); }, true},
        Damage{"SameSentenceInLessonThree", [](BankCopy& b) { std::strcpy(b.lesson(3, 1), "fred irked a judie"); },
               false},
        Damage{"CaseBlindForLessonKeys", [](BankCopy& b) { std::strcpy(b.lesson(1, 0), "DUKE FIRED rude JERK"); },
               false},
        Damage{"SmallXWithColon", [](BankCopy& b) { std::strcpy(b.forChar('x', 1), "Max: six boxes"); }, true},
        Damage{"CapitalXWithColon", [](BankCopy& b) { std::strcpy(b.forChar('X', 0), "Max: six boxes"); }, false},
        Damage{"SmallEWithALetterOfLessonTwo", [](BankCopy& b) { std::strcpy(b.forChar('e', 0), "Eddie moved"); },
               true},
        Damage{"DigitInALessonSentence", [](BankCopy& b) { std::strcpy(b.lesson(8, 0), "She said: 5 wizards"); }, true},
        Damage{"DigitInACapitalsSentence", [](BankCopy& b) { std::strcpy(b.forChar('Q', 0), "Queen Quinn 2"); },
               true},
        Damage{"PlaceholderExemptsItsCode",
               [](BankCopy& b) {
                   // A digit has one entry, so the count must rise to 2 before slot 1 is checked
                   // at all. Slot 0 still holds the placeholder "7", and that allows the 7 in the
                   // new sentence.
                   b.countFor('7') = 2;
                   std::strcpy(b.forChar('7', 1), "7 is no lesson key");
               },
               false},
        Damage{"PlaceholderIsOneCharacter", [](BankCopy& b) { std::strcpy(b.forChar('7', 0), "77"); }, true},
        Damage{"EmptySentenceInUseIsValid",
               [](BankCopy& b) {
                   // The count of "k" stays 2, so the empty slot is still in use. "kid Kirk" needs
                   // only keys of lesson 1, which leaves the empty sentence as the one thing in
                   // question.
                   std::strcpy(b.forChar('k', 1), "");
                   std::strcpy(b.forChar('k', 0), "kid Kirk");
               },
               false}));

// Three sentences are invalid at once, written in the reverse of the checking order. Lesson 2 must
// be reported before lesson 8, and both lessons come before the sentence for "b", though that was
// damaged first.
TEST(Validation, ReportsTheFirstInvalidSentenceInCheckingOrder) {
    BankCopy copy;
    std::strcpy(copy.forChar('b', 0), "Bad 1");
    std::strcpy(copy.lesson(8, 0), "She said 2");
    std::strcpy(copy.lesson(2, 2), "Vicki lost");
    SentenceBanks banks = copy.banks();
    EXPECT_EQ(findInvalidSentence(banks), copy.lesson(2, 2));
}

TEST(Validation, LowerCaseLettersStopAtTheLessonThatBringsThem) {
    // "e" comes in lesson 1, "h" in lesson 4: "h" may use T, "e" may not.
    BankCopy copy;
    std::strcpy(copy.forChar('h', 0), "Hugh hit the hut");
    SentenceBanks banks = copy.banks();
    EXPECT_EQ(findInvalidSentence(banks), nullptr);
    // The banks taken above still refer to the copy, so this change needs no new call of banks().
    // The sentence for "h" stays as it is and must go on passing, so the report can only be for
    // "e".
    std::strcpy(copy.forChar('e', 1), "feet");
    EXPECT_EQ(findInvalidSentence(banks), copy.forChar('e', 1));
}

// Set up without starting the program, so that a test can exchange the banks before the start
// reads them.
class SentenceTableTest : public KlavioTest {};

TEST_F(SentenceTableTest, TablesReferToTheBankSlots) {
    ASSERT_EQ(buildSentenceTables(), nullptr);
    for (int lesson = 0; lesson < LESSON_COUNT; lesson++) {
        ASSERT_EQ(LessonSentenceTable[lesson].count, LessonSentenceCounts[lesson]);
        for (int j = 0; j < LessonSentenceTable[lesson].count; j++)
            EXPECT_EQ(LessonSentenceTable[lesson].sentences[j], LessonSentenceBank[lesson][j]);
    }
    // A key's statistics hold sentence numbers, not pointers; charSentenceText turns a number into
    // its text. The lesson table above refers to the bank slots directly.
    EXPECT_EQ(KeyStats['q'].sentenceCount, 2);
    EXPECT_STREQ(charSentenceText(KeyStats['q'].sentences[1]), "They acquiesced quite quickly");
    EXPECT_EQ(KeyStats['T'].sentenceCount, 1);
    EXPECT_STREQ(charSentenceText(KeyStats['T'].sentences[0]), "Tomorrow will be Tuesday, the day before Thanksgiving");
    // Valid numbers run from 0 to codes times slots less one; just outside either end the text is
    // empty rather than read from beyond the bank.
    EXPECT_STREQ(charSentenceText(-1), "");
    EXPECT_STREQ(charSentenceText(SENTENCE_CODE_COUNT * CHAR_SENTENCE_SLOTS), "");
}

TEST_F(SentenceTableTest, AnInvalidSentenceIsReportedAtStartUpWhichGoesOn) {
    BankCopy copy;
    std::strcpy(copy.lesson(1, 2), "Fred asked Judie");
    SentenceBanks banks = copy.banks();
    // The global now points at a local variable, so it has to be set back before anything can
    // leave this test.
    sentenceBanks = &banks;
    // The answer is queued beforehand because the box appears inside startProgram, before the test
    // has control again.
    headless::answerMessageBox(IDOK);
    // The result is kept and asserted only after the banks are restored; a failed assertion here
    // would return with the global still pointing into the dying copy.
    bool started = headless::startProgram();
    sentenceBanks = &BUILT_IN_SENTENCES;
    ASSERT_TRUE(started);
    // Taken as a string of its own, since the rebuild on the next line points the table back at
    // the built-in sentences.
    std::string keptSentence = LessonSentenceTable[0].sentences[2];
    buildSentenceTables();  // the copy is gone after this test

    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text, "The following sentence is invalid:\nFred asked Judie");
    EXPECT_FALSE(box.captionGiven);
    EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.ownerName, "main");
    // The sentence stays in use, exactly as stored.
    EXPECT_EQ(keptSentence, "Fred asked Judie");
    // Reaching the opening state shows that the start ran on after the message was answered.
    EXPECT_EQ(DisplayState, STATE_OPENING);
}
