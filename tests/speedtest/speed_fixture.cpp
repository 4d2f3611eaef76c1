// Shared pieces of the speed-test tests.
#include "resources/controlids.h"
#include "tests/speedtest/speed_fixture.h"

#include <algorithm>

#include <gtest/gtest.h>

// Starts the program for each test and drives it through its menu, dialogs and keyboard, while
// files are written and read directly. A test first writes the style's file, then starts the run,
// which loads the text into practiceText; typeLoadedText takes its keys from there, so it must
// come after the start.
void SpeedTest::SetUp() {
    KlavioTest::SetUp();
    ASSERT_TRUE(headless::startProgram());
}

void SpeedTest::writeText(const std::string& name, const std::string& bytes) {
    klaviotest::writeFileBytes(name, bytes);
}

std::string SpeedTest::readText(const std::string& name) { return klaviotest::readFileBytes(name); }

bool SpeedTest::exists(const std::string& name) { return klaviotest::fileExists(name); }

void SpeedTest::startRealTestFromMenu() {
    headless::onDialog("SpeedDLG", [](headless::DialogDriver& d) { d.click(ID_REAL_TEST); });
    headless::chooseCommand(IDM_SPEED_TEST);
}

std::vector<std::string> SpeedTest::loadedLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < practiceText.lineCount; i++) lines.emplace_back(practiceText.lines[i]);
    return lines;
}

void SpeedTest::typeLoadedText(const std::vector<int>& mistakeAt, uint32_t stepMillis) {
    std::vector<std::string> lines = loadedLines();
    int position = 0;
    bool first = true;
    for (size_t i = 0; i < lines.size(); i++) {
        for (char ch : lines[i]) {
            // Positions run on across lines and leave out Enter. The wrong key is '~', or '^'
            // where '~' is the correct one, so it can never match.
            if (std::find(mistakeAt.begin(), mistakeAt.end(), position) != mistakeAt.end())
                headless::typeChar(ch == '~' ? '^' : '~');
            // The clock moves after the wrong key, so a mistake adds no time.
            if (!first) headless::advanceClock(stepMillis);
            first = false;
            headless::typeChar(static_cast<unsigned char>(ch));
            position++;
        }
        if (i + 1 < lines.size()) headless::typeChar('\r');
    }
}

std::string SpeedTest::lastMessageText() {
    const auto& boxes = headless::messageBoxes();
    return boxes.empty() ? std::string() : boxes.back().text;
}
