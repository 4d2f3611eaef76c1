// Every write and every flush of the operations that keep a user's work
// failed in turn, whole or short, with the files checked to be whole
// afterwards: RESULTS a whole number of records, a history file one whole
// header and whole records, custom.kvx the old text or the new one.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "resources/controlids.h"
#include "resources/menuids.h"
#include "speedtest/customtext.h"
#include "students/studentfile.h"
#include "tests/reliability/reliability_fixture.h"

using namespace headless;
using namespace klaviotest;

namespace {

// Drives the program's commands through scripted dialogs and compares the bytes left on disk with
// bytes built by hand. Each FaultInjection test hands an Operation to failEachInTurn, whose clean
// first run counts the writes and flushes and so fixes how many faulted runs follow. Dialog
// handlers and message box answers are set up before the command that needs them, because that
// command runs its dialogs through them. The Leftovers tests inject no faults; they lay out files
// of chosen ages and check which ones a save or a New removes.
constexpr uint32_t SHORT_WRITE = 11;  // the settings and the first letter of a name

// The three steps run in this order for every pass. Since act is repeated many times, prepare has
// to undo whatever the pass before left, in files and in globals such as studentOpen.
struct Operation {
    std::function<void()> prepare;  // lays out the files anew
    std::function<void()> act;      // runs the operation once
    // Checks the files; failed says whether the operation reported an error.
    std::function<void(bool failed)> check;
};

bool errorShown() {
    // rfind with position 0 can match only at the start, so this is a prefix test; a confirmation
    // or results box does not count as an error.
    for (const MessageBoxRecord& box : messageBoxes())
        if (box.text.rfind("Error", 0) == 0) return true;
    return false;
}

// Runs the operation once as it is, then once for each write it made (failed
// outright, then cut short) and once for each flush it made (failed).
void failEachInTurn(const Operation& op) {
    op.prepare();
    clearMessageBoxes();
    // The counters are read after prepare, so only calls made by act enter the differences below.
    // With 2 writes and 1 flush, act runs 6 times in all: once clean, four times for the writes
    // and once for the flush.
    int writesBefore = fileWriteCalls();
    int flushesBefore = fileFlushCalls();
    op.act();
    int writes = fileWriteCalls() - writesBefore;
    int flushes = fileFlushCalls() - flushesBefore;
    EXPECT_FALSE(errorShown());
    op.check(false);
    // With a count of zero the loops below would do nothing and the test would pass without having
    // failed a single call.
    ASSERT_GT(writes, 0);
    ASSERT_GT(flushes, 0);

    auto run = [&op](const std::string& what, const std::function<void()>& arm) {
        SCOPED_TRACE(what);
        op.prepare();
        clearMessageBoxes();
        // Armed after prepare, so that k counts from the operation's own first call and laying out
        // the files cannot use up the fault.
        arm();
        op.act();
        // Disarmed before the check, so that a fault act never reached cannot strike later file
        // work.
        clearFaults();
        op.check(errorShown());
    };
    for (int k = 1; k <= writes; ++k) {
        run("write " + std::to_string(k) + " fails", [k] { failWrite(k); });
        run("write " + std::to_string(k) + " is short", [k] { failShortWrite(k, SHORT_WRITE); });
    }
    for (int k = 1; k <= flushes; ++k) run("flush " + std::to_string(k) + " fails", [k] { failFlush(k); });
}

void answerAll(int count) {
    for (int i = 0; i < count; ++i) answerMessageBox(IDOK);
}

class FaultInjection : public ProgramTest {};

TEST_F(FaultInjection, ResultsAppendLeavesWholeRecords) {
    // One whole 80-byte record and 7 stray bytes, 87 in all, as an append cut short would leave.
    const std::string original = resultsRecord("General\t30\t100%\t  Jan 01 2000 00:00  \n") + "partial";
    failEachInTurn({[&] {
                        // The practice text is the single line "ab", so typing those two letters
                        // finishes the test and brings on the append.
                        writeFileBytes("General.kvx", "ab\r\n");
                        writeFileBytes("RESULTS", original);
                    },
                    [] {
                        onDialog("SpeedDLG", [](DialogDriver& d) { d.click(ID_REAL_TEST); });
                        chooseCommand(IDM_SPEED_TEST);
                        answerAll(2);  // the results, and an error if one comes
                        typeText("ab");
                    },
                    [&](bool failed) {
                        std::string log = readFileBytes("RESULTS");
                        EXPECT_EQ(log.substr(0, 80), original.substr(0, 80));
                        // The stray 7 bytes must go in both cases: a good append ends at 80 + 80 =
                        // 160, and a failed one falls back to 80 rather than 87.
                        EXPECT_EQ(log.size(), failed ? 80u : 160u);
                    }});
}

TEST_F(FaultInjection, LessonRecordAppendLeavesWholeRecords) {
    // 41 header bytes, one 10-byte record and 3 stray bytes: 54, of which the first 51 must
    // survive every run.
    const std::string original = headerBytes("Bob") + recordBytes(0, 25, 90, 1000) + "bad";
    failEachInTurn({[&] {
                        writeFileBytes("@@BOB001", original);
                        // appendLessonRecord takes no arguments, so the open file, the open flag
                        // and the record are all set again for each run.
                        openFile("@@BOB001", &StudentFileRef, OF_EXIST);
                        studentOpen = 1;
                        currentRecord = LessonRecord{1, 31, 95, 0};
                    },
                    [] {
                        answerAll(1);
                        appendLessonRecord();
                    },
                    [&](bool failed) {
                        std::string bytes = readFileBytes("@@BOB001");
                        EXPECT_EQ(bytes.substr(0, 51), original.substr(0, 51));
                        EXPECT_EQ(bytes.size(), failed ? 51u : 61u);
                        if (!failed) {
                            // Six bytes cover lesson, speed and accuracy; the last four, the time,
                            // are left out of the comparison.
                            EXPECT_EQ(bytes.substr(51, 6), recordBytes(1, 31, 95, 0).substr(0, 6));
                        }
                    }});
}

TEST_F(FaultInjection, NewStudentIsAWholeHeaderOrNothing) {
    failEachInTurn({[] {
                        // The names are collected before the first removal, so no directory walk
                        // is under way while files disappear. A file kept from an earlier run
                        // would upset the count in the check.
                        for (const std::string& name : entriesStartingWith("@@")) std::filesystem::remove(name);
                        studentOpen = 0;
                    },
                    [] {
                        onDialog("NewStudentDLG", [](DialogDriver& d) {
                            d.setText(ID_STUDENT_NAME, "Zed");
                            answerAll(2);  // the confirmation, and an error if one comes
                            d.click(IDOK);
                            // A failed creation can leave the dialog open; cancelling it lets the
                            // command return.
                            if (d.isOpen()) d.click(IDCANCEL);
                        });
                        onDialog("TutorialDLG", [](DialogDriver& d) { d.click(IDCANCEL); });  // creating starts it
                        chooseCommand(1050);
                    },
                    [](bool failed) {
                        std::vector<std::string> files = entriesStartingWith("@@");
                        EXPECT_EQ(studentOpen, failed ? 0 : 1);
                        if (failed) {
                            EXPECT_TRUE(files.empty());
                            return;
                        }
                        // Stops the check here when no file exists, since files[0] below would
                        // then be out of range.
                        ASSERT_EQ(files.size(), 1u);
                        std::string bytes = readFileBytes(files[0]);
                        ASSERT_EQ(bytes.size(), 41u);
                        // Skips the 10 bytes of settings and compares the 31-byte name field,
                        // padding included.
                        EXPECT_EQ(bytes.substr(10), headerBytes("Zed").substr(10));
                    }});
}

TEST_F(FaultInjection, CustomSaveLeavesTheOldTextOrTheNew) {
    failEachInTurn({[] {
                        // Clears the new files of earlier runs too, so the listing in the check
                        // shows only what this run left.
                        for (const std::string& name : entriesStartingWith("custom.")) std::filesystem::remove(name);
                        writeFileBytes(CUSTOM_FILE, "The old text.\r\n");
                    },
                    [] {
                        onDialog("CustomDLG", [](DialogDriver& d) {
                            d.setText(ID_CUSTOM_EDIT, "The new text.");
                            answerAll(2);  // Are you sure?, and an error if one comes
                            d.click(IDOK);
                            if (d.isOpen()) {
                                // Queued before the cancel, in case leaving the dialog raises a
                                // box of its own.
                                answerAll(1);
                                d.click(IDCANCEL);
                            }
                        });
                        chooseCommand(IDM_DEFINE_CUSTOM);
                    },
                    [](bool failed) {
                        std::string text = readFileBytes(CUSTOM_FILE);
                        if (!failed) {
                            EXPECT_EQ(text, "The new text.");
                        }
                        // After an error either text will do, but only whole: a write cut at 11
                        // bytes would leave "The new tex", which matches neither.
                        EXPECT_TRUE(text == "The old text.\r\n" || text == "The new text.") << text;
                        EXPECT_EQ(entriesStartingWith("custom."), std::vector<std::string>{CUSTOM_FILE});
                    }});
}

TEST_F(FaultInjection, RenameLeavesOneWholeName) {
    const std::string records = recordBytes(2, 40, 97, 5000);
    const std::string oldHeader = headerBytes("Alexander");
    failEachInTurn({[&] { writeFileBytes("@@ALX001", oldHeader + records); },
                    [] {
                        onDialog("TidyDLG", [](DialogDriver& d) {
                            d.selectEntry(ID_STUDENT_LIST, "Alexander");
                            // Registered from inside the outer handler, before the click that
                            // opens the inner dialog.
                            onDialog("RenameDLG", [](DialogDriver& r) {
                                r.setText(ID_STUDENT_NAME, "Bo");
                                answerAll(2);  // the confirmation, and an error if one comes
                                r.click(IDOK);
                                if (r.isOpen()) r.click(IDCANCEL);
                            });
                            d.click(ID_TIDY_RENAME);
                            d.click(IDCANCEL);
                        });
                        chooseCommand(1150);
                    },
                    [&](bool failed) {
                        std::string bytes = readFileBytes("@@ALX001");
                        // The new name is shorter than the old one, so a half-done overwrite would
                        // show: "Bo" laid over "Alexander" without its padding reads "Boexander".
                        // All 41 bytes are compared, settings included.
                        EXPECT_EQ(bytes.substr(0, 41), failed ? oldHeader : headerBytes("Bo"));
                        EXPECT_EQ(bytes.substr(41), records);
                    }});
}

// What saves cut short leave behind: the custom save's new files, which
// only the process number and a letter tell apart, and an empty history file
// of a New cut short before its header.
class Leftovers : public ProgramTest {};

// Queues one answer only, for saves expected to succeed. The text is captured as a pointer and
// must stay valid until the command returns.
void saveCustomText(const char* text) {
    onDialog("CustomDLG", [text](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, text);
        answerAll(1);  // Are you sure?
        d.click(IDOK);
    });
    chooseCommand(IDM_DEFINE_CUSTOM);
}

