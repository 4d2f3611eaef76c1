// The backend's services: message boxes and their answers, timers on the
// test's clock, a fresh machine per reset, printers, the profile and the
// injected faults of files, memory and drawing objects.
#include <unistd.h>

#include "tests/headless/testwindow.h"

using namespace testwindow;

using ServicesTest = MachineTest;

TEST_F(ServicesTest, MessageBoxesTakeTheQueuedAnswersInOrder) {
    Window* window = makeWindow();
    // Answers are used first in, first out, one for each box, so they are queued before the boxes
    // come up.
    headless::answerMessageBox(IDNO);
    headless::answerMessageBox(IDCANCEL);
    EXPECT_EQ(messageBox(window, "Sure?", "Ask", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(messageBox(nullptr, "Gone.", nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);

    const auto& boxes = headless::messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "Ask");
    EXPECT_TRUE(boxes[0].captionGiven);
    EXPECT_EQ(boxes[0].ownerName, "main");
    // A null caption is shown as "Error". captionGiven tells this apart from a program that passes
    // that word itself.
    EXPECT_EQ(boxes[1].caption, "Error");
    EXPECT_FALSE(boxes[1].captionGiven);
    // The flags hold the buttons and the icon together, so the mask is needed to compare the icon
    // alone.
    EXPECT_EQ(boxes[1].flags & MB_ICON_MASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[1].ownerName, "");
    EXPECT_EQ(klaviotest::messageBoxTexts(), (std::vector<std::string>{"Sure?", "Gone."}));
}

TEST_F(ServicesTest, AnUnexpectedBoxFailsWithItsTextAndTakesTheFirstButton) {
    ExpectedFailures failures;
    // No answer is queued, so the box reports a failure and still returns its first button, which
    // lets the program run on.
    EXPECT_EQ(messageBox(nullptr, "Surprise", nullptr, MB_YESNO), IDYES);
    // This answer does not fit the next box, which has just an OK button. The box treats that like
    // a missing answer.
    headless::answerMessageBox(IDYES);
    EXPECT_EQ(messageBox(nullptr, "Only OK", nullptr, MB_OK), IDOK) << "an answer that is no button of the box";
    ASSERT_EQ(failures.texts().size(), 2u);
    EXPECT_NE(failures.texts()[0].find("Surprise"), std::string::npos);
    EXPECT_NE(failures.texts()[1].find("Only OK"), std::string::npos);
}

TEST_F(ServicesTest, AMessageBoxTakesTheFocusAwayAndGivesItBack) {
    Window* window = makeWindow();
    log().clear();
    headless::answerMessageBox(IDOK);
    messageBox(window, "Note", "Note", MB_OK);
    EXPECT_EQ(messagesOf(window), (std::vector<uint16_t>{WM_KILLFOCUS, WM_SETFOCUS}));
    EXPECT_EQ(getFocus(), window);
}

TEST_F(ServicesTest, TimersFireAtEachDueTimeInOrder) {
    Window* window = makeWindow();
    // Times are compared as distances from here, so the test does not depend on where the clock
    // starts.
    uint64_t start = readMonotonicMillis();
    setTimer(window, 1, 100);
    setTimer(window, 2, 250);
    log().clear();
    // One long step still stops at each due time on the way, so a timer ticks as often as its
    // interval fits: five times for 100 and twice for 250.
    headless::advanceClock(500);
    std::vector<std::pair<uint16_t, uint32_t>> ticks;
    for (const Logged& entry : log())
        if (entry.message == WM_TIMER) ticks.emplace_back(entry.wParam, static_cast<uint32_t>(entry.time - start));
    // Both timers are due at 500, and there the first one goes first.
    std::vector<std::pair<uint16_t, uint32_t>> expected = {{1, 100}, {1, 200}, {2, 250}, {1, 300},
                                                           {1, 400}, {1, 500}, {2, 500}};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(readMonotonicMillis() - start, 500u);

    EXPECT_TRUE(killTimer(window, 1));
    EXPECT_FALSE(headless::timerRunning(window, 1));
    // The timer is already gone, so a second kill finds nothing and says so.
    EXPECT_FALSE(killTimer(window, 1));
    // The fault hits the next setTimer once. That call gives 0, and the same call afterwards gives
    // the timer's id again.
    headless::failTimer();
    EXPECT_EQ(setTimer(window, 3, 10), 0);
    EXPECT_EQ(setTimer(window, 3, 10), 3);
}

TEST_F(ServicesTest, ResetGivesAFreshMachine) {
    Window* window = makeWindow();
    std::string firstFolder = headless::currentFolder();
    // From here to the reset the test leaves a trace in each service it checks below: a file, a
    // drawn random number, a moved clock and a profile entry.
    klaviotest::writeFileBytes("left.over", "x");
    crtRand();
    headless::advanceClock(1500);
    headless::setProfileString("windows", "device", "pdf,pdf,out.pdf");

    headless::reset();
    EXPECT_FALSE(isWindow(window));
    EXPECT_EQ(headless::mainWindow(), nullptr);
    EXPECT_NE(headless::currentFolder(), firstFolder);
    EXPECT_FALSE(klaviotest::fileExists("left.over"));
    char here[512];
    // Asks the system as well, since the process itself must have moved into the new folder for
    // relative file names to land there.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    EXPECT_EQ(std::string(here), headless::currentFolder());
    // The sequence starts over although a number was drawn before the reset. Tests can therefore
    // count on the same numbers whatever ran before them.
    EXPECT_EQ(crtRand(), 41);
    CalendarTime now;
    readCalendarClock(&now);
    // The calendar clock is back at its fixed start, and the 1500 milliseconds of the old machine
    // are gone.
    EXPECT_EQ(now.seconds, 946684800);
    EXPECT_EQ(now.milliseconds, 0);
    char value[16];
    // The entry set before the reset is lost, so the default is copied and its length returned.
    EXPECT_EQ(getProfileString("windows", "device", "none", value, sizeof value), 4);
    EXPECT_STREQ(value, "none");
    EXPECT_EQ(processNumber(), 4242);
}

TEST_F(ServicesTest, TheCalendarClockCarriesMilliseconds) {
    headless::setCalendarClock(1000, 700);
    // 700 + 1450 = 2150 milliseconds, which is 2 whole seconds to carry and 150 left over.
    headless::advanceClock(1450);
    CalendarTime now;
    readCalendarClock(&now);
    EXPECT_EQ(now.seconds, 1002);
    EXPECT_EQ(now.milliseconds, 150);
}

TEST_F(ServicesTest, PrinterContextsRecordTheirPages) {
    Dc* printer = createDC("pdf", "PDF", "out.pdf", nullptr);
    ASSERT_NE(printer, nullptr);
    TextMetrics metrics;
    getTextMetrics(printer, &metrics);
    EXPECT_EQ(metrics.height + metrics.externalLeading, 48);
    EXPECT_EQ(metrics.maxCharWidth, 30);
    Point page = {};
    EXPECT_GT(escape(printer, GETPHYSPAGESIZE, 0, nullptr, &page), 0);
    EXPECT_EQ(page.y, 3300);
    // The length 4 counts the null after the three letters of "Doc".
    EXPECT_GT(escape(printer, STARTDOC, 4, "Doc", nullptr), 0);
    textOut(printer, 60, 0, "first", 5);
    // Ends the first page, so the text drawn next goes to the second. That page is kept although
    // ENDDOC follows it without another NEWFRAME.
    escape(printer, NEWFRAME, 0, nullptr, nullptr);
    tabbedTextOut(printer, 60, 0, "a\tb", 3, 0, nullptr, 0);
    EXPECT_GT(escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    deleteDC(printer);

    const auto& jobs = headless::printJobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].document, "Doc");
    EXPECT_TRUE(jobs[0].ended);
    ASSERT_EQ(jobs[0].pages.size(), 2u);
    std::vector<std::string> texts;
    for (const auto& printed : jobs[0].pages)
        for (const auto& op : printed.ops)
            if (op.op == headless::Op::Text || op.op == headless::Op::TabbedText) texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "a\tb"}));
    // Drawn at 60, the first letter ends at 80 and the tab goes to the stop at 160, where the
    // second letter adds 20. Counted from 60, the stop would have been at 220.
    EXPECT_EQ(jobs[0].pages[1].ops[0].right, 160 + 20) << "default stops every 8 average widths from x = 0";
}

