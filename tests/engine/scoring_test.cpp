// Keystroke scoring and timing: the clock from the first correct key, the
// start-of-text mistakes, one mistake per position, Esc, line ends, the end
// of the text, the typed copy at the caret, and speed and accuracy.
#include <cstring>

#include "engine_fixture.h"

namespace {

class ScoringTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setStatusBar(false);
        headless::pump();
    }

    // Straight to the engine, for the keys whose router reaction (a dialog,
    // the end of a lesson screen) is not what the test looks at.
    void score(const char* keys) {
        for (const char* p = keys; *p; p++) {
            Dc* dc = getDC(window);
            setBkColour(dc, getSysColour(COLOR_WINDOW));
            scoreKeystroke(dc, static_cast<int8_t>(*p));
            releaseDC(window, dc);
        }
    }
};

int keyTimeSum() {
    int sum = 0;
    for (const KeyStat& stat : KeyStats) sum += stat.time;
    return sum;
}

TEST_F(ScoringTest, SixtyCharactersInTwelveSecondsFromTheFirstCorrectKey) {
    const char* line = "the quick brown fox jumps over the lazy dog while ducks swim home";
    ASSERT_GT(strlen(line), 60u);
    showText({line});

    // Waiting and wrong keys before the first correct one cost no time.
    headless::advanceClock(5000);
    for (char wrong : {'x', 'y', 'z'}) typeAfter(1000, static_cast<unsigned char>(wrong));
    typeAfter(700, 't');
    EXPECT_EQ(typingTime, 0);
    EXPECT_EQ(KeyStats['t'].time, 0);

    // 59 intervals of uneven lengths that add up to exactly 12 s.
    uint32_t total = 0;  // 58 short intervals come to 10696 ms, the last takes the rest
    for (int i = 1; i < 60; i++) {
        uint32_t interval = i == 59 ? 12000 - total : (i % 3 == 0 ? 253 : 151);
        total += interval;
        typeAfter(interval, static_cast<unsigned char>(line[i]));
    }
    EXPECT_EQ(correctChars, 60);
    EXPECT_EQ(typingTime, 1200);
    EXPECT_EQ(keyTimeSum(), 1200);
    EXPECT_EQ(mistakeCount, 0);
    EXPECT_EQ(KeyStats['t'].mistakes, 3);
    computeSpeed();
    EXPECT_EQ(speedWpm, 59);
}

TEST_F(ScoringTest, RepeatedWrongKeysAtOnePositionCountOnce) {
    showText({"abc"});
    headless::typeText("axxxbyc");
    EXPECT_EQ(correctChars, 3);
    EXPECT_EQ(mistakeCount, 2);
    EXPECT_EQ(KeyStats['b'].mistakes, 1);
    EXPECT_EQ(KeyStats['c'].mistakes, 1);
    EXPECT_EQ(KeyStats['x'].mistakes + KeyStats['y'].mistakes, 0);
}

TEST_F(ScoringTest, EscCountsAsAWrongKeyButNeverBeeps) {
    setBeeper(true);
    showText({"abc"});
    headless::typeText("a");
    int beeps = headless::beepCount();
    score("\x1b\x1b");
    EXPECT_EQ(escPressed, 1);
    EXPECT_EQ(mistakeCount, 1);
    EXPECT_EQ(KeyStats['b'].mistakes, 1);
    EXPECT_EQ(headless::beepCount(), beeps);
    headless::typeText("x");  // an ordinary wrong key does beep
    EXPECT_EQ(headless::beepCount(), beeps + 1);
    EXPECT_EQ(escPressed, 0);
    headless::typeText("b");
    EXPECT_EQ(headless::beepCount(), beeps + 1);
}

TEST_F(ScoringTest, WrongKeysBeepOnlyWithTheBeeperOn) {
    showText({"abc"});
    headless::typeText("aqq");
    EXPECT_EQ(headless::beepCount(), 0);
    EXPECT_EQ(mistakeCount, 1);
}

