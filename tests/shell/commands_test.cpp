// The command table at work: About and its dialog procedure, the
// accelerators acting in the main window only, the Beeper and Status bar
// toggles, finger placement, the style items and the Help topics.
#include <cstring>
#include <string>

#include "shell/winproc.h"
#include "shell_fixture.h"
#include "students/studentfile.h"
#include "students/studentmenus.h"

using headless::DialogDriver;

namespace {

// A student file of settings only: beeper 1, status bar 1, 6 screens,
// threshold 30, game level 1, then the name in 31 bytes.
void writeStudentFile(const char* fileName, const char* name) {
    // Each setting takes two bytes, low byte first, so 6, 0 reads as 6 and 30, 0 as 30. Five
    // settings fill 10 bytes and the name field follows directly after them.
    std::string bytes = {1, 0, 1, 0, 6, 0, 30, 0, 1, 0};
    std::string field(STUDENT_NAME_SIZE, '\0');
    // Overwrites as many zeros as the name has characters, so the field keeps its size: "Bob"
    // leaves 28 of the 31 bytes zero. A name longer than the field would make it grow and break
    // the layout.
    field.replace(0, std::strlen(name), name);
    klaviotest::writeFileBytes(fileName, bytes + field);
}

}  // namespace

TEST_F(ShellTest, AboutShowsItsTemplateCentredOnTheMainWindow) {
    Rect about = {};
    // Registered before the command is chosen, because the dialog opens, runs this handler and
    // closes again within chooseCommand below.
    headless::onDialog("AboutDLG", [&](DialogDriver& dialog) {
        EXPECT_EQ(dialog.caption(), "About Klavio");
        EXPECT_EQ(dialog.text(IDOK), "OK");
        const DialogTemplate* aboutTemplate = findDialogTemplate(appInstance, "AboutDLG");
        for (int i = 0; aboutTemplate && i < aboutTemplate->itemCount; ++i) {
            if (aboutTemplate->items[i].id == IDOK) {
                EXPECT_EQ(aboutTemplate->items[i].kind, CONTROL_PUSHBUTTON) << "a plain button";
            }
        }
        // The rectangle has to be read before the click on OK, which ends the dialog and its
        // window; the centring checks below use this copy.
        getWindowRect(dialog.window(), &about);
        dialog.click(IDOK);
    });
    headless::chooseCommand(IDM_ABOUT);
    EXPECT_EQ(headless::dialogsOpened(), std::vector<std::string>{"AboutDLG"});
    EXPECT_EQ(headless::activeDialog(), nullptr);

    // The main window's client centre (252, 160) lies at (318, 256) on screen.
    int width = about.right - about.left;
    // Halves are taken by integer division, so a width of 200 or 201 both expect left at 318 - 100
    // = 218.
    int height = about.bottom - about.top;
    EXPECT_EQ(about.left, 318 - width / 2);
    EXPECT_EQ(about.top, 256 - height / 2);
}

// Calls dialogBox directly with the procedure, since the menu command used above does not hand
// back the result that the dialog ended with.
TEST_F(ShellTest, AboutProcedureEndsWithOneForOkAndZeroForCancelOrClose) {
    struct Case {
        void (*act)(DialogDriver&);
        int result;
    };
    // Enter must count as OK and Escape as Cancel, so keyboard and mouse give the same pair of
    // results.
    const Case cases[] = {
        {[](DialogDriver& d) { d.click(IDOK); }, 1},
        {[](DialogDriver& d) { d.pressEnter(); }, 1},
        {[](DialogDriver& d) { d.pressEscape(); }, 0},
        {[](DialogDriver& d) { d.close(); }, 0},
    };
    for (const Case& c : cases) {
        headless::onDialog("AboutDLG", c.act);
        // The template is asked for in lower case while the handler is registered as "AboutDLG":
        // names must match whatever their case.
        EXPECT_EQ(dialogBox(appInstance, "aboutdlg", window, ABOUTMSGPROC), c.result);
    }
}

TEST_F(ShellTest, AcceleratorsActInTheMainWindowOnly) {
    headless::pressKey(VK_F2);
    // The first F2 switches the beeper off and the second on again, so the section with the dialog
    // starts from a known state: beeper on.
    EXPECT_FALSE(isBeeperOn());
    headless::pressKey(VK_F2);
    EXPECT_TRUE(isBeeperOn());

    // With About up, Ctrl+O, F2 and F3 reach the dialog, not the accelerators.
    headless::onDialog("AboutDLG", [](DialogDriver& dialog) {
        headless::pressKey('O', true);
        headless::pressKey(VK_F2);
        headless::pressKey(VK_F3);
        // None of the three keys may close the dialog. Had F2 or F3 got through, the beeper or
        // status bar checks after the dialog would find one switched off.
        EXPECT_TRUE(dialog.isOpen());
        dialog.click(IDOK);
    });
    headless::chooseCommand(IDM_ABOUT);
    EXPECT_EQ(headless::dialogsOpened(), std::vector<std::string>{"AboutDLG"});
    EXPECT_TRUE(isBeeperOn());
    EXPECT_TRUE(isStatusBarOn());

    // Back in the main window Ctrl+O opens the Open dialog.
    bool opened = false;
    headless::onDialog("OpenDLG", [&](DialogDriver& dialog) {
        opened = true;
        endDialog(dialog.window(), 0);
    });
    writeStudentFile("@@000001", "Bob");  // Open lists it rather than refusing to open
    headless::pressKey('O', true);
    EXPECT_TRUE(opened);
    // The list of opened dialogs grows through the whole test, so it also shows that the earlier
    // Ctrl+O opened nothing.
    EXPECT_EQ(headless::dialogsOpened(), (std::vector<std::string>{"AboutDLG", "OpenDLG"}));
}

