// The Tidy dialog: renaming and deleting students, the open student among
// them, the list kept in step with the files, and failures that change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "engine/states.h"
#include "resources/controlids.h"
#include "students/studentfile.h"
#include "tests/students/students_fixture.h"

using namespace headless;

namespace {

class TidyTest : public StudentsTest {
protected:
    // Runs the Tidy dialog: script acts, then Done is pressed.
    void tidy(std::function<void(DialogDriver&)> script) {
        // The script has to be registered before the command opens the dialog. It is guarded by
        // isOpen because the caller's script may already have closed the dialog; Done carries the
        // id IDCANCEL.
        onDialog("TidyDLG", [script](DialogDriver& dialog) {
            script(dialog);
            if (dialog.isOpen()) dialog.click(IDCANCEL);
        });
        chooseCommand(1150);
    }
    // Selects from, presses Rename and types to in the Change Student Name dialog.
    static void rename(DialogDriver& tidyDialog, const std::string& from, const std::string& to,
                       std::string* oldNameText = nullptr) {
        tidyDialog.selectEntry(ID_STUDENT_LIST, from);
        onDialog("RenameDLG", [to, oldNameText](DialogDriver& dialog) {
            // Read before anything is typed, and only for callers that passed a string to receive
            // it.
            if (oldNameText) *oldNameText = dialog.text(ID_OLD_NAME);
            dialog.setText(ID_STUDENT_NAME, to);
            dialog.click(IDOK);
            // A refused name leaves the dialog open after OK. Cancelling it here ends the dialog,
            // so that the click on Rename below can return to the Tidy script.
            if (dialog.isOpen()) dialog.click(IDCANCEL);
        });
        tidyDialog.click(ID_TIDY_RENAME);
    }
};

struct NoFiles {
    uint16_t command;
    const char* dialog;
};
// Lets GoogleTest name the parameter in its messages instead of dumping the bytes of the struct.
void PrintTo(const NoFiles& p, std::ostream* out) { *out << p.dialog; }
class NoFilesTest : public StudentsTest, public ::testing::WithParamInterface<NoFiles> {};

// No script is registered: a dialog that stayed open would fail the test.
TEST_P(NoFilesTest, SaysSoAndCloses) {
    answerMessageBox(IDOK);
    chooseCommand(GetParam().command);

    EXPECT_EQ(dialogsOpened(), std::vector<std::string>{GetParam().dialog});
    EXPECT_EQ(activeDialog(), nullptr);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(lastBox().text, "There are no existing history files to open.  Select NEW to create one.");
    EXPECT_EQ(lastBox().caption, "Open File");
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONSTOP);
    // The box belongs to the dialog being opened, so the parameter's dialog name also serves as
    // the expected owner.
    EXPECT_EQ(lastBox().ownerName, GetParam().dialog);
}
INSTANTIATE_TEST_SUITE_P(Dialogs, NoFilesTest,
                         ::testing::Values(NoFiles{1100, "OpenDLG"}, NoFiles{1150, "TidyDLG"}),
                         [](const ::testing::TestParamInfo<NoFiles>& info) { return std::string(info.param.dialog); });

// The name check ignores case and also counts the student's own file: "BOB" collides with the
// "Bob" it would replace. The refusal is the only box, so no confirmation was asked, and the file
// must stay the same byte for byte.
TEST_F(TidyTest, RenamingToAnotherCaseOfTheSameNameIsRefused) {
    const std::string bob = headerBytes("Bob");
    writeFileBytes("@@BOB001", bob);
    answerMessageBox(IDOK);
    tidy([](DialogDriver& dialog) { rename(dialog, "Bob", "BOB"); });

    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"That name is already in use."});
    EXPECT_EQ(lastBox().ownerName, "RenameDLG");
    EXPECT_EQ(readFileBytes("@@BOB001"), bob);
}

