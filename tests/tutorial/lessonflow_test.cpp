// Lessons played through the running program: screens built from the last
// screen's slow and mistyped keys, figures worked out by hand from the clock,
// promotion, the record written, Esc, and settings changed mid-lesson.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "resources/controlids.h"
#include "tests/tutorial/tutorial_fixture.h"

using namespace tutorialtest;

namespace {

bool isOneOf(const std::string& line, const std::vector<std::string>& choices) {
    return std::find(choices.begin(), choices.end(), line) != choices.end();
}

std::vector<std::string> lessonChoices(int lessonIndex) {
    std::vector<std::string> choices;
    for (int j = 0; j < LessonSentenceCounts[lessonIndex]; j++)
        choices.push_back(lessonIndex < 7 ? lowerCase(LessonSentenceBank[lessonIndex][j])
                                          : std::string(LessonSentenceBank[lessonIndex][j]));
    return choices;
}

bool hasCapital(const std::string& line) {
    return std::any_of(line.begin(), line.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

void pickScreens(int button) {
    headless::onDialog("ScreensDLG", [button](headless::DialogDriver& dialog) {
        dialog.click(button);
        dialog.click(IDOK);
    });
    headless::chooseCommand(IDM_SCREEN_COUNT);
}

void pickLesson(int lessonIndex) {
    headless::onDialog("LessonDLG", [lessonIndex](headless::DialogDriver& dialog) {
        dialog.click(ID_SETTING_FIRST + lessonIndex);
        dialog.click(IDOK);
    });
    headless::chooseCommand(IDM_LESSON_NUMBER);
}

// The blank slowest of all and every other key alike: no key is slow
// enough for a line of its own, so the next screen is the lesson line.
uint32_t blankSlowest(char key) { return key == ' ' ? 40 : 20; }

}  // namespace

TEST_F(TutorialTest, CreatingAStudentStartsTheTutorialAtOnce) {
    headless::onDialog("NewStudentDLG", [](headless::DialogDriver& dialog) {
        dialog.setText(ID_STUDENT_NAME, "Bea");
        headless::answerMessageBox(IDOK);
        dialog.click(IDOK);
    });
    expectTutorialDialog(IDOK);
    headless::chooseCommand(IDM_NEW);

    ASSERT_EQ(dialogsSeen.size(), 1u);
    EXPECT_EQ(dialogsSeen[0].caption, "Tutorial     ");
    EXPECT_EQ(dialogsSeen[0].lesson, "Lesson 1");
    EXPECT_EQ(dialogsSeen[0].screen, "Screen 1 of 6");
    EXPECT_EQ(DisplayState, STATE_LESSON);
    EXPECT_EQ(screenLines().size(), 1u);
}

TEST_F(TutorialTest, FirstScreenIsOneLessonSentenceAndItsSlowKeysMakeTheNext) {
    openStudentAt(0);
    ASSERT_EQ(dialogsSeen.size(), 1u);
    EXPECT_EQ(dialogsSeen[0].lesson, "Lesson 1");
    EXPECT_EQ(dialogsSeen[0].screen, "Screen 1 of 6");
    // The first number of the program's rand sequence is 41: sentence 41 % 3.
    ASSERT_EQ(screenLines(), std::vector<std::string>{"fred irked judie"});

    // 16 keys, 0.2 s apart after the first: 15 gaps, 300 hundredths.
    typeScreenEvenly(20);
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    EXPECT_EQ(speedWpm, 63);  // 16 x 1200 / 301
    EXPECT_EQ(ScreenSpeeds[1], 63);
    EXPECT_EQ(currentRecord.speed, 63);
    EXPECT_EQ(currentRecord.accuracy, 100);
    EXPECT_EQ(correctTotal, 16);
    EXPECT_EQ(mistakesTotal, 0);
    // The first key takes no time: "f" averages 0, every other key 20.
    EXPECT_EQ(KeyStats['f'].time, 0);
    EXPECT_EQ(KeyStats['e'].time, 20);
    EXPECT_EQ(KeyStats['f'].count, 0);
    for (char key : std::string(" deijkru")) EXPECT_EQ(KeyStats[static_cast<int>(key)].count, 8) << key;
    EXPECT_STREQ(SlowKeys, "deijkru");  // the blank is never a slow key
    EXPECT_EQ(slowKeyCount, 7);
    EXPECT_EQ(recordsAppended(), "");

    goToNextScreen();
    EXPECT_EQ(dialogsSeen.back().screen, "Screen 2 of 6");
    std::vector<std::string> lines = screenLines();
    ASSERT_EQ(lines.size(), 8u);
    for (int i = 0; i < 7; i++) EXPECT_TRUE(isOneOf(lines[i], lineChoicesFor(SlowKeys[i]))) << lines[i];
    EXPECT_TRUE(isOneOf(lines[7], lessonChoices(0))) << lines[7];
}

TEST_F(TutorialTest, TenSlowKeysAndMistakesMakeATwelveLineScreen) {
    openStudentAt(6);
    EXPECT_EQ(dialogsSeen[0].lesson, "Lesson 7");
    const std::string pangram = "the quick brown fox jumps over the lazy dog.";
    ASSERT_EQ(screenLines(), std::vector<std::string>{pangram});

    // Five keys at 0.5 s (grade 8), six at 0.4 s (grade 6), the rest 0.1 s.
    // "t" comes first: (0 + 10) / 2 = 5 is the fastest average, 50 the
    // slowest; spread 45, so 40 grades (35 x 8) / 45 = 6 and 10 grades 0.
    auto delays = [](char key) -> uint32_t {
        if (std::strchr("bfjmx", key)) return 50;
        if (std::strchr("acgkpz", key)) return 40;
        return 10;
    };
    // Wrong keys where a blank, "o", "j" (slow as well) and "z" (the
    // eleventh slow candidate, left out) are expected.
    std::vector<Place> mistakes = {{0, 3}, {0, static_cast<int>(pangram.find('o'))},
                                   {0, static_cast<int>(pangram.find('j'))}, {0, static_cast<int>(pangram.find('z'))}};
    typeScreen(delays, mistakes);

    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    // Times: 5 x 50 + 6 x 40 + 32 x 10 = 810; 44 x 1200 / 811 = 65.
    EXPECT_EQ(speedWpm, 65);
    EXPECT_EQ(mistakesTotal, 4);
    EXPECT_EQ(currentRecord.accuracy, 91);  // 100 - 400 / 44
    EXPECT_EQ(KeyStats['t'].count, 0);
    EXPECT_EQ(KeyStats['b'].count, 8);
    EXPECT_EQ(KeyStats['z'].count, 6);
    EXPECT_EQ(KeyStats['o'].count, 0);
    // Grade 8 first, then grade 6, each by code; "z" is the eleventh.
    EXPECT_STREQ(SlowKeys, "bfjmxacgkp");

    goToNextScreen();
    std::vector<std::string> lines = screenLines();
    ASSERT_EQ(lines.size(), 12u);
    for (int i = 0; i < 10; i++) EXPECT_TRUE(isOneOf(lines[i], lineChoicesFor(SlowKeys[i]))) << lines[i];
    // Of the mistyped keys, "j" has its slow line and the blank none; the
    // lowest other code, "o", takes the last line before the limit.
    EXPECT_TRUE(isOneOf(lines[10], lineChoicesFor('o'))) << lines[10];
    EXPECT_EQ(lines[11], pangram);
}

TEST_F(TutorialTest, EqualAveragesGradeEveryKeyOneAndLeaveNoSlowKeys) {
    openStudentAt(0);
    // The clock stands still: every average is 0, the spread 0.
    typeScreenEvenly(0, {{0, 7}});  // a wrong key where "k" is expected
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    for (char key : std::string(" defijkru")) EXPECT_EQ(KeyStats[static_cast<int>(key)].count, 1) << key;
    EXPECT_EQ(speedWpm, 19200);  // 16 x 1200 / 1
    EXPECT_EQ(slowKeyCount, 0);
    EXPECT_STREQ(SlowKeys, "");

    goToNextScreen();
    std::vector<std::string> lines = screenLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(isOneOf(lines[0], lineChoicesFor('k'))) << lines[0];
    EXPECT_TRUE(isOneOf(lines[1], lessonChoices(0))) << lines[1];
}

// A key left waiting past 41 s (its average times 8 is more than 16 bits
// hold) is still the slowest key with the top grade; the rest, 0.2 s each,
// grade 0 beside it.
class LongWait : public TutorialTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(LongWait, LeavesTheKeyTheSlowestWithTheTopGrade) {
    uint32_t wait = GetParam();
    openStudentAt(0);
    ASSERT_EQ(screenLines(), std::vector<std::string>{"fred irked judie"});
    typeScreen([wait](char key) -> uint32_t { return key == 'j' ? wait : 20; });
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    EXPECT_EQ(KeyStats['j'].count, 8);
    for (char key : std::string(" deikru")) EXPECT_EQ(KeyStats[static_cast<int>(key)].count, 0) << key;
    EXPECT_STREQ(SlowKeys, "j");
}

// 42 s, and five minutes (still within the 16 bits a key's time sums in).
INSTANTIATE_TEST_SUITE_P(Hundredths, LongWait, ::testing::Values(4200u, 30000u));

TEST_F(TutorialTest, CapitalsStandOnlyInLessonEightWhateverCameBefore) {
    Settings settings;
    settings.screensPerLesson = 2;
    openStudentAt(7, settings);
    ASSERT_EQ(screenLines(), std::vector<std::string>{"She said: The five boxing wizards jump quickly."});

    // "T" is the one slow key; its sentence then comes in lesson 7.
    typeScreen([](char key) -> uint32_t { return key == 'T' ? 50 : 10; });
    ASSERT_STREQ(SlowKeys, "T");
    pickLesson(6);
    EXPECT_EQ(currentRecord.lesson, 6);

    goToNextScreen();
    EXPECT_EQ(dialogsSeen.back().lesson, "Lesson 7");
    std::vector<std::string> lines = screenLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "tomorrow will be tuesday, the day before thanksgiving");
    EXPECT_EQ(lines[1], "the quick brown fox jumps over the lazy dog.");
    for (const std::string& line : lines) EXPECT_FALSE(hasCapital(line)) << line;
    EXPECT_EQ(KeyStats['T'].present, 0);

    // The record after the last screen carries the lesson chosen.
    typeScreenEvenly(10);
    std::string record = recordsAppended();
    ASSERT_EQ(record.size(), 10u);
    EXPECT_EQ(record.substr(0, 2), std::string("\x06\x00", 2));
}

struct Promotion {
    const char* label;
    uint32_t secondScreenTime;  // hundredths for the 16 keys of screen 2
    const char* message;
    int16_t lessonAfter;
    const char* nextDialogLesson;
};
void PrintTo(const Promotion& p, std::ostream* out) { *out << p.label; }

class PromotionTest : public TutorialTest, public ::testing::WithParamInterface<Promotion> {};

TEST_P(PromotionTest, AppliesTheThresholdToTheAverageAndWritesTheRecord) {
    const Promotion& p = GetParam();
    Settings settings;
    settings.screensPerLesson = 2;
    settings.wpmThreshold = 50;
    openStudentAt(0, settings);
    headless::setCalendarClock(JUNE_1_2001, 0);

    // 13 gaps of 0.2 s and two blanks of 0.4 s: 340 hundredths, 19200 / 341.
    typeScreen(blankSlowest);
    ASSERT_EQ(ScreenSpeeds[1], 56);
    ASSERT_EQ(slowKeyCount, 0);
    goToNextScreen();
    // The second number of the sequence, 18467, picks sentence 2 again.
    ASSERT_EQ(screenLines(), std::vector<std::string>{"fred irked judie"});
    typeScreenIn(p.secondScreenTime);
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);

