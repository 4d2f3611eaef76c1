// The screen and lesson result charts, drawn on the headless window (typing
// area 504 x 293 above the status bar, 504 x 320 without it), checked against
// coordinates worked out by hand from the chart formulas.
#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/states.h"
#include "platform/headless/harness.h"
#include "tests/support/klavio_test.h"
#include "tests/support/lesson_results.h"
#include "tutorial/charts.h"

namespace {

using headless::DrawOp;
using headless::Op;

constexpr Colour BLACK = rgb(0, 0, 0);
constexpr Colour WHITE = rgb(255, 255, 255);
constexpr Colour RED = rgb(255, 0, 0);
constexpr Colour GREEN = rgb(0, 255, 0);
constexpr Colour LIGHT_GREY = rgb(200, 200, 200);

struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

class ChartTest : public ProgramTest {
protected:
    // Shows a results view and keeps what its paint drew after the status
    // bar: the chart's own operations.
    void show(uint16_t state) {
        DisplayState = state;
        invalidateAll();
        headless::clearDrawOps();
        headless::pump();
        view.clear();
        int number = headless::paintCount(window);
        bool inView = false;
        for (const DrawOp& op : headless::drawOps(window)) {
            if (!op.inPaint || op.paintNumber != number || op.op == Op::Erase) continue;
            inView = inView || op.clipBox.bottom <= typingRect.bottom;
            if (inView) view.push_back(op);
        }
    }

    const DrawOp* text(const std::string& wanted) const {
        for (const DrawOp& op : view)
            if (op.op == Op::Text && op.text == wanted) return &op;
        return nullptr;
    }

    std::vector<std::string> textsAt(int y) const {
        std::vector<std::string> texts;
        for (const DrawOp& op : view)
            if (op.op == Op::Text && op.y == y) texts.push_back(op.text);
        return texts;
    }

    std::vector<DrawOp> ofKind(Op kind) const {
        std::vector<DrawOp> ops;
        for (const DrawOp& op : view)
            if (op.op == kind) ops.push_back(op);
        return ops;
    }

    // The mistakes bar and the time bar of the key chart's column, or none.
    std::vector<DrawOp> barsOfColumn(int column) const {
        int left = 57 + column * 13 + 1;  // first column at (504 - 30 x 13) / 2 = 57
        std::vector<DrawOp> bars;
        for (const DrawOp& op : ofKind(Op::Rectangle))
            if (op.x == left && op.y2 <= 219) bars.push_back(op);
        return bars;
    }

    std::vector<DrawOp> view;
};

void expectText(const DrawOp* op, int x, int y, Colour colour = BLACK) {
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->x, x) << op->text;
    EXPECT_EQ(op->y, y) << op->text;
    EXPECT_EQ(op->textColour, colour) << op->text;
    EXPECT_EQ(op->font, headless::FontKind::System) << op->text;
    EXPECT_EQ(op->bkMode, TRANSPARENT) << op->text;
}

Box boxOf(const DrawOp& op) { return Box{op.x, op.y, op.x2, op.y2}; }

