// Speed test runs through the Speed menu and the Speed Test dialog: the
// style's file, the results message, the RESULTS record, Esc and warm-up.
#include <cstring>

#include <gtest/gtest.h>

#include "resources/controlids.h"
#include "students/studentfile.h"
#include "tests/speedtest/speed_fixture.h"

namespace {

// Runs whole speed tests from the menu to the log and checks the program state, the messages and
// the bytes of RESULTS. A test usually writes a style file, starts the run, queues the answer to
// the coming message box and then types, because the last key ends the run and opens the box.
// Other tests call reportSpeedTest or appendResultsLine directly to reach counts, names and file
// errors that typing would not easily give. The helpers below cut the log into records and the
// records into fields.
constexpr int32_t MARCH_5_1995_1407 = 794412420;

// Cuts by position alone, so a short last record comes back short. An index beyond the end of the
// log makes substr throw, which is why tests check the log size first where it is in question.
std::string record(const std::string& log, int index) {
    return log.substr(static_cast<size_t>(index) * RESULTS_RECORD_SIZE, RESULTS_RECORD_SIZE);
}

// The record's text: the bytes before its first zero.
std::string recordText(const std::string& log, int index) {
    std::string r = record(log, index);
    // Without a zero, find returns npos and the whole record is the text.
    return r.substr(0, r.find('\0'));
}

// There is always at least one field, even for empty text. A log record gives four: style, speed,
// accuracy, and the date with the student's name. The LF stays at the end of the last one.
std::vector<std::string> fields(const std::string& text) {
    std::vector<std::string> out(1);
    for (char ch : text) {
        if (ch == '\t') out.emplace_back();
        else out.back() += ch;
    }
    return out;
}

// The text must already hold its LF and fit the record, or the unsigned subtraction wraps.
std::string padded(const std::string& text) { return text + std::string(RESULTS_RECORD_SIZE - text.size(), '\0'); }

bool isChecked(uint16_t id) {
    return (getMenuState(getMenu(headless::mainWindow()), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

}  // namespace

class SpeedRun : public SpeedTest {};

TEST_F(SpeedRun, LegalLoadsItsOwnFileAndNamesLegalInMessageAndRecord) {
    // A General file with other words shows that the Legal file was really the one loaded.
    writeText("General.kvx", "Not this one.\n");
    const std::string line = "Parties hereto agree that the Lessee shall keep the premises";
    ASSERT_EQ(line.size(), 60u);
    writeText("Legal.kvx", line + "\n");
    // The constant counts seconds from 1970 in UTC; the record below shows it as 14:07.
    headless::setCalendarClock(MARCH_5_1995_1407, 0);

    headless::chooseCommand(IDM_STYLE_LEGAL);
    startRealTestFromMenu();
    ASSERT_EQ(DisplayState, STATE_SPEED_TEST);
    ASSERT_EQ(loadedLines(), std::vector<std::string>{line});

    // 60 characters in exactly 12 seconds from the first key: 59 words a minute.
    headless::answerMessageBox(IDOK);
    // The first key is typed before the clock moves, because timing starts with it. The other 59
    // follow together at 12 seconds. At five characters a word this is 12 words in a fifth of a
    // minute, exactly 60, and the expected figure is one lower.
    headless::typeChar(static_cast<unsigned char>(line[0]));
    headless::advanceClock(12000);
    headless::typeText(line.c_str() + 1);

    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text,
              "Results for Legal style speed test:\n\nYour speed was 59 words per minute.\nYou made no mistakes.\n");
    EXPECT_EQ(box.caption, "Results");
    EXPECT_EQ(box.flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(box.ownerName, "");
    // With no student name, the two blanks after the time stand directly before the LF.
    EXPECT_EQ(readText(RESULTS_FILE), padded("Legal\t59\t100%\t  Mar 05 1995 14:07  \n"));
    EXPECT_EQ(DisplayState, STATE_IDLE);
}

// One run: the text length, the positions typed wrong first, the end of the message and the
// accuracy field in the log.
struct MistakeCase {
    int length;
    std::vector<int> mistakeAt;
    const char* messageEnd;
    const char* loggedAccuracy;
};

class MistakeVariants : public SpeedTest, public ::testing::WithParamInterface<MistakeCase> {};

TEST_P(MistakeVariants, MessageAndLogCarryTheAccuracy) {
    const MistakeCase& c = GetParam();
    std::string text;
    for (int i = 0; i < c.length; i++) text += "typing "[i % 7];
    text.back() = '.';
    writeText("General.kvx", text + "\n");
    startRealTestFromMenu();
    headless::answerMessageBox(IDOK);
    typeLoadedText(c.mistakeAt, 100);

    std::string message = lastMessageText();
    ASSERT_GE(message.size(), strlen(c.messageEnd));
    // Only the end is compared, since the speed earlier in the message differs with the text
    // length.
    EXPECT_EQ(message.substr(message.size() - strlen(c.messageEnd)), c.messageEnd);
    std::vector<std::string> f = fields(recordText(readText(RESULTS_FILE), 0));
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[2], c.loggedAccuracy);
}

// The share of mistakes is rounded down before it is taken from 100: 1 in 40 is 2.5, so 2 and 98%;
// 3 in 60 is 5, so 95%. For 1 in 150 and 2 in 250 the share rounds to 0, and the result is held at
// 99%, so that 100% means no mistakes. The message for one mistake gives no accuracy, but the log
// does.
INSTANTIATE_TEST_SUITE_P(
    Counts, MistakeVariants,
    ::testing::Values(MistakeCase{40, {}, "\nYou made no mistakes.\n", "100%"},
                      MistakeCase{40, {7}, "\nYou made one mistake.\n", "98%"},
                      MistakeCase{60, {3, 20, 41}, "\nYou made 3 mistakes.  (Accuracy 95%)", "95%"},
                      // The division would lose these mistakes and log 100%.
                      MistakeCase{150, {7}, "\nYou made one mistake.\n", "99%"},
                      MistakeCase{250, {3, 100}, "\nYou made 2 mistakes.  (Accuracy 99%)", "99%"}));

TEST_F(SpeedRun, LargeCountsUseThirtyTwoBitArithmetic) {
    // 400 x 100 and 2,000 x 1,200 both overflow 16 bits.
    correctChars = 2000;
    // The counts are set directly in place of typing. For accuracy, 400 x 100 / 2000 = 20, which
    // leaves 80%. For speed, 2,000 x 1,200 / 24000 is exactly 100, and 99 is expected, one lower
    // as in the Legal run.
    mistakeCount = 400;
    typingTime = 24000;
    headless::answerMessageBox(IDOK);
    reportSpeedTest("General");
    EXPECT_EQ(lastMessageText(),
              "Results for General style speed test:\n\nYour speed was 99 words per minute.\n"
              "You made 400 mistakes.  (Accuracy 80%)");
    std::vector<std::string> f = fields(recordText(readText(RESULTS_FILE), 0));
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[1], "99");
    EXPECT_EQ(f[2], "80%");
}

// A student's name and the full record text expected for it, before padding.
struct RecordCase {
    const char* student;
    const char* text;
};

class RecordForm : public SpeedTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordForm, IsTheTextZeroPaddedToEightyBytes) {
    memset(studentHeader.name, 0, sizeof studentHeader.name);
    // The copy brings no ending zero. The memset before it supplies one for names shorter than the
    // field and clears what an earlier name left.
    memcpy(studentHeader.name, GetParam().student, strlen(GetParam().student));
    headless::setCalendarClock(MARCH_5_1995_1407, 0);
    appendResultsLine("General", 42, 97);
    EXPECT_EQ(readText(RESULTS_FILE), padded(GetParam().text));
}