    // Appended before the results show: lesson 0, the average, 100 %, and
    // the clock 3.6 s (the first key's wait too) and the second screen on.
    int16_t average = currentRecord.speed;
    int32_t seconds = JUNE_1_2001 + static_cast<int32_t>((360 + p.secondScreenTime) / 100);
    EXPECT_EQ(recordsAppended(), recordBytes(0, average, 100, seconds));

    headless::typeChar('\r');
    ASSERT_EQ(DisplayState, STATE_LESSON_RESULTS);
    headless::answerMessageBox(IDOK);
    expectTutorialDialog(IDCANCEL);
    headless::typeChar(27);  // Esc leaves the lesson results too

    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text, p.message);
    EXPECT_EQ(box.caption, "Lesson results");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(box.ownerName, "main");
    EXPECT_EQ(currentRecord.lesson, p.lessonAfter);
    EXPECT_EQ(dialogsSeen.back().lesson, p.nextDialogLesson);
    EXPECT_EQ(dialogsSeen.back().screen, "Screen 1 of 2");
    EXPECT_EQ(headless::beepCount(), 0);
    EXPECT_EQ(DisplayState, STATE_IDLE);  // the dialog was cancelled
}

INSTANTIATE_TEST_SUITE_P(
    Threshold, PromotionTest,
    ::testing::Values(
        // 19200 / 436 = 44; (56 + 44) / 2 = 50, exactly the threshold.
        Promotion{"MetExactly", 435, "Congratulations!  Your speed of 50 wpm promotes you to lesson 2", 1, "Lesson 2"},
        // 19200 / 457 = 42; (56 + 42) / 2 = 49.
        Promotion{"OneShort", 456,
                  "Your speed of 49 wpm is less than the 50 wpm threshold required to progress to the next lesson.", 0,
                  "Lesson 1"}));

