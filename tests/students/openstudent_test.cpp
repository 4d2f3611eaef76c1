// Opening a student: the list, the exact-name search, the settings and the
// last record taken from the file, the open-time promotion and its report,
// saving and appending through the recorded path, and damaged files.
#include <gtest/gtest.h>

#include <ostream>

#include <sys/stat.h>

#include <cstdio>

#include "engine/context.h"
#include "engine/states.h"
#include "resources/controlids.h"
#include "students/studentfile.h"
#include "tests/students/students_fixture.h"

using namespace headless;

namespace {

// Opens students from files written byte by byte into the folder and checks what is taken from
// them, what is shown and what is written back. A test writes its files first, queues the answers
// and dialog scripts next, and then chooses the command, because boxes and dialogs are answered
// while the command runs. What was read lands in the shared studentHeader, currentRecord and
// studentOpen, with the path in StudentFileRef, and saving and appending work from these. Two
// parameterized suites run fixed steps over tables, one for promotion by speed and one for damaged
// files.
class OpenStudentTest : public StudentsTest {};

// The lesson numbers count from 0 as in the file, while the report text counts from 1, so a stored
// lesson 2 reads as lesson 3.
struct Promotion {
    const char* label;
    int16_t lesson, speed, threshold;
    const char* report;
    int16_t lessonAfter;
};
void PrintTo(const Promotion& p, std::ostream* out) { *out << p.label; }

class PromotionTest : public StudentsTest, public ::testing::WithParamInterface<Promotion> {};

TEST_P(PromotionTest, ReportsAndPromotes) {
    const Promotion& p = GetParam();
    // Both switches are off and the screens and game level differ from the usual 6 and 1, so a
    // setting that was not taken from the file shows up in the checks below.
    Settings settings{0, 0, 8, p.threshold, 2};
    // The first record's speed of 99 would earn a promotion by itself; it is there to show that
    // just the last record counts.
    writeFileBytes("@@BOB001", historyBytes("Bob", settings, {{0, 99, 99, 100}, {p.lesson, p.speed, 93, 123456}}));
    openStudent("Bob");

    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(lastBox().text, p.report);
    EXPECT_EQ(lastBox().caption, "History file");
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(lastBox().ownerName, "OpenDLG");
    EXPECT_EQ(+currentRecord.lesson, p.lessonAfter);
    // The tutorial started at once, and a lesson begins with no speed; the
    // speed read is in the report.
    EXPECT_EQ(+currentRecord.speed, 0);
    // Accuracy and time stay as read, although the speed was reset and the lesson may have moved
    // on. The unary plus hands the macro an int value in place of a reference to the field.
    EXPECT_EQ(+currentRecord.accuracy, 93);
    EXPECT_EQ(+currentRecord.time, 123456);
    EXPECT_EQ(studentOpen, 1);
    EXPECT_EQ(+studentHeader.screensPerLesson, 8);
    EXPECT_EQ(+studentHeader.wpmThreshold, p.threshold);
    EXPECT_EQ(+studentHeader.gameLevel, 2);
    EXPECT_FALSE(isBeeperOn());
    EXPECT_FALSE(isStatusBarOn());
    EXPECT_EQ(windowTitle(headless::mainWindow()), "Klavio - Bob");
    EXPECT_TRUE(menuCommandEnabled(3450));
}

// Reaching the threshold is enough: 30 against 30 moves lesson 2 to 3, while 29 stays at 2. Lesson
// 7 is the last, so a speed of 45 there changes the report but not the lesson, and lesson 6 can
// still move to 7.
INSTANTIATE_TEST_SUITE_P(
    Records, PromotionTest,
    ::testing::Values(
        Promotion{"AtTheThreshold", 2, 30, 30,
                  "Your last session was concluded at lesson 3\nYou achieved a speed of 30 words per minute.\n\n"
                  "This speed promotes you to the next lesson!\n\nNow at lesson 4.",
                  3},
        Promotion{"BelowTheThreshold", 2, 29, 30,
                  "Your last session was concluded at lesson 3\nYou achieved a speed of 29 words per minute.\n\n"
                  "Now at lesson 3.",
                  2},
        Promotion{"FinalLessonPassed", 7, 45, 30,
                  "Your last session was concluded at lesson 8\nYou achieved a speed of 45 words per minute.\n\n"
                  "You have already completed the final lesson.\n\nNow at lesson 8.",
                  7},
        Promotion{"SeventhToEighth", 6, 70, 70,
                  "Your last session was concluded at lesson 7\nYou achieved a speed of 70 words per minute.\n\n"
                  "This speed promotes you to the next lesson!\n\nNow at lesson 8.",
                  7}),
    [](const ::testing::TestParamInfo<Promotion>& info) { return std::string(info.param.label); });

TEST_F(OpenStudentTest, HeaderOnlyFileStartsAtLessonOne) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    // These stand for values left over from another student: with no record in the file to replace
    // them, opening has to set them to 0 itself.
    currentRecord.lesson = 5;
    currentRecord.speed = 55;
    openStudent("Bob");

    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"No previous lessons have been saved, starting at lesson 1."});
    EXPECT_EQ(lastBox().caption, "History file");
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(+currentRecord.lesson, 0);
    EXPECT_EQ(+currentRecord.speed, 0);
    EXPECT_EQ(studentOpen, 1);
}

