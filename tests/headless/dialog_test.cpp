// The backend's dialogs: geometry from the template, the dialog keys and
// the close box, scripts and the failures of dialogs nobody scripted or left
// open, the focus moving to the dialog and back, and radio button groups.
#include "tests/headless/testwindow.h"

using namespace testwindow;
using headless::DialogDriver;

using DialogTest = MachineTest;

TEST_F(DialogTest, IsBuiltFromItsTemplateInPixels) {
    Window* window = makeWindow();
    Rect frame = {}, client = {}, ok = {};
    std::string caption;
    // Starts as true so that a script that did not run would fail the check below instead of
    // passing it by accident.
    bool hiddenShown = true;
    headless::onDialog("testdlg", [&](DialogDriver& dialog) {  // names match without regard to case
        // The dialog exists just while its script runs, so the measurements are copied out here
        // and checked after it has ended.
        getWindowRect(dialog.window(), &frame);
        client = dialog.clientRect();
        ok = dialog.controlRect(1);
        caption = dialog.caption();
        hiddenShown = dialog.isVisible(HIDDEN);
        dialog.click(1);
    });
    EXPECT_EQ(runTestDialog(window), 1);
    // The owner's client area starts at (10 + 4, 10 + 4 + 20 + 20); the dialog at (6, 18) units from it.
    EXPECT_EQ(frame.left, 14 + 12);
    // A dialog unit is 2 pixels in both directions here, so the template's 6 and 18 units become
    // 12 and 36.
    EXPECT_EQ(frame.top, 54 + 36);
    EXPECT_EQ(frame.right - frame.left, 320);
    EXPECT_EQ(frame.bottom - frame.top, 240);
    // The frame takes 4 pixels on either side. In height 20 more go to one bar, where the main
    // window, with two bars, loses 48.
    EXPECT_EQ(client.right, 320 - 8);
    EXPECT_EQ(client.bottom, 240 - 28);
    // Control rectangles are relative to the dialog's client area, not to the screen: the button's
    // left edge is 20 while the dialog itself starts at 26. The button is 80 x 28 pixels.
    EXPECT_EQ(ok.left, 20);
    EXPECT_EQ(ok.top, 200);
    EXPECT_EQ(ok.right, 100);
    EXPECT_EQ(ok.bottom, 228);
    EXPECT_EQ(caption, "Test dialog");
    EXPECT_FALSE(hiddenShown);
    // The record holds the name as the dialog was opened, not the lower-case spelling the script
    // was registered under.
    EXPECT_EQ(headless::dialogsOpened(), (std::vector<std::string>{"TestDLG"}));
}

