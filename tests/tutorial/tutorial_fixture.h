// Shared pieces of the tutorial tests: the program started with a student
// whose file the test writes, the Tutorial dialog answered and its texts
// kept, and lesson screens typed key by key on a settable clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "platform/headless/harness.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "students/studentfile.h"
#include "tests/support/klavio_test.h"
#include "tutorial/curriculum.h"
#include "tutorial/lessonflow.h"
#include "tutorial/lessonstate.h"

namespace tutorialtest {

constexpr const char* STUDENT_FILE = "@@ANN001";
constexpr int32_t JUNE_1_2001 = 991353600;

struct Settings {
    int16_t beeper = 0;
    int16_t statusBar = 1;
    int16_t screensPerLesson = 6;
    int16_t wpmThreshold = 30;
    int16_t gameLevel = 1;
};

// Little-endian bytes built by hand, apart from the program's structures.
std::string headerBytes(const std::string& name, const Settings& settings);
std::string recordBytes(int16_t lesson, int16_t speed, int16_t accuracy, int32_t time);

// The Tutorial dialog as it was shown.
struct TutorialDialogSeen {
    std::string caption;
    std::string lesson;  // ID_TUTORIAL_LESSON
    std::string screen;  // ID_TUTORIAL_SCREEN
    std::string layoutNotice;  // ID_TUTORIAL_LAYOUT
};

// A wrong key typed before the correct one at this place of the screen.
struct Place {
    int line;
    int column;
};

// Hundredths of a second waited before a key, by the key expected.
using Delays = std::function<uint32_t(char key)>;

std::vector<std::string> screenLines();
std::string lowerCase(std::string text);
// The sentences a key's line may hold, as a lesson below 8 shows them.
std::vector<std::string> lineChoicesFor(char key, bool keepCapitals = false);

}  // namespace tutorialtest

class TutorialTest : public KlavioTest {
protected:
    void SetUp() override;

    // Writes Ann's file with one record at lessonIndex (speed 0, so no
    // promotion), opens it and lets the Tutorial dialog start screen 1.
    void openStudentAt(int16_t lessonIndex, const tutorialtest::Settings& settings = {});
    // Answers the next Tutorial dialog with a button, keeping what it showed.
    void expectTutorialDialog(int button = IDOK);
    // Types the whole screen: Enter after each line but the last, a wrong
    // key first at each listed place. The first key of a screen takes no
    // time, whatever its delay.
    void typeScreen(const tutorialtest::Delays& delays, const std::vector<tutorialtest::Place>& mistakes = {});
    // Types the screen with every key after the first delayed alike.
    void typeScreenEvenly(uint32_t hundredths, const std::vector<tutorialtest::Place>& mistakes = {});
    // Types the screen in exactly this many hundredths from its first key.
    void typeScreenIn(uint32_t hundredths);
    // Space on the results of a screen that is not the last: the next
    // screen's Tutorial dialog, answered with Continue.
    void goToNextScreen();
    // The file as it is now, and what was appended to it since the open.
    std::string studentFile() const;
    std::string recordsAppended() const;

    std::vector<tutorialtest::TutorialDialogSeen> dialogsSeen;
    std::string fileAtOpen;
};
