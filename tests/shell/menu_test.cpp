// The menu "KLAVIO": its structure (pop-ups, texts, ids, separators), its
// initial check marks and greyed items as the running program shows them,
// the command table covering every item, and the student menus and title.
#include <cstring>
#include <string>

#include "resources/resourcedata.h"
#include "shell/winproc.h"
#include "shell_fixture.h"
#include "students/studentfile.h"

namespace {

// Writes the flat template as nested text: pop-ups as name{...}, items as
// text=id with * for checked and ~ for greyed, separators as -. Returns the
// index after the pop-up's END, or -1 when the nesting does not close.
int outline(const MenuTemplate& menu, int index, bool nested, std::string& out) {
    while (index < menu.itemCount) {
        const MenuItemTemplate& item = menu.items[index++];
        if (item.flags & MF_END) {
            return nested ? index : -1;
        }
        if (!out.empty() && out.back() != '{') out += '|';
        if (item.flags & MF_SEPARATOR) {
            out += '-';
        } else if (item.flags & MF_POPUP) {
            out += std::string(item.text) + '{';
            index = outline(menu, index, true, out);
            if (index < 0) return -1;
            out += '}';
        } else {
            out += std::string(item.text) + '=' + std::to_string(item.id);
            if (item.flags & MF_CHECKED) out += '*';
            if (item.flags & MF_GRAYED) out += '~';
        }
    }
    return nested ? -1 : index;
}

const char* const EXPECTED_MENU =
    "&File{&New...=1050|&Open...\tCtrl+O=1100|&Tidy...=1150|-|&Exit=1250}|"
    "&Speed{&Start test...=2050|-|&General=2150*|&Legal=2200|&Medical=2250|&Techno=2300|&Custom=2350|-|"
    "&Define custom...=2450|-|&Results display=2550|Results &Print=2600}|"
    "&Tutorial{&Start tutorial...=3050|-|&WPM threshold...=3150|&Number of screens...=3200|"
    "&Lesson number...=3250|-|&Finger placement{&Home keys=3351|&This lesson=3352~|&Any key=3353}|-|"
    "&History display=3450~|History &Print=3500~}|"
    "&Game{&Start game...=4050}|"
    "&Options{&Beeper\tF2=5050*|&Status bar\tF3=5100*}|"
    "&Help{&Overview=6050|&Speed{&Overview=6101|&Style=6102|&Results=6103}|"
    "&Tutorial{&Overview=6151|&WPM threshold=6152|&Number of screens=6153|&Lesson number=6154|"
    "&History display=6155}|&Game=6200|O&ptions{&Beeper=6251|&Status bar=6252}|-|&About...=6400}";

// Every command item: its text, and the initial flags the running menu shows.
struct ItemCase {
    uint16_t id;
    const char* text;
    int32_t flags;
};
const ItemCase ITEMS[] = {
    {1050, "&New...", 0}, {1100, "&Open...\tCtrl+O", 0}, {1150, "&Tidy...", 0}, {1250, "&Exit", 0},
    {2050, "&Start test...", 0}, {2150, "&General", MF_CHECKED}, {2200, "&Legal", 0}, {2250, "&Medical", 0},
    {2300, "&Techno", 0}, {2350, "&Custom", 0}, {2450, "&Define custom...", 0}, {2550, "&Results display", 0},
    {2600, "Results &Print", 0}, {3050, "&Start tutorial...", 0}, {3150, "&WPM threshold...", 0},
    {3200, "&Number of screens...", 0}, {3250, "&Lesson number...", 0}, {3351, "&Home keys", 0},
    {3352, "&This lesson", MF_GRAYED}, {3353, "&Any key", 0}, {3450, "&History display", MF_GRAYED},
    {3500, "History &Print", MF_GRAYED}, {4050, "&Start game...", 0}, {5050, "&Beeper\tF2", MF_CHECKED},
    {5100, "&Status bar\tF3", MF_CHECKED}, {6050, "&Overview", 0}, {6101, "&Overview", 0}, {6102, "&Style", 0},
    {6103, "&Results", 0}, {6151, "&Overview", 0}, {6152, "&WPM threshold", 0}, {6153, "&Number of screens", 0},
    {6154, "&Lesson number", 0}, {6155, "&History display", 0}, {6200, "&Game", 0}, {6251, "&Beeper", 0},
    {6252, "&Status bar", 0}, {6400, "&About...", 0},
};

}  // namespace

TEST(MenuTemplate, HasEveryPopUpItemAndSeparatorInOrder) {
    std::string text;
    ASSERT_EQ(outline(KLAVIO_MENU, 0, false, text), KLAVIO_MENU.itemCount) << "unbalanced pop-ups";
    EXPECT_STREQ(KLAVIO_MENU.name, "KLAVIO");
    EXPECT_EQ(text, EXPECTED_MENU);
}

TEST_F(ShellTest, MenuShowsEveryItemWithItsTextAndInitialState) {
    Menu* menu = getMenu(window);
    ASSERT_NE(menu, nullptr);
    for (const ItemCase& item : ITEMS) {
        SCOPED_TRACE(item.id);
        char text[64] = {};
        getMenuString(menu, item.id, text, sizeof text, MF_BYCOMMAND);
        EXPECT_STREQ(text, item.text);
        EXPECT_EQ(menuState(item.id) & (MF_CHECKED | MF_GRAYED), item.flags);
        EXPECT_EQ(headless::menuCommandEnabled(item.id), (item.flags & MF_GRAYED) == 0);
    }
}

TEST_F(ShellTest, MenuItemsComeInMenuOrder) {
    std::vector<uint16_t> ids;
    for (uint16_t id : headless::menuItems()) {
        if (id != 0) ids.push_back(id);
    }
    std::vector<uint16_t> expected;
    for (const ItemCase& item : ITEMS) expected.push_back(item.id);
    EXPECT_EQ(ids, expected);
}

TEST_F(ShellTest, CommandTableHandlesEveryMenuItemAndNothingElse) {
    for (const ItemCase& item : ITEMS) EXPECT_TRUE(hasCommand(item.id)) << item.id;
    for (uint16_t id : {0, 1, 2, 1000, 1200, 3300, 3350, 3354, 6100, 6250, 6253, 6300})
        EXPECT_FALSE(hasCommand(static_cast<uint16_t>(id))) << id;
}

TEST_F(ShellTest, StudentMenusFollowTheOpenStudent) {
    const uint16_t studentItems[] = {IDM_FINGERS_LESSON, IDM_HISTORY_DISPLAY, IDM_HISTORY_PRINT};
    studentOpen = 1;
    updateStudentMenus();
    for (uint16_t id : studentItems) EXPECT_EQ(menuState(id) & MF_GRAYED, 0) << id;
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
    updateWindowTitle();
    EXPECT_EQ(headless::windowTitle(window), "Klavio - " + std::string(STUDENT_NAME_SIZE, 'x'));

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
    EXPECT_TRUE(isStatusBarOn());

    setStatusBar(false);
    EXPECT_FALSE(isStatusBarOn());
    setBeeper(true);
    EXPECT_TRUE(isBeeperOn());
    EXPECT_EQ(menuState(IDM_BEEPER) & MF_CHECKED, MF_CHECKED);

    toggleMenuCheck(window, IDM_STATUS_BAR);
    EXPECT_TRUE(isStatusBarOn());
    toggleMenuCheck(window, IDM_STATUS_BAR);
    EXPECT_FALSE(isStatusBarOn());
}
