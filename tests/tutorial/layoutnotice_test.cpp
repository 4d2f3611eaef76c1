// The Tutorial dialog's line about US key positions: said at its first
// showing in a run, only when the desktop's layout is not a US one and
// Options > US key positions is off.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/context.h"
#include "tests/tutorial/tutorial_fixture.h"

using namespace tutorialtest;

namespace {

constexpr const char* NOTICE = "US keys taught: Options > US key positions";

struct Case {
    const char* layout;  // as the desktop reports it; "" when unknown
    bool usKeyPositions;
    const char* said;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << '"' << c.layout << "\" with US key positions " << (c.usKeyPositions ? "on" : "off");
}

class TutorialLayoutNotice : public TutorialTest, public testing::WithParamInterface<Case> {};

}  // namespace

TEST_P(TutorialLayoutNotice, TheFirstShowingSaysItOnlyOffAUsLayoutWithTheModeOff) {
    const Case& c = GetParam();
    headless::setKeyboardLayout(c.layout);
    if (c.usKeyPositions) headless::chooseCommand(IDM_US_KEY_POSITIONS);
    ASSERT_EQ(isUsKeyPositionsOn(), c.usKeyPositions);
    openStudentAt(0);
    ASSERT_EQ(dialogsSeen.size(), 1u);
    EXPECT_EQ(dialogsSeen[0].layoutNotice, c.said);
    EXPECT_EQ(dialogsSeen[0].lesson, "Lesson 1");
    EXPECT_EQ(dialogsSeen[0].screen, "Screen 1 of 6");
}

INSTANTIATE_TEST_SUITE_P(Layouts, TutorialLayoutNotice,
                         testing::Values(Case{"fr", false, NOTICE}, Case{"us(dvorak)", false, NOTICE},
                                         Case{"us", false, ""}, Case{"us(altgr-intl)", false, ""},
                                         Case{"", false, ""}, Case{"fr", true, ""}));

TEST_F(TutorialTest, TheLayoutNoticeIsSaidOnceARunNotAtEachScreenOrLesson) {
    headless::setKeyboardLayout("de");
    openStudentAt(0);
    ASSERT_EQ(dialogsSeen.size(), 1u);
    EXPECT_EQ(dialogsSeen[0].layoutNotice, NOTICE);

    typeScreenEvenly(20);
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    goToNextScreen();
    ASSERT_EQ(dialogsSeen.size(), 2u);
    EXPECT_EQ(dialogsSeen[1].screen, "Screen 2 of 6");
    EXPECT_EQ(dialogsSeen[1].layoutNotice, "");

    // Esc mid-screen starts the lesson again, with the dialog shown anew.
    headless::typeText(screenLines()[0].substr(0, 3).c_str());
    expectTutorialDialog(IDOK);
    headless::typeChar(27);
    ASSERT_EQ(dialogsSeen.size(), 3u);
    EXPECT_EQ(dialogsSeen[2].screen, "Screen 1 of 6");
    EXPECT_EQ(dialogsSeen[2].layoutNotice, "");
}

TEST_F(TutorialTest, WhileTheModeIsOnNothingIsSaidAndTheFirstShowingAfterItIsTurnedOffSaysIt) {
    headless::setKeyboardLayout("fr");
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    openStudentAt(0);
    EXPECT_EQ(dialogsSeen.back().layoutNotice, "");

    // Not yet said this run, so the next showing says it.
    headless::chooseCommand(IDM_US_KEY_POSITIONS);
    ASSERT_FALSE(isUsKeyPositionsOn());
    headless::typeText(screenLines()[0].substr(0, 3).c_str());
    expectTutorialDialog(IDOK);
    headless::typeChar(27);
    ASSERT_EQ(dialogsSeen.size(), 2u);
    EXPECT_EQ(dialogsSeen[1].layoutNotice, NOTICE);
}
