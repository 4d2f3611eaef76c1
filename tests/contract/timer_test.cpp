// Timers: a window's timer arrives as WM_TIMER with its id, again and again,
// also while a modal dialog runs its loop; setting the same id again
// replaces the timer rather than adding one, and killing it stops it.
#include "tests/contract/contract.h"

using namespace contract;

namespace {

constexpr uint16_t TIMER_ID = 1;

int timersLogged(uint16_t id) {
    int count = 0;
    for (const Logged& entry : logged()) count += entry.message == WM_TIMER && entry.wParam == id;
    return count;
}

}  // namespace

TEST_P(Contract, ATimerArrivesAgainAndAgainUntilItIsKilled) {
    window = openContractWindow();
    EXPECT_NE(setTimer(window, TIMER_ID, 100), 0);
    waitMilliseconds(550);
    int arrived = timersLogged(TIMER_ID);
    EXPECT_GE(arrived, 2);
    EXPECT_LE(arrived, 6);
    EXPECT_EQ(countOf(WM_TIMER), arrived) << "no other timer";

    EXPECT_TRUE(killTimer(window, TIMER_ID));
    logged().clear();
    waitMilliseconds(300);
    EXPECT_EQ(countOf(WM_TIMER), 0);
    EXPECT_FALSE(killTimer(window, TIMER_ID)) << "killed already";
}

TEST_P(Contract, SettingATimerAgainReplacesIt) {
    window = openContractWindow();
    ASSERT_NE(setTimer(window, TIMER_ID, 100), 0);
    ASSERT_NE(setTimer(window, TIMER_ID, 100), 0);
    waitMilliseconds(550);
    EXPECT_LE(timersLogged(TIMER_ID), 6) << "one timer, not two";
    EXPECT_TRUE(killTimer(window, TIMER_ID));
    logged().clear();
    waitMilliseconds(300);
    EXPECT_EQ(countOf(WM_TIMER), 0) << "one kill stops it";
}

TEST_P(Contract, TimersGoOnWhileAModalDialogIsUp) {
    window = openContractWindow();
    ASSERT_NE(setTimer(window, TIMER_ID, 100), 0);
    int duringDialog = -1;
    whenDialogShown("ContractDLG", [&duringDialog](Window* dialog) {
        int before = timersLogged(TIMER_ID);
        waitMilliseconds(450);
        duringDialog = timersLogged(TIMER_ID) - before;
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    sendMessage(window, WM_COMMAND, CMD_OPEN_DIALOG, 0);  // returns when the dialog has ended
    EXPECT_GE(duringDialog, 2);
    killTimer(window, TIMER_ID);
}
