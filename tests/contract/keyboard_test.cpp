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

// The place of a key, whatever the layout makes it type, and the Shift and
// Caps Lock state of its press come with its key message and its character.
TEST_P(Contract, AKeyMessageSaysWhereTheKeySitsAndWhatShiftAndCapsLockWere) {
    window = openContractWindow();
    pressKeyAt(16, 'a', 0);                            // AZERTY's A, where US has Q
    pressKeyAt(39, 'M', KEY_SHIFT_DOWN);
    pressKeyAt(3, 0xC9, KEY_CAPS_LOCK_ON);
    pressKeyAt(86, '|', KEY_ALTGR_DOWN | KEY_SHIFT_DOWN);
    EXPECT_EQ(charsLogged(), "aM\xC9|");
    struct Seen {
        uint16_t message;
        int position;
        LParam state;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const Logged& m : logged())
        if (m.message == WM_KEYDOWN || m.message == WM_CHAR)
            seen.push_back({m.message, keyPositionOf(m.lParam), m.lParam & KEY_STATE_MASK});
    const LParam altGrShift = KEY_ALTGR_DOWN | KEY_SHIFT_DOWN;
    const std::vector<Seen> expected = {
        {WM_KEYDOWN, 16, 0}, {WM_CHAR, 16, 0},
        {WM_KEYDOWN, 39, KEY_SHIFT_DOWN}, {WM_CHAR, 39, KEY_SHIFT_DOWN},
        {WM_KEYDOWN, 3, KEY_CAPS_LOCK_ON}, {WM_CHAR, 3, KEY_CAPS_LOCK_ON},
        {WM_KEYDOWN, 86, altGrShift}, {WM_CHAR, 86, altGrShift},
    };
    EXPECT_TRUE(seen == expected);
}

// A dead key is the composition's, until composition is turned off: then it
// is a key of its own, with its place and no character.
TEST_P(Contract, WithoutCompositionADeadKeyArrivesAsAKeyOfItsOwn) {
    window = openContractWindow();
    auto deadKeysSeen = [] {
        std::vector<std::pair<int, LParam>> keys;
        for (const Logged& m : logged())
            if (m.message == WM_KEYDOWN) keys.emplace_back(keyPositionOf(m.lParam), m.lParam & KEY_STATE_MASK);
        return keys;
    };
    pressKeyAt(26, -1, 0);
    EXPECT_TRUE(deadKeysSeen().empty());

    enableKeyComposition(window, false);
    pressKeyAt(26, -1, KEY_SHIFT_DOWN);
    EXPECT_EQ(deadKeysSeen(), (std::vector<std::pair<int, LParam>>{{26, KEY_SHIFT_DOWN}}));
    EXPECT_EQ(countOf(WM_CHAR), 0);
    pressKeyAt(30, 'q', 0);
    EXPECT_EQ(charsLogged(), "q");

    enableKeyComposition(window, true);
    logged().clear();
    pressKeyAt(26, -1, 0);
    EXPECT_TRUE(deadKeysSeen().empty());
}

}  // namespace
