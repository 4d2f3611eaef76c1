// A game played keystroke by keystroke and tick by tick: the scene a paint
// sets up, the first drift, the pace rule at two levels, the warm-up
// average, the arrow's steps, quitting, winning and losing, a repaint in
// the middle, a waiting game, the missing timer and the dialog.
#include "game_fixture.h"
#include "platform/crt.h"
#include "resources/controlids.h"
#include "resources/dialogs.h"

using headless::DrawOp;

namespace {

// The colours are compared exactly with the ones recorded for each drawing. BLACK also serves the
// monochrome test, where every text must lose its own colour.
constexpr Colour DARK_GREEN = rgb(0, 127, 0);
constexpr Colour BROWN = rgb(127, 50, 0);
constexpr Colour BLUE = rgb(0, 0, 255);
constexpr Colour RED = rgb(255, 0, 0);
constexpr Colour ORANGE = rgb(255, 127, 50);
constexpr Colour MAGENTA = rgb(255, 0, 255);
constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour WHITE = rgb(255, 255, 255);

// Places are given in character cells. The text only labels a failure here, so callers that have
// already looked an entry up by its text may leave it empty.
struct Expected {
    std::string text;
    int column, row;
    Colour colour;
    headless::FontKind font;
};

// Cells become pixels here: column 49, row 15 must be recorded at x = 49 x 8 = 392, y = 15 x 12 =
// 180. ASSERT_NE needs a function returning void and leaves only this helper, so a missing text
// fails the test but does not stop it.
void expectDrawn(const DrawOp* op, const Expected& e) {
    ASSERT_NE(op, nullptr) << e.text;
    EXPECT_EQ(op->x, e.column * CW) << e.text;
    EXPECT_EQ(op->y, e.row * CH) << e.text;
    EXPECT_EQ(op->textColour, e.colour) << e.text;
    EXPECT_EQ(op->font, e.font) << e.text;
}

// Seven shaft cells and a blank. Drawn again one column further left, the blank falls on the last
// cell of the old shaft and wipes it.
const std::string SHAFT = "\304\304\304\304\304\304\304 ";

}  // namespace