TEST_F(OpenStudentTest, NamesAreFoundExactlyButTestedForUseWithoutCase) {
    writeFileBytes("@@ALI001", headerBytes("Alice"));

    // Opening needs the exact name, the test for a name in use ignores case, and a mere beginning
    // such as Alic matches neither. A search that finds nothing returns 0 and shows no box.
    EXPECT_EQ(loadStudent("alice", nullptr), 0);
    EXPECT_EQ(loadStudent("Alic", nullptr), 0);
    EXPECT_EQ(studentNameInUse("ALICE"), 1);
    EXPECT_EQ(studentNameInUse("Alic"), 0);
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(OpenStudentTest, TwoFilesWithOneNameOpenTheFirstInDirectoryOrder) {
    writeFileBytes("@@BOB001", headerBytes("Bob", {1, 1, 6, 40, 1}));
    writeFileBytes("@@BOB002", headerBytes("Bob", {1, 1, 6, 60, 1}));
    std::vector<std::string> order = historyFiles();
    ASSERT_EQ(order.size(), 2u);
    // The threshold sits at byte 6, after three 16-bit settings. Being 40 in one file and 60 in
    // the other, it tells which of them was opened.
    int16_t firstThreshold = int16At(readFileBytes(order[0]), 6);

    std::vector<std::string> entries;
    onDialog("OpenDLG", [&](DialogDriver& dialog) {
        entries = dialog.listEntries(ID_STUDENT_LIST);
        // The second entry is chosen, yet the first file is the one expected: the choice goes by
        // name, and the first file found with that name wins.
        dialog.selectEntry(ID_STUDENT_LIST, 1);
        answerMessageBox(IDOK);
        dialog.click(IDOK);
    });
    cancelTutorialOnStart();
    chooseCommand(1100);

    EXPECT_EQ(entries, (std::vector<std::string>{"Bob", "Bob"}));
    EXPECT_EQ(+studentHeader.wpmThreshold, firstThreshold);
    std::string path = StudentFileRef.path;
    // Just the end is compared, because the recorded path may carry the folder in front of the
    // file name.
    EXPECT_EQ(path.substr(path.size() - order[0].size()), order[0]);
}

TEST_F(OpenStudentTest, ListsEveryReadableHistoryFileSorted) {
    writeFileBytes("@@CAR001", headerBytes("carol"));
    writeFileBytes("@@ALI001", headerBytes("Alice"));
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    // The files listed are named @@ and six more characters. From here on each entry misses in one
    // way: an empty file, a name of nine characters, one of five, and a folder whose name has the
    // right length.
    writeFileBytes("@@EMPTY1", "");
    writeFileBytes("@@TOOLONG", headerBytes("Nine letters is not ours"));
    writeFileBytes("@@DIR", headerBytes("Too short a name"));
    mkdir((currentFolder() + "/@@FOLD01").c_str(), 0755);

    std::vector<std::string> entries;
    onDialog("OpenDLG", [&](DialogDriver& dialog) {
        entries = dialog.listEntries(ID_STUDENT_LIST);
        EXPECT_EQ(dialog.selectedIndex(ID_STUDENT_LIST), -1);
        dialog.click(IDCANCEL);
    });
    chooseCommand(1100);

    EXPECT_EQ(entries, (std::vector<std::string>{"Alice", "Bob", "carol"}));
}

// A folder of hundreds of students, written in an order the names do not
// sort in: Open and Tidy list every one in the box's order, and names equal
// but for case in the order of their files in the folder.
TEST_F(OpenStudentTest, AFolderOfManyStudentsListsInTheBoxsOrder) {
    constexpr int STUDENTS = 600;
    for (int i = 0; i < STUDENTS; ++i) {
        char file[16], name[16];
        std::snprintf(file, sizeof file, "@@S%05d", i);
        // 7919 and 600 share no factor, so each number from 0 to 599 comes up exactly once but out
        // of order: i = 1 gives 119 and i = 2 gives 238. Padding to three digits makes text order
        // the same as number order.
        std::snprintf(name, sizeof name, "Student %03d", (i * 7919) % STUDENTS);
        writeFileBytes(file, headerBytes(name));
    }
    const std::vector<std::string> sameButCase = {"zoe", "Zoe", "ZOE", "zOe"};
    for (size_t i = 0; i < sameButCase.size(); ++i)
        writeFileBytes("@@ZOE00" + std::to_string(i), headerBytes(sameButCase[i]));

    std::vector<std::string> expected;
    for (int i = 0; i < STUDENTS; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Student %03d", i);
        expected.push_back(name);
    }
    // The four spellings count as equal, so their order is that of the files in the folder, which
    // is asked for here rather than assumed. The last digit of the file name leads back to the
    // spelling written in it.
    for (const std::string& file : historyFiles())
        if (file.rfind("@@ZOE", 0) == 0) expected.push_back(sameButCase[static_cast<size_t>(file.back() - '0')]);

    std::vector<std::string> opened, tidied;
    onDialog("OpenDLG", [&](DialogDriver& dialog) {
        opened = dialog.listEntries(ID_STUDENT_LIST);
        dialog.click(IDCANCEL);
    });
    chooseCommand(1100);
    onDialog("TidyDLG", [&](DialogDriver& dialog) {
        tidied = dialog.listEntries(ID_STUDENT_LIST);
        dialog.click(IDCANCEL);
    });
    chooseCommand(1150);

    EXPECT_EQ(opened, expected);
    EXPECT_EQ(tidied, expected);
    EXPECT_TRUE(messageBoxes().empty());
}

TEST_F(OpenStudentTest, EntryTheListRefusesIsReportedAndTheRestListed) {
    writeFileBytes("@@ALI001", headerBytes("Alice"));
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    // One add is refused with the list box's out-of-space result. The other name must still be
    // listed, which leaves one entry of two.
    failListBoxAdd(LB_ERRSPACE, 1);
    answerMessageBox(IDOK);
    size_t listed = 0;
    onDialog("OpenDLG", [&](DialogDriver& dialog) {
        listed = dialog.listEntries(ID_STUDENT_LIST).size();
        dialog.click(IDCANCEL);
    });
    chooseCommand(1100);

    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"System error creating list box."});
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(lastBox().ownerName, "OpenDLG");
    EXPECT_EQ(listed, 1u);
}

