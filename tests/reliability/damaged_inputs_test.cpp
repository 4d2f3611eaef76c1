// What no file in the folder may do to the program: FIFOs, devices and
// folders under its names, history files too short or unreadable, values no
// lesson could give, and logs past 2 GiB. Each case is checked for no hang,
// for the messages shown, and for the files it only read being left as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "resources/controlids.h"
#include "resources/menuids.h"
#include "students/studentfile.h"
#include "tests/reliability/reliability_fixture.h"

using namespace headless;
using namespace klaviotest;

namespace {

// One row of the table. The test runs make, notes the state of the untouched files, runs act, then
// compares messages, drawn texts and file states. File names are relative to the current folder.
struct DamagedCase {
    const char* name;
    std::function<void()> make;                // lays out the folder
    std::vector<std::string> untouched;        // files only read, checked byte for byte
    std::function<void(std::vector<std::string>* drawn)> act;  // drives the program, collects what it drew
    // Compared as a whole list, so an empty one means that no message box may appear at all.
    std::vector<std::string> messages;         // the message boxes, in order
    std::vector<std::string> drawn;            // texts that must be among those drawn (empty: not checked)
};

// GoogleTest finds this overload by the argument's type and prints the case by its name instead of
// dumping the bytes of the struct.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// Opening a FIFO for reading normally waits until someone opens it for writing. Nobody does here,
// so a program that simply opened it would hang.
void fifo(const char* name) { ASSERT_EQ(mkfifo(name, 0644), 0); }

// Opens a display dialog and takes what its first paint drew.
void showDialog(const char* dialog, uint16_t command, std::vector<std::string>* drawn) {
    // The handler is set before the command that opens the dialog. It holds only the pointer, so
    // the caller's vector must live until the command is done.
    onDialog(dialog, [drawn](DialogDriver& d) {
        *drawn = textsDrawn(d.window());
        // The texts are taken first, while the dialog's window still exists.
        d.pressEscape();
    });
    chooseCommand(command);
}

// Starts a real speed test from the speed dialog. The one answer is for the error box about
// General.kvx that both cases using this expect.
void realTest() {
    onDialog("SpeedDLG", [](DialogDriver& d) { d.click(ID_REAL_TEST); });
    answerMessageBox(IDOK);
    chooseCommand(2050);
}

// Opens a student through the dialog and hands back the names that were on offer, read before one
// is selected, so a case can also check which files the list left out.
void openStudentNamed(const char* name, std::vector<std::string>* entries) {
    onDialog("OpenDLG", [name, entries](DialogDriver& d) {
        *entries = d.listEntries(ID_STUDENT_LIST);
        d.selectEntry(ID_STUDENT_LIST, name);
        answerMessageBox(IDOK);  // the "History file" report
        d.click(IDOK);
        // If OK was refused the dialog is still up; Cancel closes it, so that the case ends with
        // no active dialog.
        if (d.isOpen()) d.click(IDCANCEL);
    });
    onDialog("TutorialDLG", [](DialogDriver& d) { d.click(IDCANCEL); });  // opening starts it
    chooseCommand(1100);
}

// Same pattern as openStudentNamed: the answers are queued before the click that brings up the
// boxes, and Cancel closes the dialog if the name was not accepted.
void newStudentNamed(const char* name) {
    onDialog("NewStudentDLG", [name](DialogDriver& d) {
        d.setText(ID_STUDENT_NAME, name);
        answerMessageBox(IDOK);
        answerMessageBox(IDOK);
        d.click(IDOK);
        if (d.isOpen()) d.click(IDCANCEL);
    });
    onDialog("TutorialDLG", [](DialogDriver& d) { d.click(IDCANCEL); });  // creating starts it
    chooseCommand(1050);
}

// Lessons are stored counting from zero: the 1 here is shown as lesson 2 in OPENED_BOB. Then come
// the speed, the percentage and the time in Unix seconds; 946684800 is Jan 01 2000 00:00 UTC.
const std::string BOB = headerBytes("Bob") + recordBytes(1, 20, 90, 946684800);
const char* const OPENED_BOB =
    "Your last session was concluded at lesson 2\nYou achieved a speed of 20 words per minute.\n\nNow at lesson 2.";

// A file out of the program's folder and a link to it under one of the
// program's names: what a link may lead a write into.
const char SCRIPT[] = "#!/bin/sh\n# the first line shows as a name when read as a history\nexit 0\n";
void linkOutOfTheFolder(const char* name) {
    ASSERT_EQ(mkdir("elsewhere", 0755), 0);
    writeFileBytes("elsewhere/outside.sh", SCRIPT);
    ASSERT_EQ(symlink("elsewhere/outside.sh", name), 0);
}

// Reads the names a dialog offers and cancels it, so nothing is selected or changed.
void listEntries(const char* dialog, uint16_t command, std::vector<std::string>* entries) {
    onDialog(dialog, [entries](DialogDriver& d) {
        *entries = d.listEntries(ID_STUDENT_LIST);
        d.click(IDCANCEL);
    });
    chooseCommand(command);
}

// The answer is for the single error box that each report case expects in place of a written
// report.
void printResults() {
    answerMessageBox(IDOK);
    chooseCommand(IDM_RESULTS_PRINT);
}

// Each row gives, in order: name, make, untouched, act, messages, drawn. The name becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
DamagedCase CASES[] = {
    {"FifoResults", [] { fifo("RESULTS"); }, {"RESULTS"},
     [](std::vector<std::string>* drawn) { showDialog("ResultsDLG", IDM_RESULTS_DISPLAY, drawn); },
     {}, {"No speed tests have been completed yet."}},
    {"FifoHelp", [] { fifo("klavio.hlp"); }, {"klavio.hlp"},
     [](std::vector<std::string>*) {
         answerMessageBox(IDOK);
         chooseCommand(IDM_HELP_SPEED);
     },
     {"Error opening file klavio.hlp"}, {}},
    {"HelpLinkedToADevice", [] { ASSERT_EQ(symlink("/dev/zero", "klavio.hlp"), 0); }, {"klavio.hlp"},
     [](std::vector<std::string>*) {
         // /dev/zero yields zero bytes without end, so reading the help file up to its end would
         // never finish.
         answerMessageBox(IDOK);
         chooseCommand(IDM_HELP_SPEED);
     },
     {"Error opening file klavio.hlp"}, {}},
    {"FifoStyleText", [] { fifo("General.kvx"); }, {"General.kvx"},
     [](std::vector<std::string>*) { realTest(); }, {"Error opening file General.kvx"}, {}},
    {"FolderStyleText", [] { ASSERT_EQ(mkdir("general.KVX", 0755), 0); }, {"general.KVX"},
     [](std::vector<std::string>*) { realTest(); }, {"Error opening file General.kvx"}, {}},
    {"FifoCustomText", [] { fifo("custom.kvx"); }, {"custom.kvx"},
     [](std::vector<std::string>*) {
         // This handler runs only when the dialog opens, so its answer joins the queue after the
         // one given below. The later line thus answers the read error and this one "Are you
         // sure?", the order in which the messages are listed.
         onDialog("CustomDLG", [](DialogDriver& d) {
             answerMessageBox(IDOK);
             d.click(IDCANCEL);
         });
         answerMessageBox(IDOK);
         chooseCommand(IDM_DEFINE_CUSTOM);
     },
     {"Error reading from file custom.kvx", "Are you sure?"}, {}},
    {"HistoryFilesTooShortForAName",
     [] {
         // Lengths 1 to 10 give @@SHRT11 to @@SHRT20, each holding that many first bytes of a
         // header. Adding 10 keeps the number at two digits and the names at eight characters,
         // like @@BOB001.
         for (int length = 1; length <= 10; ++length)
             writeFileBytes("@@SHRT" + std::to_string(10 + length), headerBytes("Zed").substr(0, length));
         // One whole file among the short ones shows that they are left out without hiding a good
         // student.
         writeFileBytes("@@BOB001", BOB);
     },
     {"@@SHRT11", "@@SHRT15", "@@SHRT20", "@@BOB001"},
     [](std::vector<std::string>*) {
         std::vector<std::string> entries;
         openStudentNamed("Bob", &entries);
         EXPECT_EQ(entries, std::vector<std::string>{"Bob"});  // no nameless entries
     },
     {"Your last session was concluded at lesson 2\nYou achieved a speed of 20 words per minute.\n\nNow at lesson 2."},
     {}},
    {"UnreadableHistoryFileStopsADuplicateName",
     [] {
         // Bob's file is there but cannot be opened, so the name cannot be compared with it; the
         // case expects an error message.
         writeFileBytes("@@BOB001", BOB);
         failOpen("@@BOB001");
     },
     {"@@BOB001"},
     [](std::vector<std::string>*) { newStudentNamed("Bob"); }, {"Error reading from history file."}, {}},
    {"ImpossibleValuesShownWithinRange",
     [] { writeFileBytes("@@BOB001", headerBytes("Bob") + recordBytes(2, -7, 250, 946684800)); },
     {"@@BOB001"},
     [](std::vector<std::string>* drawn) {
         // The record holds 2, -7 and 250: shown as lesson 3, speed 0 and 100%. The student is
         // opened first because the history shown is that of the open student.
         std::vector<std::string> entries;
         openStudentNamed("Bob", &entries);
         showDialog("HistoryDLG", IDM_HISTORY_DISPLAY, drawn);
     },
     {"Your last session was concluded at lesson 3\nYou achieved a speed of 0 words per minute.\n\nNow at lesson 3."},
     {"3\t0\t100%\t  Jan 01 2000 00:00"}},
    {"HistoryPast2GiB",
     [] {
         // The sum is 41 + 2684354560 = 2684354601, above 2147483647, the most a signed 32-bit
         // offset holds. The shift needs int64_t for the same reason: 5 << 29 would overflow an
         // int.
         writeSparse("@@BOB001", headerBytes("Bob"), 41 + (int64_t{5} << 29) / 10 * 10,
                     recordBytes(4, 33, 97, 946684800));
     },
     {"@@BOB001"},
     [](std::vector<std::string>* drawn) {
         // The record at the far end must be the one found: its lesson 4 shows as 5, and its speed
         // of 33 promotes the student to lesson 6.
         std::vector<std::string> entries;
         openStudentNamed("Bob", &entries);
         showDialog("HistoryDLG", IDM_HISTORY_DISPLAY, drawn);
     },
     {"Your last session was concluded at lesson 5\nYou achieved a speed of 33 words per minute.\n\n"
      "This speed promotes you to the next lesson!\n\nNow at lesson 6."},
     {"5\t33\t97%\t  Jan 01 2000 00:00"}},
    {"StudentFileLinkedOutOfTheFolderIsNotOffered",
     [] {
         // Read as a history, the script would put its first line among the names. Both lists, for
         // tidying and for opening, must therefore hold Bob and nobody else.
         linkOutOfTheFolder("@@000009");
         writeFileBytes("@@BOB001", BOB);
     },
     {"elsewhere/outside.sh", "@@000009", "@@BOB001"},
     [](std::vector<std::string>*) {
         std::vector<std::string> entries;
         listEntries("TidyDLG", 1150, &entries);
         EXPECT_EQ(entries, std::vector<std::string>{"Bob"});
         openStudentNamed("Bob", &entries);
         EXPECT_EQ(entries, std::vector<std::string>{"Bob"});
     },
     {OPENED_BOB}, {}},
    {"LessonAppendToAFileSinceLinkedElsewhere",
     [] {
         // The link is not made yet: the student has to be opened from a real file first. @@BOB001
         // is replaced during the case, so only the outside file can be checked as untouched.
         writeFileBytes("@@BOB001", BOB);
         ASSERT_EQ(mkdir("elsewhere", 0755), 0);
         writeFileBytes("elsewhere/outside.sh", SCRIPT);
     },
     {"elsewhere/outside.sh"},
     [](std::vector<std::string>*) {
         std::vector<std::string> entries;
         openStudentNamed("Bob", &entries);
         // Another hand puts a link where the open student's file was.
         ASSERT_EQ(unlink("@@BOB001"), 0);
         // symlink fails if the name exists, which is why the old file is removed first.
         ASSERT_EQ(symlink("elsewhere/outside.sh", "@@BOB001"), 0);
         // The two ways of writing, adding a lesson record and saving the header, are tried in
         // turn, and each must report its own error.
         answerMessageBox(IDOK);
         appendLessonRecord();
         answerMessageBox(IDOK);
         saveStudentHeader(mainWindow());
     },
     {OPENED_BOB, "Error writing to history file.", "Error writing to history file."}, {}},
    {"ResultsLinkedOutOfTheFolderIsNotShown",
     [] {
         ASSERT_EQ(mkdir("elsewhere", 0755), 0);
         // The file behind the link is a well-formed results file, so its line could be shown if
         // the link were followed.
         writeFileBytes("elsewhere/RESULTS", resultsRecord("Legal\t41\t99%\t  Jan 01 2000 00:00  Ann\n"));
         ASSERT_EQ(symlink("elsewhere/RESULTS", "RESULTS"), 0);
     },
     {"elsewhere/RESULTS", "RESULTS"},
     [](std::vector<std::string>* drawn) {
         showDialog("ResultsDLG", IDM_RESULTS_DISPLAY, drawn);
         // The table's drawn list can only demand texts that are present; the absence of this one
         // needs its own check.
         EXPECT_EQ(std::find(drawn->begin(), drawn->end(), "Legal\t41\t99%\t  Jan 01 2000 00:00  Ann"), drawn->end());
     },
     {}, {"No speed tests have been completed yet."}},
    {"ResultsLinkedOutOfTheFolderTakesNoRecord",
     [] {
         linkOutOfTheFolder("RESULTS");
         // A text of two characters, so that typing "ab" completes the test and brings the program
         // to saving a record.
         writeFileBytes("General.kvx", "ab\r\n");
     },
     {"elsewhere/outside.sh", "RESULTS"},
     [](std::vector<std::string>*) {
         onDialog("SpeedDLG", [](DialogDriver& d) { d.click(ID_REAL_TEST); });
         answerMessageBox(IDOK);  // the results
         answerMessageBox(IDOK);
         chooseCommand(2050);
         typeText("ab");
         // Stops the case here if a box is missing, since the next line reads the second one.
         ASSERT_EQ(messageBoxes().size(), 2u);
         EXPECT_EQ(messageBoxes()[1].text, "Error opening file RESULTS");
         clearMessageBoxes();  // the first, the results, holds a speed that depends on the clock
     },
     {}, {}},
    {"CustomTextLinkedOutOfTheFolder", [] { linkOutOfTheFolder("custom.kvx"); },
     {"elsewhere/outside.sh", "custom.kvx"},
     [](std::vector<std::string>*) {
         onDialog("CustomDLG", [](DialogDriver& d) {
             answerMessageBox(IDOK);
             d.click(IDCANCEL);
         });
         answerMessageBox(IDOK);
         chooseCommand(IDM_DEFINE_CUSTOM);
     },
     {"Error reading from file custom.kvx", "Are you sure?"}, {}},
    {"ReportOverALink",
     [] {
         // As in the Windows "device" entry, the third part names the output, here a file in the
         // folder, so the report would go to results.pdf.
         setProfileString("windows", "device", "PDF,pdf,results.pdf");
         linkOutOfTheFolder("results.pdf");
     },
     {"elsewhere/outside.sh", "results.pdf"}, [](std::vector<std::string>*) { printResults(); },
     {"Error - results.pdf is a link; the report was not written."}, {}},
    {"ReportOverAFolder",
     [] {
         setProfileString("windows", "device", "PDF,pdf,results.pdf");
         ASSERT_EQ(mkdir("results.pdf", 0755), 0);
     },
     {"results.pdf"}, [](std::vector<std::string>*) { printResults(); },
     {"Error - results.pdf is a folder; the report was not written."}, {}},
    {"ReportOverAReadOnlyFile",
     [] {
         setProfileString("windows", "device", "PDF,pdf,results.pdf");
         writeFileBytes("results.pdf", "%PDF kept");
         // Mode 0444 takes the write permission from the owner as well.
         ASSERT_EQ(chmod("results.pdf", 0444), 0);
     },
     {"results.pdf"}, [](std::vector<std::string>*) { printResults(); },
     {"Error - results.pdf is read-only; the report was not written."}, {}},
    {"ResultsPast2GiB",
     [] { writeSparse("RESULTS", "", (int64_t{5} << 29) / 80 * 80, resultsRecord("Legal\t41\t99%\t  Jan 01 2000 00:00  Ann\n")); },
     {"RESULTS"},
     [](std::vector<std::string>* drawn) { showDialog("ResultsDLG", IDM_RESULTS_DISPLAY, drawn); }, {},
     {"Legal\t41\t99%\t  Jan 01 2000 00:00  Ann"}},
};

class DamagedInput : public ProgramTest, public ::testing::WithParamInterface<DamagedCase> {};

// Runs one row of CASES. An ASSERT that fails inside make or act returns only from that function:
// the case is marked as failed, but the steps below still run.
TEST_P(DamagedInput, NeitherHangsNorChangesWhatItOnlyRead) {
    const DamagedCase& c = GetParam();
    c.make();
    // Taken after make and before act, so only what the program does in between can make a
    // difference.
    std::vector<FileState> before;
    for (const std::string& name : c.untouched) before.push_back(fileState(name));

    // Only boxes shown from here on count towards the expected messages.
    clearMessageBoxes();
    alarm(30);  // a hang ends the test program rather than the suite's patience
    std::vector<std::string> drawn;
    c.act(&drawn);
    // Without this the pending alarm would end the whole test program during some later test.
    alarm(0);

    EXPECT_EQ(messageBoxTexts(), c.messages);
    for (const std::string& text : c.drawn)
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), text), drawn.end()) << text;
    // before[i] belongs to untouched[i], as both were filled in the same order.
    for (size_t i = 0; i < c.untouched.size(); ++i)
        EXPECT_TRUE(fileState(c.untouched[i]) == before[i]) << c.untouched[i];
    EXPECT_EQ(activeDialog(), nullptr);
}