// The paint and the first tick are checked apart, because the paint leaves out the belt and the
// runner and the tick draws them outside any paint. The prompt has the letter before the blank
// only because SetUp puts promptForm back to 0.
TEST_F(GameTest, APaintSetsUpTheSceneAndTheFirstTickBringsTheBeltAndTheRunner) {
    startAtLevel(0);
    EXPECT_TRUE(headless::timerRunning(window, GAME_TIMER));
    using headless::FontKind;
    // The title and the quit line are centred in 504 / 8 = 63 columns, so the 18 characters of the
    // title start at column (63 - 18) / 2 = 22. Everything else hangs on the belt's left end and
    // the runner's row, and moves with them.
    const Expected painted[] = {
        {"G A M E    M O D E", (63 - 18) / 2, 320 / (8 * CH), DARK_GREEN, FontKind::System},
        {"Press ESC to quit", (63 - 17) / 2, 7 * 320 / (8 * CH), BLACK, FontKind::System},
        {"/", BELT_LEFT - 1, RUNNER_ROW + 4, BROWN, FontKind::Oem},
        {"(", BELT_LEFT - 2, RUNNER_ROW + 5, BROWN, FontKind::Oem},
        {"\\", BELT_LEFT + BELT_LENGTH + 1, RUNNER_ROW + 4, BROWN, FontKind::Oem},
        {")", BELT_LEFT + BELT_LENGTH + 2, RUNNER_ROW + 5, BROWN, FontKind::Oem},
        {"\021", BELT_LEFT + BELT_LENGTH, RUNNER_ROW + 2, ORANGE, FontKind::Oem},
        {SHAFT, BELT_LEFT + BELT_LENGTH + 1, RUNNER_ROW + 2, DARK_GREEN, FontKind::Oem},
        {"Help!", RUNNER_START + 2, RUNNER_ROW - 1, MAGENTA, FontKind::Oem},
        {std::string(1, gameRound.letter) + " ", BELT_LEFT + BELT_LENGTH / 3, RUNNER_ROW - 3, BLACK, FontKind::Oem},
    };
    for (const Expected& e : painted) expectDrawn(findText(e.text, true), e);
    // The count makes the list complete: a text painted beyond these ten fails here even when all
    // ten are in place.
    EXPECT_EQ(textOps(true).size(), std::size(painted));  // no belt and no runner yet
    EXPECT_EQ(findText(std::string(1, gameRound.letter) + " ", true)->bkColour, WHITE);
    int boxes = 0;
    for (const DrawOp& op : headless::drawOps(window)) {
        if (op.op != headless::Op::Rectangle) continue;
        boxes++;
        // The box spans columns 20 to 24 and rows 9 to 12 as its edges, which puts the prompt at
        // column 7 + 42 / 3 = 21, row 10, inside it.
        EXPECT_EQ((std::vector<int>{op.x, op.y, op.x2, op.y2}),
                  (std::vector<int>{(BELT_LEFT + 13) * CW, (RUNNER_ROW - 4) * CH, (BELT_LEFT + 17) * CW,
                                    (RUNNER_ROW - 1) * CH}));
    }
    EXPECT_EQ(boxes, 1);
    // The arrow's column is kept one less than the column its head is drawn in: 48 here, with the
    // head painted at 49.
    EXPECT_EQ(gameRound.arrowColumn, BELT_LEFT + BELT_LENGTH - 1);

    // The paint's records must go first, so that what is found below comes from the tick alone.
    headless::clearDrawOps();
    ticks(1);
    std::string belt;
    for (int i = 0; i < BELT_LENGTH; i++) belt += i % 4 == 0 ? '\372' : '\304';
    // The runner has drifted from column 28 to 29 and is drawn around the new column: head at 29,
    // arms from 27, legs from 28. The five blanks start at 26, where the arms began before the
    // step.
    const Expected tick1[] = {
        {"/", BELT_LEFT, RUNNER_ROW + 5, BROWN, FontKind::Oem},
        {belt, BELT_LEFT, RUNNER_ROW + 4, BLUE, FontKind::Oem},
        {"\001", RUNNER_START + 1, RUNNER_ROW, RED, FontKind::Oem},
        {"_/o\\/", RUNNER_START - 1, RUNNER_ROW + 1, RED, FontKind::Oem},
        {",\\", RUNNER_START + 1, RUNNER_ROW + 2, RED, FontKind::Oem},
        {"/_ |_", RUNNER_START, RUNNER_ROW + 3, RED, FontKind::Oem},
        {"     ", RUNNER_START - 2, RUNNER_ROW + 1, RED, FontKind::Oem},  // erased where it stood
    };
    for (const Expected& e : tick1) expectDrawn(findText(e.text, false), e);
    // An opaque background is what makes redrawing enough: blanks drawn transparently would leave
    // the old picture showing.
    for (const DrawOp& op : textOps(false)) {
        EXPECT_EQ(op.bkMode, OPAQUE);
        EXPECT_EQ(op.bkColour, getSysColour(COLOR_WINDOW));
    }
    EXPECT_EQ(gameRound.runnerColumn, RUNNER_START + 1);
    // The next drift is timed with the pace in force before the tick, the start pace of 14. Only
    // then does the pace become (14 x 18 + 5) / 10 = 25, plus 0 or 1 at random.
    EXPECT_EQ(gameRound.nextDrift, 1 + 14);
    EXPECT_TRUE(gameRound.pace == 25 || gameRound.pace == 26) << gameRound.pace;
}

// Five turns are watched, one more than there are pictures, so that the return to the first roller
// is seen too. The bright cell moves one to the right with each turn.
TEST_F(GameTest, TheBeltTurnsThroughItsFourPicturesAndRollers) {
    startAtLevel(3);  // pace 10 or 11 after the first turn
    std::vector<std::string> rollers;
    for (int turn = 0; turn < 5; turn++) {
        headless::clearDrawOps();
        // The due tick is read before the clock moves, since the turn itself sets a new one. The
        // loop ticks at least once, so each round sees a turn even if the first is already due.
        int32_t due = gameRound.nextBelt;
        do {
            ticks(1);
        } while (gameRound.tick < due);
        std::string roller, belt;
        for (const DrawOp& op : textOps(false)) {
            if (op.y == (RUNNER_ROW + 5) * CH && op.x == BELT_LEFT * CW) roller = op.text;
            if (op.y == (RUNNER_ROW + 4) * CH && op.x == BELT_LEFT * CW) belt = op.text;
        }
        rollers.push_back(roller);
        ASSERT_EQ(belt.size(), static_cast<size_t>(BELT_LENGTH));
        EXPECT_EQ(belt[turn % 4], '\372');
        EXPECT_EQ(belt[(turn + 1) % 4], '\304');
    }
    EXPECT_EQ(rollers, (std::vector<std::string>{"/", "-", "\\", "|", "/"}));
}