TEST_F(ScoringTest, ALineEndTakesOnlySpaceOrEnterAndBeepsEvenWithTheBeeperOff) {
    ASSERT_FALSE(isBeeperOn());
    showText({"ab", "", "cd"});
    headless::typeText("ab");
    ASSERT_EQ(lineDone, 1);
    headless::clearDrawOps();

    headless::typeText("xc");
    EXPECT_EQ(headless::beepCount(), 2);
    EXPECT_TRUE(keystrokeOps().empty());  // nothing drawn
    EXPECT_EQ(mistakeCount, 0);           // nothing counted
    EXPECT_EQ(correctChars, 2);
    EXPECT_EQ(practiceText.currentLine, 0);

    headless::typeText("\r");
    EXPECT_EQ(practiceText.currentLine, 1);
    EXPECT_EQ(practiceText.typedOnLine, 0);
    headless::typeText("c");  // the empty line wants Space or Enter too
    EXPECT_EQ(headless::beepCount(), 3);
    EXPECT_EQ(practiceText.currentLine, 1);
    headless::typeText(" ");
    EXPECT_EQ(practiceText.currentLine, 2);
    EXPECT_EQ(lineDone, 0);
    EXPECT_EQ(headless::caret().x, 0);
    EXPECT_EQ(headless::caret().y, 5 * lineHeight + lineHeight);
}

TEST_F(ScoringTest, TheLastCharacterEndsTheTextWithoutSpace) {
    showText({"ab", "cd"});
    score("ab");
    EXPECT_EQ(endOfText, 0);
    score(" c");
    EXPECT_EQ(endOfText, 0);
    score("d");
    EXPECT_EQ(endOfText, 1);
    EXPECT_EQ(correctChars, 4);
}

TEST_F(ScoringTest, AnEmptyLastLineEndsTheTextWhenReached) {
    showText({"ab", ""});
    score("ab");
    EXPECT_EQ(endOfText, 0);
    score(" ");
    EXPECT_EQ(endOfText, 1);
    EXPECT_EQ(practiceText.currentLine, 1);
    score(" \r ");  // never past the lines in use
    EXPECT_EQ(practiceText.currentLine, 1);
    EXPECT_EQ(endOfText, 1);
}

TEST_F(ScoringTest, ATextOfOneEmptyLineEndsOnSpaceOrEnter) {
    showText({""});
    score("x");
    EXPECT_EQ(endOfText, 0);
    EXPECT_EQ(headless::beepCount(), 1);
    score("\r");
    EXPECT_EQ(endOfText, 1);
    EXPECT_EQ(practiceText.currentLine, 0);
}

TEST_F(ScoringTest, AnEmptyTextIgnoresEverythingButEsc) {
    memcpy(practiceText.lines[0], "stale", 6);  // an unused slot's old text
    showText({});
    score("s \rx");
    EXPECT_EQ(correctChars, 0);
    EXPECT_EQ(mistakeCount, 0);
    EXPECT_EQ(headless::beepCount(), 0);
    EXPECT_EQ(practiceText.currentLine, 0);
    EXPECT_TRUE(keystrokeOps().empty());
    score("\x1b");
    EXPECT_EQ(escPressed, 1);
    EXPECT_EQ(endOfText, 0);
}

TEST_F(ScoringTest, AWrongKeyShowsInGreyAtTheCaretUntilTheNextKey) {
    showText({"Wax"});
    headless::typeText("W");
    ASSERT_EQ(caretX, 10);
    headless::clearDrawOps();

    headless::typeText("q");
    std::vector<headless::DrawOp> ops = keystrokeOps();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, "    ");
    EXPECT_EQ(ops[0].bkMode, OPAQUE);
    EXPECT_EQ(ops[0].bkColour, getSysColour(COLOR_WINDOW));
    EXPECT_EQ(ops[1].text, "q");
    EXPECT_EQ(ops[1].textColour, rgb(128, 128, 128));
    for (const headless::DrawOp& op : ops) {
        EXPECT_EQ(op.x, 10);
        EXPECT_EQ(op.y, lineHeight);
    }
    headless::CaretState caret = headless::caret();
    EXPECT_EQ(caret.x, 10);  // the caret stays
    EXPECT_EQ(caret.y, 2 * lineHeight);
    EXPECT_TRUE(caret.visible);

    headless::clearDrawOps();
    headless::typeText("a");  // drawn over the wrong one
    ops = keystrokeOps();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, "    ");
    EXPECT_EQ(ops[0].x, 10);
    EXPECT_EQ(ops[1].text, "a");
    EXPECT_EQ(ops[1].x, 10);
    EXPECT_EQ(headless::caret().x, 17);
    EXPECT_TRUE(headless::invalidations(window).empty());
}