// The cases are no name, a short one and one of exactly 30 characters. The longest text has 67
// bytes with its LF, which leaves 13 zeros in the record.
INSTANTIATE_TEST_SUITE_P(
    Students, RecordForm,
    ::testing::Values(RecordCase{"", "General\t42\t97%\t  Mar 05 1995 14:07  \n"},
                      RecordCase{"Ann", "General\t42\t97%\t  Mar 05 1995 14:07  Ann\n"},
                      RecordCase{"Maximilian Alexander Thornbury", "General\t42\t97%\t  Mar 05 1995 14:07  "
                                                                   "Maximilian Alexander Thornbury\n"}));

TEST_F(SpeedRun, UnterminatedStudentNameStopsAtThirtyCharacters) {
    // No zero is left in the field, so the end of the name must come from the length limit and not
    // from a terminator.
    memset(studentHeader.name, 'x', sizeof studentHeader.name);
    headless::setCalendarClock(MARCH_5_1995_1407, 0);
    appendResultsLine("Techno", 7, 100);
    EXPECT_EQ(readText(RESULTS_FILE), padded("Techno\t7\t100%\t  Mar 05 1995 14:07  " + std::string(30, 'x') + "\n"));
}

TEST_F(SpeedRun, FirstTestCreatesResultsAndEachFurtherTestAddsEightyBytes) {
    writeText("General.kvx", "Short one.\n");
    ASSERT_FALSE(exists(RESULTS_FILE));
    for (int run = 1; run <= 3; run++) {
        startRealTestFromMenu();
        headless::answerMessageBox(IDOK);
        typeLoadedText({}, 200);
        std::string log = readText(RESULTS_FILE);
        // The log grows to 80, 160 and 240 bytes, and the newest record is the last, at index run
        // - 1.
        ASSERT_EQ(log.size(), static_cast<size_t>(80 * run));
        EXPECT_EQ(fields(recordText(log, run - 1))[0], "General");
    }
}

