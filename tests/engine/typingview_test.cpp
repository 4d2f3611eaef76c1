// The typing view: lines double-spaced with their typed copies in grey, the
// caret under the next character, scrolling that moves pixels and repaints
// only the uncovered strip, the correction after the window shrinks, and the
// caret following the state and the focus.
#include <string>

#include "engine_fixture.h"

namespace {

using headless::DrawOp;
using headless::Op;

// The texts a paint drew in the typing area; the status bar's lie below it.
std::vector<DrawOp> paintTexts(Window* window) {
    std::vector<DrawOp> texts;
    for (const DrawOp& op : headless::drawOps(window))
        if (op.inPaint && op.op == Op::Text && op.y < typingRect.bottom) texts.push_back(op);
    return texts;
}

// The text must match as one piece starting at the left edge. Keystrokes draw letter by letter, so
// tests look for a typed copy such as "tw" after a full repaint.
bool drewText(const std::vector<DrawOp>& ops, const std::string& text, int y, Colour colour) {
    for (const DrawOp& op : ops)
        if (op.text == text && op.x == 0 && op.y == y && op.textColour == colour) return true;
    return false;
}

// Each line takes two rows of 18: line n stands at 36n and its typed copy at 36n + 18. "three" has
// no copy yet and none may be drawn, which makes five texts in all.
TEST_F(EngineTest, PaintShowsLinesDoubleSpacedWithTheirTypedCopies) {
    showText({"one", "two", "three"});
    headless::typeText("one tw");
    headless::clearDrawOps();
    invalidateAll();
    headless::pump();

    const Colour black = rgb(0, 0, 0), grey = rgb(128, 128, 128);
    std::vector<DrawOp> texts = paintTexts(window);
    EXPECT_TRUE(drewText(texts, "one", 0, black));
    EXPECT_TRUE(drewText(texts, "one", 18, grey));
    EXPECT_TRUE(drewText(texts, "two", 36, black));
    EXPECT_TRUE(drewText(texts, "tw", 54, grey));
    EXPECT_TRUE(drewText(texts, "three", 72, black));
    EXPECT_EQ(texts.size(), 5u);

    headless::CaretState caret = headless::caret();
    EXPECT_TRUE(caret.visible);
    // The typed "tw" is 17 wide, and the caret lies one row below the copy's top: 54 + 18 = 72.
    EXPECT_EQ(caret.x, 17);  // under the "o" still to type
    EXPECT_EQ(caret.y, 72);
    EXPECT_EQ(caret.width, 10);
    EXPECT_EQ(caret.height, 2);
}

// The grey system colour is set to black before anything is typed, as both ways of drawing the
// copy are tested: the single letter at a keystroke and the whole copy in a paint.
TEST_F(EngineTest, OnAMonochromeDisplayTheTypedCopyIsBlack) {
    headless::setSysColour(COLOR_GRAYTEXT, 0);
    showText({"ab", "cd"});
    headless::typeText("ab c");
    std::vector<DrawOp> typed;
    // Drawing outside paints can include the status bar, which starts at typingRect.bottom. The
    // last of the remaining operations is the letter, since the blank that clears its place comes
    // before it.
    for (const DrawOp& op : keystrokeOps())
        if (op.y < typingRect.bottom) typed.push_back(op);
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed.back().text, "c");
    EXPECT_EQ(typed.back().textColour, rgb(0, 0, 0));

    headless::clearDrawOps();
    invalidateAll();
    headless::pump();
    std::vector<DrawOp> texts = paintTexts(window);
    EXPECT_TRUE(drewText(texts, "ab", 18, rgb(0, 0, 0)));
    EXPECT_TRUE(drewText(texts, "c", 54, rgb(0, 0, 0)));
}