TEST_F(ScoringTest, KeyTimesWrapAtSixteenBitsWhileTheTextTimeDoesNot) {
    showText({"ab"});
    headless::typeText("a");
    typeAfter(700000, 'b');  // 70000 hundredths
    EXPECT_EQ(KeyStats['b'].time, 70000 - 65536);
    EXPECT_EQ(typingTime, 70000);
}

TEST_F(ScoringTest, TimesComeFromTheMonotonicClockAcrossItsWrap) {
    headless::setMonotonicMillis(0xFFFFFFFFu - 499);
    showText({"abc"});
    headless::typeText("a");
    headless::setCalendarClock(946684800 - 3600, 0);  // the system time is set back
    typeAfter(1000, 'b');
    EXPECT_EQ(typingTime, 100);
    EXPECT_EQ(KeyStats['b'].time, 100);
}

TEST_F(ScoringTest, HighBytesAreTypedAndCountedWithoutStatistics) {
    showText({"\xE9t\xE9"});
    KeyStat before[KEY_STATS_SIZE];
    memcpy(before, KeyStats, sizeof before);
    headless::typeChar(0xE9);
    headless::typeChar('t');
    memcpy(&before['t'], &KeyStats['t'], sizeof(KeyStat));  // 't' is timed as usual
    headless::typeChar('x');
    EXPECT_EQ(correctChars, 2);
    EXPECT_EQ(mistakeCount, 1);
    EXPECT_EQ(memcmp(before, KeyStats, sizeof before), 0);
    headless::typeChar(0xE9);
    EXPECT_EQ(correctChars, 3);
}

TEST(Accuracy, ThirtyTwoBitPercentages) {
    struct Case {
        int16_t mistakes, correct, percent;
    } cases[] = {
        {3, 200, 99},       // 300 / 200 = 1
        {450, 200, -125},   // shown unchanged below zero
        {0, 1, 100},
        {1, 1, 0},
        {400, 3, -13233},   // the product needs more than 16 bits
        {0, 0, 0},          // nothing typed right: no division
        {1, 101, 99},       // 100 / 101 = 0, yet one mistake is not flawless
        {11, 1200, 99},     // a long Legal text
        {2, 200, 99},       // exactly 1 off: the formula's own 99
    };
    for (const Case& c : cases)
        EXPECT_EQ(accuracyPercent(c.mistakes, c.correct), c.percent) << c.mistakes << " / " << c.correct;
}

TEST(Speed, WordsPerMinuteInThirtyTwoBits) {
    struct Case {
        int16_t correct;
        int32_t hundredths;
        int16_t wpm;
    } cases[] = {
        {60, 1200, 59},
        {1, 0, 1200},
        {300, 6000, 59},
        {7900, 60000, 157},  // the product needs more than 16 bits
        {7900, 0, 32767},    // a clock that stood still: the most 16 bits hold
        {0, 500, 0},
        {10, -1, 0},         // a wrapped sum: no division by zero
    };
    for (const Case& c : cases) {
        correctChars = c.correct;
        typingTime = c.hundredths;
        computeSpeed();
        EXPECT_EQ(speedWpm, c.wpm) << c.correct << " in " << c.hundredths;
    }
}

TEST(Clock, HundredthsOfTheMonotonicClock) {
    headless::reset();
    headless::setMonotonicMillis(123456);
    EXPECT_EQ(clockHundredths(0), 12345u);
    EXPECT_EQ(clockHundredths(12000), 345u);
    EXPECT_EQ(clockHundredths(12346), 0xFFFFFFFFu);  // a later base wraps around
}

}  // namespace
