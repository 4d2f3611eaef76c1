// Helpers of the tutorial tests: the student's file as bytes, the Tutorial
// dialog, and typing a lesson screen.
#include "tests/tutorial/tutorial_fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "resources/controlids.h"
#include "tests/support/student_bytes.h"

namespace tutorialtest {

// Builds student files, answers dialogs and types lesson screens for the tutorial tests. Opening a
// student writes the file, queues the dialog answers, issues the command and keeps the file's
// bytes as the baseline for finding records appended later. The typing helpers all end in
// typeScreen, which reads the lines from the program's practice text and moves the test clock
// before each key. Dialog handlers must be registered before the key or command that brings their
// dialog up.
std::string headerBytes(const std::string& name, const Settings& settings) {
    return studentHeaderBytes(name, settings.beeper, settings.statusBar, settings.screensPerLesson,
                              settings.wpmThreshold, settings.gameLevel);
}

std::string recordBytes(int16_t lesson, int16_t speed, int16_t accuracy, int32_t time) {
    return lessonRecordBytes(lesson, speed, accuracy, time);
}

std::vector<std::string> screenLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < practiceText.lineCount; i++) lines.emplace_back(practiceText.lines[i]);
    return lines;
}

std::string lowerCase(std::string text) {
    for (char& ch : text)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return text;
}

std::vector<std::string> lineChoicesFor(char key, bool keepCapitals) {
    std::vector<std::string> choices;
    // The cast keeps codes above 127 from turning negative. The key must have a row in the
    // sentence bank, as the index is not checked here.
    int row = static_cast<unsigned char>(key) - FIRST_SENTENCE_CODE;
    for (int j = 0; j < CharSentenceCounts[row]; j++) {
        std::string sentence = CharSentenceBank[row][j];
        choices.push_back(keepCapitals ? sentence : lowerCase(sentence));
    }
    return choices;
}

}  // namespace tutorialtest

using namespace tutorialtest;

void TutorialTest::SetUp() {
    KlavioTest::SetUp();
    ASSERT_TRUE(headless::startProgram());
    headless::pump();
    klaviotest::copyDataFile("klavio.hlp");
}

void TutorialTest::expectTutorialDialog(int button) {
    // The button is captured by value because the handler runs after this function has returned.
    // The texts are read before the click, which may close the dialog.
    headless::onDialog("TutorialDLG", [this, button](headless::DialogDriver& dialog) {
        dialogsSeen.push_back({dialog.caption(), dialog.text(ID_TUTORIAL_LESSON), dialog.text(ID_TUTORIAL_SCREEN),
                               dialog.text(ID_TUTORIAL_LAYOUT)});
        dialog.click(button);
    });
}

void TutorialTest::openStudentAt(int16_t lessonIndex, const Settings& settings) {
    klaviotest::writeFileBytes(STUDENT_FILE,
                               headerBytes("Ann", settings) + recordBytes(lessonIndex, 0, 100, JUNE_1_2001));
    headless::onDialog("OpenDLG", [](headless::DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, "Ann");
        headless::answerMessageBox(IDOK);  // where Ann stands
        dialog.click(IDOK);
    });
    expectTutorialDialog(IDOK);
    headless::chooseCommand(IDM_OPEN);
    // Taken once the open is complete, so recordsAppended counts only what is written after it.
    fileAtOpen = studentFile();
    ASSERT_EQ(DisplayState, STATE_LESSON);
    // Forgets the boxes shown while opening, so a test counts only its own.
    headless::clearMessageBoxes();
}

void TutorialTest::typeScreen(const Delays& delays, const std::vector<Place>& mistakes) {
    // Copied before the first key, so what is typed does not depend on changes to practiceText
    // along the way.
    std::vector<std::string> lines = screenLines();
    for (size_t line = 0; line < lines.size(); line++) {
        for (size_t column = 0; column < lines[line].size(); column++) {
            char key = lines[line][column];
            bool wrong = std::any_of(mistakes.begin(), mistakes.end(), [&](const Place& p) {
                return p.line == static_cast<int>(line) && p.column == static_cast<int>(column);
            });
            // Turns hundredths into milliseconds: 20 becomes 200. The clock moves once per
            // expected key, so a wrong key and its correction share one moment, and Enter adds no
            // time.
            headless::advanceClock(delays(key) * 10);
            // The wrong key must differ from the expected one, hence '~' where '#' is due.
            if (wrong) headless::typeChar(key == '#' ? '~' : '#');
            headless::typeChar(static_cast<unsigned char>(key));
        }
        if (line + 1 < lines.size()) headless::typeChar('\r');
    }
}

void TutorialTest::typeScreenEvenly(uint32_t hundredths, const std::vector<Place>& mistakes) {
    typeScreen([hundredths](char) { return hundredths; }, mistakes);
}

void TutorialTest::typeScreenIn(uint32_t hundredths) {
    size_t keys = 0;
    for (const std::string& line : screenLines()) keys += line.size();
    // With fewer than two keys there would be no gap to divide the time by.
    ASSERT_GE(keys, 2u);
    // For 5 keys in 103 hundredths there are 4 gaps of 25: the delays are 0, 25, 25, 25 and 28,
    // which add up to 103.
    uint32_t gaps = static_cast<uint32_t>(keys - 1);
    uint32_t typed = 0;
    typeScreen([&](char) {
        // The first key's wait is not counted; the rest share the time, the
        // last taking what the even shares leave.
        uint32_t delay = typed == 0 ? 0 : typed < gaps ? hundredths / gaps : hundredths - hundredths / gaps * (gaps - 1);
        // Counts the calls, which works because typeScreen asks for a delay exactly once per key,
        // in typing order.
        typed++;
        return delay;
    });
}

void TutorialTest::goToNextScreen() {
    expectTutorialDialog(IDOK);
    headless::typeChar(' ');
}

std::string TutorialTest::studentFile() const { return klaviotest::readFileBytes(STUDENT_FILE); }

std::string TutorialTest::recordsAppended() const {
    std::string now = studentFile();
    // Assumes the bytes present at the open still lead the file; a file that has not grown gives
    // an empty string.
    return now.size() > fileAtOpen.size() ? now.substr(fileAtOpen.size()) : std::string();
}