// W 504, H 293, a text line h 16: U = 12, the chart from x 57 with columns
// 13 wide, baseline B = 219, unit V = 9, mistake cap K = 219 / 19 = 11.
TEST_F(ChartTest, TheScreenResultsStandWhereTheirFormulasPutThem) {
    putThirdScreenOfLessonTwo();
    show(STATE_SCREEN_RESULTS);

    // The title is 193 wide: (504 - 193) / 2 = 155, at H/40 = 7.
    expectText(text("Results for lesson 2 - screen 3"), 155, 7);
    expectText(text("Speed = 23 wpm"), 63, 29);
    expectText(text("Average 21 wpm"), 63, 45);
    expectText(text("Slowest = cmiev"), 336, 29);
    // The blank counts among the mistyped keys but has no column.
    expectText(text("Mistakes =  ,cei"), 336, 45);

    // The legend at 7H/8 = 256.
    expectText(text(" = Mistakes"), 43, 256);
    expectText(text(" = Time"), 415, 256);
    std::vector<DrawOp> rects = ofKind(Op::Rectangle);
    ASSERT_EQ(rects.size(), 2u + 2u * 12u);  // the legend and two bars for each of the 12 keys that occurred
    EXPECT_EQ(boxOf(rects[0]), (Box{31, 256, 43, 268}));
    EXPECT_EQ(rects[0].brushColour, RED);
    EXPECT_EQ(boxOf(rects[1]), (Box{403, 256, 415, 268}));
    EXPECT_EQ(rects[1].brushColour, GREEN);
    for (const DrawOp& r : rects) EXPECT_EQ(r.penColour, BLACK);

    // 30 labels at x + U/2 - 1 on the baseline, in column order.
    std::vector<std::string> labels = textsAt(219);
    ASSERT_EQ(labels.size(), 30u);
    std::string order;
    for (const std::string& label : labels) order += label;
    EXPECT_EQ(order, ",.:;abcdefghijklmnopqrstuvwxyz");
    expectText(text(","), 62, 219);
    expectText(text("."), 75, 219, LIGHT_GREY);  // not on the screen: no bars
    expectText(text("i"), 218, 219);
    expectText(text("z"), 439, 219, LIGHT_GREY);
    EXPECT_TRUE(barsOfColumn(1).empty());

    // ",": one mistake (9 high) and grade 3 (27) above it.
    std::vector<DrawOp> comma = barsOfColumn(0);
    ASSERT_EQ(comma.size(), 2u);
    EXPECT_EQ(boxOf(comma[0]), (Box{58, 210, 70, 219}));
    EXPECT_EQ(comma[0].brushColour, RED);
    EXPECT_EQ(boxOf(comma[1]), (Box{58, 183, 70, 210}));
    EXPECT_EQ(comma[1].brushColour, GREEN);
    // "i": 40 mistakes capped at 11 units (99), grade 6 (54) on top.
    std::vector<DrawOp> i = barsOfColumn(12);
    ASSERT_EQ(i.size(), 2u);
    EXPECT_EQ(boxOf(i[0]), (Box{214, 120, 226, 219}));
    EXPECT_EQ(boxOf(i[1]), (Box{214, 66, 226, 120}));
    // "f": grade 0 and no mistakes, two empty bars on the baseline.
    std::vector<DrawOp> f = barsOfColumn(9);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(boxOf(f[0]), (Box{175, 219, 187, 219}));
    EXPECT_EQ(boxOf(f[1]), (Box{175, 219, 187, 219}));
}

TEST_F(ChartTest, WithNoSlowOrMistypedKeysOnlyTheSlowestLineStands) {
    putThirdScreenOfLessonTwo();
    putEvaluatedKeys({{'f', 1, 0}, {'j', 1, 0}, {' ', 1, 0}});
    putSlowKeys("");
    show(STATE_SCREEN_RESULTS);
    expectText(text("Slowest = "), 336, 29);
    for (const DrawOp& op : view) EXPECT_NE(op.text.rfind("Mistakes =", 0), 0u) << op.text;
}

// A capital has no column: it is merged into its letter's, the grades
// averaged and the mistakes added, then capped at K = 11.
struct CapitalCase {
    const char* name;
    int16_t ownGrade, ownMistakes;  // -1: the letter did not occur
    int16_t capitalGrade, capitalMistakes;  // -1: the capital did not occur
    int mistakesHigh, timeHigh;  // in pixels, V = 9; -1: a grey label and no bars
};

class CapitalColumns : public ChartTest, public ::testing::WithParamInterface<CapitalCase> {};