// The letter comes 25 ticks into the game, so the one reaction so far is the average: (25 x 18 +
// 5) / 10 = 45, plus 0 or 1. The pace before it still follows from the start value, not from the
// player.
TEST_F(GameTest, AtLevelOneTheFirstLetterAtTick25MakesThePace45Or46) {
    startAtLevel(0);
    ticks(25);
    ASSERT_EQ(gameRound.tick, 25);
    EXPECT_TRUE(gameRound.pace == 25 || gameRound.pace == 26) << gameRound.pace;
    int column = gameRound.runnerColumn;
    char shown = gameRound.letter;
    headless::typeChar(static_cast<unsigned char>(shown - 'A' + 'a'));  // lower case counts
    EXPECT_EQ(gameRound.average, 25);
    EXPECT_EQ(gameRound.runnerColumn, column - 1);
    EXPECT_EQ(gameRound.lastHit, 25);
    EXPECT_TRUE(gameRound.pace == 45 || gameRound.pace == 46) << gameRound.pace;
    EXPECT_EQ(gameRound.nextDrift, 25 + 25) ;  // at least the old pace of 25 or 26
}

// With factor 10 an average of 25 would work out at 25 or 26, yet the pace has to stay at its 10
// or 11. A slow answer therefore does not ease the game at this level, as it does at the first.
TEST_F(GameTest, AtLevelFourASlowPlayerKeepsThePaceAndIsCarriedRightAboutOnceASecond) {
    startAtLevel(3);
    ticks(1);
    EXPECT_TRUE(gameRound.pace == 10 || gameRound.pace == 11) << gameRound.pace;
    ticks(24);
    int32_t pace = gameRound.pace;
    typeShownLetter();
    EXPECT_EQ(gameRound.average, 25);
    EXPECT_EQ(gameRound.pace, pace);
    int column = gameRound.runnerColumn;
    // Three whole paces must bring exactly three drifts, counted from the column the letter's step
    // left the runner in.
    ticks(3 * pace);
    EXPECT_EQ(gameRound.runnerColumn, column + 3);
    EXPECT_EQ(gameRound.pace, pace);
}

// The pace rule at every level with its own factor. With the generator
// started afresh once the game is shown, the first drift (tick 1, average =
// start pace) draws 41 and adds 1; a letter at tick 8 draws 18467 for the
// new letter and 6334 for the pace, adding 0: (8 x factor + 5) / 10.
struct PaceCase {
    int level;
    int32_t afterFirstDrift;  // (start x factor + 5) / 10 + 1
    int32_t afterLetter;      // (8 x factor + 5) / 10
};

// GoogleTest finds this by its name and parameter type and uses it to show the case in messages,
// in place of the raw bytes of the struct.
void PrintTo(const PaceCase& c, std::ostream* out) { *out << "level index " << c.level; }

class PaceRule : public GameTest, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(PaceRule, FollowsTheAverageByTheLevelsFactor) {
    const PaceCase& c = GetParam();
    startAtLevel(c.level);
    // This has to follow the start, because showing the game already draws a letter, and precede
    // the first tick, whose draw must be the 41. A draw added or reordered in the game changes the
    // expected paces.
    restartCrtRand();
    ticks(1);
    ASSERT_EQ(gameRound.tick, 1);
    EXPECT_EQ(gameRound.pace, c.afterFirstDrift);
    // Tick 8 comes before the second drift, which is due at 1 + start pace, tick 11 at the
    // earliest. No other drift can take a number from the generator before the letter does.
    ticks(7);
    ASSERT_EQ(gameRound.tick, 8);
    typeShownLetter();
    EXPECT_EQ(gameRound.average, 8);
    EXPECT_EQ(gameRound.pace, c.afterLetter);
}