TEST_F(Leftovers, OldOnesOfTheCustomSaveGoAndNothingElse) {
    writeFileBytes(CUSTOM_FILE, "The old text.");
    for (const char* name : {"custom.004242", "custom.a04242", "custom.b04242", "custom.backup", "custom.kvx.bak"})
        writeFileBytes(name, "half a text");
    // The link has a name of the save's own pattern and is made old below, so only its being a
    // link can spare it.
    ASSERT_EQ(symlink("custom.backup", "custom.c04242"), 0);
    for (const char* name : {"custom.004242", "custom.a04242", "custom.backup", "custom.kvx.bak", "custom.c04242"})
        ageFile(name, 2 * 60);
    ageFile("custom.b04242", 30);  // another copy's save, still at work

    saveCustomText("The new text.");
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"Are you sure?"});
    EXPECT_EQ(readFileBytes(CUSTOM_FILE), "The new text.");
    // Only custom.004242 and custom.a04242 go, being old, regular and of the right pattern. The
    // others stay for being young, a link or differently named.
    EXPECT_EQ(entriesStartingWith("custom."),
              (std::vector<std::string>{"custom.b04242", "custom.backup", "custom.c04242", "custom.kvx", "custom.kvx.bak"}));
    // Shows that nothing was written through the link to its target.
    EXPECT_EQ(readFileBytes("custom.backup"), "half a text");
}