TEST_F(SpeedRun, ATestIsNamedByTheStyleItWasStartedWith) {
    writeText("General.kvx", "Short one.\n");
    writeText("Legal.kvx", "Other words.\n");
    startRealTestFromMenu();
    // The style changes between the start of the run and its report, so a report that read the
    // menu at the end would say Legal.
    headless::chooseCommand(IDM_STYLE_LEGAL);  // during the test
    ASSERT_TRUE(isChecked(IDM_STYLE_LEGAL));
    headless::answerMessageBox(IDOK);
    typeLoadedText({}, 200);
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this tests the beginning
    // of the message.
    EXPECT_EQ(headless::messageBoxes()[0].text.rfind("Results for General style speed test:", 0), 0u)
        << headless::messageBoxes()[0].text;
    EXPECT_EQ(fields(recordText(readText(RESULTS_FILE), 0))[0], "General");
    // The next test takes the style now checked.
    startRealTestFromMenu();
    EXPECT_EQ(loadedLines(), std::vector<std::string>{"Other words."});
}

TEST_F(SpeedRun, RecordAfterAPartialRecordStartsOnItsBoundary) {
    std::string good = padded("Legal\t30\t90%\t  Jan 01 2000 00:00  \n");
    // The log has 85 bytes, one full record and a tail of 5. The new record must start at byte 80
    // and cover the tail, giving 160 bytes and not 165; otherwise this and later records would be
    // read out of step.
    writeText(RESULTS_FILE, good + std::string("Gen\t1"));
    appendResultsLine("Medical", 25, 100);
    std::string log = readText(RESULTS_FILE);
    ASSERT_EQ(log.size(), 160u);
    EXPECT_EQ(record(log, 0), good);
    EXPECT_EQ(fields(recordText(log, 1))[0], "Medical");
}