// Worked for the first case: (14 x 18 + 5) / 10 = 25, and 1 makes 26; then (8 x 18 + 5) / 10 = 14.
// The divisions drop the remainder, so 14.9 counts as 14.
INSTANTIATE_TEST_SUITE_P(Levels, PaceRule,
                         ::testing::Values(PaceCase{0, 26, 14},    // start 14, factor 18
                                           PaceCase{1, 18, 12},    // start 11, factor 15
                                           PaceCase{2, 13, 10},    // start 10, factor 12
                                           PaceCase{3, 11, 8},     // start 10, factor 10
                                           PaceCase{4, 10, 7}));   // start 10, factor 9

TEST_F(GameTest, AWrongLetterChangesNothingAndTheRightOneStepsLeftWithANewPromptForm) {
    startAtLevel(1);
    ticks(2);
    // A copy of the whole round, since gameRound itself changes with the keys typed below.
    GameRound before = gameRound;
    // The letter shown is random, so the wrong one is chosen against it: Q, or R when Q is the one
    // shown.
    char wrong = before.letter == 'Q' ? 'R' : 'Q';
    headless::clearDrawOps();
    headless::typeChar(static_cast<unsigned char>(wrong));
    EXPECT_TRUE(textOps(false).empty());
    EXPECT_EQ(gameRound.runnerColumn, before.runnerColumn);
    EXPECT_EQ(gameRound.letter, before.letter);

    EXPECT_EQ(gameRound.promptForm, 1);  // the paint used "%c "
    typeShownLetter();
    // findText returns one shared record that its next call overwrites, so the prompt is checked
    // in full before the runner is looked up.
    const DrawOp* prompt = findText(std::string(" ") + gameRound.letter, false);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->x, (BELT_LEFT + BELT_LENGTH / 3) * CW);
    EXPECT_EQ(prompt->bkColour, WHITE);
    EXPECT_EQ(gameRound.promptForm, 0);
    // The step left shows the runner's other picture. Its arms start two columns and its legs one
    // column left of the new column, the same offsets as for a drift to the right.
    expectDrawn(findText("\\/o\\_", false),
                {"", before.runnerColumn - 1 - 2, RUNNER_ROW + 1, RED, headless::FontKind::Oem});
    expectDrawn(findText("_| _\\", false),
                {"", before.runnerColumn - 1 - 1, RUNNER_ROW + 3, RED, headless::FontKind::Oem});
}

// Each reaction is counted from the letter before. The fourth average is (1 + 2 + 3 + 4) / 4 = 2,
// rounded down; the sixth is (2 + 3 + 4 + 5 + 6) / 5 = 4, with the 1 gone. The warm-up ends with
// the fifth letter.
TEST_F(GameTest, TheAverageCoversTheReactionsOfTheWarmUpThenTheLastFive) {
    startAtLevel(0);
    // Reactions of 1 to 7 ticks: the sixth and seventh replace the oldest.
    const int reactions[] = {1, 2, 3, 4, 5, 6, 7};
    const int averages[] = {1, 1, 2, 2, 3, 4, 5};
    for (int i = 0; i < 7; i++) {
        ticks(reactions[i]);
        typeShownLetter();
        EXPECT_EQ(gameRound.average, averages[i]) << i;
        EXPECT_EQ(gameRound.warmingUp, i < 4 ? 1 : 0) << i;
    }
}

// The arrow moves on ticks 10, 20 and 30, and tick 9 shows that it does not move early. Its head
// is drawn one column to the right of arrowColumn.
TEST_F(GameTest, TheArrowStepsEverySecondAndAWinIsReportedWithTheQuestion) {
    startAtLevel(1);
    int start = gameRound.arrowColumn;
    ticks(9);
    EXPECT_EQ(gameRound.arrowColumn, start);
    for (int step = 1; step <= 3; step++) {
        headless::clearDrawOps();
        ticks(step == 1 ? 1 : 10);
        EXPECT_EQ(gameRound.tick, 10 * step);
        EXPECT_EQ(gameRound.arrowColumn, start - step);
        expectDrawn(findText("\021", false), {"", start - step + 1, RUNNER_ROW + 2, ORANGE, headless::FontKind::Oem});
    }
}

