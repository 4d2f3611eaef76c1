// scrollWindow: the pixels of the scroll rectangle that lie inside the clip
// rectangle move (null: the client area), the strip the move uncovers is
// the only thing invalidated, everything outside stays, and a caret inside
// the scroll rectangle moves with the pixels.
#include "tests/contract/contract.h"

using namespace contract;

namespace {

struct ScrollCase {
    const char* name;
    int dy;
    bool withScroll, withClip;
    Rect scroll, clip;  // used when given; bottoms below the client are cut to it
};

// A client area of 292 x 202 headless (300 x 250 outer); the header is the first
// HEADER_ROWS bands, as in the results and history displays.
const ScrollCase CASES[] = {
    {"LineUpBelowAHeader", BAND, false, true, {}, {0, HEADER_ROWS * BAND, 2000, 2000}},
    {"LineDownBelowAHeader", -BAND, false, true, {}, {0, HEADER_ROWS * BAND, 2000, 2000}},
    {"PageUpBelowAHeader", 5 * BAND, false, true, {}, {0, HEADER_ROWS * BAND, 2000, 2000}},
    {"PageDownBelowAHeader", -5 * BAND, false, true, {}, {0, HEADER_ROWS * BAND, 2000, 2000}},
    {"TwoLinesWithinOneRectangle", -2 * BAND, true, true, {0, 3 * BAND, 2000, 15 * BAND}, {0, 3 * BAND, 2000, 15 * BAND}},
    {"ScrollRectangleOnly", BAND, true, false, {0, 4 * BAND, 2000, 12 * BAND}, {}},
    {"TheWholeClientArea", -3 * BAND, false, false, {}, {}},
};

Rect clientOf(Window* window) {
    Rect client;
    getClientRect(window, &client);
    return client;
}

Rect cut(Rect r, const Rect& by) {
    return Rect{std::max(r.left, by.left), std::max(r.top, by.top), std::min(r.right, by.right),
                std::min(r.bottom, by.bottom)};
}

bool inside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

TEST_P(Contract, ScrollWindowMovesOnlyWhatLiesInBothRectanglesAndInvalidatesTheUncoveredStrip) {
    for (const ScrollCase& c : CASES) {
        SCOPED_TRACE(c.name);
        window = openContractWindow();
        Rect client = clientOf(window);
        Rect area = cut(c.withScroll ? cut(c.scroll, client) : client, c.withClip ? cut(c.clip, client) : client);
        int x = client.right / 2;
        std::vector<Colour> before;
        for (int y = 0; y < client.bottom; ++y) before.push_back(shownPixel(window, x, y));

        Rect scroll = cut(c.scroll, client), clip = cut(c.clip, client);
        scrollWindow(window, 0, c.dy, c.withScroll ? &scroll : nullptr, c.withClip ? &clip : nullptr);
        pump();

        EXPECT_EQ(paintsLogged().size(), 1u) << "one paint, of the uncovered strip";
        Rect strip = c.dy > 0 ? Rect{area.left, area.top, area.right, area.top + c.dy}
                              : Rect{area.left, area.bottom + c.dy, area.right, area.bottom};
        Rect painted = paintsLogged().empty() ? Rect{} : paintsLogged()[0].paintRect;
        EXPECT_EQ(painted.left, strip.left);
        EXPECT_EQ(painted.top, strip.top);
        EXPECT_EQ(painted.right, strip.right);
        EXPECT_EQ(painted.bottom, strip.bottom);
        int wrong = 0, firstWrong = -1;
        for (int y = 0; y < client.bottom; ++y) {
            Colour expected = before[static_cast<size_t>(y)];
            if (inside(area, x, y)) {
                int from = y - c.dy;
                expected = inside(area, x, from) ? before[static_cast<size_t>(from)] : sceneColour(y);
            }
            if (shownPixel(window, x, y) != expected && wrong++ == 0) firstWrong = y;
        }
        EXPECT_EQ(wrong, 0) << "rows shown wrong, the first at y = " << firstWrong;
        closeContractWindow(window);
        window = nullptr;
    }
}

// A wheel notch over the results or history display scrolls three lines
// before the display paints: what was invalid before a scroll moves with
// the pixels, so each row is painted where it now lies, and only once.
TEST_P(Contract, ScrollingTwiceBeforeAPaintCarriesTheInvalidBandAlong) {
    window = openContractWindow();
    Rect client = clientOf(window);
    Rect below{0, HEADER_ROWS * BAND, client.right, client.bottom};
    Rect band{0, 8 * BAND, client.right, 10 * BAND};
    invalidateRect(window, &band, true);
    scrollWindow(window, 0, -BAND, &below, &below);
    scrollWindow(window, 0, -BAND, &below, &below);
    sceneOffset = 2;  // the content has moved up by two rows
    pump();

    ASSERT_EQ(paintsLogged().size(), 1u) << "one paint for both scrolls";
    Rect painted = paintsLogged()[0].paintRect;
    EXPECT_EQ(painted.top, band.top - 2 * BAND) << "the band is painted where the scrolls took it";
    EXPECT_EQ(painted.bottom, below.bottom) << "down to the strip the two scrolls uncovered";
    EXPECT_EQ(painted.left, 0);
    EXPECT_EQ(painted.right, client.right);
    int x = client.right / 2, wrong = 0, firstWrong = -1;
    for (int y = 0; y < client.bottom; ++y)
        if (shownPixel(window, x, y) != sceneColour(y) && wrong++ == 0) firstWrong = y;
    EXPECT_EQ(wrong, 0) << "rows shown wrong (doubled or left stale), the first at y = " << firstWrong;
}

TEST_P(Contract, ScrollWindowMovesACaretInsideTheScrollRectangle) {
    window = openContractWindow();
    ASSERT_TRUE(createCaret(window, nullptr, 10, 2));
    setCaretPos(30, 100);
    showCaret(window);
    Rect clip{0, HEADER_ROWS * BAND, clientOf(window).right, clientOf(window).bottom};
    scrollWindow(window, 0, -2 * BAND, &clip, &clip);
    EXPECT_EQ(caretNow().y, 100 - 2 * BAND);
    Rect above{0, 0, clientOf(window).right, HEADER_ROWS * BAND};
    scrollWindow(window, 0, BAND, &above, &above);
    EXPECT_EQ(caretNow().y, 100 - 2 * BAND) << "outside the scroll rectangle the caret stays";
    destroyCaret();
}

}  // namespace
