// The one caret: it belongs to the window that created it, starts hidden,
// shows and hides in nested pairs, goes with destroyCaret, and a position
// set while no window owns it is where the next caret appears.
#include "tests/contract/contract.h"

using namespace contract;

namespace {

TEST_P(Contract, ACaretStartsHiddenAndShowAndHideNest) {
    window = openContractWindow();
    ASSERT_TRUE(createCaret(window, nullptr, 10, 2));
    EXPECT_EQ(caretNow().owner, window);
    EXPECT_FALSE(caretNow().visible);
    showCaret(window);
    EXPECT_TRUE(caretNow().visible);
    hideCaret(window);
    hideCaret(window);
    showCaret(window);
    EXPECT_FALSE(caretNow().visible) << "two hides need two shows";
    showCaret(window);
    EXPECT_TRUE(caretNow().visible);
    showCaret(window);
    hideCaret(window);
    EXPECT_FALSE(caretNow().visible) << "a show beyond visible does not count";
    destroyCaret();
    EXPECT_EQ(caretNow().owner, nullptr);
    EXPECT_FALSE(caretNow().visible);
    showCaret(window);
    EXPECT_FALSE(caretNow().visible) << "no caret, nothing to show";
}

TEST_P(Contract, APositionSetWithNoCaretHoldsForTheNextOne) {
    window = openContractWindow();
    ASSERT_TRUE(createCaret(window, nullptr, 10, 2));
    setCaretPos(12, 34);
    destroyCaret();
    setCaretPos(56, 78);
    ASSERT_TRUE(createCaret(window, nullptr, 10, 2));
    EXPECT_EQ(caretNow().x, 56);
    EXPECT_EQ(caretNow().y, 78);
    setCaretPos(90, 12);
    EXPECT_EQ(caretNow().x, 90);
    destroyCaret();
}

TEST_P(Contract, TheCaretGoesWithItsWindow) {
    window = openContractWindow();
    ASSERT_TRUE(createCaret(window, nullptr, 10, 2));
    showCaret(window);
    destroyWindow(window);
    pump();
    EXPECT_EQ(caretNow().owner, nullptr);
    window = nullptr;
}

}  // namespace
