// US key positions: with the Options item checked, a key types what its
// place types on a US keyboard, whatever the layout; unchecked, what the
// layout gives is typed as always. Rows give what four layouts type at a
// place, so that each is checked with the item on and off.
#include <filesystem>

#include "engine/practice.h"
#include "engine/scoring.h"
#include "shell/keypositions.h"
#include "shell_fixture.h"
#include "tests/support/practice_text.h"

namespace {

constexpr int DEAD = -1;
constexpr LParam SHIFT = KEY_SHIFT_DOWN;
constexpr LParam CAPS = KEY_CAPS_LOCK_ON;

struct KeyCase {
    const char* layout;
    int position;  // evdev code
    LParam state;
    int layoutGives;  // the layout's character, DEAD for a dead key
    char us;          // what the key types on a US keyboard
};

const KeyCase KEY_CASES[] = {
    {"us", 16, 0, 'q', 'q'},
    {"us", 16, SHIFT, 'Q', 'Q'},
    {"us", 16, CAPS, 'Q', 'Q'},
    {"us", 16, CAPS | SHIFT, 'q', 'q'},
    {"us", 2, CAPS, '1', '1'},
    {"us", 39, SHIFT, ':', ':'},
    {"us", 86, 0, '<', '\\'},
    {"us", 86, SHIFT, '>', '|'},
    {"fr", 16, 0, 'a', 'q'},
    {"fr", 30, 0, 'q', 'a'},
    {"fr", 17, 0, 'z', 'w'},
    {"fr", 44, 0, 'w', 'z'},
    {"fr", 39, 0, 'm', ';'},
    {"fr", 39, SHIFT, 'M', ':'},
    {"fr", 50, 0, ',', 'm'},
    {"fr", 2, 0, '&', '1'},
    {"fr", 3, 0, 0xE9, '2'},
    {"fr", 3, CAPS, 0xC9, '2'},
    {"fr", 16, CAPS, 'A', 'Q'},
    {"fr", 26, 0, DEAD, '['},
    {"fr", 26, SHIFT, DEAD, '{'},
    {"fr", 86, 0, '<', '\\'},
    {"de", 21, 0, 'z', 'y'},
    {"de", 44, 0, 'y', 'z'},
    {"de", 39, 0, 0xF6, ';'},
    {"de", 39, SHIFT, 0xD6, ':'},
    {"de", 51, SHIFT, ';', '<'},
    {"de", 12, 0, 0xDF, '-'},
    {"de", 13, 0, DEAD, '='},
    {"de", 41, 0, DEAD, '`'},
    {"de", 86, SHIFT, '>', '|'},
    {"us-dvorak", 16, 0, '\'', 'q'},
    {"us-dvorak", 16, CAPS, '\'', 'Q'},
    {"us-dvorak", 17, 0, ',', 'w'},
    {"us-dvorak", 31, 0, 'o', 's'},
    {"us-dvorak", 39, 0, 's', ';'},
    {"us-dvorak", 44, SHIFT, ':', 'Z'},
    {"us-dvorak", 12, 0, '[', '-'},
    {"us-dvorak", 86, 0, '<', '\\'},
};

class KeyPositionsTest : public ShellTest {
protected:
    bool usKeysChecked() const { return (menuState(IDM_US_KEY_POSITIONS) & MF_CHECKED) != 0; }
    // A speed test whose text starts with expected: true when the key typed
    // just that, once and right.
    bool keyTypes(const KeyCase& c, int expected) {
        putPracticeText({std::string(1, static_cast<char>(expected)) + "~~"}, STATE_SPEED_TEST);
        headless::pump();
        headless::typeKeyAt(c.position, c.layoutGives, c.state);
        return correctChars == 1 && mistakeCount == 0;
    }
    bool keyTypesNothing(const KeyCase& c) {
        putPracticeText({"~~"}, STATE_SPEED_TEST);
        headless::pump();
        correctChars = mistakeCount = 0;
        headless::typeKeyAt(c.position, c.layoutGives, c.state);
        return correctChars == 0 && mistakeCount == 0 && practiceText.typedOnLine == 0;
    }
};

std::string describe(const KeyCase& c) {
    return std::string(c.layout) + " key " + std::to_string(c.position) + " state " + std::to_string(c.state);
}

}  // namespace

TEST_F(KeyPositionsTest, CheckedEveryKeyTypesItsUsCharacter) {
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    ASSERT_TRUE(usKeysChecked());
    for (const KeyCase& c : KEY_CASES) EXPECT_TRUE(keyTypes(c, static_cast<unsigned char>(c.us))) << describe(c);
}

TEST_F(KeyPositionsTest, UncheckedEveryKeyTypesWhatTheLayoutGives) {
    ASSERT_FALSE(usKeysChecked());
    for (const KeyCase& c : KEY_CASES) {
        if (c.layoutGives == DEAD)
            EXPECT_TRUE(keyTypesNothing(c)) << describe(c) << ": a dead key waits for the next";
        else
            EXPECT_TRUE(keyTypes(c, c.layoutGives)) << describe(c);
    }
}

// Turned off again, a dead key composes once more.
TEST_F(KeyPositionsTest, UncheckingGivesTheLayoutBackDeadKeysIncluded) {
    const KeyCase circumflex = {"fr", 26, 0, DEAD, '['};
    const KeyCase a = {"fr", 16, 0, 'a', 'q'};
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    EXPECT_TRUE(keyTypes(circumflex, '['));
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    EXPECT_TRUE(keyTypesNothing(circumflex));
    EXPECT_TRUE(keyTypes(a, 'a'));
}

// Keys a US keyboard lacks, keys with no position and AltGr keep what the
// layout types; Ctrl keeps its shortcuts.
TEST_F(KeyPositionsTest, WhatTheUsTableDoesNotHoldIsTheLayouts) {
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    const KeyCase kept[] = {
        {"fr", 11, KEY_ALTGR_DOWN, '@', '0'},  // AltGr+0 on AZERTY
        {"jp", 89, 0, '\\', 0},              // the JIS key beside the right Shift
        {"any", 0, 0, 'e', 0},               // no position known
        {"any", 83, 0, '.', 0},              // the keypad's point
    };
    for (const KeyCase& c : kept) EXPECT_TRUE(keyTypes(c, c.layoutGives)) << describe(c);

    // Ctrl+O on AZERTY's O key is Open (which finds no student here).
    headless::answerMessageBox(IDOK);
    headless::typeKeyAt(24, 15, KEY_CONTROL_DOWN);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].text,
              "There are no existing history files to open.  Select NEW to create one.");
}

TEST_F(KeyPositionsTest, TheSettingIsReadBackWithItsEffect) {
    std::string folder = headless::currentFolder() + "/config";
    setSettingsFolder(folder.c_str());
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    headless::chooseCommand(IDM_EXIT);
    ASSERT_TRUE(headless::programEnded());
    std::string bytes = klaviotest::readFileBytes("config/klavio.conf");
    ASSERT_EQ(bytes, "us-key-positions=1\n");

    headless::reset();
    folder = headless::currentFolder() + "/config";
    setSettingsFolder(folder.c_str());
    std::filesystem::create_directories(folder);
    klaviotest::writeFileBytes("config/klavio.conf", bytes);
    ASSERT_TRUE(headless::startProgram());
    window = headless::mainWindow();
    headless::pump();
    EXPECT_TRUE(keyTypes({"fr", 26, 0, DEAD, '['}, '[')) << "no composition after a restart either";
}