TEST_F(TutorialTest, PassingLessonEightGraduatesWithFourBeepsAndEndsTheTutorial) {
    Settings settings;
    settings.screensPerLesson = 2;
    openStudentAt(7, settings);
    // 39 gaps of 0.2 s and 7 blanks of 0.4 s: 56400 / 1061 = 53.
    typeScreen(blankSlowest);
    ASSERT_EQ(ScreenSpeeds[1], 53);
    goToNextScreen();
    typeScreenEvenly(20);  // 46 x 20 = 920: 56400 / 921 = 61
    ASSERT_EQ(ScreenSpeeds[2], 61);
    headless::typeChar(' ');
    ASSERT_EQ(DisplayState, STATE_LESSON_RESULTS);

    int beepsBefore = headless::beepCount();
    headless::answerMessageBox(IDOK);
    headless::typeChar(' ');
    EXPECT_EQ(headless::beepCount() - beepsBefore, 4);
    EXPECT_EQ(klaviotest::messageBoxTexts(),
              std::vector<std::string>{
                  "You have successfully completed the final lesson!\n\nYour speed of 57 wpm graduates you with honors!"});
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_EQ(currentRecord.lesson, 7);
    EXPECT_EQ(practiceText.currentLine, 0);

    // Starting again repeats lesson 8.
    expectTutorialDialog(IDCANCEL);
    headless::chooseCommand(IDM_START_TUTORIAL);
    EXPECT_EQ(dialogsSeen.back().lesson, "Lesson 8");
    EXPECT_EQ(dialogsSeen.back().screen, "Screen 1 of 2");
}