TEST_F(TidyTest, RenamingTheOpenStudent) {
    const std::string records = recordBytes({1, 20, 80, 10});
    writeFileBytes("@@BOB001", headerBytes("Bob", {1, 1, 4, 40, 2}) + records);
    writeFileBytes("@@CAR001", headerBytes("Carol"));
    openStudent("Bob");
    // Memory now holds 70 while the file still holds 40. The two values show below which copy each
    // write came from.
    studentHeader.wpmThreshold = 70;  // a setting changed since the file was read

    std::string oldNameText;
    std::vector<std::string> entries;
    answerMessageBox(IDOK);  // the new name confirmed
    tidy([&](DialogDriver& dialog) {
        rename(dialog, "Bob", "Robert", &oldNameText);
        entries = dialog.listEntries(ID_STUDENT_LIST);
    });

    EXPECT_EQ(oldNameText, "Old name: Bob");
    // The renamed entry also moves to its sorted place: Bob stood before Carol, Robert comes after
    // her.
    EXPECT_EQ(entries, (std::vector<std::string>{"Carol", "Robert"}));
    // The file keeps the settings it held; only the name changes.
    EXPECT_EQ(readFileBytes("@@BOB001"), headerBytes("Robert", {1, 1, 4, 40, 2}) + records);
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio - Robert");
    EXPECT_EQ(std::string(studentHeader.name), "Robert");

    // Closing the window writes the header in memory, so the threshold in the file goes from 40 to
    // 70. The name in memory must have followed the rename, or this write would bring back "Bob".
    closeWindow(mainWindow());
    EXPECT_EQ(readFileBytes("@@BOB001"), headerBytes("Robert", {1, 1, 4, 70, 2}) + records);
}

TEST_F(TidyTest, RenamingAnotherStudentLeavesTheOpenOneAlone) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    writeFileBytes("@@CAR001", headerBytes("Carol"));
    openStudent("Bob");
    answerMessageBox(IDOK);
    // The percent sign and the quotes must reach the file unchanged. Only Carol's file is renamed,
    // so the title and the file of the open student keep "Bob".
    tidy([](DialogDriver& dialog) { rename(dialog, "Carol", "50% 'C'"); });

    EXPECT_EQ(readFileBytes("@@CAR001"), headerBytes("50% 'C'"));
    EXPECT_EQ(readFileBytes("@@BOB001"), headerBytes("Bob"));
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio - Bob");
}

TEST_F(TidyTest, FailedRenameWriteIsReportedAndKeepsTheOldName) {
    const std::string bob = headerBytes("Bob");
    writeFileBytes("@@BOB001", bob);
    openStudent("Bob");
    // Drops the boxes recorded while opening Bob, so that the exact list of texts below covers the
    // rename alone.
    clearMessageBoxes();
    std::vector<std::string> entries;
    answerMessageBox(IDOK);  // confirmation
    answerMessageBox(IDOK);  // the write error
    tidy([&](DialogDriver& dialog) {
        // Armed just before the rename, so that the failure meets the rename's own write and not
        // an earlier one.
        failWrite(1);
        rename(dialog, "Bob", "Robert");
        entries = dialog.listEntries(ID_STUDENT_LIST);
    });

    // The confirmation box has the new name as its whole text, so "Robert" comes first and the
    // error second. The error belongs to the Tidy dialog, not to the Rename dialog.
    EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{"Robert", "Error writing to history file."}));
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(lastBox().ownerName, "TidyDLG");
    EXPECT_EQ(entries, std::vector<std::string>{"Bob"});
    EXPECT_EQ(readFileBytes("@@BOB001"), bob);
    // The title and the header in memory may change only after the write has succeeded; otherwise
    // they would disagree with the file, which still says "Bob".
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio - Bob");
    EXPECT_EQ(std::string(studentHeader.name), "Bob");
}

