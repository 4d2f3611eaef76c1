// The menu "KLAVIO" as the running program shows it: pop-ups, texts, ids,
// separators, initial check marks and greyed items; the command table
// covering every item; the check marks as settings; the student menus and title.
#include <cstring>
#include <string>

#include "shell/winproc.h"
#include "shell_fixture.h"
#include "students/studentfile.h"
#include "students/studentmenus.h"

namespace {

// The running menu as nested text: pop-ups as name{...}, items as text=id
// with * for checked and ~ for greyed, separators as -.
std::string outline(const std::vector<headless::MenuEntry>& entries) {
    // The entries come as a flat list with a depth each; the local depth counts the braces still
    // open in the text.
    std::string out;
    int depth = 0;
    for (const headless::MenuEntry& entry : entries) {
        // Closes every pop-up that the list has left. After "&200 %" at depth 2 comes "&Help" at
        // depth 0, so two braces are written, for Large text and then Options.
        for (; depth > entry.depth; --depth) out += '}';
        // No bar goes before the very first entry or the first one inside a pop-up, where the text
        // ends in an opening brace.
        if (!out.empty() && out.back() != '{') out += '|';
        if (entry.flags & MF_SEPARATOR) {
            out += '-';
        } else if (entry.flags & MF_POPUP) {
            out += entry.text + '{';
            ++depth;
        } else {
            out += entry.text + '=' + std::to_string(entry.id);
            if (entry.flags & MF_CHECKED) out += '*';
            if (entry.flags & MF_GRAYED) out += '~';
        }
    }
    // The last entry, About, lies inside Help, and no later entry follows to close that brace.
    for (; depth > 0; --depth) out += '}';
    return out;
}

// The pieces join into one string without line breaks, so each top-level pop-up but the last needs
// its own bar at the end. A new, moved or renumbered menu item has to be changed here too.
const char* const EXPECTED_MENU =
    "&File{&New...=1050|&Open...\tCtrl+O=1100|&Tidy...=1150|&Class report...=1300|-|&Exit=1250}|"
    "&Speed{&Start test...=2050|-|&General=2150*|&Legal=2200|&Medical=2250|&Techno=2300|&Custom=2350|-|"
    "&Define custom...=2450|-|&Results display=2550|Results &Print=2600}|"
    "&Tutorial{&Start tutorial...=3050|-|&WPM threshold...=3150|&Number of screens...=3200|"
    "&Lesson number...=3250|-|&Finger placement{&Home keys=3351|&This lesson=3352~|&Any key=3353}|-|"
    "&History display=3450~|History &Print=3500~}|"
    "&Game{&Start game...=4050}|"
    "&Options{&Beeper\tF2=5050*|&Status bar\tF3=5100*|&US key positions=5150|&High contrast=5200|"
    "&Large text{&Off=5251*|&150 %=5252|&200 %=5253}}|"
    "&Help{&Overview=6050|&Speed{&Overview=6101|&Style=6102|&Results=6103}|"
    "&Tutorial{&Overview=6151|&WPM threshold=6152|&Number of screens=6153|&Lesson number=6154|"
    "&History display=6155}|&Game=6200|O&ptions{&Beeper=6251|&Status bar=6252|&US key positions=6253|"
    "&High contrast=6254|&Large text=6255}|-|&About...=6400}";

}  // namespace

TEST_F(ShellTest, MenuHasEveryPopUpItemAndSeparatorInOrderWithItsInitialState) {
    EXPECT_EQ(outline(headless::menuStructure()), EXPECTED_MENU);
}

TEST_F(ShellTest, CommandTableHandlesEveryMenuItemAndNothingElse) {
    int items = 0;
    for (const headless::MenuEntry& entry : headless::menuStructure()) {
        // Pop-ups and separators carry no command, so their id is 0 and they are not counted.
        if (entry.id == 0) continue;
        EXPECT_TRUE(hasCommand(entry.id)) << entry.id;
        ++items;
    }
    // The sum by pop-up is 5 + 9 + 9 + 1 + 7 + 16, from File to Help. It guards against a menu
    // list that comes back short, which would pass the loop above.
    EXPECT_EQ(items, 47);
    // Many of these lie right beside real ids, such as 3350 and 3354 around 3351 to 3353, to catch
    // a table that accepts ranges.
    for (uint16_t id : {0, 1, 2, 1000, 1200, 3300, 3350, 3354, 5250, 5254, 5300, 6100, 6250, 6256, 6300})
        EXPECT_FALSE(hasCommand(static_cast<uint16_t>(id))) << id;
}

TEST_F(ShellTest, StudentMenusFollowTheOpenStudent) {
    const uint16_t studentItems[] = {IDM_FINGERS_LESSON, IDM_HISTORY_DISPLAY, IDM_HISTORY_PRINT};
    // The student items start greyed, so opening a student first shows that the update really
    // enables them.
    studentOpen = 1;
    updateStudentMenus();
    for (uint16_t id : studentItems) EXPECT_EQ(menuState(id) & MF_GRAYED, 0) << id;
    // Home keys and Any key need no student and must stay enabled in both states.
    EXPECT_EQ(menuState(IDM_FINGERS_HOME) & MF_GRAYED, 0);

    studentOpen = 0;
    updateStudentMenus();
    for (uint16_t id : studentItems) EXPECT_EQ(menuState(id) & MF_GRAYED, MF_GRAYED) << id;
    EXPECT_EQ(menuState(IDM_FINGERS_ANY) & MF_GRAYED, 0);
}

TEST_F(ShellTest, TitleNamesTheOpenStudent) {
    EXPECT_EQ(headless::windowTitle(window), "Klavio");

    studentOpen = 1;
    std::strcpy(studentHeader.name, "Bob");
    updateWindowTitle();
    EXPECT_EQ(headless::windowTitle(window), "Klavio - Bob");

    // A damaged header whose name has no terminator shows its 31 bytes only.
    std::memset(studentHeader.name, 'x', STUDENT_NAME_SIZE);
    // The title changes only when this is called, so each change to the student data above is
    // followed by a call.
    updateWindowTitle();
    EXPECT_EQ(headless::windowTitle(window), "Klavio - " + std::string(STUDENT_NAME_SIZE, 'x'));

    // The name bytes are left full of x, so the plain title must come from studentOpen and not
    // from an empty name.
    studentOpen = 0;
    updateWindowTitle();
    EXPECT_EQ(headless::windowTitle(window), "Klavio");
}

TEST_F(ShellTest, CheckMarksAreTheBeeperAndStatusBarSettings) {
    EXPECT_TRUE(isBeeperOn());
    EXPECT_TRUE(isStatusBarOn());

    setBeeper(false);
    EXPECT_FALSE(isBeeperOn());
    EXPECT_EQ(menuState(IDM_BEEPER) & MF_CHECKED, 0);
    // Each setting has its own check mark; switching the beeper must leave the status bar as it
    // was.
    EXPECT_TRUE(isStatusBarOn());

    setStatusBar(false);
    EXPECT_FALSE(isStatusBarOn());
    setBeeper(true);
    EXPECT_TRUE(isBeeperOn());
    EXPECT_EQ(menuState(IDM_BEEPER) & MF_CHECKED, MF_CHECKED);

    // Flips only the menu's check mark, without setStatusBar, and the setting follows. The bar was
    // switched off above, so the first call turns it on and the second off.
    toggleMenuCheck(window, IDM_STATUS_BAR);
    EXPECT_TRUE(isStatusBarOn());
    toggleMenuCheck(window, IDM_STATUS_BAR);
    EXPECT_FALSE(isStatusBarOn());
}