TEST_F(ShellTest, BeeperToggleDrawsNothingWhileTheStatusBarIsHidden) {
    headless::pressKey(VK_F3);
    ASSERT_FALSE(isStatusBarOn());
    // What F3 itself repainted is dropped here, so that the loop below sees only operations caused
    // by the beeper command.
    headless::clearInvalidations();
    headless::clearDrawOps();
    headless::chooseCommand(IDM_BEEPER);
    EXPECT_FALSE(isBeeperOn());
    for (const headless::DrawOp& op : headless::drawOps(window)) {
        // Drawing is allowed as long as it does not show: erasing is exempt, and every other
        // operation must be marked as not visible.
        if (op.op != headless::Op::Erase) {
            EXPECT_FALSE(op.visible) << op.text;
        }
    }
    headless::chooseCommand(IDM_BEEPER);
    EXPECT_TRUE(isBeeperOn());
    EXPECT_FALSE(isStatusBarOn());
}

TEST_F(ShellTest, FingerPlacementCommandsEnterTheirViews) {
    struct Case {
        uint16_t id;
        uint16_t state;
    };
    studentOpen = 1;  // This lesson is offered only with a student open
    // Setting studentOpen alone does not touch the menu; this call brings the greyed items into
    // line with it.
    updateStudentMenus();
    for (Case c : {Case{IDM_FINGERS_HOME, STATE_FINGERS_HOME}, Case{IDM_FINGERS_LESSON, STATE_FINGERS_LESSON},
                   Case{IDM_FINGERS_ANY, STATE_FINGERS_ANY}}) {
        // Put back on each pass, because the previous command left its own view in DisplayState
        // and savedState is expected to hold the view that was left, here the idle one.
        DisplayState = STATE_IDLE;
        headless::chooseCommand(c.id);
        EXPECT_EQ(DisplayState, c.state) << c.id;
        EXPECT_EQ(savedState, STATE_IDLE) << c.id;
    }
}

TEST_F(ShellTest, StyleItemsCheckTheChosenStyleOnly) {
    const uint16_t styles[] = {IDM_STYLE_GENERAL, IDM_STYLE_LEGAL, IDM_STYLE_MEDICAL, IDM_STYLE_TECHNO,
                               IDM_STYLE_CUSTOM};
    // General is checked at the start, so choosing Medical first proves that the old mark is
    // removed, and General last that it can come back.
    for (uint16_t chosen : {IDM_STYLE_MEDICAL, IDM_STYLE_CUSTOM, IDM_STYLE_GENERAL}) {
        headless::chooseCommand(chosen);
        for (uint16_t id : styles)
            EXPECT_EQ((menuState(id) & MF_CHECKED) != 0, id == chosen) << "chose " << chosen << ", item " << id;
    }
}

TEST_F(ShellTest, HelpItemsShowTheirTopics) {
    struct Case {
        uint16_t id;
        const char* key;
    };
    const Case cases[] = {
        {6050, "@general"}, {6101, "@speed"},  {6102, "@style"},   {6103, "@results"}, {6151, "@tutorial"},
        {6152, "@wpm"},     {6153, "@screen"}, {6154, "@lesson"},  {6155, "@history"}, {6200, "@game"},
        {6251, "@beeper"},  {6252, "@statusbar"}, {6253, "@uskeys"},
        {6254, "@contrast"}, {6255, "@largetext"},
    };
    // Each topic's text names its own key, without the "@".
    std::string help;
    // One file holds all topics, so a wrong lookup would show another topic's name. For "@wpm"
    // this adds the line "@wpm" and then "wpm topic"; c.key + 1 skips the "@".
    for (const Case& c : cases) help += std::string(c.key) + "\n" + (c.key + 1) + " topic\n";
    klaviotest::writeFileBytes("klavio.hlp", help);
    for (const Case& c : cases) {
        headless::clearMessageBoxes();
        // The answer is set up before the command, as the message box is opened and answered
        // within it.
        headless::answerMessageBox(IDOK);
        headless::chooseCommand(c.id);
        // Stops the test unless there is exactly one box, since the checks below index the first
        // entry.
        ASSERT_EQ(headless::messageBoxes().size(), 1u) << c.key;
        // The line break that ends the topic in the file comes out as a space, hence the one after
        // "topic".
        EXPECT_EQ(headless::messageBoxes()[0].text, std::string(c.key + 1) + " topic ");
        EXPECT_EQ(headless::messageBoxes()[0].caption, "Help");
        EXPECT_EQ(headless::messageBoxes()[0].ownerName, "main");
    }
}
