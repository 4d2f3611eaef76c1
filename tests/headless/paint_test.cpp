// The backend's painting: the clip of a paint and of a window context, what
// counts as visible, scrolling that invalidates only the uncovered strip, and
// tab expansion.
#include <cstdio>

#include "tests/headless/testwindow.h"

using namespace testwindow;

using PaintTest = MachineTest;

namespace {

// Compares the four edges exactly. As the tests use it inside EXPECT_TRUE, a failure would not
// tell the values, which is why show() is added to several of them.
bool sameRect(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Four ints of at most 11 characters each, with the commas, brackets and null, come to 50 bytes,
// so 64 are enough.
std::string show(const Rect& r) {
    char text[64];
    std::snprintf(text, sizeof text, "(%d,%d,%d,%d)", r.left, r.top, r.right, r.bottom);
    return text;
}

// Finds the first drawing of exactly this text, whether it was visible or not, and gives null if
// there was none. The result points at the recorded operation, so use it before the record is
// cleared or drawn to again.
const headless::DrawOp* findText(Window* window, const std::string& text) {
    for (const headless::DrawOp& op : headless::drawOps(window))
        if (op.text == text) return &op;
    return nullptr;
}

}  // namespace

TEST_F(PaintTest, APaintClipsToTheInvalidRegionLessExclusions) {
    Window* window = makeWindow();
    // Opening the window may already have drawn, and the checks below look at the front of the
    // record.
    headless::clearDrawOps();
    Rect invalid = {0, 0, 50, 20};
    invalidateRect(window, &invalid, true);

    PaintInfo paint;
    Dc* dc = beginPaint(window, &paint);
    // Set because the region was invalidated with erase as true. The background is then erased
    // within beginPaint, which is why Erase stands first in the record, before the texts.
    EXPECT_TRUE(paint.erase);
    EXPECT_TRUE(sameRect(paint.paintRect, invalid));
    textOut(dc, 40, 0, "edge", 4);   // starts inside
    textOut(dc, 0, 40, "below", 5);  // wholly outside
    excludeClipRect(dc, 0, 0, 10, 20);
    textOut(dc, 2, 2, "x", 1);       // 7 pixels wide, inside the excluded part
    endPaint(window, &paint);

    ASSERT_FALSE(headless::drawOps(window).empty());
    EXPECT_EQ(headless::drawOps(window).front().op, headless::Op::Erase);
    // Being partly inside is enough to count as visible: "edge" starts at 40, within the clip that
    // ends at 50. The later exclusion of 0 to 10 does not touch it.
    EXPECT_TRUE(findText(window, "edge")->visible);
    EXPECT_FALSE(findText(window, "below")->visible);
    EXPECT_FALSE(findText(window, "x")->visible);
    EXPECT_TRUE(findText(window, "edge")->inPaint);
    // All three texts are in the record, but textsDrawn lists just what could be seen.
    EXPECT_EQ(headless::textsDrawn(window), (std::vector<std::string>{"edge"}));

    log().clear();
    headless::pump();
    EXPECT_TRUE(messagesOf(window).empty()) << "beginPaint validated the region";
}

TEST_F(PaintTest, WindowContextClipsToTheClientArea) {
    Window* window = makeWindow();
    Rect client;
    getClientRect(window, &client);
    EXPECT_TRUE(sameRect(client, Rect{0, 0, 300 - 2 * headless::FRAME, 200 - 48}));
    headless::clearDrawOps();
    headless::clearInvalidations();
    Dc* dc = getDC(window);
    // The bottom edge is exclusive. The client area is 152 high, so a text at 151 still shows one
    // row of pixels, while one at 152 starts just below the area.
    textOut(dc, 0, client.bottom - 1, "inside", 6);
    textOut(dc, 0, client.bottom, "under", 5);
    releaseDC(window, dc);
    EXPECT_EQ(headless::textsDrawn(window), (std::vector<std::string>{"inside"}));
    EXPECT_FALSE(findText(window, "inside")->inPaint);
    // Drawing through a window context asks for no repaint, so it cannot set off a WM_PAINT.
    EXPECT_TRUE(headless::invalidations(window).empty());
}

TEST_F(PaintTest, DrawingWithAReleasedContextFails) {
    Window* window = makeWindow();
    Dc* dc = getDC(window);
    releaseDC(window, dc);
    testwindow::ExpectedFailures failures;
    // The use of the released context is reported as a failure rather than drawn silently.
    textOut(dc, 0, 0, "late", 4);
    EXPECT_EQ(failures.texts().size(), 1u);
}

// One scroll by dx, dy and the strip it should uncover. With clipped false, clip is ignored and
// the whole client area scrolls. Moving 36..152 up by 18 uncovers 134..152; moving it by 200, more
// than its height of 116, uncovers the whole of it.
struct ScrollCase {
    const char* name;
    int dx, dy;
    bool clipped;
    Rect clip;
    Rect strip;
};

void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class ScrollTest : public MachineTest, public ::testing::WithParamInterface<ScrollCase> {};

// The test window's client area is 292 x 152.
const ScrollCase SCROLL_CASES[] = {
    {"UpAll", 0, -18, false, {}, {0, 134, 292, 152}},
    {"DownAll", 0, 18, false, {}, {0, 0, 292, 18}},
    {"UpBelowAHeader", 0, -18, true, {0, 36, 292, 152}, {0, 134, 292, 152}},
    {"DownBelowAHeader", 0, 18, true, {0, 36, 292, 152}, {0, 36, 292, 54}},
    {"FartherThanTheArea", 0, -200, true, {0, 36, 292, 152}, {0, 36, 292, 152}},
    {"Left", -10, 0, false, {}, {282, 0, 292, 152}},
};

TEST_P(ScrollTest, InvalidatesOnlyTheUncoveredStrip) {
    const ScrollCase& c = GetParam();
    Window* window = makeWindow();
    headless::clearInvalidations();
    headless::clearDrawOps();
    scrollWindow(window, c.dx, c.dy, nullptr, c.clipped ? &c.clip : nullptr);

    const auto& asked = headless::invalidations(window);
    // One request for one strip: the part that was moved keeps its pixels and must not be asked
    // for again.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(sameRect(asked[0].rect, c.strip)) << show(asked[0].rect);
    const auto& ops = headless::drawOps(window);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].op, headless::Op::Scroll);
    // A Scroll operation keeps its distances in x2 and y2.
    EXPECT_EQ(ops[0].x2, c.dx);
    EXPECT_EQ(ops[0].y2, c.dy);

    headless::pump();
    // The test window draws this text when it paints, so its clip box shows that the paint the
    // scroll led to was held to the strip.
    const headless::DrawOp* painted = findText(window, "painted");
    ASSERT_NE(painted, nullptr);
    EXPECT_TRUE(sameRect(painted->clipBox, c.strip)) << show(painted->clipBox);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollTest, ::testing::ValuesIn(SCROLL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PaintTest, ScrollingMovesTheCaretAndWhatWasAlreadyInvalid) {
    Window* window = makeWindow();
    createCaret(window, nullptr, 10, 2);
    setCaretPos(5, 100);
    Rect stale = {0, 100, 50, 118};
    invalidateRect(window, &stale, true);
    scrollWindow(window, 0, -18, nullptr, nullptr);
    EXPECT_EQ(headless::caret().y, 82);

    PaintInfo paint;
    beginPaint(window, &paint);
    // The region already invalid moves up with the pixels, from 100..118 to 82..100, and the
    // scroll adds the strip 134..152. The paint rectangle is the box around both, 82..152 over the
    // full width.
    EXPECT_TRUE(sameRect(paint.paintRect, Rect{0, 82, 292, 152})) << show(paint.paintRect);
    endPaint(window, &paint);
}