TEST_F(OpenStudentTest, NoSelectionAndVanishedFileAreRefused) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    std::vector<std::string> seen;
    onDialog("OpenDLG", [&](DialogDriver& dialog) {
        answerMessageBox(IDOK);
        dialog.click(IDOK);
        dialog.selectEntry(ID_STUDENT_LIST, "Bob");
        // The file goes after the list was filled, so the entry is still there to choose and the
        // failure comes when the file is looked for.
        std::remove((currentFolder() + "/@@BOB001").c_str());
        answerMessageBox(IDOK);
        dialog.click(IDOK);
        EXPECT_TRUE(dialog.isOpen());
        dialog.click(IDCANCEL);
    });
    chooseCommand(1100);

    EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{"You haven't selected anything.", "Student file not found."}));
    for (const MessageBoxRecord& box : messageBoxes()) {
        EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(box.ownerName, "OpenDLG");
    }
    EXPECT_EQ(studentOpen, 0);
}

TEST_F(OpenStudentTest, DoubleClickOpensLikeOk) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    onDialog("OpenDLG", [](DialogDriver& dialog) {
        // Answers the box that says there are no previous lessons, since the file holds just a
        // header.
        answerMessageBox(IDOK);
        dialog.doubleClickEntry(ID_STUDENT_LIST, 0);
        EXPECT_FALSE(dialog.isOpen());
    });
    cancelTutorialOnStart();
    chooseCommand(1100);

    EXPECT_EQ(studentOpen, 1);
    EXPECT_EQ(windowTitle(headless::mainWindow()), "Klavio - Bob");
}

