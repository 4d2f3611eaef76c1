// The keystroke router state by state, and the state changes it owns:
// finger placement and its way back, idle, the end of the tutorial, and the
// speed test's dialog and result at Esc and at the end of a text.
#include <algorithm>

#include "engine_fixture.h"

namespace {

class RoutingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With the bar off, keystrokeOps holds only what a key draws in the text. The pump
        // finishes the repainting this causes before a test starts to look.
        setStatusBar(false);
        headless::pump();
    }

    // One single erasing invalidation must match the client area exactly; several partial ones
    // that cover it together do not count. It looks at those recorded since the last clear.
    bool wholeWindowInvalidated() const {
        Rect client;
        getClientRect(window, &client);
        for (const headless::Invalidation& inv : headless::invalidations(window))
            if (inv.erase && inv.rect.left == 0 && inv.rect.top == 0 && inv.rect.right == client.right &&
                inv.rect.bottom == client.bottom)
                return true;
        return false;
    }

    // Answers the Speed Test dialog with Cancel; a dialog that does not end
    // on it is closed all the same, so the test looks only at its opening.
    void expectSpeedDialog() {
        // The handler has to be in place before the key that opens the dialog. It does not itself
        // fail when no dialog comes, so tests compare speedDialogsOpened as well.
        headless::onDialog("SpeedDLG", [](headless::DialogDriver& dialog) {
            dialog.pressEscape();
            if (dialog.isOpen()) endDialog(dialog.window(), IDCANCEL);
        });
    }

    int speedDialogsOpened() const {
        const std::vector<std::string>& names = headless::dialogsOpened();
        return static_cast<int>(std::count(names.begin(), names.end(), "SpeedDLG"));
    }
};

TEST_F(RoutingTest, TheOpeningScreenAndTheBlankViewIgnoreKeys) {
    for (uint16_t state : {STATE_OPENING, STATE_IDLE}) {
        showText({"abc"}, state);
        // The keys are 'a', Space, Enter, Esc and 'z': a right letter, both line-end keys, the
        // leaving key and a wrong letter.
        headless::typeText("a \r\x1bz");
        EXPECT_EQ(DisplayState, state);
        EXPECT_EQ(correctChars, 0);
        EXPECT_TRUE(keystrokeOps().empty());
        EXPECT_TRUE(headless::invalidations(window).empty());
        EXPECT_EQ(headless::beepCount(), 0);
    }
}

struct FingerCase {
    uint16_t view;
    unsigned char key;
    bool leaves;
};

class FingerKeys : public RoutingTest, public ::testing::WithParamInterface<FingerCase> {};

// Opening the view keeps the lesson state in savedState, and a key that leaves brings it back. The
// invalidations are cleared after the view is painted, so that one found later was caused by the
// key.
TEST_P(FingerKeys, OnlyTheirKeysLeaveAFingerPlacementView) {
    const FingerCase& c = GetParam();
    showText({"abc"}, STATE_LESSON);
    showFingerPlacement(c.view);
    EXPECT_EQ(savedState, STATE_LESSON);
    headless::pump();
    headless::clearInvalidations();

    headless::typeChar(c.key);
    EXPECT_EQ(DisplayState, c.leaves ? static_cast<uint16_t>(STATE_LESSON) : c.view);
    EXPECT_EQ(wholeWindowInvalidated(), c.leaves);
    EXPECT_EQ(practiceText.typedOnLine, 0);  // the key is not typed into the text
}

// The leaving keys differ by view: STATE_FINGERS_ANY goes only on Esc, the other two on Space as
// well. '\n' is 10 and not the Enter code '\r', 13, so it leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    States, FingerKeys,
    ::testing::Values(FingerCase{STATE_FINGERS_HOME, ' ', true}, FingerCase{STATE_FINGERS_HOME, '\r', true},
                      FingerCase{STATE_FINGERS_HOME, 27, true}, FingerCase{STATE_FINGERS_HOME, 'a', false},
                      FingerCase{STATE_FINGERS_LESSON, ' ', true}, FingerCase{STATE_FINGERS_LESSON, 27, true},
                      FingerCase{STATE_FINGERS_LESSON, '\n', false}, FingerCase{STATE_FINGERS_ANY, 27, true},
                      FingerCase{STATE_FINGERS_ANY, ' ', false}, FingerCase{STATE_FINGERS_ANY, '\r', false}));