// The search reads each file; the one renamed is then opened for writing,
// and a file that will not open so is said, not passed over in silence.
TEST_F(TidyTest, AFileThatCannotBeOpenedForWritingIsReported) {
    const std::string bob = headerBytes("Bob") + recordBytes({1, 20, 80, 10});
    writeFileBytes("@@BOB001", bob);
    std::vector<std::string> entries;
    answerMessageBox(IDOK);  // confirmation
    answerMessageBox(IDOK);  // the write error
    tidy([&](DialogDriver& dialog) {
        // Armed inside the script, once the dialog is up, so that the reads that fill the list are
        // not counted. The third open is then the one for writing.
        failOpen("@@BOB001", 3);  // after the search's read and the name check's
        rename(dialog, "Bob", "Robert");
        entries = dialog.listEntries(ID_STUDENT_LIST);
    });

    EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{"Robert", "Error writing to history file."}));
    EXPECT_EQ(lastBox().ownerName, "TidyDLG");
    EXPECT_EQ(entries, std::vector<std::string>{"Bob"});
    EXPECT_EQ(readFileBytes("@@BOB001"), bob);
}

TEST_F(TidyTest, DeletingTheOpenStudent) {
    writeFileBytes("@@BOB001", headerBytes("Bob") + recordBytes({1, 20, 80, 10}));
    writeFileBytes("@@CAR001", headerBytes("Carol"));
    openStudent("Bob");
    chooseCommand(3351);  // a finger placement view, left for the idle view
    // Makes sure that the program really left the idle view; without this, the STATE_IDLE check
    // after the deletion could pass with nothing having happened.
    ASSERT_EQ(DisplayState, STATE_FINGERS_HOME);
    clearMessageBoxes();

    std::vector<std::string> entries;
    answerMessageBox(IDOK);
    tidy([&](DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, "Bob");
        dialog.click(ID_TIDY_DELETE);
        entries = dialog.listEntries(ID_STUDENT_LIST);
    });

    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(lastBox().text, "About to delete Bob's history file.\nAre you sure?");
    EXPECT_EQ(lastBox().caption, "Delete file");
    EXPECT_EQ(lastBox().flags, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(lastBox().ownerName, "TidyDLG");
    EXPECT_FALSE(fileExists("@@BOB001"));
    EXPECT_EQ(entries, std::vector<std::string>{"Carol"});
    // Deleting the open student's file must also close the student: the flag, the view and the
    // title all go back to their state with no one open.
    EXPECT_EQ(studentOpen, 0);
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio");
    EXPECT_FALSE(menuCommandEnabled(3450));
    EXPECT_FALSE(menuCommandEnabled(3500));
    // Command 3351, next to this one, was chosen above while Bob was open; with no student open,
    // the menu must refuse its neighbour.
    EXPECT_FALSE(menuCommandEnabled(3352));
}

TEST_F(TidyTest, CancelledDeletionKeepsFileAndEntry) {
    const std::string bob = headerBytes("Bob");
    writeFileBytes("@@BOB001", bob);
    std::vector<std::string> entries;
    // The only box is the question. Answering Cancel must end the deletion before the file or the
    // list is touched.
    answerMessageBox(IDCANCEL);
    tidy([&](DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, "Bob");
        dialog.click(ID_TIDY_DELETE);
        entries = dialog.listEntries(ID_STUDENT_LIST);
    });

    EXPECT_EQ(readFileBytes("@@BOB001"), bob);
    EXPECT_EQ(entries, std::vector<std::string>{"Bob"});
}

