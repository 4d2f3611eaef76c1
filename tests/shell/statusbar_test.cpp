// The status bar on the headless window (client 504 x 320, strip 293..320):
// the panes laid out from their sample texts, their contents state by state,
// the running figures after each key, the Beeper pane after F2, and the
// strip after F3 and a resize.
#include <string>
#include <vector>

#include "engine/practice.h"
#include "engine/scoring.h"
#include "shell/statusbar.h"
#include "shell_fixture.h"
#include "tests/support/lesson_results.h"
#include "tests/support/practice_text.h"

namespace {

using headless::DrawOp;
using headless::Op;

constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour WHITE = rgb(255, 255, 255);
constexpr Colour BAR_GREY = rgb(192, 192, 192);
constexpr Colour SHADOW = rgb(128, 128, 128);
constexpr Colour PANE_TEXT = rgb(64, 64, 64);
constexpr int STRIP_TOP = CLIENT_HEIGHT - STRIP_HEIGHT;  // 293
constexpr int TEXT_Y = STRIP_TOP + 4;

// The panes' left and right edges in client pixels. Sample widths 53
// ("Lesson 0"), 60 ("Screen 00"), 50 ("Beep on "), 52 ("000 wpm") and 28
// ("000%"), each pane 4 wider and 4 apart, the last 4 from the right edge.
struct PaneEdges {
    int left, right;
};
constexpr PaneEdges PANE_EDGES[PANE_COUNT] = {{221, 278}, {282, 346}, {350, 404}, {408, 464}, {468, 500}};

struct Shown {
    std::string text;
    int x;
    bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) { return out << "\"" << s.text << "\"@" << s.x; }

class StatusBarTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        setBeeper(true);
        headless::pump();
    }

    void repaint() {
        invalidateAll();
        headless::clearDrawOps();
        headless::pump();
    }

    // Texts with ink drawn in the strip (the blanks that wipe a pane left
    // out), in order, by the last paint or since the last clear outside one.
    std::vector<Shown> stripTexts(bool inPaint) const {
        std::vector<Shown> shown;
        for (const DrawOp& op : headless::drawOps(window)) {
            if (op.inPaint != inPaint || op.op != Op::Text || op.y < STRIP_TOP) continue;
            if (inPaint && op.paintNumber != headless::paintCount(window)) continue;
            if (op.text.find_first_not_of(' ') == std::string::npos) continue;
            shown.push_back(Shown{op.text, op.x});
        }
        return shown;
    }

    std::vector<DrawOp> opsOutsidePaint() const {
        std::vector<DrawOp> ops;
        for (const DrawOp& op : headless::drawOps(window))
            if (!op.inPaint) ops.push_back(op);
        return ops;
    }

    // A speed-test text in front of the engine, painted, with the clock
    // set so that each key comes a second after the one before.
    void startSpeedTest(std::vector<std::string> lines) {
        putPracticeText(lines, STATE_SPEED_TEST);
        headless::pump();
        headless::clearDrawOps();
        headless::clearInvalidations();
    }

    void typeAfterASecond(unsigned char ch) {
        headless::advanceClock(1000);
        headless::typeChar(ch);
    }
};

TEST_F(StatusBarTest, FivePanesSitSunkenAgainstTheRightEdge) {
    repaint();
    std::vector<DrawOp> strip;
    for (const DrawOp& op : lastPaint())
        if (op.op != Op::Erase && op.y >= STRIP_TOP) strip.push_back(op);
    ASSERT_GE(strip.size(), 2u + 4u * PANE_COUNT);

    EXPECT_EQ(strip[0].op, Op::Rectangle);
    EXPECT_EQ((std::vector<int>{strip[0].x, strip[0].y, strip[0].x2, strip[0].y2}),
              (std::vector<int>{0, STRIP_TOP, CLIENT_WIDTH, CLIENT_HEIGHT}));
    EXPECT_EQ(strip[0].brushColour, BAR_GREY);
    EXPECT_EQ(strip[0].penColour, BLACK);
    EXPECT_EQ(strip[1].op, Op::Line);
    EXPECT_EQ((std::vector<int>{strip[1].x, strip[1].y, strip[1].x2, strip[1].y2}),
              (std::vector<int>{0, STRIP_TOP + 1, CLIENT_WIDTH, STRIP_TOP + 1}));
    EXPECT_EQ(strip[1].penColour, WHITE);

    // Each border: down the left and along the top in grey, then down the
    // right and back along the bottom in white, from y 296 to 317.
    size_t at = 2;
    for (int p = 0; p < PANE_COUNT; p++) {
        SCOPED_TRACE(p);
        const int l = PANE_EDGES[p].left, r = PANE_EDGES[p].right, t = STRIP_TOP + 3, b = CLIENT_HEIGHT - 3;
        const std::vector<std::vector<int>> expected = {{l, b, l, t}, {l, t, r, t}, {r, t, r, b}, {r, b, l, b}};
        const Colour colours[] = {SHADOW, SHADOW, WHITE, WHITE};
        for (int edge = 0; edge < 4; edge++, at++) {
            ASSERT_LT(at, strip.size());
            const DrawOp& line = strip[at];
            EXPECT_EQ(line.op, Op::Line);
            EXPECT_EQ((std::vector<int>{line.x, line.y, line.x2, line.y2}), expected[static_cast<size_t>(edge)]);
            EXPECT_EQ(line.penColour, colours[edge]);
        }
        if (p == PANE_BEEPER) {
            ASSERT_LT(at, strip.size());
            EXPECT_EQ(strip[at].text, "Beep on ");
            EXPECT_EQ(strip[at].x, l + 2);
            EXPECT_EQ(strip[at].y, TEXT_Y);
            EXPECT_EQ(strip[at].textColour, PANE_TEXT);
            EXPECT_EQ(strip[at].bkMode, TRANSPARENT);
            at++;
        }
    }
    EXPECT_EQ(at, strip.size()) << "on the idle view only the Beeper pane has content";
}