TEST_F(OpenStudentTest, OpeningAnotherSavesThePreviousHeaderFirst) {
    writeFileBytes("@@BOB001", headerBytes("Bob", {1, 1, 4, 40, 0}));
    writeFileBytes("@@CAR001", headerBytes("Carol", {1, 0, 10, 70, 4}));
    openStudent("Bob");
    // F2 turns the beeper off, which is the header's first setting. Neither this nor the new
    // threshold is saved here; opening Carol must write both to Bob's file before her header
    // replaces his in memory.
    pressKey(VK_F2);
    studentHeader.wpmThreshold = 60;  // as the threshold dialog would

    openStudent("Carol");

    EXPECT_EQ(readFileBytes("@@BOB001"), headerBytes("Bob", {0, 1, 4, 60, 0}));
    EXPECT_EQ(readFileBytes("@@CAR001"), headerBytes("Carol", {1, 0, 10, 70, 4}));
    EXPECT_TRUE(isBeeperOn());
    EXPECT_FALSE(isStatusBarOn());
    EXPECT_EQ(+studentHeader.wpmThreshold, 70);
    EXPECT_EQ(windowTitle(headless::mainWindow()), "Klavio - Carol");
}

TEST_F(OpenStudentTest, ClosingTheWindowSavesTheHeaderInPlace) {
    const std::string records = recordBytes({1, 20, 80, 10}) + recordBytes({2, 25, 85, 20});
    writeFileBytes("@@BOB001", headerBytes("Bob") + records);
    openStudent("Bob");
    pressKey(VK_F3);

    closeWindow(headless::mainWindow());

    // The status bar setting goes from 1 to 0 within the 41 header bytes, and the records behind
    // them must come through byte for byte.
    EXPECT_EQ(readFileBytes("@@BOB001"), headerBytes("Bob", {1, 0, 6, 30, 1}) + records);
}

TEST_F(OpenStudentTest, AppendStampsTheTimeAndAddsTenBytes) {
    const std::string before = headerBytes("Bob") + recordBytes({1, 20, 80, 10});
    writeFileBytes("@@BOB001", before);
    openStudent("Bob");
    // A time of 0 goes in; the append must put the clock's time into both the file and
    // currentRecord.
    currentRecord = {3, 41, 97, 0};
    setCalendarClock(951782400, 250);

    appendLessonRecord();

    EXPECT_EQ(readFileBytes("@@BOB001"), before + recordBytes({3, 41, 97, 951782400}));
    EXPECT_EQ(+currentRecord.time, 951782400);

    // With no student open the call adds nothing, so the file stays just one record longer than it
    // was at the start.
    studentOpen = 0;
    appendLessonRecord();
    EXPECT_EQ(readFileBytes("@@BOB001").size(), before.size() + 10);
}

// The recorded path is what every later access uses: a file removed behind
// the program's back is reported, not made again.
TEST_F(OpenStudentTest, FileRemovedBehindTheProgramsBack) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    openStudent("Bob");
    clearMessageBoxes();
    std::remove((currentFolder() + "/@@BOB001").c_str());

    answerMessageBox(IDOK);
    appendLessonRecord();
    answerMessageBox(IDOK);
    closeWindow(headless::mainWindow());

    ASSERT_EQ(messageBoxes().size(), 2u);
    for (const MessageBoxRecord& box : messageBoxes()) {
        EXPECT_EQ(box.text, "Error writing to history file.");
        EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_FALSE(box.captionGiven);
    }
    // The append names no owner window for its box, while the save on closing gives the main
    // window.
    EXPECT_EQ(messageBoxes()[0].ownerName, "");
    EXPECT_EQ(messageBoxes()[1].ownerName, "main");
    EXPECT_FALSE(fileExists("@@BOB001"));
}