TEST_F(TidyTest, FailedDeletionIsReportedAndKeepsTheEntry) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    openStudent("Bob");
    clearMessageBoxes();
    failDelete("@@BOB001");
    std::vector<std::string> entries;
    // Answers are used in the order they are queued, so the question takes the first and the error
    // report the second.
    answerMessageBox(IDOK);  // the question
    answerMessageBox(IDOK);  // the failure
    tidy([&](DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, "Bob");
        dialog.click(ID_TIDY_DELETE);
        entries = dialog.listEntries(ID_STUDENT_LIST);
    });

    ASSERT_EQ(messageBoxes().size(), 2u);
    EXPECT_EQ(lastBox().text, "Error deleting history file.");
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(lastBox().ownerName, "TidyDLG");
    EXPECT_TRUE(fileExists("@@BOB001"));
    EXPECT_EQ(entries, std::vector<std::string>{"Bob"});
    // The student may be closed only once the file is gone. After a failed deletion Bob is still
    // open, with his name in the title and in the list.
    EXPECT_EQ(studentOpen, 1);
    EXPECT_EQ(windowTitle(mainWindow()), "Klavio - Bob");
}

// With two files of one name, each is offered; the list loses exactly the
// entries whose files went, whichever of the equal entries was selected.
// Each file holding the name is offered in turn until one is renamed: the
// search then looks for the new name, which no other file holds.
TEST_F(TidyTest, RenamingANameHeldByTwoFiles) {
    for (bool cancelFirst : {false, true}) {
        SCOPED_TRACE(cancelFirst ? "the first offer cancelled" : "the first offer taken");
        // Both passes share one test and so one SetUp; the files of the first pass must go before
        // the second writes its own. The names are gathered in full before the first removal, so
        // the directory search is over by then.
        for (const std::string& name : historyFiles()) std::remove(name.c_str());
        // The two Bob files differ only in their threshold, 40 and 60, which tells them apart
        // after the rename.
        writeFileBytes("@@BOB001", headerBytes("Bob", {1, 1, 6, 40, 1}));
        writeFileBytes("@@BOB002", headerBytes("Bob", {1, 1, 6, 60, 1}));
        writeFileBytes("@@CAR001", headerBytes("Carol"));
        int offers = 0;
        std::vector<std::string> entries;
        // The type is spelled out because the script registers itself again, which a lambda
        // declared with auto cannot do. It captures locals by reference, which holds because tidy
        // returns before the pass ends.
        DialogScript offer = [&](DialogDriver& rename) {
            ++offers;
            EXPECT_EQ(rename.text(ID_OLD_NAME), "Old name: Bob");
            if (cancelFirst && offers == 1) {
                // Registered before the cancel, since the dialog for the second file opens as soon
                // as this one is given up.
                onDialog("RenameDLG", offer);  // the other file comes next
                rename.click(IDCANCEL);
                return;
            }
            rename.setText(ID_STUDENT_NAME, "Robert");
            // Queued only on the path that presses OK. A cancelled offer asks nothing, and an
            // answer queued for it would be left over.
            answerMessageBox(IDOK);  // the new name confirmed
            rename.click(IDOK);
        };
        tidy([&](DialogDriver& dialog) {
            dialog.selectEntry(ID_STUDENT_LIST, "Bob");
            onDialog("RenameDLG", offer);
            dialog.click(ID_TIDY_RENAME);
            entries = dialog.listEntries(ID_STUDENT_LIST);
        });
        EXPECT_EQ(offers, cancelFirst ? 2 : 1);
        // Which file is offered first is left open. Each is compared with its own settings under
        // the new name, and exactly one of the two must match.
        bool firstRenamed = readFileBytes("@@BOB001") == headerBytes("Robert", {1, 1, 6, 40, 1});
        bool secondRenamed = readFileBytes("@@BOB002") == headerBytes("Robert", {1, 1, 6, 60, 1});
        EXPECT_NE(firstRenamed, secondRenamed);
        // The file that was not renamed must still hold its old bytes: if the one with 40 became
        // Robert, the one with 60 is still Bob.
        EXPECT_EQ(readFileBytes(firstRenamed ? "@@BOB002" : "@@BOB001"),
                  firstRenamed ? headerBytes("Bob", {1, 1, 6, 60, 1}) : headerBytes("Bob", {1, 1, 6, 40, 1}));
        // Three files give three entries: one of the two Bobs became Robert and the other stays.
        EXPECT_EQ(entries, (std::vector<std::string>{"Bob", "Carol", "Robert"}));
    }
}