struct StateCase {
    const char* name;
    uint16_t state;
    std::vector<Shown> shown;
};

class PaneContents : public StatusBarTest, public ::testing::WithParamInterface<StateCase> {};

// Lesson 3, screen 4; 50 characters right and 5 mistakes in 30.00 s give
// 50 x 1200 / 3000 = 20 wpm and 90%, right-aligned to end where "000 wpm"
// (410 + 52) and "000%" (470 + 28) end; the lesson's own figures are 26 wpm
// and 97%, left-aligned.
TEST_P(PaneContents, FollowTheDisplayState) {
    const StateCase& c = GetParam();
    putThirdScreenOfLessonTwo();
    currentRecord.lesson = 2;
    currentRecord.speed = 26;
    screenNumber = 4;
    practiceText.currentLine = 1;
    correctChars = 50;
    mistakeCount = 5;
    typingTime = 2999;
    DisplayState = c.state;
    repaint();
    EXPECT_EQ(stripTexts(true), c.shown);
    if (c.state == STATE_GAME) {
        for (const DrawOp& op : lastPaint()) EXPECT_LT(op.y, STRIP_TOP) << "no strip in a game";
    }
}

const Shown BEEPER{"Beep on ", 352};
const Shown LESSON{"Lesson 3", 223};
const Shown SCREEN{"Screen 4 ", 284};
const Shown RUNNING_SPEED{"20 wpm", 417};
const Shown RUNNING_ACCURACY{"90%", 477};