TEST_F(OpenStudentTest, ShortWriteOfTheHeaderIsReported) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    openStudent("Bob");
    clearMessageBoxes();
    // Lets 20 of the header's 41 bytes through. The write succeeds in part, so the number of bytes
    // written has to be checked for the loss to be noticed.
    failShortWrite(1, 20);
    answerMessageBox(IDOK);

    EXPECT_EQ(saveStudentHeader(headless::mainWindow()), 0);
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"Error writing to history file."});
}

// Damaged files: nothing overruns, what the file says is kept unless the
// program cannot work with it (a table index, a divisor), and reading never
// rewrites the file.
struct Damaged {
    const char* label;
    std::string bytes;
    std::string listed;  // the entry the Open list shows
    const char* report;
    // These are the values expected in memory after opening, with the lesson counted from 0 and
    // any promotion already made.
    int16_t screens, threshold, level, lesson;
};
void PrintTo(const Damaged& p, std::ostream* out) { *out << p.label; }

// The earlier record is sound and too slow for a promotion at the thresholds used, so what the
// report says comes from the record given here.
std::string withLastRecord(const Settings& settings, Record record) {
    return historyBytes("Bob", settings, {{0, 10, 50, 1}, record});
}

const char* const NO_LESSONS = "No previous lessons have been saved, starting at lesson 1.";

class DamagedFileTest : public StudentsTest, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedFileTest, OpensSafelyAndLeavesTheFileAlone) {
    const Damaged& d = GetParam();
    writeFileBytes("@@BAD001", d.bytes);
    std::vector<std::string> entries;
    onDialog("OpenDLG", [&](DialogDriver& dialog) {
        entries = dialog.listEntries(ID_STUDENT_LIST);
        dialog.selectEntry(ID_STUDENT_LIST, 0);
        answerMessageBox(IDOK);
        dialog.click(IDOK);
    });
    cancelTutorialOnStart();
    chooseCommand(1100);

    EXPECT_EQ(entries, std::vector<std::string>{d.listed});
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{d.report});
    EXPECT_EQ(+studentHeader.screensPerLesson, d.screens);
    EXPECT_EQ(+studentHeader.wpmThreshold, d.threshold);
    EXPECT_EQ(+studentHeader.gameLevel, d.level);
    EXPECT_EQ(+currentRecord.lesson, d.lesson);
    EXPECT_EQ(std::string(studentHeader.name), d.listed);

    onDialog("HistoryDLG", [](DialogDriver& dialog) {
        dialog.repaint();
        dialog.pressEnter();
    });
    chooseCommand(3450);
    // Corrected values, such as 10 screens for a stored 50, live in memory; neither opening the
    // student nor showing the history may write them back.
    EXPECT_EQ(readFileBytes("@@BAD001"), d.bytes);
}