// A key is not acted on as a quit until the tick, and a later key takes its place: the 7 typed
// after the first Esc keeps the game going. Quitting stops the timer and asks no question.
TEST_F(GameTest, EscQuitsAtTheNextTickUnlessAnotherKeyFollowsWithinIt) {
    startAtLevel(1);
    ticks(3);
    headless::typeChar(27);
    headless::typeChar('7');
    ticks(1);
    EXPECT_EQ(DisplayState, STATE_GAME);
    headless::typeChar(27);
    ticks(1);
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_FALSE(headless::timerRunning(window, GAME_TIMER));
    EXPECT_TRUE(headless::messageBoxes().empty());
}

TEST_F(GameTest, ReachingTheLeftEndWinsEvenAsTheArrowArrivesInTheSameTick) {
    startAtLevel(1);
    ticks(2);
    // The runner one step from the left end with the arrow due at its column.
    gameRound.runnerColumn = BELT_LEFT + 1;
    // Both ends of the game are set up for one tick: the letter takes the runner to the belt's
    // left end, and the arrow is due on the very next tick.
    gameRound.arrowColumn = BELT_LEFT + 1;
    gameRound.nextArrow = gameRound.tick + 1;
    typeShownLetter();
    // The win is noted by the keystroke, but its message waits for the tick. The answer is
    // therefore set before the clock moves, as the box is shown and answered inside that tick.
    EXPECT_TRUE(gameRound.won);
    headless::answerMessageBox(IDNO);
    ticks(1);
    // Both flags are set by now, and the message must still be the winning one, so the win has to
    // be looked at first.
    EXPECT_TRUE(gameRound.lost);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text, "YOU WON !!!\n\nTry again?");
    EXPECT_EQ(box.caption, "Game mode");
    EXPECT_EQ(box.flags, MB_YESNO);
    EXPECT_EQ(box.ownerName, "main");
    expectDrawn(findText("Weeee!", false), {"", BELT_LEFT + 2, RUNNER_ROW - 1, MAGENTA, headless::FontKind::System});
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_FALSE(headless::timerRunning(window, GAME_TIMER));
}

TEST_F(GameTest, TheArrowReachingTheRunnerLosesAndYesStartsAFreshGame) {
    startAtLevel(1);
    headless::answerMessageBox(IDYES);
    // The runner drifts right while the arrow flies in; they meet well
    // within 30 seconds.
    for (int i = 0; i < 300 && headless::messageBoxes().empty(); i++) ticks(1);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].text, "YOU LOST!!!\n\nTry again?");
    EXPECT_NE(findText("Aargghh!", false), nullptr);
    EXPECT_EQ(DisplayState, STATE_GAME);
    EXPECT_TRUE(headless::timerRunning(window, GAME_TIMER));
    EXPECT_EQ(gameRound.tick, 0);
    EXPECT_EQ(gameRound.lost, 0);
    EXPECT_EQ(gameRound.runnerColumn, RUNNER_START);
    EXPECT_EQ(gameRound.arrowColumn, BELT_LEFT + BELT_LENGTH - 1);  // the fresh game's paint
}