TEST_F(TidyTest, DeletingEveryFileOfADuplicatedName) {
    writeFileBytes("@@BOB001", headerBytes("Bob", {1, 1, 6, 40, 1}));
    writeFileBytes("@@BOB002", headerBytes("Bob", {1, 1, 6, 60, 1}));
    writeFileBytes("@@CAR001", headerBytes("Carol"));
    std::vector<std::string> entries;
    // One answer for each file of the name, as every file gets its own question.
    answerMessageBox(IDOK);
    answerMessageBox(IDOK);
    tidy([&](DialogDriver& dialog) {
        // Selected by index, because the name fits two entries. The sorted list is Bob, Bob,
        // Carol, so 1 is the second Bob.
        dialog.selectEntry(ID_STUDENT_LIST, 1);
        dialog.click(ID_TIDY_DELETE);
        entries = dialog.listEntries(ID_STUDENT_LIST);
    });

    EXPECT_EQ(messageBoxes().size(), 2u);
    EXPECT_EQ(historyFiles(), std::vector<std::string>{"@@CAR001"});
    EXPECT_EQ(entries, std::vector<std::string>{"Carol"});
}

TEST_F(TidyTest, DeletingOneOfTwoFilesOfADuplicatedName) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    writeFileBytes("@@BOB002", headerBytes("Bob"));
    writeFileBytes("@@CAR001", headerBytes("Carol"));
    std::vector<std::string> entries;
    // The first file offered is kept and the second deleted, so a refusal must not stop the search
    // for further files of the name.
    answerMessageBox(IDCANCEL);
    answerMessageBox(IDOK);
    tidy([&](DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, 1);
        dialog.click(ID_TIDY_DELETE);
        entries = dialog.listEntries(ID_STUDENT_LIST);
    });

    // Only the count is checked, because the test does not fix which Bob file is offered first.
    // What remains is one Bob file and Carol's, and the list must show the same two.
    EXPECT_EQ(historyFiles().size(), 2u);
    EXPECT_EQ(entries, (std::vector<std::string>{"Bob", "Carol"}));
}

struct Unselected {
    const char* label;
    int button;
};
void PrintTo(const Unselected& p, std::ostream* out) { *out << p.label; }
// Derives from TidyTest to use its tidy helper, and adds the button as the parameter.
class TidyUnselectedTest : public TidyTest, public ::testing::WithParamInterface<Unselected> {};

TEST_P(TidyUnselectedTest, WarnsThatNothingIsSelected) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    int button = GetParam().button;
    answerMessageBox(IDOK);
    // No entry is selected before the click. No Rename script is registered either, as the warning
    // must come instead of that dialog.
    tidy([button](DialogDriver& dialog) { dialog.click(button); });

    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"You haven't selected anything."});
    EXPECT_EQ(lastBox().flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(lastBox().ownerName, "TidyDLG");
    EXPECT_TRUE(fileExists("@@BOB001"));
}
INSTANTIATE_TEST_SUITE_P(Buttons, TidyUnselectedTest,
                         ::testing::Values(Unselected{"Rename", ID_TIDY_RENAME}, Unselected{"Delete", ID_TIDY_DELETE}),
                         [](const ::testing::TestParamInfo<Unselected>& info) { return std::string(info.param.label); });

TEST_F(TidyTest, DoubleClickDoesNothing) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    bool stillOpen = false;
    tidy([&](DialogDriver& dialog) {
        dialog.doubleClickEntry(ID_STUDENT_LIST, 0);
        // Read inside the script, because tidy presses Done as soon as the script returns and the
        // dialog would then be closed in any case.
        stillOpen = dialog.isOpen();
    });

    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(studentOpen, 0);
}

}  // namespace
