// Windows, menus and timers: a window's outer size is the size it was
// created with and its client area is that less its frame (unless the
// window system frames it from outside) and menu bar (a window made taller
// for its client area grows by what it lacks);
// menu items keep check and grey states and a grey item gives no command;
// a timer ticks at its interval until killed.
#include <algorithm>
#include <chrono>

#include "tests/contract/contract.h"

using namespace contract;

namespace {

TEST_P(Contract, TheOuterSizeIsTheSizeAskedForAndTheClientLiesInsideIt) {
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the first window" : "a later window");
        window = openContractWindow(400, 300);
        Rect outer, client;
        getWindowRect(window, &outer);
        getClientRect(window, &client);
        EXPECT_EQ(outer.right - outer.left, 400);
        EXPECT_EQ(outer.bottom - outer.top, 300);
        EXPECT_EQ(client.left, 0);
        EXPECT_EQ(client.top, 0);
        if (framedFromOutside()) {
            EXPECT_EQ(client.right, 400) << "the frame lies outside the window";
        } else {
            EXPECT_LT(client.right, 400);
            EXPECT_GE(client.right, 400 - 16) << "a frame of a few pixels";
        }
        EXPECT_LT(client.bottom, 300 - 16) << "the menu bar and caption take their room";
        // The client's corner lies inside the outer frame by the frame's left edge.
        Point corner{0, 0};
        clientToScreen(window, &corner);
        EXPECT_EQ(corner.x - outer.left, (outer.right - outer.left - client.right) / 2);
        EXPECT_GT(corner.y, outer.top);
        closeContractWindow(window);
        window = nullptr;
    }
}

TEST_P(Contract, AWindowMadeTallerForItsClientAreaGrowsByWhatItLacks) {
    window = openContractWindow(400, 300);
    Rect outer, client;
    getWindowRect(window, &outer);
    getClientRect(window, &client);
    ensureClientHeight(window, client.bottom + 37);
    pump();
    Rect grownOuter, grown;
    getWindowRect(window, &grownOuter);
    getClientRect(window, &grown);
    EXPECT_EQ(grown.bottom, client.bottom + 37);
    EXPECT_EQ(grown.right, client.right) << "the width stays";
    EXPECT_EQ(grownOuter.bottom - grownOuter.top, outer.bottom - outer.top + 37) << "the frame and menu bar as before";
    EXPECT_EQ(grownOuter.right - grownOuter.left, outer.right - outer.left);

    ensureClientHeight(window, client.bottom);
    pump();
    getClientRect(window, &grown);
    EXPECT_EQ(grown.bottom, client.bottom + 37) << "a client area tall enough already stays as it is";
}

TEST_P(Contract, ADialogMovedOverTheCentreOfItsOwnerIsShownThere) {
    window = openContractWindow(800, 600);  // wider than the dialog
    bool ran = false;
    whenDialogShown("ContractDLG", [&](Window* dialog) {
        ran = true;
        Rect outer, client;
        getWindowRect(dialog, &outer);
        getClientRect(window, &client);
        int width = outer.right - outer.left, height = outer.bottom - outer.top;
        Point centre{client.right / 2, client.bottom / 2};
        clientToScreen(window, &centre);
        moveWindowTo(dialog, centre.x - width / 2, centre.y - height / 2);
        pump();
        EXPECT_TRUE(shownAsOwnedBy(dialog, window));
        if (programPlacesWindows()) {
            getWindowRect(dialog, &outer);
            EXPECT_EQ(outer.left, centre.x - width / 2);
            EXPECT_EQ(outer.top, centre.y - height / 2);
            EXPECT_EQ(outer.right - outer.left, width) << "moved, not resized";
        }
        pressKey(VK_ESCAPE);
    });
    chooseByMenuKeys('S', 'S', CMD_OPEN_DIALOG);
    EXPECT_TRUE(ran);
}

TEST_P(Contract, MenuItemsKeepTheirCheckAndGreyStates) {
    window = openContractWindow();
    Menu* menu = getMenu(window);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(getMenuState(menu, CMD_CHECKED, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(checkMenuItem(menu, CMD_CHECKED, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(getMenuState(menu, CMD_CHECKED, MF_BYCOMMAND) & MF_CHECKED, 0);
    EXPECT_EQ(checkMenuItem(menu, 999, MF_CHECKED), MENU_ITEM_MISSING);
    EXPECT_EQ(getMenuState(menu, CMD_GREYED, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(enableMenuItem(menu, CMD_BOX, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(getMenuState(menu, CMD_BOX, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    char text[32] = "";
    EXPECT_GT(getMenuString(menu, CMD_OPEN_DIALOG, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "&Settings...");

    chooseByMenuKeys('S', 'G', CMD_GREYED);
    chooseByMenuKeys('S', 'M', CMD_BOX);
    EXPECT_TRUE(commandsLogged().empty()) << "grey items give no command";
    EXPECT_EQ(enableMenuItem(menu, CMD_BOX, MF_ENABLED), MF_GRAYED);
}

TEST_P(Contract, ATimerTicksAtItsIntervalUntilKilled) {
    window = openContractWindow();
    ASSERT_NE(setTimer(window, 7, 20), 0);
    // A loaded machine can keep the wait from returning for longer than it
    // asked, and the timer rightly ticks on meanwhile: the bound is the time
    // that really went by (a simulated clock takes none, so it stays at 5).
    auto start = std::chrono::steady_clock::now();
    waitMilliseconds(110);
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    int allowed = std::max(5, static_cast<int>(waited.count() / 20) + 1);
    int ticks = countOf(WM_TIMER);
    EXPECT_GE(ticks, 2);
    EXPECT_LE(ticks, allowed) << "never more than the time allows (" << waited.count() << " ms went by)";
    for (const Logged& m : logged())
        if (m.message == WM_TIMER) {
            EXPECT_EQ(m.wParam, 7);
        }
    EXPECT_TRUE(killTimer(window, 7));
    EXPECT_FALSE(killTimer(window, 7));
    logged().clear();
    waitMilliseconds(60);
    EXPECT_EQ(countOf(WM_TIMER), 0);
}

}  // namespace
