// The practice text and key statistics: folding of capitals by lesson, the
// counts and presence marks of a rebuilt text, full slots, and bytes that
// have no statistics record.
#include <cstring>

#include "engine_fixture.h"

namespace {

// Writing the terminator first makes addTextChar append from the start of the slot. The counts in
// KeyStats add up from call to call, so clearTextCounts has to run before the first line of a new
// text.
void buildLine(int16_t index, const char* text, int16_t lessonIndex) {
    practiceText.lines[index][0] = '\0';
    for (const char* p = text; *p; p++) addTextChar(practiceText.lines[index], lessonIndex, *p);
}

// Only the codes listed in counts are checked. A count of 0 says that the code must be absent, as
// 'D' is once it has been folded to 'd'.
struct FoldCase {
    int16_t lessonIndex;
    const char* stored;
    std::vector<std::pair<char, int16_t>> counts;  // code, expected count
};

class FoldTest : public KlavioTest, public ::testing::WithParamInterface<FoldCase> {};

// Lessons 6 and 7 lie on either side of the border: up to 6 the sentence counts one 'd' and no
// 'D', from 7 on it is the reverse. The 'r' counts 2 in both, as it is never a capital here.
TEST_P(FoldTest, DearSirIsStoredAndCountedByLesson) {
    const FoldCase& c = GetParam();
    resetTextPosition();
    clearTextCounts();
    const char* sentence = "Dear Sir";
    buildLine(0, sentence, c.lessonIndex);
    EXPECT_STREQ(practiceText.lines[0], c.stored);
    EXPECT_STREQ(sentence, "Dear Sir");  // the caller's text is left alone
    for (auto [code, count] : c.counts) {
        EXPECT_EQ(KeyStats[static_cast<int>(code)].count, count) << "code " << code;
        EXPECT_EQ(KeyStats[static_cast<int>(code)].present, count > 0 ? 1 : 0) << "code " << code;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, FoldTest,
    ::testing::Values(
        FoldCase{3, "dear sir", {{'d', 1}, {'e', 1}, {'a', 1}, {'s', 1}, {'i', 1}, {' ', 1}, {'r', 2}, {'D', 0}, {'S', 0}}},
        FoldCase{6, "dear sir", {{'d', 1}, {'s', 1}, {'D', 0}, {'S', 0}}},
        FoldCase{7, "Dear Sir", {{'D', 1}, {'S', 1}, {'d', 0}, {'s', 0}, {'r', 2}, {' ', 1}}}));

// The letters 'a' and 'b' occur in both texts, so a count of 2 would show that the old one was
// added to. Time and mistakes are set by hand, as nothing is typed. clearKeyTiming runs after the
// build and must leave the new counts standing.
TEST_F(KlavioTest, RebuildingATextForgetsThePreviousOne) {
    resetTextPosition();
    clearTextCounts();
    buildLine(0, "zebra", 7);
    KeyStats['z'].time = 40;
    KeyStats['z'].mistakes = 2;

    clearTextCounts();
    buildLine(0, "abc", 7);
    clearKeyTiming();
    for (int code = 32; code <= 126; code++) {
        bool inText = code == 'a' || code == 'b' || code == 'c';
        EXPECT_EQ(KeyStats[code].present, inText ? 1 : 0) << code;
        EXPECT_EQ(KeyStats[code].count, inText ? 1 : 0) << code;
        EXPECT_EQ(KeyStats[code].time, 0) << code;
        EXPECT_EQ(KeyStats[code].mistakes, 0) << code;
    }
}

// The sentence references share a record with the counts and times, so neither reset may simply
// zero the whole record.
TEST_F(KlavioTest, ResetsLeaveTheSentenceReferencesAlone) {
    KeyStats['a'].sentenceCount = 3;
    KeyStats['a'].sentences[0] = 11;
    KeyStats['a'].sentences[1] = 12;
    clearTextCounts();
    clearKeyTiming();
    EXPECT_EQ(KeyStats['a'].sentenceCount, 3);
    EXPECT_EQ(KeyStats['a'].sentences[0], 11);
    EXPECT_EQ(KeyStats['a'].sentences[1], 12);
}

TEST_F(KlavioTest, AFullSlotTakesNoMoreCharacters) {
    clearTextCounts();
    char slots[2][PRACTICE_LINE_SIZE];
    // Filling both slots with 'q' makes a terminator or letter written past the first one visible.
    // Of the 90 characters 79 fit beside the terminator, and the 11 refused ones are not counted
    // either.
    memset(slots, 'q', sizeof slots);
    slots[0][0] = '\0';
    for (int i = 0; i < 90; i++) addTextChar(slots[0], 7, 'x');
    EXPECT_EQ(strlen(slots[0]), 79u);
    EXPECT_EQ(slots[1][0], 'q');  // the next slot is untouched
    EXPECT_EQ(KeyStats['x'].count, 79);
}

TEST_F(KlavioTest, HighBytesAreTypedTextButHaveNoStatistics) {
    clearTextCounts();
    // Comparing the whole table also catches a count that lands in some other record. Where char
    // is signed, 0xE9 is -23 and cannot serve as an index, so callers of keyStatFor must expect a
    // null pointer.
    KeyStat before[KEY_STATS_SIZE];
    memcpy(before, KeyStats, sizeof before);
    char line[PRACTICE_LINE_SIZE] = "";
    const char high[] = {static_cast<char>(0x7F), static_cast<char>(0xE9), static_cast<char>(0xFF), 0};
    for (const char* p = high; *p; p++) addTextChar(line, 3, *p);
    EXPECT_STREQ(line, high);
    EXPECT_EQ(memcmp(before, KeyStats, sizeof before), 0);
    EXPECT_EQ(keyStatFor(static_cast<char>(0xE9)), nullptr);
    EXPECT_EQ(keyStatFor('~'), &KeyStats[126]);
}

}  // namespace
