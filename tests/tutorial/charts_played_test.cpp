// The result charts after screens played through the running program: the
// first screen of lesson 1 typed evenly on the headless clock, its chart and
// status bar, then the lesson results after the second screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context.h"
#include "tests/tutorial/tutorial_fixture.h"

using namespace tutorialtest;
using headless::DrawOp;
using headless::Op;

namespace {

// The texts and rectangles of the last paint, the status bar's among them.
std::vector<DrawOp> lastPaint(Window* window) {
    std::vector<DrawOp> ops;
    for (const DrawOp& op : headless::drawOps(window))
        if (op.inPaint && op.paintNumber == headless::paintCount(window) && op.op != Op::Erase) ops.push_back(op);
    return ops;
}

const DrawOp* find(const std::vector<DrawOp>& ops, const std::string& text) {
    for (const DrawOp& op : ops)
        if (op.op == Op::Text && op.text == text) return &op;
    return nullptr;
}

void expectAt(const DrawOp* op, int x, int y) {
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->x, x) << op->text;
    EXPECT_EQ(op->y, y) << op->text;
}

}  // namespace

// "fred irked judie", 16 keys 0.2 s apart after the first: 16 x 1200 / 301
// = 63 wpm. The first "f" took no time and every other key 0.2 s, so "f"
// has grade 0 and the rest grade 8: slow keys d e i j k r u, bars 8 x 9 high
// on a window of 504 x 293 above the status bar.
TEST_F(TutorialTest, APlayedScreenShowsItsChartAndTheLessonItsPoints) {
    Settings settings;
    settings.screensPerLesson = 2;
    openStudentAt(0, settings);
    ASSERT_EQ(screenLines(), std::vector<std::string>{"fred irked judie"});
    headless::clearDrawOps();
    typeScreenEvenly(20);
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    Window* window = headless::mainWindow();

    std::vector<DrawOp> ops = lastPaint(window);
    ASSERT_NE(find(ops, "Results for lesson 1 - screen 1"), nullptr);
    expectAt(find(ops, "Speed = 63 wpm"), 63, 29);
    expectAt(find(ops, "Average 63 wpm"), 63, 45);
    expectAt(find(ops, "Slowest = deijkru"), 336, 29);
    for (const DrawOp& op : ops) EXPECT_NE(op.text.rfind("Mistakes =", 0), 0u) << "no key was mistyped";
    int bars = 0;
    for (const DrawOp& op : ops) {
        if (op.op != Op::Rectangle || op.y2 != 219) continue;
        bars++;
        int column = (op.x - 1 - 57) / 13;
        char key = ",.:;abcdefghijklmnopqrstuvwxyz"[column];
        bool time = op.brushColour == rgb(0, 255, 0);
        EXPECT_EQ(op.y, time && key != 'f' ? 219 - 72 : 219) << key << (time ? " time" : " mistakes");
    }
    EXPECT_EQ(bars, 2 * 8) << "d e f i j k r u occurred";
    // The status bar beneath: the lesson, the screen and the screen's figures.
    std::vector<std::string> strip;
    for (const DrawOp& op : ops)
        if (op.op == Op::Text && op.y == 297 && op.text != "     ") strip.push_back(op.text);
    EXPECT_EQ(strip, (std::vector<std::string>{"Lesson 1", "Screen 1 ", "Beep off", "63 wpm", "100%"}));

    goToNextScreen();
    ASSERT_EQ(DisplayState, STATE_LESSON);
    typeScreenEvenly(20);
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    headless::typeChar(' ');
    ASSERT_EQ(DisplayState, STATE_LESSON_RESULTS);

    // Two screens of the setting 2: step (1512 / 2) / 5 = 151, origin
    // (504 - 302) / 2 + 12 = 113; above 50 the scale is 100, so screen 1's
    // mark stands at 234 - 14 x (63 + 5) / 10 = 139.
    ops = lastPaint(window);
    ASSERT_NE(find(ops, "Final results for lesson 1"), nullptr);
    ASSERT_NE(find(ops, "Your average speed over 2 screens was " + std::to_string(currentRecord.speed) +
                            " words per minute"),
              nullptr);
    ASSERT_NE(find(ops, "You made no mistakes."), nullptr);
    ASSERT_NE(find(ops, "100"), nullptr);
    std::vector<const DrawOp*> marks;
    for (const DrawOp& op : ops)
        if (op.text == "o") marks.push_back(&op);
    ASSERT_EQ(marks.size(), 2u);
    expectAt(marks[0], 188, 139);
    EXPECT_EQ(marks[1]->x, 188 + 151);
    expectAt(find(ops, "1"), 188, 234);
    expectAt(find(ops, "2"), 339, 234);
}
