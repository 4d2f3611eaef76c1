// Invalidating and painting: invalid rectangles gather into one paint whose
// rectangle bounds them, validating takes a part away, updateWindow paints
// at once, drawing outside a paint shows without a paint, and the paint's
// context draws only inside what was invalid.
#include "tests/contract/contract.h"

using namespace contract;

namespace {

// Each edge has its own expectation, so a wrong rectangle reports every edge that differs, not
// only the first.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

TEST_P(Contract, InvalidRectanglesGatherIntoOnePaintThatBoundsThem) {
    window = openContractWindow();
    Rect first{10, 20, 30, 40}, second{50, 30, 70, 60}, away{100, 100, 120, 120};
    invalidateRect(window, &first, false);
    invalidateRect(window, &second, true);
    invalidateRect(window, &away, false);
    // Taking this corner out again must shrink the bounds too: left in, it would stretch them to
    // 120, 120. What remains gives left 10 and top 20 from the first rectangle, right 70 and
    // bottom 60 from the second.
    validateRect(window, &away);
    pump();
    ASSERT_EQ(paintsLogged().size(), 1u);
    expectRect(paintsLogged()[0].paintRect, Rect{10, 20, 70, 60});
    EXPECT_TRUE(paintsLogged()[0].erase) << "one of them asked for the background";

    // A null rectangle stands for the whole client area in both calls, so they cancel out and the
    // count stays at the one paint from before.
    invalidateRect(window, nullptr, false);
    validateRect(window, nullptr);
    pump();
    EXPECT_EQ(paintsLogged().size(), 1u) << "all validated: no paint";
}

TEST_P(Contract, UpdateWindowPaintsAtOnceAndOnlyWhatIsInvalid) {
    window = openContractWindow();
    Rect client;
    getClientRect(window, &client);
    updateWindow(window);
    EXPECT_TRUE(paintsLogged().empty()) << "nothing invalid";
    invalidateRect(window, nullptr, true);
    updateWindow(window);
    ASSERT_EQ(paintsLogged().size(), 1u) << "before any loop runs";
    expectRect(paintsLogged()[0].paintRect, client);
    // The paint made at once has emptied the region, so the loop finds nothing left to paint.
    pump();
    EXPECT_EQ(paintsLogged().size(), 1u);
}

TEST_P(Contract, DrawingOutsideAPaintShowsWithoutAPaintAndAPaintKeepsToItsRegion) {
    window = openContractWindow();
    Dc* dc = getDC(window);
    Brush* black = createSolidBrush(rgb(0, 0, 0));
    Rect spot{5, 50, 25, 70};
    fillRect(dc, &spot, black);
    releaseDC(window, dc);
    pump();
    EXPECT_TRUE(paintsLogged().empty());
    EXPECT_EQ(shownPixel(window, 10, 60), rgb(0, 0, 0));
    EXPECT_EQ(shownPixel(window, 25, 60), sceneColour(60)) << "right edges are exclusive";

    // This overlaps the black spot only from 5 to 15 across and 55 to 65 down: 10, 60 is inside,
    // while 20, 60 lies to its right and 10, 52 above it.
    Rect invalid{0, 55, 15, 65};
    invalidateRect(window, &invalid, false);
    pump();
    EXPECT_EQ(shownPixel(window, 10, 60), sceneColour(60)) << "repainted inside the region";
    EXPECT_EQ(shownPixel(window, 20, 60), rgb(0, 0, 0)) << "untouched outside it";
    EXPECT_EQ(shownPixel(window, 10, 52), rgb(0, 0, 0));
    deleteBrush(black);
}

}  // namespace
