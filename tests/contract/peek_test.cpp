// Looking at the queue without waiting, as a long job does between its
// steps: a posted message comes out first, then the paint of a window with
// an invalid region, and an empty queue answers at once.
#include "tests/contract/contract.h"

using namespace contract;

namespace {

constexpr uint16_t WM_JOB_STEP = WM_USER + 40;

TEST_P(Contract, PeekTakesPostedMessagesThenPaintsAndNeverWaits) {
    window = openContractWindow();
    Message message{};
    EXPECT_FALSE(peekMessage(&message)) << "nothing is waiting";

    Rect band = {0, 0, 40, BAND};
    invalidateRect(window, &band, false);
    ASSERT_TRUE(postMessage(window, WM_JOB_STEP, 7, 9));
    ASSERT_TRUE(peekMessage(&message));
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, WM_JOB_STEP);
    EXPECT_EQ(message.wParam, 7);
    EXPECT_EQ(message.lParam, 9);

    ASSERT_TRUE(peekMessage(&message)) << "the paint the invalid band asks for";
    EXPECT_EQ(message.window, window);
    EXPECT_EQ(message.message, WM_PAINT);
    dispatchMessage(&message);
    ASSERT_EQ(paintsLogged().size(), 1u);
    EXPECT_FALSE(peekMessage(&message)) << "the paint made the window valid";
    EXPECT_EQ(shownPixel(window, 5, 5), sceneColour(5));
}

}  // namespace