INSTANTIATE_TEST_SUITE_P(
    States, PaneContents,
    ::testing::Values(
        StateCase{"Opening", STATE_OPENING, {BEEPER}}, StateCase{"Idle", STATE_IDLE, {BEEPER}},
        StateCase{"WarmUp", STATE_WARMUP, {BEEPER, RUNNING_SPEED, RUNNING_ACCURACY}},
        StateCase{"SpeedTest", STATE_SPEED_TEST, {BEEPER, RUNNING_SPEED, RUNNING_ACCURACY}},
        StateCase{"Lesson", STATE_LESSON, {LESSON, SCREEN, BEEPER, RUNNING_SPEED, RUNNING_ACCURACY}},
        StateCase{"ScreenResults", STATE_SCREEN_RESULTS, {LESSON, SCREEN, BEEPER, RUNNING_SPEED, RUNNING_ACCURACY}},
        StateCase{"LessonResults", STATE_LESSON_RESULTS, {LESSON, SCREEN, BEEPER, {"26 wpm", 410}, {"97%", 470}}},
        StateCase{"FingersHome", STATE_FINGERS_HOME, {BEEPER}},
        StateCase{"FingersLesson", STATE_FINGERS_LESSON, {BEEPER}},
        StateCase{"FingersAny", STATE_FINGERS_ANY, {BEEPER}}, StateCase{"Game", STATE_GAME, {}}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

// Keys a second apart: after "abc", 3 x 1200 / 201 = 17 wpm and 100%; a
// wrong key counts at once (100 - 100 / 3 = 67%); "d" then gives
// 4 x 1200 / 301 = 15 wpm and 75%.
TEST_F(StatusBarTest, RunningFiguresFollowEachKeyFromTheThirdCharacter) {
    startSpeedTest({"abcdefgh"});
    headless::typeChar('a');
    typeAfterASecond('b');
    EXPECT_TRUE(stripTexts(false).empty()) << "two characters in, the panes stay empty";

    headless::clearDrawOps();
    typeAfterASecond('c');
    std::vector<DrawOp> ops = opsOutsidePaint();
    // One cell (its wiping blanks and the glyph) and two panes, nothing else.
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[1].text, "c");
    const std::vector<std::pair<std::string, int>> panes = {
        {"     ", 410}, {"17 wpm", 417}, {"     ", 470}, {"100%", 470}};
    for (size_t i = 0; i < panes.size(); i++) {
        const DrawOp& op = ops[2 + i];
        EXPECT_EQ(op.op, Op::Text);
        EXPECT_EQ(op.text, panes[i].first);
        EXPECT_EQ(op.x, panes[i].second) << op.text;
        EXPECT_EQ(op.y, TEXT_Y);
        EXPECT_EQ(op.bkMode, OPAQUE) << "covers the figure before";
        EXPECT_EQ(op.bkColour, BAR_GREY);
        EXPECT_EQ(op.textColour, PANE_TEXT);
    }

    headless::clearDrawOps();
    headless::advanceClock(500);
    headless::typeChar('x');
    EXPECT_EQ(stripTexts(false), (std::vector<Shown>{{"17 wpm", 417}, {"67%", 477}}));
    headless::clearDrawOps();
    headless::advanceClock(500);
    headless::typeChar('d');
    EXPECT_EQ(stripTexts(false), (std::vector<Shown>{{"15 wpm", 417}, {"75%", 477}}));
    EXPECT_TRUE(headless::invalidations(window).empty()) << "no repaint while typing";
}

// One mistake in 150 right characters: the division alone would give 100.
TEST_F(StatusBarTest, AMistakeInALongTextNeverShowsAHundredPerCent) {
    startSpeedTest({"abcdefgh", "ijklmnop"});
    practiceText.currentLine = 1;
    correctChars = 150;
    mistakeCount = 1;
    typingTime = 2999;
    repaint();
    EXPECT_EQ(stripTexts(true), (std::vector<Shown>{BEEPER, {"60 wpm", 417}, {"99%", 477}}));
}

// A text that begins with an empty line is entered with Space before any
// character was typed right: the speed is 0 and there is no accuracy yet.
TEST_F(StatusBarTest, WithNothingTypedRightTheAccuracyPaneStaysEmpty) {
    startSpeedTest({"", "abc"});
    headless::typeChar(' ');
    EXPECT_EQ(practiceText.currentLine, 1);
    EXPECT_EQ(stripTexts(false), (std::vector<Shown>{{"0 wpm", 424}}));
    repaint();
    EXPECT_EQ(stripTexts(true), (std::vector<Shown>{BEEPER, {"0 wpm", 424}}));
}

// The results of a screen keep its final figures, also when a key that
// leaves nothing is typed there.
TEST_F(StatusBarTest, TheFiguresAreRedrawnAfterAKeyThatDoesNothing) {
    putThirdScreenOfLessonTwo();
    practiceText.currentLine = 1;
    correctChars = 50;
    mistakeCount = 5;
    typingTime = 2999;
    DisplayState = STATE_SCREEN_RESULTS;
    repaint();
    headless::clearDrawOps();
    headless::typeChar('q');
    EXPECT_EQ(stripTexts(false), (std::vector<Shown>{RUNNING_SPEED, RUNNING_ACCURACY}));
}

TEST_F(StatusBarTest, F2RedrawsOnlyTheBeeperPane) {
    DisplayState = STATE_IDLE;  // a command on the opening screen repaints it as idle first
    repaint();
    headless::clearDrawOps();
    headless::clearInvalidations();
    int paints = headless::paintCount(window);

    headless::pressKey(VK_F2);
    EXPECT_FALSE(isBeeperOn());
    std::vector<DrawOp> ops = opsOutsidePaint();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, "Beep off");
    EXPECT_EQ(ops[0].x, 352);
    EXPECT_EQ(ops[0].y, TEXT_Y);
    EXPECT_EQ(ops[0].bkMode, OPAQUE);
    EXPECT_EQ(ops[0].bkColour, BAR_GREY);
    EXPECT_EQ(ops[0].textColour, PANE_TEXT);

    headless::clearDrawOps();
    headless::pressKey(VK_F2);
    EXPECT_TRUE(isBeeperOn());
    EXPECT_EQ(stripTexts(false), (std::vector<Shown>{BEEPER}));
    EXPECT_TRUE(headless::invalidations(window).empty());
    EXPECT_EQ(headless::paintCount(window), paints);
}

TEST_F(StatusBarTest, F2DrawsNothingWhileTheBarIsHiddenOrAGameRuns) {
    headless::pressKey(VK_F3);
    headless::pump();
    headless::clearDrawOps();
    headless::pressKey(VK_F2);
    EXPECT_FALSE(isBeeperOn());
    EXPECT_TRUE(opsOutsidePaint().empty());

    headless::pressKey(VK_F3);
    DisplayState = STATE_GAME;
    repaint();
    headless::clearDrawOps();
    headless::pressKey(VK_F2);
    EXPECT_TRUE(isBeeperOn());
    EXPECT_TRUE(opsOutsidePaint().empty()) << "the game has the whole window";
}

