// The opening screen drawn from the measured title, the typing area above
// the status bar strip, and the first command or click turning the opening
// screen into the blank idle view by repainting only the typing area.
#include <cstring>

#include "resources/resourcedata.h"
#include "shell_fixture.h"

using headless::DrawOp;
using headless::Op;

namespace {

int systemWidth(const char* text) {
    int width = 0;
    for (const char* p = text; *p; ++p) width += headless::systemCharWidth(static_cast<unsigned char>(*p));
    return width;
}

std::vector<DrawOp> withoutErase(const std::vector<DrawOp>& ops) {
    std::vector<DrawOp> drawn;
    for (const DrawOp& op : ops) {
        if (op.op != Op::Erase) drawn.push_back(op);
    }
    return drawn;
}

// A paint draws the status bar first, then shuts its strip out of the clip
// region: the view's operations are those that follow.
std::vector<DrawOp> viewOps(const std::vector<DrawOp>& ops) {
    std::vector<DrawOp> drawn = withoutErase(ops);
    size_t first = 0;
    while (first < drawn.size() && drawn[first].clipBox.bottom > typingRect.bottom) first++;
    return std::vector<DrawOp>(drawn.begin() + static_cast<long>(first), drawn.end());
}

}  // namespace

TEST_F(ShellTest, OpeningScreenIsLaidOutFromTheMeasuredTitle) {
    const int w = systemWidth("Klavio for Windows 1.1");
    const int h = headless::SYSTEM_FONT_HEIGHT;
    std::vector<DrawOp> ops = viewOps(lastPaint());
    ASSERT_EQ(ops.size(), 5u + 16u);

    const DrawOp& outline = ops[0];
    EXPECT_EQ(outline.op, Op::Rectangle);
    EXPECT_EQ((std::vector<int>{outline.x, outline.y, outline.x2, outline.y2}),
              (std::vector<int>{65, 50, w + 210, 5 * h + 100}));
    EXPECT_EQ(outline.penColour, rgb(0, 0, 0));
    EXPECT_EQ(outline.penWidth, 1);
    EXPECT_EQ(outline.brushColour, rgb(255, 255, 255));

    const DrawOp& frame = ops[1];
    EXPECT_EQ(frame.op, Op::Rectangle);
    EXPECT_EQ((std::vector<int>{frame.x, frame.y, frame.x2, frame.y2}),
              (std::vector<int>{67, 52, w + 208, 5 * h + 98}));
    EXPECT_EQ(frame.penColour, rgb(200, 200, 200));
    EXPECT_EQ(frame.penWidth, 3);

    const DrawOp& title = ops[2];
    EXPECT_EQ(title.op, Op::Text);
    EXPECT_EQ(title.text, "Klavio for Windows 1.1");
    EXPECT_EQ(title.x, 190);
    EXPECT_EQ(title.y, 80);
    EXPECT_EQ(title.font, headless::FontKind::System);
    EXPECT_EQ(title.bkMode, TRANSPARENT);
    EXPECT_EQ(title.textColour, rgb(0, 0, 0));

    const DrawOp& notice = ops[3];
    EXPECT_EQ(notice.op, Op::Text);
    EXPECT_EQ(notice.text, COPYRIGHT_NOTICE);
    EXPECT_EQ(notice.x, 190);
    EXPECT_EQ(notice.y, 80 + 18);
    EXPECT_EQ(notice.bkMode, TRANSPARENT);
    // The notice stays inside the frame, which is sized from the title alone.
    EXPECT_LT(190 + systemWidth(COPYRIGHT_NOTICE), w + 208 - 3);

    const DrawOp& rule = ops[4];
    EXPECT_EQ(rule.op, Op::Line);
    EXPECT_EQ((std::vector<int>{rule.x, rule.y, rule.x2, rule.y2}), (std::vector<int>{190, 134, 410, 134}));
    EXPECT_EQ(rule.penColour, rgb(0, 0, 0));
    EXPECT_EQ(rule.penWidth, 1);

    // The picture grows about (130, 115) by 8 pixels a step, to 120 x 120.
    for (int step = 0; step < 16; ++step) {
        const DrawOp& blt = ops[static_cast<size_t>(5 + step)];
        const int side = 8 * step;
        SCOPED_TRACE(side);
        EXPECT_EQ(blt.op, Op::StretchBlt);
        EXPECT_EQ(blt.text, "KLAVIO");
        EXPECT_EQ(blt.x, 130 - side / 2);
        EXPECT_EQ(blt.y, 115 - side / 2);
        EXPECT_EQ(blt.x2 - blt.x, side);
        EXPECT_EQ(blt.y2 - blt.y, side);
    }
    const DrawOp& last = ops[20];
    EXPECT_EQ((std::vector<int>{last.x, last.y, last.x2, last.y2}), (std::vector<int>{70, 55, 190, 175}));
}

