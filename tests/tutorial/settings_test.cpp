// The threshold, screens and lesson dialogs: the value checked on opening,
// the value taken on OK, nothing changed by Cancel or the close box, and
// their Help buttons.
#include <gtest/gtest.h>

#include <ostream>

#include "resources/controlids.h"
#include "tests/tutorial/tutorial_fixture.h"

using namespace tutorialtest;

namespace {

// Opens three settings dialogs by menu command and checks which button is marked and what clicks
// do to the global behind each one. A table ties a dialog's name, command and button ids to a
// pointer to its setting, so one test body can serve all three. Tests pass their clicks to a
// shared helper, which notes the checked buttons before the clicks run. Once the helper returns,
// the tests read the live setting through the pointer.
struct SettingDialog {
    const char* name;
    uint16_t command;
    int firstButton, lastButton, helpButton;
    const char* helpText;  // words of the dialog's help topic
    int16_t* setting;
};
// GoogleTest finds this overload through the argument's namespace and prints a parameter by its
// dialog name instead of as raw bytes.
void PrintTo(const SettingDialog& d, std::ostream* out) { *out << d.name; }

// The last column holds addresses, not values, so reading through it gives the setting as it
// stands at that moment, even from a copy of the entry.
const SettingDialog DIALOGS[] = {
    {"ThreshDLG", IDM_WPM_THRESHOLD, ID_SETTING_FIRST, ID_SETTING_FIRST + 7, ID_THRESHOLD_HELP, "Tutorial > WPM threshold sets", &studentHeader.wpmThreshold},
    {"ScreensDLG", IDM_SCREEN_COUNT, ID_SETTING_FIRST, ID_SETTING_FIRST + 5, ID_SCREENS_HELP, "Tutorial > Number of screens sets", &studentHeader.screensPerLesson},
    {"LessonDLG", IDM_LESSON_NUMBER, ID_SETTING_FIRST, ID_SETTING_FIRST + 7, ID_LESSON_HELP, "Tutorial > Lesson number chooses", &currentRecord.lesson},
};

// The ids of the checked buttons when the dialog opened.
std::vector<int> openAndRead(const SettingDialog& d, const std::function<void(headless::DialogDriver&)>& act) {
    std::vector<int> checked;
    // The handler has to be registered before the command that opens the dialog. It fills a local
    // by reference, so this relies on the dialog having run its course when chooseCommand returns.
    headless::onDialog(d.name, [&](headless::DialogDriver& dialog) {
        for (int id = d.firstButton; id <= d.lastButton; id++)
            if (dialog.isChecked(id)) checked.push_back(id);
        // Runs after the scan, so the ids returned show the dialog as it opened, not as the clicks
        // left it.
        act(dialog);
    });
    headless::chooseCommand(d.command);
    return checked;
}

class SettingDialogTest : public TutorialTest, public ::testing::WithParamInterface<SettingDialog> {};

}  // namespace

TEST_F(TutorialTest, StartUpDefaultsAreCheckedBeforeAnyStudentIsOpen) {
    // OK without touching a button: the checks at the end show that this leaves the defaults as
    // they were.
    auto ok = [](headless::DialogDriver& dialog) { dialog.click(IDOK); };
    EXPECT_EQ(openAndRead(DIALOGS[0], ok), std::vector<int>{ID_SETTING_FIRST + 3});  // 30 wpm
    EXPECT_EQ(openAndRead(DIALOGS[1], ok), std::vector<int>{ID_SETTING_FIRST + 3});  // 6 screens
    EXPECT_EQ(openAndRead(DIALOGS[2], ok), std::vector<int>{ID_SETTING_FIRST});  // lesson 1
    EXPECT_EQ(studentHeader.wpmThreshold, 30);
    EXPECT_EQ(studentHeader.screensPerLesson, 6);
    EXPECT_EQ(currentRecord.lesson, 0);
}

struct Choice {
    int dialog;
    int button;  // its place in the dialog's row of values
    int16_t value;
};