// The editor's text ends at a zero byte; a save must still give back all
// the text that nobody deleted.
class CustomTextBytes : public ProgramTest {};

TEST_F(CustomTextBytes, AZeroByteIsShownAsABlankAndNothingIsLost) {
    // The length is given because a string built from the bare literal would stop at the zero
    // byte: 3 + 1 + 3 + 2 + 5 + 2 = 16.
    writeFileBytes("custom.kvx", std::string("one\0two\r\nthree\r\n", 16));
    onDialog("CustomDLG", [](DialogDriver& d) {
        answerMessageBox(IDOK);  // Are you sure?
        d.click(IDOK);
    });
    // Queued before the dialog opens, so it is used ahead of the handler's answer, in the order
    // the messages are expected.
    answerMessageBox(IDOK);  // the zero byte
    chooseCommand(IDM_DEFINE_CUSTOM);
    EXPECT_EQ(messageBoxTexts(),
              (std::vector<std::string>{"File custom.kvx holds zero bytes; they are shown as blanks.", "Are you sure?"}));
    // Still 16 bytes: the zero became a blank, and the text after it was kept.
    EXPECT_EQ(readFileBytes("custom.kvx"), "one two\r\nthree\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedInput, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<DamagedCase>& info) {
                             // Makes tests end in the case's name, such as FifoResults, where
                             // GoogleTest would otherwise number them, so a case can be picked by
                             // name and keeps it when rows are added.
                             return std::string(info.param.name);
                         });

}  // namespace