TEST_F(ShellTest, TypingAreaEndsAboveTheStatusBarStrip) {
    EXPECT_EQ(typingRect.left, 0);
    EXPECT_EQ(typingRect.top, 0);
    EXPECT_EQ(typingRect.right, CLIENT_WIDTH);
    EXPECT_EQ(typingRect.bottom, CLIENT_HEIGHT - STRIP_HEIGHT);
    EXPECT_EQ(visibleRows, (CLIENT_HEIGHT - STRIP_HEIGHT) / 18);
    // The status bar is drawn in its strip, and nothing of the view after it
    // may land there.
    std::vector<DrawOp> ops = withoutErase(lastPaint());
    std::vector<DrawOp> view = viewOps(lastPaint());
    ASSERT_LT(view.size(), ops.size());
    for (size_t i = 0; i < ops.size() - view.size(); i++) EXPECT_GE(ops[i].bottom, typingRect.bottom);
    for (const DrawOp& op : view) EXPECT_LE(op.clipBox.bottom, typingRect.bottom);

    // F3 hides the bar and the whole window is repainted at once.
    headless::clearInvalidations();
    headless::pressKey(VK_F3);
    EXPECT_FALSE(isStatusBarOn());
    ASSERT_FALSE(headless::invalidations(window).empty());
    const headless::Invalidation& all = headless::invalidations(window).back();
    EXPECT_EQ((std::vector<int>{all.rect.left, all.rect.top, all.rect.right, all.rect.bottom}),
              (std::vector<int>{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT}));
    EXPECT_TRUE(all.erase);
    EXPECT_EQ(typingRect.bottom, CLIENT_HEIGHT);
    EXPECT_EQ(visibleRows, CLIENT_HEIGHT / 18);
}

TEST_F(ShellTest, PartlyUncoveredOpeningScreenDrawsTheWholeZoomAgain) {
    Rect corner = {100, 100, 140, 140};
    invalidateRect(window, &corner, true);
    headless::pump();
    int blts = 0;
    for (const DrawOp& op : lastPaint()) blts += op.op == Op::StretchBlt;
    EXPECT_EQ(blts, 16);
    EXPECT_EQ(DisplayState, STATE_OPENING);
}

// A command or a click: the typing area alone is invalidated with erasing and
// painted at once, leaving the status bar strip as it was.
class LeavingOpening : public ShellTest {
protected:
    void expectLeftOnce(int paintsBefore) {
        EXPECT_EQ(DisplayState, STATE_IDLE);
        const auto& list = headless::invalidations(window);
        ASSERT_FALSE(list.empty());
        const Rect& rect = list.front().rect;
        EXPECT_EQ((std::vector<int>{rect.left, rect.top, rect.right, rect.bottom}),
                  (std::vector<int>{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT - STRIP_HEIGHT}));
        EXPECT_TRUE(list.front().erase);
        EXPECT_GT(headless::paintCount(window), paintsBefore);
        for (const DrawOp& op : lastPaint()) EXPECT_NE(op.op, Op::StretchBlt);
    }
};

TEST_F(LeavingOpening, FirstCommandRepaintsOnlyTheTypingArea) {
    int paints = headless::paintCount(window);
    headless::clearInvalidations();
    // Sent straight to the window procedure: the paint must be done when it returns.
    sendMessage(window, WM_COMMAND, IDM_BEEPER, 0);
    expectLeftOnce(paints);
    EXPECT_EQ(headless::invalidations(window).size(), 1u);
    EXPECT_FALSE(isBeeperOn());  // and then the command itself ran
}

TEST_F(LeavingOpening, AboutFindsTheIdleViewAlreadyPainted) {
    int paints = headless::paintCount(window);
    headless::clearInvalidations();
    bool checked = false;
    headless::onDialog("AboutDLG", [&](headless::DialogDriver& dialog) {
        expectLeftOnce(paints);
        checked = true;
        dialog.click(IDOK);
    });
    headless::chooseCommand(IDM_ABOUT);
    EXPECT_TRUE(checked);
}

TEST_F(LeavingOpening, FirstClickRepaintsOnlyTheTypingAreaAndLaterClicksNothing) {
    int paints = headless::paintCount(window);
    headless::clearInvalidations();
    headless::clickClient(window, 300, 200);
    expectLeftOnce(paints);
    EXPECT_EQ(headless::invalidations(window).size(), 1u);

    headless::clearInvalidations();
    paints = headless::paintCount(window);
    headless::clickClient(window, 100, 100);
    EXPECT_TRUE(headless::invalidations(window).empty());
    EXPECT_EQ(headless::paintCount(window), paints);
    EXPECT_EQ(DisplayState, STATE_IDLE);
}

TEST_F(ShellTest, ClickOutsideTheOpeningScreenChangesNoState) {
    DisplayState = STATE_FINGERS_ANY;
    headless::clearInvalidations();
    headless::clickClient(window, 50, 50);
    EXPECT_EQ(DisplayState, STATE_FINGERS_ANY);
    EXPECT_TRUE(headless::invalidations(window).empty());
}