// The five settings take bytes 0 to 9 and the name bytes 10 to 40. A name of 31 letters fills its
// field with no zero and is cut to 30; a header of 25 bytes still has 15 for the name, enough for
// Bob and its zero. Four stray bytes after the last whole record are passed over. Lessons 9 and -3
// are held to 7 and 0 before the report is made, and screens of 50 and 0 to 10 and 1.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFileTest,
    ::testing::Values(
        Damaged{"NameWithoutTerminator", headerBytes(std::string(31, 'x')), std::string(30, 'x'), NO_LESSONS, 6, 30,
                1, 0},
        Damaged{"HeaderCutShort", headerBytes("Bob", {1, 1, 4, 20, 2}).substr(0, 25), "Bob", NO_LESSONS, 4, 20, 2, 0},
        Damaged{"TrailingPartialRecord",
                withLastRecord({}, {4, 33, 90, 7}) + std::string("\x05\x00\x63\x00", 4), "Bob",
                "Your last session was concluded at lesson 5\nYou achieved a speed of 33 words per minute.\n\n"
                "This speed promotes you to the next lesson!\n\nNow at lesson 6.",
                6, 30, 1, 5},
        Damaged{"LessonAboveRange", withLastRecord({}, {9, 40, 90, 7}), "Bob",
                "Your last session was concluded at lesson 8\nYou achieved a speed of 40 words per minute.\n\n"
                "You have already completed the final lesson.\n\nNow at lesson 8.",
                6, 30, 1, 7},
        Damaged{"LessonBelowRange", withLastRecord({}, {-3, 10, 90, 7}), "Bob",
                "Your last session was concluded at lesson 1\nYou achieved a speed of 10 words per minute.\n\n"
                "Now at lesson 1.",
                6, 30, 1, 0},
        // The game takes its level from its own table; the setting is kept.
        Damaged{"GameLevelAbove", headerBytes("Bob", {1, 1, 6, 30, 7}), "Bob", NO_LESSONS, 6, 30, 7, 0},
        Damaged{"GameLevelBelow", headerBytes("Bob", {1, 1, 6, 30, -1}), "Bob", NO_LESSONS, 6, 30, -1, 0},
        // Screens past the table of screen speeds, or none at all, cannot be worked with.
        Damaged{"ScreensNone", headerBytes("Bob", {1, 1, 0, 30, 1}), "Bob", NO_LESSONS, 1, 30, 1, 0},
        Damaged{"ScreensTooMany", headerBytes("Bob", {1, 1, 50, 30, 1}), "Bob", NO_LESSONS, 10, 30, 1, 0},
        // A threshold is only compared with: any value is the student's own.
        Damaged{"ThresholdZero", headerBytes("Bob", {1, 1, 6, 0, 1}), "Bob", NO_LESSONS, 6, 0, 1, 0},
        Damaged{"ThresholdEighty", headerBytes("Bob", {1, 1, 6, 80, 1}), "Bob", NO_LESSONS, 6, 80, 1, 0},
        Damaged{"ThresholdEightyEarnsNoPromotionAtSeventyFive", withLastRecord({1, 1, 6, 80, 1}, {2, 75, 90, 7}),
                "Bob",
                "Your last session was concluded at lesson 3\nYou achieved a speed of 75 words per minute.\n\n"
                "Now at lesson 3.",
                6, 80, 1, 2},
        // Sound values the dialogs merely do not offer are the student's own.
        Damaged{"OneScreen", headerBytes("Bob", {1, 1, 1, 30, 1}), "Bob", NO_LESSONS, 1, 30, 1, 0},
        Damaged{"UnofferedButSound", headerBytes("Bob", {1, 1, 5, 25, 1}), "Bob", NO_LESSONS, 5, 25, 1, 0}),
    [](const ::testing::TestParamInfo<Damaged>& info) { return std::string(info.param.label); });

// Appending to a damaged file keeps records in step with the header: after
// the last whole record, and never inside a header that was cut short.
TEST_F(OpenStudentTest, AppendAfterDamageKeepsRecordsAligned) {
    const std::string whole = historyBytes("Bob", {}, {{1, 20, 80, 10}, {2, 25, 85, 20}});
    // The length 3 is given because the bytes contain zeros, at which the string would otherwise
    // end. The file is 41 + 20 + 3 = 64 bytes long, and the new record belongs at byte 61, over
    // the stray ones.
    writeFileBytes("@@BOB001", whole + std::string("\x07\x00\x01", 3));
    // 25 bytes is 16 short of a header, so a record added straight behind them would be taken for
    // part of the name.
    writeFileBytes("@@CUT001", headerBytes("Cut", {1, 1, 4, 20, 2}).substr(0, 25));
    setCalendarClock(1000000, 0);

    openStudent("Bob");
    currentRecord = {3, 30, 90, 0};
    appendLessonRecord();
    EXPECT_EQ(readFileBytes("@@BOB001"), whole + recordBytes({3, 30, 90, 1000000}));

    openStudent("Cut");
    currentRecord = {0, 12, 70, 0};
    appendLessonRecord();
    // The header is filled out to its 41 bytes, with the settings it had, and the record follows
    // at byte 41.
    EXPECT_EQ(readFileBytes("@@CUT001"), headerBytes("Cut", {1, 1, 4, 20, 2}) + recordBytes({0, 12, 70, 1000000}));
}

}  // namespace