TEST_F(EngineTest, FifteenLinesInTwentyRowsScrollOnTheAdvancesToLinesEightToThirteen) {
    setStatusBar(true);
    // The bar has to be set first because its height is part of the client area, and the size
    // before the text so that the first paint already has 20 rows, room for ten lines.
    setVisibleRows(20);
    showText({"a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "b0", "b1", "b2", "b3", "b4"});
    const Rect view = typingRect;

    std::vector<int> scrolledTo;
    for (int line = 0; line < 14; line++) {
        headless::typeText(practiceText.lines[line]);
        headless::clearDrawOps();
        headless::clearInvalidations();
        int paints = headless::paintCount(window);
        headless::typeText(" ");
        ASSERT_EQ(practiceText.currentLine, line + 1);
        // While the rest of the text fills the view, the line stays in its upper part.
        if (line + 1 <= 13) {
            EXPECT_LE(practiceText.currentLine - practiceText.firstVisibleLine, 7);
        }

        std::vector<DrawOp> scrolls;
        for (const DrawOp& op : headless::drawOps(window))
            if (op.op == Op::Scroll) scrolls.push_back(op);
        if (scrolls.empty()) {
            EXPECT_TRUE(headless::invalidations(window).empty()) << "advance to " << line + 1;
            EXPECT_EQ(headless::paintCount(window), paints);
            continue;
        }
        scrolledTo.push_back(line + 1);
        ASSERT_EQ(scrolls.size(), 1u);
        // Here x2 and y2 hold the distance moved: nothing sideways and 36 up, which is one line
        // with its copy.
        EXPECT_EQ(scrolls[0].x2, 0);
        EXPECT_EQ(scrolls[0].y2, -36);
        EXPECT_EQ(scrolls[0].x, view.left);
        EXPECT_EQ(scrolls[0].y, view.top);
        EXPECT_EQ(scrolls[0].right, view.right);
        EXPECT_EQ(scrolls[0].bottom, view.bottom);  // the status bar stays
        // Only the uncovered strip is repainted: the two rows of the line
        // that came into view.
        for (const DrawOp& op : headless::drawOps(window)) {
            // A paint may also issue texts that the clip box hides. Those are skipped, and only
            // visible ones must lie in the strip.
            if (!op.inPaint || op.op != Op::Text || !op.visible) continue;
            EXPECT_GE(op.y, view.bottom - 36) << op.text;
            EXPECT_EQ(op.clipBox.top, view.bottom - 36);
            EXPECT_EQ(op.clipBox.bottom, view.bottom);
        }
    }
    EXPECT_EQ(scrolledTo, (std::vector<int>{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(practiceText.firstVisibleLine, 6);
}

TEST_F(EngineTest, AfterTheWindowShrinksTheCurrentLineBecomesTheSecondVisibleLine) {
    setStatusBar(false);
    setVisibleRows(40);
    showText({"l0", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8", "l9", "m0", "m1", "m2", "m3", "m4",
              "m5", "m6", "m7", "m8", "m9", "n0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"});
    for (int line = 0; line < 12; line++) {
        headless::typeText(practiceText.lines[line]);
        headless::typeText(" ");
    }
    headless::typeText("m");
    ASSERT_EQ(practiceText.currentLine, 12);
    ASSERT_EQ(practiceText.firstVisibleLine, 0);

    headless::clearDrawOps();
    headless::resizeClient(window, 640, 10 * lineHeight);
    headless::pump();
    ASSERT_EQ(visibleRows, 10);
    EXPECT_EQ(practiceText.firstVisibleLine, 11);
    std::vector<DrawOp> texts;
    for (const DrawOp& op : headless::drawOps(window))
        if (op.op == Op::Text) texts.push_back(op);
    EXPECT_TRUE(drewText(texts, "m1", 0, rgb(0, 0, 0)));
    EXPECT_TRUE(drewText(texts, "m1", 18, rgb(128, 128, 128)));
    EXPECT_TRUE(drewText(texts, "m2", 36, rgb(0, 0, 0)));
    EXPECT_TRUE(drewText(texts, "m", 54, rgb(128, 128, 128)));
    for (const DrawOp& op : texts) EXPECT_NE(op.text, "m0");
    EXPECT_EQ(headless::caret().x, 10);
    EXPECT_EQ(headless::caret().y, 72);

    // Typing goes on at the new place.
    headless::clearDrawOps();
    headless::typeText("2");
    // The keystroke has to use the geometry of the corrected view: x is 10, the width of the typed
    // "m", and y is the copy row of the second visible line.
    std::vector<DrawOp> ops = keystrokeOps();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back().text, "2");
    EXPECT_EQ(ops.back().x, 10);
    EXPECT_EQ(ops.back().y, 54);
}

TEST_F(EngineTest, TheCaretShowsOnlyInTypingStatesAndFollowsTheFocus) {
    showText({"abc"}, STATE_WARMUP);
    headless::typeText("a");
    EXPECT_TRUE(headless::caret().visible);

    showFingerPlacement(STATE_FINGERS_HOME);
    headless::pump();
    EXPECT_FALSE(headless::caret().visible);

    headless::typeText(" ");  // back to the text where it was left
    headless::pump();
    EXPECT_EQ(DisplayState, STATE_WARMUP);
    EXPECT_TRUE(headless::caret().visible);
    EXPECT_EQ(headless::caret().x, 7);

    // Losing the focus gives up the caret altogether, so its owner is checked and not just its
    // visibility. Getting the focus back must create it again.
    headless::setFocusTo(nullptr);
    EXPECT_EQ(headless::caret().owner, nullptr);
    headless::setFocusTo(window);
    EXPECT_TRUE(headless::caret().visible);
    EXPECT_EQ(headless::caret().owner, window);

    // In the idle state a returning focus must not bring the caret back, so regaining it has to
    // depend on the state.
    enterIdle();
    headless::pump();
    EXPECT_FALSE(headless::caret().visible);
    headless::setFocusTo(nullptr);
    headless::setFocusTo(window);
    EXPECT_FALSE(headless::caret().visible);
}

}  // namespace