TEST_F(TutorialTest, FailingLessonEightOffersItAgain) {
    Settings settings;
    settings.screensPerLesson = 2;
    openStudentAt(7, settings);
    typeScreen(blankSlowest);
    goToNextScreen();
    typeScreenEvenly(200);  // 46 x 200 = 9200: 56400 / 9201 = 6
    headless::typeChar(' ');

    headless::answerMessageBox(IDOK);
    expectTutorialDialog(IDOK);
    headless::typeChar(' ');
    EXPECT_EQ(klaviotest::messageBoxTexts(),
              std::vector<std::string>{
                  "Your speed of 29 wpm is less than the 30 wpm threshold required to pass the final lesson."});
    EXPECT_EQ(headless::beepCount(), 0);
    EXPECT_EQ(currentRecord.lesson, 7);
    EXPECT_EQ(dialogsSeen.back().lesson, "Lesson 8");
    EXPECT_EQ(dialogsSeen.back().screen, "Screen 1 of 2");
    EXPECT_EQ(DisplayState, STATE_LESSON);
    EXPECT_EQ(screenLines(), std::vector<std::string>{"She said: The five boxing wizards jump quickly."});
    EXPECT_EQ(speedTotal, 0);
}

TEST_F(TutorialTest, EscMidScreenStartsTheLessonAgainWithNothingWritten) {
    Settings settings;
    settings.screensPerLesson = 2;
    openStudentAt(0, settings);
    typeScreenEvenly(20);
    goToNextScreen();
    ASSERT_EQ(screenLines().size(), 8u);
    // Part of screen 2, the last screen: Esc drops the lesson.
    headless::typeText(screenLines()[0].substr(0, 5).c_str());

    expectTutorialDialog(IDOK);
    headless::typeChar(27);
    EXPECT_EQ(dialogsSeen.back().screen, "Screen 1 of 2");
    EXPECT_EQ(screenNumber, 1);
    EXPECT_EQ(speedTotal, 0);
    EXPECT_EQ(correctTotal, 0);
    EXPECT_EQ(slowKeyCount, 0);
    EXPECT_EQ(DisplayState, STATE_LESSON);
    // A first screen again, and nothing in the file.
    EXPECT_EQ(screenLines().size(), 1u);
    typeScreenEvenly(20);
    EXPECT_EQ(studentFile(), fileAtOpen);
}