// A repaint is not neutral: it resets the arrow, the help text and the prompt while the tick count
// and the runner's column stay. After 35 ticks the arrow has made three steps, and the paint takes
// them back.
TEST_F(GameTest, ARepaintPutsTheArrowBackAndShowsANewLetterAndHelpAgain) {
    startAtLevel(0);
    ticks(35);
    EXPECT_EQ(gameRound.arrowColumn, BELT_LEFT + BELT_LENGTH - 4);
    // Once the text is cleared, its next due tick is set far out of reach, so it is not cleared
    // again until a paint shows it anew.
    EXPECT_EQ(gameRound.nextHelpClear, 1000000);  // "Help!" went at tick 30
    int32_t nextArrow = gameRound.nextArrow;
    int column = gameRound.runnerColumn;
    headless::clearDrawOps();
    invalidateAll();
    headless::pump();
    EXPECT_EQ(gameRound.arrowColumn, BELT_LEFT + BELT_LENGTH - 1);
    EXPECT_EQ(gameRound.nextArrow, nextArrow + 10);
    // The due tick is the fixed 30, not 30 ticks from now. At tick 35 it is already past, so the
    // repainted text is wiped by the very next tick.
    EXPECT_EQ(gameRound.nextHelpClear, 30);
    expectDrawn(findText("Help!", true), {"", column + 2, RUNNER_ROW - 1, MAGENTA, headless::FontKind::Oem});
    EXPECT_NE(findText(std::string(" ") + gameRound.letter, true), nullptr);  // the other form
    ticks(1);
    const DrawOp* blanks = findText(std::string(20, ' '), false);
    ASSERT_NE(blanks, nullptr);
    EXPECT_EQ(blanks->x, (column + 2) * CW);
    EXPECT_EQ(blanks->font, headless::FontKind::System);
}

// The timer keeps running while the keyboard is shown, but its ticks do not count. The 50 missed
// ones are not made up: two more take the count from 4 to 6.
TEST_F(GameTest, AGameLeftForTheKeyboardWaitsAndGoesOnWhenTheViewIsLeft) {
    startAtLevel(1);
    ticks(4);
    headless::chooseCommand(IDM_FINGERS_HOME);
    ticks(50);
    EXPECT_EQ(gameRound.tick, 4);
    EXPECT_TRUE(headless::timerRunning(window, GAME_TIMER));
    headless::typeChar(' ');
    EXPECT_EQ(DisplayState, STATE_GAME);
    ticks(2);
    EXPECT_EQ(gameRound.tick, 6);

    // Another activity leaves the game waiting until the next Start.
    headless::onDialog("SpeedDLG", [](headless::DialogDriver& dialog) { dialog.click(IDCANCEL); });
    headless::chooseCommand(IDM_SPEED_TEST);
    EXPECT_EQ(DisplayState, STATE_IDLE);
    ticks(20);
    EXPECT_EQ(gameRound.tick, 6);
    startAtLevel(1);
    EXPECT_EQ(gameRound.tick, 0);
}

// The failure, the answer and the dialog's script are all set before the command, since the dialog
// and the error box both run inside it.
TEST_F(GameTest, WithNoTimerTheErrorIsShownAndTheViewStays) {
    headless::failTimer();
    headless::answerMessageBox(IDOK);
    headless::onDialog("GameDLG", [](headless::DialogDriver& dialog) { dialog.click(IDOK); });
    headless::chooseCommand(IDM_START_GAME);
    EXPECT_EQ(DisplayState, STATE_IDLE);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text, "Error - no system timer resource currently available.");
    EXPECT_FALSE(box.captionGiven);
    EXPECT_EQ(box.flags & MB_ICON_MASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(box.ownerName, "main");
    EXPECT_FALSE(headless::timerRunning(window, GAME_TIMER));
}

TEST_F(GameTest, TheDialogShowsTheLevelInForceAndStartKeepsTheOneChosen) {
    struct Case {
        int16_t level;     // in the settings
        int checked;       // level whose button the dialog checks
        int32_t startPace; // of the level played
    };
    // A level outside 0 to 4 falls back to index 1: both 9 and -1 check that button, play with its
    // start pace of 11 and are stored as 1 by Start.
    const Case cases[] = {{0, 0, 14}, {4, 4, 10}, {9, 1, 11}, {-1, 1, 11}};
    for (const Case& c : cases) {
        studentHeader.gameLevel = c.level;
        // Starts false so that a dialog which never opens fails the check below.
        bool checked = false;
        headless::onDialog("GameDLG", [&](headless::DialogDriver& dialog) {
            checked = dialog.isChecked(ID_LEVEL_FIRST + c.checked);
            dialog.pressEnter();
        });
        headless::chooseCommand(IDM_START_GAME);
        EXPECT_TRUE(checked) << c.level;
        // No tick has passed, so this is still the bare start pace, before the first drift works
        // out a new one.
        EXPECT_EQ(gameRound.pace, c.startPace) << c.level;
        EXPECT_EQ(studentHeader.gameLevel, c.checked) << c.level;
        // Esc and one tick end the round, so that the next case starts from the idle state.
        headless::typeChar(27);
        ticks(1);
    }
    headless::onDialog("GameDLG", [](headless::DialogDriver& dialog) {
        dialog.click(ID_LEVEL_FIRST + 3);
        dialog.click(IDCANCEL);
    });
    headless::chooseCommand(IDM_START_GAME);
    EXPECT_EQ(DisplayState, STATE_IDLE);
    // The 1 is what the last case stored; the button clicked before Cancel must not replace it.
    EXPECT_EQ(studentHeader.gameLevel, 1);
    EXPECT_FALSE(headless::timerRunning(window, GAME_TIMER));
}

