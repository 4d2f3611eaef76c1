// What a screen reader hears as a lesson screen ends: the screen results
// replace the typing view and, as no part of them takes the focus, the
// view itself is told as the focus, by its name; the next screen's text
// takes the focus back, naming its first key.
#include <gtest/gtest.h>

#include "engine/context.h"
#include "engine/speech.h"
#include "tests/tutorial/tutorial_fixture.h"

using namespace tutorialtest;

namespace {

std::vector<std::string> viewsTold(Window* window) {
    std::vector<std::string> views;
    for (const headless::SpeechEvent& e : headless::speechEvents(window))
        if (e.what == headless::Told::View) views.push_back(e.text);
    return views;
}

}  // namespace

TEST_F(TutorialTest, TheScreenResultsAreToldAsTheFocusOnceAndTheNextScreenTakesItBack) {
    openStudentAt(0);
    ASSERT_EQ(headless::spokenFocus(mainWindow), PART_VIEW);
    EXPECT_EQ(headless::spokenView(mainWindow), "");
    headless::clearSpeechEvents();
    typeScreenEvenly(20, {{0, 3}});
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    invalidateAll();
    headless::pump();  // a repaint tells nothing again
    EXPECT_EQ(headless::spokenFocus(mainWindow), -1);
    EXPECT_EQ(headless::spokenView(mainWindow), "Screen results");
    EXPECT_EQ(viewsTold(mainWindow), std::vector<std::string>{"Screen results"});
    EXPECT_EQ(headless::spokenNotice(mainWindow), "") << "the mistake's notice went with the typing view";

    headless::clearSpeechEvents();
    goToNextScreen();
    EXPECT_EQ(headless::spokenView(mainWindow), "");
    EXPECT_EQ(headless::spokenFocus(mainWindow), PART_VIEW);
    EXPECT_EQ(viewsTold(mainWindow), std::vector<std::string>{});
}

// The screen before ended with its last line done; the next one still
// names its own first key.
TEST_F(TutorialTest, TheNextScreenNamesItsFirstKey) {
    openStudentAt(0);
    typeScreenEvenly(20);
    goToNextScreen();
    const headless::SpokenPart* typing = headless::spokenPart(mainWindow, PART_VIEW);
    ASSERT_NE(typing, nullptr);
    ASSERT_EQ(typing->caret, 0);
    std::string first(1, screenLines()[0][0]);
    EXPECT_EQ(typing->description.rfind("next: " + first + ", ", 0), 0u) << typing->description;
}