TEST_F(ServicesTest, PrinterFailures) {
    EXPECT_EQ(createDC("", "PDF", "out.pdf", nullptr), nullptr);
    // The fault hits the next createDC once, so the same call succeeds afterwards.
    headless::failPrinter();
    EXPECT_EQ(createDC("pdf", "PDF", "out.pdf", nullptr), nullptr);

    Dc* printer = createDC("pdf", "PDF", "out.pdf", nullptr);
    headless::failEscape(STARTDOC);
    EXPECT_EQ(escape(printer, STARTDOC, 4, "Doc", nullptr), 0);
    // A program that ignores the refused STARTDOC can go on drawing. The job is recorded with this
    // text but does not count as ended, so a test can see the mistake.
    textOut(printer, 0, 0, "sent anyway", 11);
    EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0) << "no document was started";
    deleteDC(printer);
    ASSERT_EQ(headless::printJobs().size(), 1u);
    EXPECT_FALSE(headless::printJobs()[0].ended);
    EXPECT_EQ(headless::printJobs()[0].pages[0].ops[0].text, "sent anyway");
}

TEST_F(ServicesTest, AMessageBoxEndsTheMouseCapture) {
    Window* window = makeWindow();
    setCapture(window);
    EXPECT_EQ(headless::captureWindow(), window);
    headless::answerMessageBox(IDOK);
    messageBox(window, "Busy", nullptr, MB_OK);
    // Unlike the focus, the capture does not come back when the box closes, so a program that
    // still needs it has to set it again.
    EXPECT_EQ(headless::captureWindow(), nullptr) << "its owner is disabled while it is up";
}