// Esc drops the lesson: the screens typed before it, fast and with
// mistakes, leave nothing in the record of the two screens typed after it.
TEST_F(TutorialTest, EscMidLessonLeavesNothingOfTheDroppedScreensInTheNextRecord) {
    Settings settings;
    settings.screensPerLesson = 2;
    openStudentAt(0, settings);
    typeScreenEvenly(5, {{0, 1}, {0, 6}});
    goToNextScreen();
    headless::typeChar('#');
    headless::typeText(screenLines()[0].substr(0, 5).c_str());
    ASSERT_GT(mistakesTotal, 0);
    expectTutorialDialog(IDOK);
    headless::typeChar(27);
    ASSERT_EQ(screenNumber, 1);

    auto keysOfScreen = [] {
        size_t keys = 0;
        for (const std::string& line : screenLines()) keys += line.size();
        return static_cast<int16_t>(keys);
    };
    int16_t keys = keysOfScreen();
    typeScreenEvenly(30);
    int16_t first = ScreenSpeeds[1];
    goToNextScreen();
    keys = static_cast<int16_t>(keys + keysOfScreen());
    typeScreenEvenly(40);
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    int16_t second = ScreenSpeeds[2];

    EXPECT_EQ(mistakesTotal, 0);
    EXPECT_EQ(correctTotal, keys);
    EXPECT_EQ(speedTotal, first + second);
    // Lesson, speed and accuracy; the time is the clock's.
    EXPECT_EQ(recordsAppended().substr(0, 6), recordBytes(0, static_cast<int16_t>((first + second) / 2), 100, 0).substr(0, 6));
}

// One mistake among well over a hundred right keys: the lesson's accuracy
// is stored and shown as 99, not as a flawless 100.
TEST_F(TutorialTest, OneMistakeInALongLessonIsNeverAHundredPerCent) {
    Settings settings;
    settings.screensPerLesson = 2;
    openStudentAt(0, settings);
    typeScreenEvenly(20, {{0, 3}});
    goToNextScreen();
    typeScreenEvenly(20);
    ASSERT_EQ(DisplayState, STATE_SCREEN_RESULTS);
    ASSERT_GT(correctTotal, 100);
    ASSERT_EQ(mistakesTotal, 1);
    EXPECT_EQ(currentRecord.accuracy, 99);
    std::string record = recordsAppended();
    ASSERT_EQ(record.size(), 10u);
    EXPECT_EQ(record.substr(4, 2), std::string("\x63\x00", 2));
}