// One way to end the dialog: act does it through the driver, and result is what the dialog call
// then returns, the id of the button that was pressed. As act is a plain function pointer, the
// lambdas in the table cannot capture anything.
struct KeyCase {
    const char* name;
    void (*act)(DialogDriver&);
    std::vector<uint16_t> messages;  // what the dialog procedure got after WM_INITDIALOG
    int result;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class DialogKeyTest : public MachineTest, public ::testing::WithParamInterface<KeyCase> {};

// The close box is the one row with two messages. WM_CLOSE goes to the dialog procedure first and,
// as that leaves it unhandled, turns into the command of button 2.
const KeyCase KEY_CASES[] = {
    {"EnterPressesTheDefaultButton", [](DialogDriver& d) { d.pressEnter(); }, {WM_COMMAND}, 1},
    {"EscapeIsCancel", [](DialogDriver& d) { d.pressEscape(); }, {WM_COMMAND}, 2},
    {"TheCloseBoxIsCancelUnlessHandled", [](DialogDriver& d) { d.close(); }, {WM_CLOSE, WM_COMMAND}, 2},
    {"ClickingCancel", [](DialogDriver& d) { d.click(2); }, {WM_COMMAND}, 2},
};

TEST_P(DialogKeyTest, EndsTheDialogAsOnTheDesktop) {
    const KeyCase& c = GetParam();
    Window* window = makeWindow();
    Window* dialog = nullptr;
    headless::onDialog("TestDLG", [&](DialogDriver& driver) {
        // The window is noted while the dialog is up, because the log is searched for its messages
        // after the dialog has ended.
        dialog = driver.window();
        // Drops WM_INITDIALOG and whatever else opening the dialog logged, so that the row lists
        // just what its action caused.
        log().clear();
        c.act(driver);
        EXPECT_FALSE(driver.isOpen());
    });
    EXPECT_EQ(runTestDialog(window), c.result);
    std::vector<uint16_t> seen;
    // Painting and destruction come along with opening and closing whatever key was used, so they
    // are left out of the comparison.
    for (uint16_t message : messagesOf(dialog))
        if (message != WM_PAINT && message != WM_DESTROY) seen.push_back(message);
    EXPECT_EQ(seen, c.messages);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogKeyTest, ::testing::ValuesIn(KEY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, ADialogWithNoScriptFailsAndEndsWithMinusOne) {
    Window* window = makeWindow();
    // Collects the failures the backend reports while it is in scope, so that they can be checked
    // here instead of failing this test. It has to exist before the call that fails.
    ExpectedFailures failures;
    EXPECT_EQ(runTestDialog(window), -1);
    ASSERT_EQ(failures.texts().size(), 1u);
    EXPECT_NE(failures.texts()[0].find("TestDLG"), std::string::npos);
}

// As on the desktop, a dialog is built only from a template of the resources
// it is given: none given, or no such template, ends it with -1 unopened.
TEST_F(DialogTest, ADialogWithoutItsTemplateFailsAndEndsWithMinusOne) {
    struct Case {
        Instance* resources;
        const char* name;
    };
    // No resources at all, a name the resources lack, and a null name: the three ways to find no
    // template.
    const Case cases[] = {{nullptr, "TestDLG"}, {&RESOURCES, "NoSuchDLG"}, {&RESOURCES, nullptr}};
    DialogProc noProc = [](Window*, uint16_t, uint16_t, LParam) { return FALSE; };
    Window* window = makeWindow();
    for (const Case& c : cases) {
        // The trace needs a real string, and the last row's name is null.
        SCOPED_TRACE(c.name ? c.name : "(null)");
        // Made anew for each row, so the count of one failure below belongs to that row alone.
        ExpectedFailures failures;
        EXPECT_EQ(dialogBox(c.resources, c.name, window, noProc), -1);
        ASSERT_EQ(failures.texts().size(), 1u);
        EXPECT_NE(failures.texts()[0].find("no dialog template"), std::string::npos);
    }
    // The search for the template comes before anything is opened, so no row leaves a record or an
    // active dialog behind.
    EXPECT_TRUE(headless::dialogsOpened().empty());
    EXPECT_EQ(headless::activeDialog(), nullptr);
}

TEST_F(DialogTest, ADialogLeftOpenFailsAndEndsWithMinusOne) {
    Window* window = makeWindow();
    ExpectedFailures failures;
    // Clicking a radio button does not end the dialog, so the script returns with the dialog still
    // up.
    headless::onDialog("TestDLG", [](DialogDriver& dialog) { dialog.click(RADIO_A1); });
    EXPECT_EQ(runTestDialog(window), -1);
    ASSERT_EQ(failures.texts().size(), 1u);
    EXPECT_NE(failures.texts()[0].find("TestDLG"), std::string::npos);
    EXPECT_NE(failures.texts()[0].find("open"), std::string::npos);
}

TEST_F(DialogTest, ActingOnAClosedDialogOrAHiddenButtonFails) {
    Window* window = makeWindow();
    ExpectedFailures failures;
    headless::onDialog("TestDLG", [](DialogDriver& dialog) {
        // Two of these three clicks fail: the hidden button cannot be clicked, and by the last
        // click button 1 has already ended the dialog. The result 1 shows that neither failure
        // changed the outcome.
        dialog.click(HIDDEN);
        dialog.click(1);
        dialog.click(2);
    });
    EXPECT_EQ(runTestDialog(window), 1);
    EXPECT_EQ(failures.texts().size(), 2u);
}

TEST_F(DialogTest, TheFocusGoesToTheDialogAndComesBack) {
    Window* window = makeWindow();
    ASSERT_EQ(getFocus(), window);
    log().clear();
    Window* focusInside = nullptr;
    Window* dialogWindow = nullptr;
    bool ownerWasDisabled = false;
    headless::onDialog("TestDLG", [&](DialogDriver& dialog) {
        focusInside = getFocus();
        dialogWindow = dialog.window();
        // enableWindow returns whether the window was disabled before the call. Passing false
        // keeps it disabled, so this reads the state without changing it.
        ownerWasDisabled = enableWindow(window, false);
        dialog.click(1);
    });
    runTestDialog(window);
    EXPECT_EQ(getParent(focusInside), dialogWindow) << "a control of the dialog has the focus";
    EXPECT_TRUE(ownerWasDisabled) << "the owner is disabled while the dialog is up";
    std::vector<uint16_t> focusMessages;
    for (uint16_t message : messagesOf(window))
        if (message == WM_KILLFOCUS || message == WM_SETFOCUS) focusMessages.push_back(message);
    // One loss and one return, in that order. A second pair would mean that the focus had wandered
    // through the owner while the dialog was up.
    EXPECT_EQ(focusMessages, (std::vector<uint16_t>{WM_KILLFOCUS, WM_SETFOCUS}));
    EXPECT_EQ(getFocus(), window);
}

TEST_F(DialogTest, TheMainWindowStillPaintsAndTicksButGetsNoInput) {
    Window* window = makeWindow();
    setTimer(window, 1, 100);
    headless::onDialog("TestDLG", [&](DialogDriver& dialog) {
        // Cleared inside the script, so what the owner received while the dialog was being opened
        // does not count.
        log().clear();
        invalidateRect(window, nullptr, true);
        headless::clickClient(window, 5, 5);
        // The timer was set at 100 and the clock has not moved since, so this step reaches its due
        // time once. The pending paint is delivered on the way.
        headless::advanceClock(100);
        dialog.click(1);
    });
    runTestDialog(window);
    std::vector<uint16_t> seen;
    // WM_LBUTTONDOWN is let through the filter on purpose: were the click delivered to the
    // disabled owner, it would show up in the comparison.
    for (uint16_t message : messagesOf(window))
        if (message == WM_PAINT || message == WM_TIMER || message == WM_LBUTTONDOWN) seen.push_back(message);
    EXPECT_EQ(seen, (std::vector<uint16_t>{WM_PAINT, WM_TIMER}));
}

TEST_F(DialogTest, RadioButtonsClearTheRestOfTheirGroupOnly) {
    Window* window = makeWindow();
    headless::onDialog("TestDLG", [](DialogDriver& dialog) {
        dialog.click(RADIO_A1);
        dialog.click(RADIO_B2);
        // A2 clears A1, which shares its group, but not B2, which was clicked in between and
        // belongs to the other group.
        dialog.click(RADIO_A2);
        EXPECT_FALSE(dialog.isChecked(RADIO_A1));
        EXPECT_TRUE(dialog.isChecked(RADIO_A2));
        EXPECT_FALSE(dialog.isChecked(RADIO_B1));
        EXPECT_TRUE(dialog.isChecked(RADIO_B2));
        // Setting the check by message leaves the others alone.
        sendDlgItemMessage(dialog.window(), RADIO_B1, BM_SETCHECK, 1, 0);
        // B1 and B2 are now both checked. Clearing the rest of the group belongs to the click, so
        // a program that sets checks by message must clear the others itself.
        EXPECT_EQ(sendDlgItemMessage(dialog.window(), RADIO_B2, BM_GETCHECK, 0, 0), 1);
        dialog.click(1);
    });
    runTestDialog(window);
}