TEST_F(TutorialTest, OkTakesTheValueOfTheCheckedButton) {
    // Each choice differs from the value its dialog held before (threshold 30, 5, 70, 50; screens
    // 6, 2, 10, 8; lesson 0, 7, 2), so an OK that took nothing would be noticed.
    const Choice choices[] = {{0, 0, 5}, {0, 7, 70}, {0, 5, 50}, {1, 0, 2}, {1, 5, 10},
                              {1, 4, 8},  {2, 7, 7},  {2, 2, 2}};
    for (const Choice& c : choices) {
        const SettingDialog& d = DIALOGS[c.dialog];
        SCOPED_TRACE(std::string(d.name) + " " + std::to_string(c.button));
        openAndRead(d, [&](headless::DialogDriver& dialog) {
            dialog.click(ID_SETTING_FIRST + c.button);
            dialog.click(IDOK);
        });
        EXPECT_EQ(*d.setting, c.value);
        // Opened again, it shows the value taken.
        EXPECT_EQ(openAndRead(d, [](headless::DialogDriver& dialog) { dialog.click(IDCANCEL); }),
                  std::vector<int>{ID_SETTING_FIRST + c.button});
    }
}

TEST_P(SettingDialogTest, CancelAndTheCloseBoxChangeNothing) {
    const SettingDialog& d = GetParam();
    int16_t before = *d.setting;
    openAndRead(d, [&](headless::DialogDriver& dialog) {
        dialog.click(d.lastButton);
        dialog.click(IDCANCEL);
    });
    EXPECT_EQ(*d.setting, before);
    openAndRead(d, [&](headless::DialogDriver& dialog) {
        dialog.click(d.firstButton);
        dialog.close();
    });
    EXPECT_EQ(*d.setting, before);
}

TEST_P(SettingDialogTest, HelpShowsTheTopicAndLeavesTheDialogOpen) {
    const SettingDialog& d = GetParam();
    bool stillOpen = false;
    openAndRead(d, [&](headless::DialogDriver& dialog) {
        // The answer is queued before the Help click, since the message box comes up during that
        // click.
        headless::answerMessageBox(IDOK);
        dialog.click(d.helpButton);
        stillOpen = dialog.isOpen();
        dialog.click(IDCANCEL);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].ownerName, d.name);
    EXPECT_NE(headless::messageBoxes()[0].text.find(d.helpText), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, SettingDialogTest, ::testing::ValuesIn(DIALOGS));

TEST_F(TutorialTest, AValueOffTheTableChecksNothingAndOkKeepsIt) {
    Settings settings;
    // 25 matches no button, and it gets in through the student's file, not through the dialog.
    settings.wpmThreshold = 25;
    openStudentAt(0, settings);
    EXPECT_EQ(studentHeader.wpmThreshold, 25);
    std::vector<int> checked = openAndRead(DIALOGS[0], [](headless::DialogDriver& dialog) { dialog.click(IDOK); });
    EXPECT_TRUE(checked.empty());
    EXPECT_EQ(studentHeader.wpmThreshold, 25);
}

TEST_F(TutorialTest, ALessonChosenRepaintsTheWindowAtOnce) {
    // Drops the repaints requested during start-up, so that those found below come from the
    // dialog.
    headless::clearInvalidations();
    openAndRead(DIALOGS[2], [](headless::DialogDriver& dialog) {
        dialog.click(ID_SETTING_FIRST + 4);
        dialog.click(IDOK);
    });
    EXPECT_EQ(currentRecord.lesson, 4);
    Rect client;
    getClientRect(headless::mainWindow(), &client);
    // Stops the test here if nothing was invalidated, as back() needs a non-empty list.
    ASSERT_FALSE(headless::invalidations(headless::mainWindow()).empty());
    const headless::Invalidation& last = headless::invalidations(headless::mainWindow()).back();
    EXPECT_EQ(last.rect.right, client.right);
    EXPECT_EQ(last.rect.bottom, client.bottom);
    EXPECT_TRUE(last.erase);
}