TEST_F(ServicesTest, ProfileEntriesIgnoreCaseAndTruncate) {
    headless::setProfileString("Windows", "Device", "PDF,pdf,out.pdf");
    char value[8];
    // The names are matched without case, but the value keeps its own. 8 bytes hold 7 of its 15
    // characters and the null.
    EXPECT_EQ(getProfileString("windows", "device", "", value, sizeof value), 7);
    EXPECT_STREQ(value, "PDF,pdf");
}

TEST_F(ServicesTest, FileFaultsHitTheNthMatchingCall) {
    klaviotest::writeFileBytes("data.txt", "abc");
    // Opens are counted per file name, without regard to case, from this call on. The second one
    // fails and the third works again.
    headless::failOpen("DATA.TXT", 2);
    FileHandle first = openFile("data.txt", nullptr, OF_READ);
    EXPECT_NE(first, FILE_ERROR);
    closeFile(first);
    EXPECT_EQ(openFile("Data.txt", nullptr, OF_READ), FILE_ERROR);
    FileHandle third = openFile("data.txt", nullptr, OF_READ);
    EXPECT_NE(third, FILE_ERROR);
    closeFile(third);

    FileHandle out = openFile("out.bin", nullptr, OF_CREATE | OF_WRITE);
    // The first write is cut to 2 bytes and the second fails. So "12345" leaves "12", "67" leaves
    // nothing, and "89" goes in whole, which gives "1289".
    headless::failShortWrite(1, 2);
    headless::failWrite(2);
    EXPECT_EQ(writeFile(out, "12345", 5), 2);
    EXPECT_EQ(writeFile(out, "67", 2), -1);
    EXPECT_EQ(writeFile(out, "89", 2), 2);
    closeFile(out);
    EXPECT_EQ(klaviotest::readFileBytes("out.bin"), "1289");

    FileRef ref;
    // Opened just to fill in ref, which the deletion below uses to find the file, and closed at
    // once so that no handle is left open.
    closeFile(openFile("out.bin", &ref, OF_READ));
    headless::failDelete("OUT.BIN");
    // 0 means success. The failed deletion leaves the file in place, and as the fault is used up,
    // the second try removes it.
    EXPECT_NE(deleteFileRef(&ref), 0);
    EXPECT_TRUE(klaviotest::fileExists("out.bin"));
    EXPECT_EQ(deleteFileRef(&ref), 0);
    EXPECT_FALSE(klaviotest::fileExists("out.bin"));
}