TEST_P(CapitalColumns, MergeIntoTheirLetters) {
    const CapitalCase& c = GetParam();
    putEvaluatedKeys({});
    if (c.ownGrade >= 0) KeyStats['a'] = KeyStat{1, 0, c.ownMistakes, c.ownGrade, 0, {0, 0}};
    if (c.capitalGrade >= 0) KeyStats['A'] = KeyStat{1, 0, c.capitalMistakes, c.capitalGrade, 0, {0, 0}};
    show(STATE_SCREEN_RESULTS);

    std::vector<DrawOp> bars = barsOfColumn(4);  // "a" follows the four punctuation keys
    if (c.mistakesHigh < 0) {
        EXPECT_TRUE(bars.empty());
        expectText(text("a"), 57 + 4 * 13 + 5, 219, LIGHT_GREY);
        return;
    }
    expectText(text("a"), 57 + 4 * 13 + 5, 219);
    EXPECT_EQ(text("A"), nullptr);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(boxOf(bars[0]), (Box{110, 219 - c.mistakesHigh, 122, 219}));
    EXPECT_EQ(boxOf(bars[1]), (Box{110, 219 - c.mistakesHigh - c.timeHigh, 122, 219 - c.mistakesHigh}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapitalColumns,
    ::testing::Values(CapitalCase{"LetterAlone", 4, 1, -1, 0, 9, 36},
                      CapitalCase{"CapitalAloneCountsHalfItsGrade", -1, 0, 6, 2, 18, 27},
                      CapitalCase{"BothAveraged", 2, 1, 4, 1, 18, 27},
                      CapitalCase{"AverageTruncated", 5, 0, 6, 0, 0, 45},
                      CapitalCase{"MistakesAddedThenCapped", 3, 8, 3, 8, 99, 27},
                      CapitalCase{"NeitherOccurred", -1, 0, -1, 0, -1, -1}),
    [](const ::testing::TestParamInfo<CapitalCase>& info) { return std::string(info.param.name); });

TEST_F(ChartTest, WithoutTheStatusBarTheChartsUseTheWholeClientHeight) {
    setStatusBar(false);
    putThirdScreenOfLessonTwo();
    show(STATE_SCREEN_RESULTS);
    // H 320: baseline 240, title at 8, the legend at 280.
    EXPECT_EQ(textsAt(240).size(), 30u);
    expectText(text("Results for lesson 2 - screen 3"), 155, 8);
    expectText(text(" = Time"), 415, 280);
}

// W 504, H 293, 6 screens of the setting 6: step S = (1512 / 6) / 5 = 50,
// origin x0 = (504 - 300) / 2 + 12 = 114, Y = 234, unit V = 14.
TEST_F(ChartTest, TheLessonResultsStandWhereTheirFormulasPutThem) {
    putThirdScreenOfLessonTwo();
    putScreenSpeeds({18, 22, 25, 31, 28, 35});
    screenNumber = 6;
    currentRecord.speed = 26;
    studentHeader.screensPerLesson = 6;
    show(STATE_LESSON_RESULTS);

    expectText(text("Final results for lesson 2"), 173, 7);  // 158 wide
    expectText(text("Your average speed over 6 screens was 26 words per minute"), 64, 29);  // 375 wide
    expectText(text("You made 12 mistakes.  (Accuracy 97%)"), 131, 45);  // 241 wide

    std::vector<DrawOp> lines = ofKind(Op::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(boxOf(lines[0]), (Box{114, 234, 114, 94}));   // ten units up
    EXPECT_EQ(boxOf(lines[1]), (Box{114, 234, 414, 234}));  // six steps along

    // Scale 50: ticks of 5 at x0 - 30, each V/2 above its unit.
    expectText(text("  5"), 84, 213, RED);
    expectText(text(" 25"), 84, 157, RED);
    expectText(text(" 50"), 84, 87, RED);
    EXPECT_EQ(text("  0"), nullptr);

    // Each screen's mark at Y - V(speed + T/2)/T, its number on the axis.
    struct Mark {
        const char* number;
        int x, y;
    };
    const Mark marks[] = {{"1", 139, 178}, {"2", 189, 167}, {"3", 239, 159},
                          {"4", 289, 142}, {"5", 339, 150}, {"6", 389, 131}};
    std::vector<DrawOp> points;
    for (const DrawOp& op : view)
        if (op.text == "o") points.push_back(op);
    ASSERT_EQ(points.size(), 6u);
    for (size_t k = 0; k < 6; k++) {
        SCOPED_TRACE(marks[k].number);
        expectText(&points[k], marks[k].x, marks[k].y, GREEN);
        expectText(text(marks[k].number), marks[k].x, 234, RED);
    }

    expectText(text("speed"), 49, 150);  // ends at x0 - 30 = 84
    expectText(text("(wpm)"), 43, 164);
    expectText(text("screen"), 231, 248);
}

struct ScaleCase {
    const char* name;
    std::vector<int16_t> speeds;
    const char* topTick;
    int secondMarkY;
};

class LessonScale : public ChartTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(LessonScale, SwitchesToAHundredAboveFifty) {
    const ScaleCase& c = GetParam();
    std::memset(ScreenSpeeds, 0, sizeof ScreenSpeeds);
    for (size_t k = 0; k < c.speeds.size(); k++) ScreenSpeeds[k + 1] = c.speeds[k];
    screenNumber = static_cast<int16_t>(c.speeds.size());
    studentHeader.screensPerLesson = 6;
    mistakesTotal = 0;
    show(STATE_LESSON_RESULTS);
    expectText(text(c.topTick), 114 - 30 + 25 * (6 - static_cast<int>(c.speeds.size())), 87, RED);
    std::vector<DrawOp> points;
    for (const DrawOp& op : view)
        if (op.text == "o") points.push_back(op);
    ASSERT_EQ(points.size(), c.speeds.size());
    EXPECT_EQ(points[1].y, c.secondMarkY);
    for (const DrawOp& point : points) EXPECT_GE(point.y, 87) << "no point above the top label, in the heading";
}

// Two screens: x0 = (504 - 100) / 2 + 12 = 214. Scale 50: 50 plots at
// 234 - 14 x 52 / 5 = 89; scale 100: 51 at 234 - 14 x 56 / 10 = 156, and a
// speed past the top (120, 227) at the top, 234 - 14 x 105 / 10 = 87, level
// with the "100" label and below the heading's last line (45 + 16).
INSTANTIATE_TEST_SUITE_P(
    Cases, LessonScale,
    ::testing::Values(ScaleCase{"FiftyKeepsFifty", {10, 50}, " 50", 89},
                      ScaleCase{"FiftyOneSwitches", {10, 51}, "100", 156},
                      ScaleCase{"PastTheTopStandsAtTheTop", {51, 120}, "100", 87},
                      ScaleCase{"FarPastTheTopStandsAtTheTop", {154, 227}, "100", 87}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST_F(ChartTest, TheMistakesLineNamesNoneOneOrManyWithTheAccuracy) {
    putThirdScreenOfLessonTwo();
    const std::pair<int16_t, const char*> cases[] = {
        {0, "You made no mistakes."},
        {1, "You made one mistake."},
        {2, "You made 2 mistakes.  (Accuracy 97%)"},
    };
    for (const auto& [mistakes, wanted] : cases) {
        mistakesTotal = mistakes;
        show(STATE_LESSON_RESULTS);
        ASSERT_EQ(textsAt(45).size(), 1u) << wanted;
        EXPECT_EQ(textsAt(45)[0], wanted);
    }
}

// A damaged student file can carry any number of screens; the lesson
// counters follow it. The chart divides by nothing that can be 0 and reads
// no screen speed past the tenth.
TEST_F(ChartTest, ADamagedScreenSettingNeitherDividesByZeroNorReadsPastTheSpeeds) {
    putThirdScreenOfLessonTwo();
    putScreenSpeeds({20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
    for (int16_t setting : {int16_t{0}, int16_t{-3}, int16_t{1}, int16_t{400}}) {
        SCOPED_TRACE(setting);
        studentHeader.screensPerLesson = setting;
        screenNumber = 25;
        show(STATE_LESSON_RESULTS);
        int marks = 0;
        for (const DrawOp& op : view) marks += op.text == "o";
        EXPECT_EQ(marks, 10);
        expectText(text("Your average speed over 25 screens was 21 words per minute"), 61, 29);  // 382 wide
    }
    // A setting of 1 or less steps as 1 does: (1512 / 1) / 5 = 302.
    std::vector<DrawOp> lines = ofKind(Op::Line);
    ASSERT_EQ(lines.size(), 2u);
    studentHeader.screensPerLesson = 0;
    show(STATE_LESSON_RESULTS);
    lines = ofKind(Op::Line);
    EXPECT_EQ(lines[1].x2 - lines[1].x, 3020);
}

class MonochromeChartTest : public MonochromeProgramTest {};

// Mistakes black, time white, every text black: no grey label fades away
// and no red or green text is lost on a two-colour display.
TEST_F(MonochromeChartTest, ChartsDrawInBlackAndWhite) {
    Window* window = headless::mainWindow();
    putThirdScreenOfLessonTwo();
    studentHeader.screensPerLesson = 6;
    for (uint16_t state : {STATE_SCREEN_RESULTS, STATE_LESSON_RESULTS}) {
        SCOPED_TRACE(state);
        DisplayState = state;
        invalidateAll();
        headless::clearDrawOps();
        headless::pump();
        int texts = 0, rects = 0;
        for (const DrawOp& op : headless::drawOps(window)) {
            if (op.y >= typingRect.bottom) continue;  // the status bar
            if (op.op == Op::Text) {
                texts++;
                EXPECT_EQ(op.textColour, BLACK) << op.text;
            }
            if (op.op == Op::Rectangle) {
                rects++;
                EXPECT_TRUE(op.brushColour == BLACK || op.brushColour == WHITE);
                EXPECT_EQ(op.penColour, BLACK);
            }
        }
        EXPECT_GT(texts, 10);
        if (state == STATE_SCREEN_RESULTS) {
            EXPECT_EQ(rects, 26);
        }
    }
}

}  // namespace
