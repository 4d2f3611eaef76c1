// The New dialog: the file it writes byte for byte, the name rules, the
// settings a new student inherits, and what is left when creation fails.
#include <gtest/gtest.h>

#include <ostream>

#include "resources/controlids.h"
#include "students/studentfile.h"
#include "tests/students/students_fixture.h"

using namespace headless;

namespace {

class NewStudentTest : public StudentsTest {};

TEST_F(NewStudentTest, WritesExactlyTheHeaderAndOpensTheStudent) {
    createStudent("Alice");

    EXPECT_EQ(historyFiles(), std::vector<std::string>{FIRST_NEW_FILE});
    EXPECT_EQ(readFileBytes(FIRST_NEW_FILE), headerBytes("Alice", {1, 1, 6, 30, 1}));
    EXPECT_EQ(studentOpen, 1);
    EXPECT_EQ(+currentRecord.lesson, 0);
    EXPECT_EQ(+currentRecord.speed, 0);
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio - Alice");
    EXPECT_TRUE(menuCommandEnabled(3352));
    EXPECT_TRUE(menuCommandEnabled(3450));
    EXPECT_TRUE(menuCommandEnabled(3500));

    ASSERT_EQ(messageBoxes().size(), 1u);
    const MessageBoxRecord& confirm = messageBoxes()[0];
    EXPECT_EQ(confirm.text, "Alice");
    EXPECT_EQ(confirm.caption, "Confirm new name");
    EXPECT_EQ(confirm.flags, MB_OKCANCEL);
    EXPECT_EQ(confirm.ownerName, "NewStudentDLG");
}

TEST_F(NewStudentTest, InheritsTheSettingsOfTheStudentOpenBefore) {
    writeFileBytes("@@BOB001", historyBytes("Bob", {1, 1, 10, 50, 3}, {{2, 44, 90, 1000}, {3, 48, 92, 2000}}));
    std::string bobRecords = readFileBytes("@@BOB001").substr(41);
    openStudent("Bob");
    pressKey(VK_F2);  // Beeper off: saved into Bob's header and inherited by Carol

    createStudent("Carol");

    EXPECT_EQ(readFileBytes(FIRST_NEW_FILE), headerBytes("Carol", {0, 1, 10, 50, 3}));
    std::string bob = readFileBytes("@@BOB001");
    EXPECT_EQ(bob.substr(0, 41), headerBytes("Bob", {0, 1, 10, 50, 3}));
    EXPECT_EQ(bob.substr(41), bobRecords);
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio - Carol");
    EXPECT_EQ(+currentRecord.lesson, 0);
}

struct RefusedName {
    const char* label;
    std::string existing;  // name held by a file already there, or empty
    std::string typed;
    const char* warning;   // null: accepted
};
void PrintTo(const RefusedName& p, std::ostream* out) { *out << p.label; }

class NameRulesTest : public StudentsTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(NameRulesTest, AppliesTheRule) {
    const RefusedName& rule = GetParam();
    if (!rule.existing.empty()) writeFileBytes("@@OLD001", headerBytes(rule.existing));
    bool stillOpen = false;
    onDialog("NewStudentDLG", [&](DialogDriver& dialog) {
        dialog.setText(ID_STUDENT_NAME, rule.typed);
        answerMessageBox(IDOK);  // the confirmation, or the warning
        dialog.click(IDOK);
        stillOpen = dialog.isOpen();
        if (stillOpen) dialog.click(IDCANCEL);
    });
    cancelTutorialOnStart();
    chooseCommand(1050);

    if (!rule.warning) {
        EXPECT_FALSE(stillOpen);
        EXPECT_EQ(nameIn(readFileBytes(FIRST_NEW_FILE)), rule.typed);
        EXPECT_EQ(studentOpen, 1);
        return;
    }
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(fileExists(FIRST_NEW_FILE));
    EXPECT_EQ(studentOpen, 0);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(lastBox().text, rule.warning);
    EXPECT_FALSE(lastBox().captionGiven);
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(lastBox().ownerName, "NewStudentDLG");
}

const std::string THIRTY(30, 'n');
INSTANTIATE_TEST_SUITE_P(
    Names, NameRulesTest,
    ::testing::Values(
        RefusedName{"ThirtyCharacters", "", THIRTY, nullptr},
        RefusedName{"ThirtyOneCharacters", "", THIRTY + "n",
                    "That name is too long, please enter a name less than 30 characters."},
        RefusedName{"Empty", "", "", "That's not a valid name."},
        RefusedName{"SameName", "Bob", "Bob", "That name is already in use."},
        RefusedName{"OtherCase", "Bob", "bOB", "That name is already in use."},
        // Only A-Z fold: an accented capital is another letter than its small form.
        RefusedName{"AccentedCaseIsDistinct", "\xC9ric", "\xE9ric", nullptr},
        RefusedName{"PunctuationIsData", "", "100% %s&%d 'x'", nullptr}),
    [](const ::testing::TestParamInfo<RefusedName>& info) { return std::string(info.param.label); });

TEST_F(NewStudentTest, PunctuationIsShownAndStoredAsTyped) {
    createStudent("100% %s&%d");

    EXPECT_EQ(readFileBytes(FIRST_NEW_FILE), headerBytes("100% %s&%d"));
    EXPECT_EQ(messageBoxes().at(0).text, "100% %s&%d");
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio - 100% %s&%d");
}

TEST_F(NewStudentTest, AnyOkClosesTheOpenStudentAfterSavingIt) {
    writeFileBytes("@@BOB001", headerBytes("Bob", {1, 1, 6, 30, 1}));
    openStudent("Bob");
    pressKey(VK_F3);  // Status bar off
    clearMessageBoxes();

    onDialog("NewStudentDLG", [](DialogDriver& dialog) {
        answerMessageBox(IDOK);
        dialog.click(IDOK);  // empty name
        dialog.click(IDCANCEL);
    });
    chooseCommand(1050);

    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"That's not a valid name."});
    EXPECT_EQ(readFileBytes("@@BOB001"), headerBytes("Bob", {1, 0, 6, 30, 1}));
    EXPECT_EQ(studentOpen, 0);
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio");
    EXPECT_FALSE(menuCommandEnabled(3450));
}