// F3 off and on in the middle of a test: the view takes the strip's place
// and gives it back, erased, with the figures as they stand.
TEST_F(StatusBarTest, F3OffAndOnDuringATestLeavesTheStripClean) {
    std::vector<std::string> lines(20, "abcdefgh");
    startSpeedTest(lines);
    for (const char* p = "abcdefgh"; *p; p++) typeAfterASecond(static_cast<unsigned char>(*p));

    headless::pressKey(VK_F3);
    EXPECT_EQ(typingRect.bottom, CLIENT_HEIGHT);
    bool viewInStrip = false;
    for (const DrawOp& op : lastPaint()) viewInStrip = viewInStrip || (op.op == Op::Text && op.bottom > STRIP_TOP);
    EXPECT_TRUE(viewInStrip) << "the typing view fills the window";
    EXPECT_TRUE(stripTexts(true).empty());
    headless::clearDrawOps();
    typeAfterASecond(' ');
    typeAfterASecond('a');
    for (const DrawOp& op : opsOutsidePaint()) EXPECT_LT(op.y, STRIP_TOP) << op.text;

    headless::clearInvalidations();
    headless::pressKey(VK_F3);
    ASSERT_FALSE(headless::invalidations(window).empty());
    EXPECT_TRUE(headless::invalidations(window).back().erase);
    std::vector<DrawOp> paint = lastPaint();
    ASSERT_FALSE(paint.empty());
    EXPECT_EQ(paint[0].op, Op::Erase);
    EXPECT_EQ(paint[0].bottom, CLIENT_HEIGHT);
    EXPECT_EQ(typingRect.bottom, STRIP_TOP);
    // 9 right in 9 s: 9 x 1200 / 901 = 11 wpm, 100%.
    EXPECT_EQ(stripTexts(true), (std::vector<Shown>{BEEPER, {"11 wpm", 417}, {"100%", 470}}));
}

// After a resize the strip and its panes follow the new bottom and right
// edges, for the paint and for the redraws after it.
TEST_F(StatusBarTest, AResizeMovesThePanesWithTheEdges) {
    startSpeedTest({"abcdefgh"});
    for (const char* p = "abc"; *p; p++) typeAfterASecond(static_cast<unsigned char>(*p));
    headless::clearDrawOps();
    headless::resizeClient(window, 640, 400);
    headless::pump();
    EXPECT_EQ(typingRect.bottom, 400 - STRIP_HEIGHT);
    std::vector<Shown> painted;
    for (const DrawOp& op : lastPaint())
        if (op.op == Op::Text && op.y == 400 - STRIP_HEIGHT + 4 && op.text != "     ") painted.push_back({op.text, op.x});
    // 3 x 1200 / 201 = 17 wpm; the panes 136 further right.
    EXPECT_EQ(painted, (std::vector<Shown>{{"Beep on ", 352 + 136}, {"17 wpm", 417 + 136}, {"100%", 470 + 136}}));

    headless::clearDrawOps();
    typeAfterASecond('d');
    std::vector<DrawOp> ops = opsOutsidePaint();
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[3].text, "15 wpm");  // 4 x 1200 / 301
    EXPECT_EQ(ops[3].y, 400 - STRIP_HEIGHT + 4);
}

class MonochromeStatusBarTest : public MonochromeProgramTest {};

TEST_F(MonochromeStatusBarTest, TheStripIsWhiteWithBlackLinesAndText) {
    Window* window = headless::mainWindow();
    int strip = 0;
    for (const DrawOp& op : headless::drawOps(window)) {
        if (!op.inPaint || op.y < STRIP_TOP || op.op == Op::Erase) continue;
        strip++;
        if (op.op == Op::Text) {
            EXPECT_EQ(op.textColour, BLACK) << op.text;
        } else {
            EXPECT_EQ(op.penColour, BLACK) << "outline and edges";
            if (op.op == Op::Rectangle) {
                EXPECT_EQ(op.brushColour, WHITE);
            }
        }
    }
    EXPECT_GT(strip, 20);
    setBeeper(true);
    DisplayState = STATE_IDLE;
    headless::clearDrawOps();
    headless::pressKey(VK_F2);
    ASSERT_EQ(headless::drawOps(window).size(), 1u);
    EXPECT_EQ(headless::drawOps(window)[0].bkColour, WHITE);
    EXPECT_EQ(headless::drawOps(window)[0].textColour, BLACK);
}

}  // namespace