// One text with its tab stops and the width it should take, the last letter included. With the
// single stop 20, "a" ends at 7 and goes on to 20, "b" ends at 27 and goes on to 40, and "c" makes
// 47. With stops 10 and 20, four tabs reach 10, 20, 56 and 112.
struct TabCase {
    const char* name;
    const char* text;
    std::vector<int> stops;
    int width;
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class TabTest : public MachineTest, public ::testing::WithParamInterface<TabCase> {};

// System font: 'a'..'d', 'x' are 7 wide; the default stops are 56 apart.
const TabCase TAB_CASES[] = {
    {"DefaultStops", "a\tb", {}, 56 + 7},
    {"OneStopIsAnInterval", "a\tb\tc", {20}, 40 + 7},
    {"ExplicitStops", "ab\tc\td", {65, 100, 145}, 100 + 7},
    {"TextOnAStopGoesToTheNext", "aaaaaaaaaaaaaaa\tx", {105, 150}, 150 + 7},
    {"PastTheLastStopUsesTheDefault", "\t\t\t\tx", {10, 20}, 112 + 7},
};

TEST_P(TabTest, ExpandsTabsAtTheStops) {
    const TabCase& c = GetParam();
    Window* window = makeWindow();
    Dc* dc = getDC(window);
    // An empty list goes in as a count of 0 and a null pointer, which asks for the default stops.
    int32_t extent = tabbedTextOut(dc, 0, 0, c.text, static_cast<int>(std::string(c.text).size()),
                                   static_cast<int>(c.stops.size()), c.stops.empty() ? nullptr : c.stops.data(), 0);
    releaseDC(window, dc);
    // The result packs the width into the low word and the height into the high word.
    EXPECT_EQ(lowWord(extent), c.width);
    EXPECT_EQ(highWord(extent), headless::SYSTEM_FONT_HEIGHT);
    const headless::DrawOp& op = headless::drawOps(window).back();
    EXPECT_EQ(op.op, headless::Op::TabbedText);
    EXPECT_EQ(op.text, c.text);
    // The right edge equals the width just because the text is drawn at x = 0.
    EXPECT_EQ(op.right, c.width);
    EXPECT_EQ(op.tabStops, c.stops);
}

INSTANTIATE_TEST_SUITE_P(Cases, TabTest, ::testing::ValuesIn(TAB_CASES),
                         [](const auto& info) { return std::string(info.param.name); });
