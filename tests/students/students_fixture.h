// Shared set-up for the student tests: the program started on the headless
// machine, history files written and read as raw bytes, and the usual
// scripted walks through the New and Open dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/harness.h"
#include "tests/support/klavio_test.h"

using namespace klaviotest;

struct Settings {
    int16_t beeper = 1;
    int16_t statusBar = 1;
    int16_t screensPerLesson = 6;
    int16_t wpmThreshold = 30;
    int16_t gameLevel = 1;
};

struct Record {
    int16_t lesson;
    int16_t speed;
    int16_t accuracy;
    int32_t time;
};

// Little-endian bytes, built by hand so that the tests do not share the
// program's own structures.
std::string headerBytes(const std::string& name, const Settings& settings = {});
std::string recordBytes(const Record& record);
std::string historyBytes(const std::string& name, const Settings& settings, const std::vector<Record>& records);

int16_t int16At(const std::string& bytes, size_t offset);
int32_t int32At(const std::string& bytes, size_t offset);
std::string nameIn(const std::string& bytes);  // the header's name up to its zero (or 31 bytes)

// The history files of the current folder, in directory order.
std::vector<std::string> historyFiles();

const headless::MessageBoxRecord& lastBox();

// Creating or opening a student starts the tutorial: its first dialog is
// cancelled, which leaves the blank idle view.
void cancelTutorialOnStart();

class StudentsTest : public KlavioTest {
protected:
    void SetUp() override;

    // New dialog: types name, presses OK and confirms the name.
    void createStudent(const std::string& name);
    // Open dialog: selects name, presses OK; the "History file" report is answered.
    void openStudent(const std::string& name);
    // The file that New makes first on this machine (process number 4242).
    static constexpr const char* FIRST_NEW_FILE = "@@004242";
};
