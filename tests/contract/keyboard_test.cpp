// Where the keyboard goes: a dialog's first control has the focus, Enter
// presses the focused push button or else the default one, Esc cancels; and
// when a dialog, a message box or a menu ends the keyboard is the main
// window's again, so what the user types next reaches it and no menu.
#include "tests/contract/contract.h"

using namespace contract;

namespace {

void openDialogFromMenu() {
    chooseByMenuKeys('S', 'S', CMD_OPEN_DIALOG);
}

TEST_P(Contract, ADialogFocusesItsFirstControlAndEnterPressesTheDefaultButton) {
    window = openContractWindow();
    Window* focused = nullptr;
    Window* nameEdit = nullptr;
    whenDialogShown("ContractDLG", [&](Window* dialog) {
        focused = getFocus();
        nameEdit = getDlgItem(dialog, DLG_NAME);
        pressKey(VK_RETURN);
    });
    openDialogFromMenu();
    EXPECT_NE(nameEdit, nullptr);
    EXPECT_EQ(focused, nameEdit);
    EXPECT_EQ(dialogResult, IDOK);
}

TEST_P(Contract, EnterPressesTheFocusedPushButtonAndEscCancels) {
    window = openContractWindow();
    whenDialogShown("ContractDLG", [](Window* dialog) {
        setFocus(getDlgItem(dialog, DLG_OTHER));
        pump();
        pressKey(VK_RETURN);
    });
    openDialogFromMenu();
    EXPECT_EQ(dialogResult, DLG_OTHER);

    whenDialogShown("ContractDLG", [](Window*) { pressKey(VK_ESCAPE); });
    openDialogFromMenu();
    EXPECT_EQ(dialogResult, IDCANCEL);
}

TEST_P(Contract, WhenADialogEndsTheMainWindowHasTheKeyboardAgain) {
    window = openContractWindow();
    whenDialogShown("ContractDLG", [](Window*) {
        pressKey(VK_TAB);
        pressKey(VK_RETURN);
    });
    // As a user fumbles: a pop-up opened and closed, then the item chosen.
    openMenuAndEscape('S');
    openDialogFromMenu();
    EXPECT_NE(dialogResult, 0) << "the dialog came up and ended";
    EXPECT_EQ(getFocus(), window);
    logged().clear();
    typeText("fe x");
    EXPECT_EQ(charsLogged(), "fe x");
    EXPECT_TRUE(commandsLogged().empty()) << "no menu took the letters";
    EXPECT_GE(countOf(WM_CHAR), 4);
}

TEST_P(Contract, TheWindowLosesTheFocusToADialogAndGetsItBack) {
    window = openContractWindow();
    int killedBefore = -1;
    whenDialogShown("ContractDLG", [&](Window*) {
        killedBefore = countOf(WM_KILLFOCUS);
        pressKey(VK_ESCAPE);
    });
    openDialogFromMenu();
    pump();
    EXPECT_EQ(killedBefore, 1);
    EXPECT_EQ(countOf(WM_SETFOCUS), 1);
    std::vector<uint16_t> order;
    for (const Logged& m : logged())
        if (m.message == WM_SETFOCUS || m.message == WM_KILLFOCUS) order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<uint16_t>{WM_KILLFOCUS, WM_SETFOCUS}));
}

TEST_P(Contract, AMessageBoxGivesTheButtonPressedAndTheKeyboardBack) {
    window = openContractWindow();
    for (int answer : {IDYES, IDNO}) {
        answerNextMessageBox(answer);
        chooseByMenuKeys('S', 'M', CMD_BOX);
        EXPECT_EQ(boxResult, answer);
        EXPECT_EQ(getFocus(), window);
    }
    logged().clear();
    typeText("fx");
    EXPECT_EQ(charsLogged(), "fx");
    EXPECT_TRUE(commandsLogged().empty());
}

TEST_P(Contract, AnAltTapAloneLeavesTheKeyboardWithTheWindow) {
    window = openContractWindow();
    typeText("ab");
    tapAlt();
    typeText("fx");
    tapAlt();
    tapAlt();
    typeText("e");
    EXPECT_EQ(charsLogged(), "abfxe");
    EXPECT_TRUE(commandsLogged().empty());
    EXPECT_EQ(getFocus(), window);
}

TEST_P(Contract, AMenuClosedWithEscLeavesNoCommand) {
    window = openContractWindow();
    openMenuAndEscape('F');
    pressKey(VK_ESCAPE);
    EXPECT_TRUE(commandsLogged().empty());
}

}  // namespace