TEST_F(Leftovers, ManyOfOneNameNeverStopASave) {
    writeFileBytes(CUSTOM_FILE, "The old text.");
    writeFileBytes("custom.004242", "half a text");
    // Starting from a std::string makes + append the letter; adding a char to a bare literal would
    // move the pointer instead. With the digit-only name above, 27 names are taken, all too young
    // to be cleared.
    for (char letter = 'a'; letter <= 'z'; ++letter) writeFileBytes(std::string("custom.") + letter + "04242", "half");

    saveCustomText("The new text.");
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"Are you sure?"});
    EXPECT_EQ(readFileBytes(CUSTOM_FILE), "The new text.");
    EXPECT_EQ(entriesStartingWith("custom.").size(), 28u) << "the 27 young leftovers and custom.kvx";
}

TEST_F(Leftovers, AnOldEmptyHistoryFileIsNotOfferedAndGoesAtTheNextNew) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    writeFileBytes("@@b04242", "");
    writeFileBytes("@@c04242", "");
    writeFileBytes("@@MINE01", "");  // not a name of this program's making
    ageFile("@@b04242", 2 * 60);
    ageFile("@@MINE01", 2 * 60);
    ageFile("@@c04242", 10);

    onDialog("OpenDLG", [](DialogDriver& d) {
        // Four files start with "@@", but only the one with a header is listed.
        EXPECT_EQ(d.listEntries(ID_STUDENT_LIST), std::vector<std::string>{"Bob"});
        d.click(IDCANCEL);
    });
    chooseCommand(1100);
    onDialog("NewStudentDLG", [](DialogDriver& d) {
        d.setText(ID_STUDENT_NAME, "Zed");
        answerAll(1);  // the confirmation
        d.click(IDOK);
    });
    onDialog("TutorialDLG", [](DialogDriver& d) { d.click(IDCANCEL); });  // creating starts it
    chooseCommand(1050);

    EXPECT_EQ(studentOpen, 1);
    // The old empty @@b04242 is gone, while @@c04242 stays at 10 seconds of age. The order is by
    // byte value: digits, capitals, then small letters.
    EXPECT_EQ(entriesStartingWith("@@"), (std::vector<std::string>{"@@004242", "@@BOB001", "@@MINE01", "@@c04242"}));
    EXPECT_EQ(readFileBytes("@@004242").substr(10), headerBytes("Zed").substr(10));
}

}  // namespace