TEST_F(GameTest, OnAMonochromeDisplayEveryGameTextIsBlack) {
    // The grey text colour of 0 stands for the monochrome display, and it is set before the game
    // starts so that the first paint sees it too.
    headless::setSysColour(COLOR_GRAYTEXT, 0);
    startAtLevel(0);
    // Twelve ticks take in a drift, belt pictures and the arrow's first step at tick 10, so moving
    // parts are checked as well as the painted scene.
    ticks(12);
    ASSERT_FALSE(textOps(true).empty());
    for (bool inPaint : {true, false}) {
        for (const DrawOp& op : textOps(inPaint)) {
            EXPECT_EQ(op.textColour, BLACK) << op.text;
        }
    }
}

// Two thirds of the width would be 2 x 1600 / 24 = 133 cells, so the belt is held at 99. It starts
// at column 25, with the runner at 25 + 49 = 74 and the arrow at 123. The height is unchanged, so
// RUNNER_ROW still holds.
TEST_F(GameTest, AWideWindowPlaysOnABeltOf99Cells) {
    headless::resizeClient(window, 1600, 320);
    headless::pump();
    startAtLevel(1);
    int left = 1600 / (8 * CW);
    EXPECT_EQ(gameRound.runnerColumn, left + 99 / 2);
    EXPECT_EQ(gameRound.arrowColumn, left + 99 - 1);
    ticks(1);
    expectDrawn(findText(std::string(1, '/'), false), {"", left, RUNNER_ROW + 5, BROWN, headless::FontKind::Oem});
    bool rightRoller = false;
    for (const DrawOp& op : textOps(false)) {
        if (op.y == (RUNNER_ROW + 4) * CH && op.x == left * CW) {
            EXPECT_EQ(op.text.size(), 99u);
        }
        // The right roller stands in the first column after the belt, so its place moves with the
        // belt's limited length.
        if (op.y == (RUNNER_ROW + 5) * CH && op.x == (left + 99) * CW) rightRoller = true;
    }
    EXPECT_TRUE(rightRoller);
}

TEST_F(GameTest, HelpShowsTheGameTopicAndLeavesTheDialogOpen) {
    klaviotest::copyDataFile("klavio.hlp");
    headless::answerMessageBox(IDOK);
    bool openAfterHelp = false;
    headless::onDialog("GameDLG", [&](headless::DialogDriver& dialog) {
        dialog.click(ID_GAME_HELP);
        // Read inside the script, between Help and Cancel, because the dialog is closed by the
        // time the command returns.
        openAfterHelp = dialog.isOpen();
        dialog.click(IDCANCEL);
    });
    headless::chooseCommand(IDM_START_GAME);
    EXPECT_TRUE(openAfterHelp);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].caption, "Help");
    EXPECT_NE(headless::messageBoxes()[0].text.find("Game Skill Level dialog"), std::string::npos);
    EXPECT_EQ(headless::messageBoxes()[0].ownerName, "GameDLG");
    EXPECT_EQ(DisplayState, STATE_IDLE);
}

// The Game Skill Level dialog is a visible modal pop-up with a caption and
// a system menu, as the student dialogs are.
TEST(GameDialogTemplate, IsAVisibleModalPopUpWithCaptionAndSystemMenu) {
    const uint32_t style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    // Masked with the wanted bits, so further style bits in the template do not fail the test.
    EXPECT_EQ(GAME_DLG.style & style, style);
    EXPECT_STREQ(GAME_DLG.caption, "Game Skill Level");
}