TEST_F(TutorialTest, FewerScreensChosenDuringALessonEndItAfterTheCurrentScreen) {
    openStudentAt(0);
    for (int screen = 1; screen <= 3; screen++) {
        typeScreenEvenly(20);
        goToNextScreen();
    }
    EXPECT_EQ(dialogsSeen.back().screen, "Screen 4 of 6");
    pickScreens(ID_SETTING_FIRST);  // 2 screens, during screen 4
    EXPECT_EQ(studentHeader.screensPerLesson, 2);
    EXPECT_EQ(DisplayState, STATE_LESSON);
    EXPECT_EQ(recordsAppended(), "");

    typeScreenEvenly(20);
    std::string record = recordsAppended();
    ASSERT_EQ(record.size(), 10u);
    int16_t average = static_cast<int16_t>((ScreenSpeeds[1] + ScreenSpeeds[2] + ScreenSpeeds[3] + ScreenSpeeds[4]) / 4);
    EXPECT_EQ(currentRecord.speed, average);
    EXPECT_EQ(record.substr(0, 4), recordBytes(0, average, 0, 0).substr(0, 4));

    headless::typeChar(' ');
    EXPECT_EQ(DisplayState, STATE_LESSON_RESULTS);
    EXPECT_EQ(screenNumber, 4);
}

TEST_F(TutorialTest, StartWithoutAStudentIsRefused) {
    headless::answerMessageBox(IDOK);
    headless::chooseCommand(IDM_START_TUTORIAL);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text, "You must open an existing student file or create a new one first.  Select the FILE menu.");
    EXPECT_EQ(box.caption, "Tutorial mode");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(box.ownerName, "");
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_TRUE(headless::dialogsOpened().empty());
}

TEST_F(TutorialTest, TutorialDialogCancelCloseAndHelp) {
    openStudentAt(0);
    bool openAfterHelp = false;
    headless::onDialog("TutorialDLG", [&](headless::DialogDriver& dialog) {
        headless::answerMessageBox(IDOK);
        dialog.click(ID_TUTORIAL_HELP);
        openAfterHelp = dialog.isOpen();
        dialog.click(IDCANCEL);
    });
    headless::chooseCommand(IDM_START_TUTORIAL);
    EXPECT_TRUE(openAfterHelp);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].ownerName, "TutorialDLG");
    EXPECT_NE(headless::messageBoxes()[0].text.find("The tutorial needs a student file"), std::string::npos);
    EXPECT_EQ(DisplayState, STATE_IDLE);

    headless::onDialog("TutorialDLG", [](headless::DialogDriver& dialog) { dialog.close(); });
    headless::chooseCommand(IDM_START_TUTORIAL);
    EXPECT_EQ(DisplayState, STATE_IDLE);
}

TEST_F(TutorialTest, ADamagedFileKeepsLessonAndScreensInsideTheirTables) {
    Settings settings;
    settings.screensPerLesson = 50;
    openStudentAt(99, settings);
    EXPECT_EQ(dialogsSeen[0].lesson, "Lesson 8");
    EXPECT_EQ(dialogsSeen[0].screen, "Screen 1 of 10");
    EXPECT_TRUE(isOneOf(screenLines()[0], lessonChoices(7)));
}

// Values the program could only get from a damaged file, set in memory:
// the lesson line still comes from a lesson there is, and the lesson ends
// after the last screen ScreenSpeeds holds.
TEST_F(TutorialTest, OutOfRangeSettingsInMemoryStillEndAtTenScreens) {
    openStudentAt(0);
    studentHeader.screensPerLesson = 30000;
    currentRecord.lesson = -5;
    for (int screen = 1; screen < 10; screen++) {
        typeScreenEvenly(5);
        goToNextScreen();
        ASSERT_TRUE(isOneOf(screenLines().back(), lessonChoices(0))) << screen;
    }
    typeScreenEvenly(5);
    EXPECT_EQ(screenNumber, 10);
    EXPECT_EQ(recordsAppended().size(), 10u);
    headless::typeChar(' ');
    EXPECT_EQ(DisplayState, STATE_LESSON_RESULTS);
}