TEST_F(NewStudentTest, CancelledConfirmationCreatesNothing) {
    onDialog("NewStudentDLG", [](DialogDriver& dialog) {
        dialog.setText(ID_STUDENT_NAME, "Dora");
        answerMessageBox(IDCANCEL);
        dialog.click(IDOK);
        EXPECT_TRUE(dialog.isOpen());
        dialog.click(IDCANCEL);
    });
    chooseCommand(1050);

    EXPECT_TRUE(historyFiles().empty());
    EXPECT_EQ(studentOpen, 0);
}

TEST_F(NewStudentTest, NoUniqueNameLeft) {
    // mktemp's choices for process 4242: the digits, then a..z in the first place.
    writeFileBytes("@@004242", headerBytes("Taken"));
    for (char letter = 'a'; letter <= 'z'; ++letter)
        writeFileBytes(std::string("@@") + letter + "04242", headerBytes(std::string("T") + letter));
    onDialog("NewStudentDLG", [](DialogDriver& dialog) {
        dialog.setText(ID_STUDENT_NAME, "Zed");
        answerMessageBox(IDOK);
        answerMessageBox(IDOK);
        dialog.click(IDOK);
        dialog.click(IDCANCEL);
    });
    chooseCommand(1050);

    EXPECT_EQ(lastBox().text, "System error creating new file name.");
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(historyFiles().size(), 27u);
    EXPECT_EQ(studentOpen, 0);
}

// A file that cannot be made must neither leave a student open whose
// lessons are lost nor let the new header land in the previous student's file.
TEST_F(NewStudentTest, FileThatCannotBeCreatedOpensNoStudent) {
    const std::string bob = headerBytes("Bob", {1, 1, 6, 30, 1}) + recordBytes({1, 20, 90, 5});
    writeFileBytes("@@BOB001", bob);
    openStudent("Bob");
    clearMessageBoxes();
    failOpen(FIRST_NEW_FILE);

    onDialog("NewStudentDLG", [](DialogDriver& dialog) {
        dialog.setText(ID_STUDENT_NAME, "Zed");
        answerMessageBox(IDOK);
        answerMessageBox(IDOK);
        dialog.click(IDOK);
        EXPECT_TRUE(dialog.isOpen());
        dialog.click(IDCANCEL);
    });
    chooseCommand(1050);

    EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{"Zed", "Error writing to history file."}));
    EXPECT_EQ(lastBox().ownerName, "NewStudentDLG");
    EXPECT_FALSE(fileExists(FIRST_NEW_FILE));
    EXPECT_EQ(readFileBytes("@@BOB001"), bob);
    EXPECT_EQ(studentOpen, 0);
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio");
}

TEST_F(NewStudentTest, HeaderThatCannotBeWrittenLeavesNoFileBehind) {
    failWrite(1);
    onDialog("NewStudentDLG", [](DialogDriver& dialog) {
        dialog.setText(ID_STUDENT_NAME, "Zed");
        answerMessageBox(IDOK);
        answerMessageBox(IDOK);
        dialog.click(IDOK);
        EXPECT_TRUE(dialog.isOpen());
        dialog.click(IDCANCEL);
    });
    chooseCommand(1050);

    EXPECT_EQ(lastBox().text, "Error writing to history file.");
    EXPECT_TRUE(historyFiles().empty());
    EXPECT_EQ(studentOpen, 0);
    EXPECT_FALSE(menuCommandEnabled(3450));
}

}  // namespace

namespace {

// Another copy of the program in the same folder makes "Bob" while this one
// asks the user to confirm the name: once this file holds the name, the
// second look finds the other file, so only one Bob is kept and the other
// copy's file is left exactly as it made it.
TEST_F(NewStudentTest, AnotherCopyTakingTheNameMeanwhileLeavesOneStudent) {
    const std::string theirs = headerBytes("Bob");
    onDialog("NewStudentDLG", [&theirs](DialogDriver& dialog) {
        dialog.setText(ID_STUDENT_NAME, "Bob");
        whenMessageBox([&theirs] { writeFileBytes("@@OTHER1", theirs); });
        answerMessageBox(IDOK);  // the confirmation
        answerMessageBox(IDOK);  // the refusal
        dialog.click(IDOK);
        EXPECT_TRUE(dialog.isOpen());
        dialog.click(IDCANCEL);
    });
    chooseCommand(1050);

    EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{"Bob", "That name is already in use."}));
    EXPECT_EQ(historyFiles(), std::vector<std::string>{"@@OTHER1"});
    EXPECT_EQ(readFileBytes("@@OTHER1"), theirs);
    EXPECT_EQ(studentOpen, 0);
}

}  // namespace
