// Helpers of the student tests: history files as bytes and the scripted
// New and Open walks.
#include "tests/students/students_fixture.h"

#include "platform/files.h"
#include "resources/controlids.h"
#include "tests/support/student_bytes.h"

std::string headerBytes(const std::string& name, const Settings& settings) {
    return studentHeaderBytes(name, settings.beeper, settings.statusBar, settings.screensPerLesson,
                              settings.wpmThreshold, settings.gameLevel);
}

std::string recordBytes(const Record& record) {
    return lessonRecordBytes(record.lesson, record.speed, record.accuracy, record.time);
}

std::string historyBytes(const std::string& name, const Settings& settings, const std::vector<Record>& records) {
    std::string bytes = headerBytes(name, settings);
    for (const Record& record : records) bytes += recordBytes(record);
    return bytes;
}

// Both bytes pass through uint8_t first, because a plain char of 0x80 or more could sign-extend
// and overwrite the high half. Bytes 2C 01 give 0x012C, which is 300, and FF FF give -1. An offset
// past the end throws from at().
int16_t int16At(const std::string& bytes, size_t offset) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes.at(offset)) |
                                (static_cast<uint8_t>(bytes.at(offset + 1)) << 8));
}

int32_t int32At(const std::string& bytes, size_t offset) {
    uint32_t v = 0;
    // Runs from the highest byte down, shifting the earlier ones up: 10 27 00 00 ends as 0x2710,
    // which is 10000.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(offset + static_cast<size_t>(i)));
    return static_cast<int32_t>(v);
}

std::string nameIn(const std::string& bytes) {
    // The name field starts at byte 10. substr throws when bytes is shorter than that and returns
    // a shorter field when the text ends early.
    std::string field = bytes.substr(10, 31);
    size_t end = field.find('\0');
    return end == std::string::npos ? field : field.substr(0, end);
}

std::vector<std::string> historyFiles() {
    std::vector<std::string> names;
    FindData find;
    if (findFirstFile("@@??????", &find)) {
        // findFirstFile has already filled find with the first match, so the name is stored before
        // the search moves on.
        do names.push_back(find.name);
        while (findNextFile(&find));
        findClose(&find);
    }
    return names;
}

const headless::MessageBoxRecord& lastBox() {
    // Static, so that the returned reference stays valid after the call. With no box shown, a test
    // compares against empty fields instead of calling back() on an empty list.
    static const headless::MessageBoxRecord none{};
    const auto& boxes = headless::messageBoxes();
    return boxes.empty() ? none : boxes.back();
}

void cancelTutorialOnStart() {
    headless::onDialog("TutorialDLG", [](headless::DialogDriver& dialog) { dialog.click(IDCANCEL); });
}

void StudentsTest::SetUp() {
    KlavioTest::SetUp();
    ASSERT_TRUE(headless::startProgram());
}

void StudentsTest::createStudent(const std::string& name) {
    // The script is registered before the command that opens the dialog, and the answer is queued
    // before the OK click that brings up the box.
    headless::onDialog("NewStudentDLG", [name](headless::DialogDriver& dialog) {
        dialog.setText(ID_STUDENT_NAME, name);
        headless::answerMessageBox(IDOK);
        dialog.click(IDOK);
    });
    cancelTutorialOnStart();
    headless::chooseCommand(1050);
}

void StudentsTest::openStudent(const std::string& name) {
    headless::onDialog("OpenDLG", [name](headless::DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, name);
        headless::answerMessageBox(IDOK);
        dialog.click(IDOK);
    });
    cancelTutorialOnStart();
    headless::chooseCommand(1100);
}