// There is one savedState and no stack. The second call overwrites STATE_SPEED_TEST with
// STATE_FINGERS_ANY, so Space leads back to that view, and Esc there finds the view itself as the
// saved state and stays.
TEST_F(RoutingTest, AFingerViewChosenFromAnotherBecomesTheOneToReturnTo) {
    showText({"abc"}, STATE_SPEED_TEST);
    showFingerPlacement(STATE_FINGERS_ANY);
    showFingerPlacement(STATE_FINGERS_HOME);
    headless::typeText(" ");
    EXPECT_EQ(DisplayState, STATE_FINGERS_ANY);
    headless::typeText("\x1b");
    EXPECT_EQ(DisplayState, STATE_FINGERS_ANY);
}

// The 'a' starts the clock and the finger view does not stop it: 3000 ms there and 500 ms more
// make 3500 ms, or 350 hundredths, charged to 'b'. The Enter only leaves the view, so two
// characters are typed.
TEST_F(RoutingTest, TimeInAFingerViewCountsTowardsTheNextCorrectKey) {
    showText({"abc"}, STATE_LESSON);
    headless::typeText("a");
    showFingerPlacement(STATE_FINGERS_HOME);
    typeAfter(3000, '\r');
    ASSERT_EQ(DisplayState, STATE_LESSON);
    typeAfter(500, 'b');
    EXPECT_EQ(typingTime, 350);
    EXPECT_EQ(practiceText.typedOnLine, 2);
}

// Esc is scored before the dialog opens: after the 'a' it is a wrong key at 'b', hence the one
// mistake. The second pass also expects 1, so showing a text has to reset the count.
TEST_F(RoutingTest, EscInAWarmUpOrATestOpensTheSpeedTestDialog) {
    for (uint16_t state : {STATE_WARMUP, STATE_SPEED_TEST}) {
        showText({"abc"}, state);
        expectSpeedDialog();
        int opened = speedDialogsOpened();
        headless::typeText("a\x1b");
        EXPECT_EQ(speedDialogsOpened(), opened + 1);
        EXPECT_EQ(mistakeCount, 1);
        EXPECT_TRUE(headless::messageBoxes().empty());  // no result
    }
}

TEST_F(RoutingTest, EscAtALineEndBeepsBeforeTheDialogOpens) {
    showText({"ab", "cd"}, STATE_WARMUP);
    headless::typeText("ab");
    // The count is read inside the handler because the dialog opens and closes within typeText;
    // afterwards the order could not be told. A remaining -1 means that no dialog opened. SetUp
    // turned the beeper off, but a line end beeps regardless.
    int beepsWhenOpened = -1;
    headless::onDialog("SpeedDLG", [&](headless::DialogDriver& dialog) {
        beepsWhenOpened = headless::beepCount();
        dialog.pressEscape();
        if (dialog.isOpen()) endDialog(dialog.window(), IDCANCEL);
    });
    headless::typeText("\x1b");
    EXPECT_EQ(beepsWhenOpened, 1);
}

// The Space after "ab" only moves to the second line. The 'c' is the last character and ends the
// text at once, with no Space after it.
TEST_F(RoutingTest, TheEndOfTheWarmUpOpensTheSpeedTestDialog) {
    showText({"ab", "c"}, STATE_WARMUP);
    headless::typeText("ab ");
    EXPECT_EQ(speedDialogsOpened(), 0);
    expectSpeedDialog();
    headless::typeText("c");
    EXPECT_EQ(speedDialogsOpened(), 1);
}

TEST_F(RoutingTest, TheEndOfARealTestReportsAndLeavesABlankWindow) {
    showText({"ab", "c"}, STATE_SPEED_TEST);
    headless::typeText("ab ");
    ASSERT_TRUE(headless::messageBoxes().empty());
    // The answer is given beforehand because the result box appears while the last key is still
    // being handled.
    headless::answerMessageBox(IDOK);
    headless::typeText("c");
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_TRUE(wholeWindowInvalidated());
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].caption, "Results");
    EXPECT_EQ(speedDialogsOpened(), 0);
    EXPECT_FALSE(headless::caret().visible);
}

// The first key must not end the screen. The second completes the last line, which needs no
// closing Space, so the results follow directly.
TEST_F(RoutingTest, TheEndOfALessonScreenShowsItsResults) {
    showText({"ab"}, STATE_LESSON);
    headless::typeText("a");
    EXPECT_EQ(DisplayState, STATE_LESSON);
    headless::typeText("b");
    EXPECT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    EXPECT_TRUE(wholeWindowInvalidated());
}

TEST_F(RoutingTest, EndingTheTutorialRewindsTheTextAndGoesIdle) {
    showText({"ab", "cd"}, STATE_LESSON);
    headless::typeText("ab c");
    endTutorial();
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_EQ(practiceText.currentLine, 0);
    EXPECT_EQ(practiceText.typedOnLine, 0);
    EXPECT_TRUE(wholeWindowInvalidated());
}

}  // namespace
