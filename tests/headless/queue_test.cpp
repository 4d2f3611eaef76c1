// The backend's message loop: the order of delivery, paints only for
// invalid windows, keys and characters, and accelerators only in the main
// loop.
#include "tests/headless/testwindow.h"

using namespace testwindow;

using QueueTest = MachineTest;

TEST_F(QueueTest, PostedMessagesComeBeforePaintsAndPaintsBeforeTimers) {
    Window* window = makeWindow();
    log().clear();
    // The paint and the timer are asked for between the two posts, so the expected order can come
    // from the kinds of message alone, not from the order of these calls.
    postMessage(window, WM_USER + 1, 0, 0);
    invalidateRect(window, nullptr, false);
    setTimer(window, 7, 100);
    postMessage(window, WM_USER + 2, 0, 0);
    // Moving the clock also runs the message loop, so everything pending is delivered before the
    // timer falls due at 100.
    headless::advanceClock(100);
    EXPECT_EQ(messagesOf(window), (std::vector<uint16_t>{WM_USER + 1, WM_USER + 2, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, QuitComesAfterThePostedMessagesWithItsCode) {
    Window* window = makeWindow();
    postMessage(window, WM_USER + 1, 0, 0);
    // The quit is held back until the posted messages are used up, so even the one posted after it
    // comes out first.
    postQuitMessage(3);
    postMessage(window, WM_USER + 2, 0, 0);
    Message message;
    ASSERT_TRUE(getMessage(&message));
    EXPECT_EQ(message.message, WM_USER + 1);
    ASSERT_TRUE(getMessage(&message));
    EXPECT_EQ(message.message, WM_USER + 2);
    // getMessage answers false for WM_QUIT but still fills in the message, and the exit code is
    // read from its wParam.
    EXPECT_FALSE(getMessage(&message));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.wParam, 3);
}

TEST_F(QueueTest, OnlyInvalidWindowsPaintAndDrawingNeverCausesAPaint) {
    Window* first = makeWindow();
    Window* second = createWindow("HEADLESSTEST", "Second", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                  &RESOURCES, nullptr);
    showWindow(second, SHOW_NORMAL);
    // Lets both windows do their first paints, so that the counts taken next are a steady starting
    // point.
    headless::pump();
    int firstPaints = headless::paintCount(first);
    int secondPaints = headless::paintCount(second);

    // The second window is drawn to but not invalidated, the first is invalidated but not drawn
    // to. Just the first may gain a paint.
    Dc* dc = getDC(second);
    textOut(dc, 0, 0, "drawn", 5);
    releaseDC(second, dc);
    Rect part = {0, 0, 10, 10};
    invalidateRect(first, &part, true);
    headless::pump();

    EXPECT_EQ(headless::paintCount(first), firstPaints + 1);
    EXPECT_EQ(headless::paintCount(second), secondPaints);
    headless::pump();
    EXPECT_EQ(headless::paintCount(first), firstPaints + 1) << "a paint validates what it painted";
}

TEST_F(QueueTest, TypedCharactersArriveAsKeyThenCharacter) {
    Window* window = makeWindow();
    log().clear();
    // 'q' shares its code with VK_F2: typing it must not look like F2.
    headless::typeText("qA!");
    std::vector<std::pair<uint16_t, uint16_t>> seen;
    for (const Logged& entry : log())
        if (entry.message == WM_KEYDOWN || entry.message == WM_CHAR) seen.emplace_back(entry.message, entry.wParam);
    // WM_KEYDOWN carries the code of the key, so both letters come as capitals; the case that was
    // typed is seen in WM_CHAR alone.
    std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {WM_KEYDOWN, 'Q'}, {WM_CHAR, 'q'}, {WM_KEYDOWN, 'A'}, {WM_CHAR, 'A'}, {WM_KEYDOWN, 0xDF}, {WM_CHAR, '!'}};
    EXPECT_EQ(seen, expected);
    // A letter mistaken for F2 would have been translated into the accelerator's command.
    EXPECT_TRUE(commandsOf(window).empty());
}

TEST_F(QueueTest, AcceleratorsActInTheMainLoopOnly) {
    Window* window = makeWindow();
    headless::pressKey(VK_F2);
    headless::pressKey('O', true);
    headless::pressKey(VK_F3);  // its menu item is grayed
    EXPECT_EQ(commandsOf(window), (std::vector<uint16_t>{CMD_F2, CMD_CTRL_O}));

    // The same keys are now pressed inside a dialog, whose loop does not look at the accelerators.
    // The command that puts the dialog up is then the one command left in the log.
    log().clear();
    headless::onDialog("TestDLG", [](headless::DialogDriver& dialog) {
        headless::pressKey(VK_F2);
        headless::pressKey('O', true);
        // 15 is the character Ctrl+O types, O being the 15th letter. It must not become a command
        // either.
        headless::typeChar(15);
        dialog.click(2);
    });
    headless::chooseCommand(CMD_OPEN);
    EXPECT_EQ(commandsOf(window), (std::vector<uint16_t>{CMD_OPEN}));
}

TEST_F(QueueTest, GrayedMenuItemsCannotBeChosen) {
    Window* window = makeWindow();
    EXPECT_FALSE(headless::menuCommandEnabled(CMD_GRAYED));
    // Choosing a grayed item does nothing and is not a failure, as with a real menu. An id that
    // the menu lacks, such as 9999 below, is reported.
    headless::chooseCommand(CMD_GRAYED);
    EXPECT_TRUE(commandsOf(window).empty());

    enableMenuItem(getMenu(window), CMD_GRAYED, MF_ENABLED);
    headless::chooseCommand(CMD_GRAYED);
    EXPECT_EQ(commandsOf(window), (std::vector<uint16_t>{CMD_GRAYED}));

    ExpectedFailures failures;
    headless::chooseCommand(9999);
    ASSERT_EQ(failures.texts().size(), 1u);
    EXPECT_NE(failures.texts()[0].find("9999"), std::string::npos);
}

TEST_F(QueueTest, MenuModelFollowsTheTemplate) {
    Window* window = makeWindow();
    std::vector<headless::MenuEntry> entries = headless::menuStructure();
    std::vector<std::pair<int, std::string>> shape;
    for (const auto& entry : entries) shape.emplace_back(entry.depth, entry.text);
    // A separator appears as an entry with an empty text at the depth of its neighbours, and the
    // tab before the shortcut stays part of the text.
    std::vector<std::pair<int, std::string>> expected = {{0, "&File"}, {1, "&Open...\tCtrl+O"}, {1, ""},
                                                         {1, "&Plain"}, {0, "&Keys"},           {1, "F&2\tF2"},
                                                         {1, "&Ctrl+O"}, {1, "&Grayed\tF3"}};
    EXPECT_EQ(shape, expected);
    // The flat list has the ids in menu order with 0 for the separator. The headings that open a
    // menu have no id and are left out.
    EXPECT_EQ(headless::menuItems(), (std::vector<uint16_t>{CMD_OPEN, 0, CMD_PLAIN, CMD_F2, CMD_CTRL_O, CMD_GRAYED}));

    Menu* menu = getMenu(window);
    // checkMenuItem answers with the state before the call, so this also shows that the item
    // starts out checked.
    EXPECT_EQ(checkMenuItem(menu, CMD_PLAIN, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(getMenuState(menu, CMD_PLAIN, MF_BYCOMMAND) & MF_CHECKED, 0);
    EXPECT_EQ(checkMenuItem(menu, 4242, MF_CHECKED), MENU_ITEM_MISSING);
    char text[8];
    // The text is cut to the buffer: 8 bytes take 7 characters of "&Open...\tCtrl+O" and the null,
    // and the count leaves out the null.
    EXPECT_EQ(getMenuString(menu, CMD_OPEN, text, sizeof text, MF_BYCOMMAND), 7);
    EXPECT_STREQ(text, "&Open..");
}