TEST_F(ServicesTest, AllocationAndDeletionFaults) {
    // Allocations are counted from here: the second one gives null, and those on either side of it
    // succeed.
    headless::failAllocation(2);
    void* first = allocateBlock(100);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(allocateBlock(100), nullptr);
    void* third = allocateBlock(100);
    EXPECT_NE(third, nullptr);
    freeBlock(first);
    freeBlock(third);

    Pen* pen = createPen(PS_SOLID, 1, rgb(1, 2, 3));
    headless::failDeleteObject();
    // A failed deletion leaves the pen alive, so it can and must be deleted again. Once that has
    // worked, a further deletion is reported as a failure.
    EXPECT_FALSE(deletePen(pen));
    EXPECT_TRUE(deletePen(pen));
    ExpectedFailures failures;
    EXPECT_FALSE(deletePen(pen));
    EXPECT_EQ(failures.texts().size(), 1u) << "a pen deleted twice";
}

TEST_F(ServicesTest, TheCaretStartsHiddenAndShowsNest) {
    Window* window = makeWindow();
    createCaret(window, nullptr, 10, 2);
    EXPECT_FALSE(headless::caret().visible);
    showCaret(window);
    EXPECT_TRUE(headless::caret().visible);
    // Two hides need two shows. After the first show the caret is still hidden, and the second
    // brings it back.
    hideCaret(window);
    hideCaret(window);
    showCaret(window);
    EXPECT_FALSE(headless::caret().visible);
    showCaret(window);
    EXPECT_TRUE(headless::caret().visible);
    destroyCaret();
    // Destroying the caret also drops its owner, so no window is left holding it.
    EXPECT_EQ(headless::caret().owner, nullptr);
    EXPECT_FALSE(headless::caret().visible);
}

// The program thread runs whatever program it was given: started, it waits
// for input on its own thread and runs it as it comes; one left waiting by
// a test is ended by the next reset, which keeps the program given; and one
// that waits with no input scripted fails runProgram.
TEST_F(ServicesTest, TheProgramThreadRunsTheProgramItWasGiven) {
    headless::setProgram(testProgram, &RESOURCES);
    // Returns once the program waits for input, so the main window exists by now and can be looked
    // at.
    ASSERT_TRUE(headless::startProgram());
    Window* first = headless::mainWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(headless::windowTitle(first), "Test program");
    headless::pressKey(VK_F2);
    EXPECT_EQ(commandsOf(first), std::vector<uint16_t>{CMD_F2});
    headless::reset();
    EXPECT_FALSE(headless::programEnded()) << "a fresh machine has no program yet";

    // setProgram is not called again, since the reset ended the thread but kept the program it was
    // given.
    ASSERT_TRUE(headless::startProgram());
    EXPECT_NE(headless::mainWindow(), nullptr);
    {
        ExpectedFailures failures;
        // The program is already waiting and nothing is queued, so it could not go on. The run
        // reports this and ends the program instead of hanging.
        headless::runProgram();
        ASSERT_EQ(failures.texts().size(), 1u);
        EXPECT_NE(failures.texts()[0].find("waits for input"), std::string::npos);
    }
    EXPECT_TRUE(headless::programEnded());

    headless::reset();
    // The close has to be queued before runProgram, so that the program finds input when it first
    // waits and ends with its own exit code.
    headless::queueClose();
    EXPECT_EQ(headless::runProgram(), TEST_PROGRAM_EXIT);
    EXPECT_TRUE(headless::programEnded());
}

TEST_F(ServicesTest, StartingWithNoProgramGivenFails) {
    // Takes away a program that an earlier test may have given, as resets keep it.
    headless::setProgram(nullptr, nullptr);
    ExpectedFailures failures;
    EXPECT_FALSE(headless::startProgram());
    EXPECT_EQ(headless::runProgram(), -1);
    EXPECT_FALSE(headless::programEnded());
    // Both calls report the missing program, one failure each, and neither counts as a program
    // that has ended.
    ASSERT_EQ(failures.texts().size(), 2u);
    EXPECT_NE(failures.texts()[0].find("no program"), std::string::npos);
}