TEST_F(SpeedRun, FailedWriteLeavesTheLogAsItWas) {
    std::string good = padded("Legal\t30\t90%\t  Jan 01 2000 00:00  \n");
    // -1 stands for a write that fails outright. The other values are the bytes written before it
    // stops short, up to 79, one less than a full record.
    for (int partial : {-1, 0, 30, 79}) {
        SCOPED_TRACE(partial);
        writeText(RESULTS_FILE, good);
        headless::clearMessageBoxes();
        if (partial < 0) headless::failWrite();
        else headless::failShortWrite(1, static_cast<uint32_t>(partial));
        headless::answerMessageBox(IDOK);
        appendResultsLine("General", 40, 100);
        // Bytes that did reach the file must be taken off again, so the log is back at its 80
        // bytes.
        EXPECT_EQ(readText(RESULTS_FILE), good);
        ASSERT_EQ(headless::messageBoxes().size(), 1u);
        const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
        EXPECT_EQ(box.text, "Error writing to results file.");
        EXPECT_FALSE(box.captionGiven);
        EXPECT_EQ(box.flags & MB_ICON_MASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(box.ownerName, "");
        // The next record lands where the failed one would have been.
        appendResultsLine("General", 41, 100);
        EXPECT_EQ(readText(RESULTS_FILE).size(), 160u);
    }
}

TEST_F(SpeedRun, ALogThatFailsToOpenIsReportedAndKept) {
    std::string good = padded("Legal\t30\t90%\t  Jan 01 2000 00:00  \n");
    writeText(RESULTS_FILE, good);
    // The failure applies to one opening, so the second append below succeeds. After the first,
    // the existing log must stay: creating the file anew at that point would empty it.
    headless::failOpen(RESULTS_FILE);
    headless::answerMessageBox(IDOK);
    appendResultsLine("General", 40, 100);
    EXPECT_EQ(readText(RESULTS_FILE), good) << "never created over";
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(headless::messageBoxes()[0].text, "Error opening file RESULTS");
    appendResultsLine("General", 41, 100);
    EXPECT_EQ(readText(RESULTS_FILE).size(), 160u);
}

TEST_F(SpeedRun, ResultsThatCanNeitherBeOpenedNorCreatedIsReported) {
    headless::failOpen(RESULTS_FILE);  // open for writing
    headless::failOpen(RESULTS_FILE);  // create
    headless::answerMessageBox(IDOK);
    // Both ways of getting the file are used up here. With one failure alone, the missing log
    // would simply be created.
    appendResultsLine("General", 40, 100);
    EXPECT_EQ(lastMessageText(), "Error opening file RESULTS");
    EXPECT_FALSE(exists(RESULTS_FILE));
}

TEST_F(SpeedRun, EscWritesNothingAndRealTestStartsAgainFromTheFirstLine) {
    writeText("General.kvx", "First line here.\nSecond line.\n");
    startRealTestFromMenu();
    headless::typeText("First line here.\rSeco");
    // Lines are counted from 0, so the run is in the second line when it is broken off.
    ASSERT_EQ(practiceText.currentLine, 1);

    // Esc opens the dialog again while the key is being handled, so the click must be registered
    // first. It starts a new real test, which is why the state after Esc is STATE_SPEED_TEST and
    // not idle.
    headless::onDialog("SpeedDLG", [](headless::DialogDriver& d) { d.click(ID_REAL_TEST); });
    headless::typeChar(27);
    EXPECT_FALSE(exists(RESULTS_FILE));
    EXPECT_TRUE(headless::messageBoxes().empty());
    EXPECT_EQ(DisplayState, STATE_SPEED_TEST);
    EXPECT_EQ(practiceText.currentLine, 0);
    EXPECT_EQ(practiceText.typedOnLine, 0);
    EXPECT_EQ(loadedLines(), (std::vector<std::string>{"First line here.", "Second line."}));

    headless::answerMessageBox(IDOK);
    typeLoadedText({}, 150);
    // One record in all: the finished run wrote it, and the one left by Esc added none.
    EXPECT_EQ(readText(RESULTS_FILE).size(), 80u);
    std::vector<std::string> f = fields(recordText(readText(RESULTS_FILE), 0));
    EXPECT_EQ(f[2], "100%");  // the mistake of the abandoned run is not carried over
}

TEST_F(SpeedRun, AHundredAndFiftyLineFileIsTypedAsItsFirstHundredLines) {
    std::string file;
    for (int i = 1; i <= 150; i++) file += "line " + std::to_string(i) + "\n";
    writeText("General.kvx", file);
    startRealTestFromMenu();
    ASSERT_EQ(practiceText.lineCount, 100);
    EXPECT_STREQ(practiceText.lines[99], "line 100");
    headless::answerMessageBox(IDOK);
    typeLoadedText({}, 100);
    EXPECT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_EQ(readText(RESULTS_FILE).size(), 80u);
    EXPECT_EQ(DisplayState, STATE_IDLE);
}

TEST_F(SpeedRun, MissingStyleFileLeavesNothingToType) {
    // A half-typed warm-up leaves text in practiceText, which the failed start must clear.
    headless::onDialog("SpeedDLG", [](headless::DialogDriver& d) { d.click(ID_WARM_UP); });
    headless::chooseCommand(IDM_SPEED_TEST);
    ASSERT_EQ(DisplayState, STATE_WARMUP);
    headless::typeText("The quick");

    headless::chooseCommand(IDM_STYLE_TECHNO);
    // The answer is queued before the start, since the error box appears while the Techno file is
    // being opened.
    headless::answerMessageBox(IDOK);
    startRealTestFromMenu();
    ASSERT_EQ(headless::messageBoxes().size(), 1u);
    const headless::MessageBoxRecord& box = headless::messageBoxes()[0];
    EXPECT_EQ(box.text, "Error opening file Techno.kvx");
    EXPECT_FALSE(box.captionGiven);
    EXPECT_EQ(box.flags & MB_ICON_MASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(box.ownerName, "");
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_EQ(practiceText.lineCount, 0);

    // The warm-up text is not scored as a Techno test.
    headless::typeText(" brown fox jumps over the lazy dog.");
    EXPECT_EQ(headless::messageBoxes().size(), 1u);
    EXPECT_FALSE(exists(RESULTS_FILE));
}

TEST_F(SpeedRun, EndOfWarmUpOpensTheSpeedTestDialogAgain) {
    headless::onDialog("SpeedDLG", [](headless::DialogDriver& d) { d.click(ID_WARM_UP); });
    headless::chooseCommand(IDM_SPEED_TEST);
    ASSERT_EQ(DisplayState, STATE_WARMUP);
    EXPECT_EQ(loadedLines(), (std::vector<std::string>{WARM_UP_LINES[0], WARM_UP_LINES[1], WARM_UP_LINES[2]}));

    // The last key of the warm-up opens the dialog, so its answer must be registered before
    // typing. Cancel then leaves the program idle.
    headless::onDialog("SpeedDLG", [](headless::DialogDriver& d) { d.click(IDCANCEL); });
    typeLoadedText({}, 100);
    // Two entries: one opened from the menu, one by the end of the warm-up.
    EXPECT_EQ(headless::dialogsOpened(), (std::vector<std::string>{"SpeedDLG", "SpeedDLG"}));
    EXPECT_EQ(DisplayState, STATE_IDLE);
    EXPECT_TRUE(headless::messageBoxes().empty());
    EXPECT_FALSE(exists(RESULTS_FILE));
}

TEST_F(SpeedRun, StylesFormARadioGroupStartingAtGeneral) {
    EXPECT_TRUE(isChecked(IDM_STYLE_GENERAL));
    EXPECT_STREQ(checkedStyleName(), "General");
    // Two choices in a row show that the second clears the first as well as the starting style.
    headless::chooseCommand(IDM_STYLE_TECHNO);
    headless::chooseCommand(IDM_STYLE_MEDICAL);
    for (uint16_t id : {IDM_STYLE_GENERAL, IDM_STYLE_LEGAL, IDM_STYLE_TECHNO, IDM_STYLE_CUSTOM})
        EXPECT_FALSE(isChecked(id)) << id;
    EXPECT_TRUE(isChecked(IDM_STYLE_MEDICAL));
    EXPECT_STREQ(checkedStyleName(), "Medical");
}

TEST_F(SpeedRun, CloseBoxOfTheSpeedTestDialogCancels) {
    headless::onDialog("SpeedDLG", [](headless::DialogDriver& d) { d.click(ID_WARM_UP); });
    headless::chooseCommand(IDM_SPEED_TEST);
    // A warm-up is running when the dialog opens again. Closing it ends in the idle state and does
    // not go back to the warm-up.
    headless::onDialog("SpeedDLG", [](headless::DialogDriver& d) { d.close(); });
    headless::chooseCommand(IDM_SPEED_TEST);
    EXPECT_EQ(DisplayState, STATE_IDLE);
}
