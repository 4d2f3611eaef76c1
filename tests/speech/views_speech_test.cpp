// What each view of the main window says for a screen reader, as a table of
// views: the parts the paint says, in order, and where the focus is; then
// what the any-key page and the game tell between paints; then the dialogs
// that draw their own rows, as they open and as they scroll.
#include <functional>
#include <string>
#include <vector>

#include "engine/speech.h"
#include "game/game.h"
#include "resources/controlids.h"
#include "resources/resourcedata.h"
#include "tutorial/keyboard.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/lesson_results.h"
#include "tests/support/machine_test.h"
#include "tests/support/practice_text.h"
#include "tests/support/student_bytes.h"

namespace {

// A part as one line: its role, name, and what else it holds.
std::string summary(const headless::SpokenPart& p) {
    // The role's number is the index into this list, so the names must stay in the order of the
    // ACCESSIBLE_ values, and a role added there needs a name here.
    static const char* const ROLES[] = {"none", "text", "label", "pane", "table", "key"};
    std::string line = std::string(ROLES[p.role]) + ": " + p.name;
    if (p.role == ACCESSIBLE_TEXT) line += " [" + p.text + "]";
    // The tests below find the chosen keys by searching for this exact mark, so changing it here
    // means changing it there too.
    if (p.role == ACCESSIBLE_KEY && p.selected) line += " (selected)";
    if (p.role == ACCESSIBLE_TABLE) {
        // The cells run on in one line, headings first, with nothing to show where a row ends. A
        // table of two columns reads "| screen | speed (wpm) | 1 | 18 |", and the reader has to
        // count the columns.
        line += " |";
        for (const std::string& cell : p.cells) line += " " + cell + " |";
    }
    return line;
}

std::vector<std::string> viewSays(Window* window) {
    std::vector<std::string> lines;
    std::vector<headless::SpokenPart> parts = headless::spokenParts(window);
    // Parts numbered below PART_VIEW are passed over, and so are slots whose role is none, which
    // keeps the expected lists down to what the view itself says.
    for (size_t i = PART_VIEW; i < parts.size(); i++)
        if (parts[i].role != ACCESSIBLE_NONE) lines.push_back(summary(parts[i]));
    return lines;
}

struct ViewCase {
    const char* name;
    // A function and not a ready state, because the table is built when the program starts, while
    // the state has to be set inside the running test, after the fixture has been set up.
    std::function<void()> show;
    std::vector<std::string> says;  // for a keyboard page, its text part and its selected keys only
    int focus;                      // -1: the window itself
    const char* view = "";          // the view's own name, read where no part holds the focus
};

class ViewSpeech : public ShellTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewSpeech, SaysWhatItDraws) {
    const ViewCase& c = GetParam();
    c.show();
    // Many of the show functions only set global state, which draws nothing by itself. The parts
    // are said by the paint, so the window must be invalidated and pumped before they are read.
    invalidateAll();
    headless::pump();
    std::vector<std::string> says = viewSays(window);
    // A keyboard page says its text first and then one part for each of the FINGER_KEY_COUNT keys.
    // The full number is checked before the keys that are not selected are dropped, so a missing
    // key still fails although the table does not list it. The range test needs the finger states
    // to have neighbouring values.
    if (DisplayState >= STATE_FINGERS_HOME && DisplayState <= STATE_FINGERS_ANY) {
        ASSERT_EQ(says.size(), 1u + FINGER_KEY_COUNT);
        std::vector<std::string> kept = {says[0]};
        for (size_t i = 1; i < says.size(); i++)
            if (says[i].find("(selected)") != std::string::npos) kept.push_back(says[i]);
        says = kept;
    }
    EXPECT_EQ(says, c.says);
    EXPECT_EQ(headless::spokenFocus(window), c.focus);
    EXPECT_EQ(headless::spokenView(window), c.view);
}

void screenResults() {
    putThirdScreenOfLessonTwo();
    DisplayState = STATE_SCREEN_RESULTS;
}

// This uses the same data as the screen results, so the two expectations have to agree: the third
// screen's 23 wpm is the last row of the lesson's table, and the average is (18 + 22 + 23) / 3 =
// 21.
void lessonResults() {
    putThirdScreenOfLessonTwo();
    DisplayState = STATE_LESSON_RESULTS;
}

// In the screen results the label lines can be checked against the table. "cmiev" lists the five
// highest time grades from the top down: c 8, m 7, i 6, then e and v with 5 each. The mistakes
// line names the keys whose count is not 0, which are the comma, c, e and i. A change to the
// shared lesson data has to be carried through both the labels and the table.
const ViewCase VIEWS[] = {
    {"Opening", [] { DisplayState = STATE_OPENING; },
     {"label: Klavio for Windows 1.1", std::string("label: ") + COPYRIGHT_NOTICE}, -1},
    {"Idle", [] { DisplayState = STATE_IDLE; }, {}, -1},
    {"SpeedTest", [] { putPracticeText({"The quick", "brown fox"}, STATE_SPEED_TEST); },
     {"text: practice text [The quick\nbrown fox]"}, PART_VIEW},
    {"ScreenResults", screenResults,
     {"label: Results for lesson 2 - screen 3", "label: Speed = 23 wpm", "label: Average 21 wpm",
      "label: Slowest = cmiev", "label: Mistakes =  ,cei",
      "table: time grade and mistakes per key | key | time grade | mistakes | , | 3 | 1 | c | 8 | 2 | d | 3 | 0 | "
      "e | 5 | 1 | f | 0 | 0 | i | 6 | 40 | j | 2 | 0 | k | 1 | 0 | m | 7 | 0 | r | 4 | 0 | u | 2 | 0 | v | 5 | 0 |"},
     -1, "Screen results"},
    {"LessonResults", lessonResults,
     {"label: Final results for lesson 2", "label: Your average speed over 3 screens was 21 words per minute",
      "label: You made 12 mistakes.  (Accuracy 97%)",
      "table: speed of each screen | screen | speed (wpm) | 1 | 18 | 2 | 22 | 3 | 23 |"},
     -1, "Lesson results"},
    {"HomeKeys", [] { DisplayState = STATE_FINGERS_HOME; },
     {"text: finger placement [          The \"Home\" Keys:\n\nPlace your left index finger over the F\nand your "
      "right index finger over the J.\n\nYou will find that your other fingers\nfall naturally such that they "
      "cover all\nthe keys highlighted. The right thumb\nonly is used on the spacebar.]",
      "key: A, left little finger, home key (selected)", "key: D, left middle finger, home key (selected)",
      "key: F, left index finger, home key (selected)", "key: J, right index finger, home key (selected)",
      "key: K, right middle finger, home key (selected)", "key: L, right ring finger, home key (selected)",
      "key: S, left ring finger, home key (selected)", "key: semicolon, right little finger, home key (selected)"},
     PART_VIEW},
    {"LessonEightKeys",
     [] {
         // Lessons are counted from 0 here, so 7 gives the page of lesson 8.
         currentRecord.lesson = 7;
         DisplayState = STATE_FINGERS_LESSON;
     },
     {"text: finger placement [Finger placement for lesson 8:\n\n: - 4th finger of right hand\n   (4th finger of "
      "left hand\n    pressing the shift key.)\nNote: the shift key is always\npressed by the 4th finger of\nthe "
      "opposite hand to the one\npressing the key to be shifted.]",
      "key: colon, right little finger, home key, shift: left little finger (selected)"},
     PART_VIEW},
    {"AnyKey", [] { DisplayState = STATE_FINGERS_ANY; },
     {"text: finger placement [Press required key (ESC to quit):]"}, PART_VIEW},
};

// The name of each row becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Views, ViewSpeech, ::testing::ValuesIn(VIEWS),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

// These tests ask for a paint once at the start and then read the part again after each key or
// clock step, so they cover changes told without a new invalidateAll.
class BetweenPaints : public ShellTest {};

TEST_F(BetweenPaints, TheAnyKeyPageSelectsThePressedKeyAndSaysItsFinger) {
    DisplayState = STATE_FINGERS_ANY;
    invalidateAll();
    headless::pump();
    headless::typeChar('r');
    // The pointer is fetched once and read after every key, so the test depends on the part being
    // changed in place and not replaced by a new one.
    const headless::SpokenPart* page = headless::spokenPart(window, PART_VIEW);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->description, "R - 1st finger of left hand.");
    headless::typeChar('j');
    EXPECT_EQ(page->description, "J - 1st finger of right hand.");
    // Two keys have been pressed by now, and only the second may be selected. An R still marked
    // would show up as an extra line.
    std::vector<std::string> selected;
    for (const std::string& line : viewSays(window))
        if (line.find("(selected)") != std::string::npos) selected.push_back(line);
    EXPECT_EQ(selected, (std::vector<std::string>{"key: J, right index finger, home key (selected)"}));
    headless::typeChar('7');
    EXPECT_EQ(page->description, "7 is not used in the tutorial.");
    headless::typeChar(' ');
    EXPECT_EQ(page->description, "<space> - right thumb.");
}

TEST_F(BetweenPaints, TheGameSaysTheLetterAndTheDistancesAsTheyChange) {
    startGame();
    headless::pump();
    const headless::SpokenPart* game = headless::spokenPart(window, PART_VIEW);
    ASSERT_NE(game, nullptr);
    // The view's text is the single letter to type. The test stops here if it differs, since all
    // the later checks compare with the same round.
    ASSERT_EQ(game->text, std::string(1, gameRound.letter));
    EXPECT_EQ(headless::spokenFocus(window), PART_VIEW);
    // The round is read anew on every call, so the same check works after the letter or the
    // columns have changed. The string stops before the figure for the safe end, which is not
    // compared.
    auto expected = [] {
        return "type " + std::string(1, gameRound.letter) + "; arrow " +
               std::to_string(gameRound.arrowColumn - gameRound.runnerColumn) + " steps from the runner, safe end ";
    };
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the description begins with the expected words.
    EXPECT_EQ(game->description.rfind(expected(), 0), 0u) << game->description;
    char letter = gameRound.letter;
    // The round holds a capital, and the key is typed as the small letter: for 'K' the sum gives
    // 'k'.
    headless::typeChar(static_cast<unsigned char>(letter - 'A' + 'a'));
    EXPECT_EQ(game->text, std::string(1, gameRound.letter)) << "the new letter";
    EXPECT_EQ(game->description.rfind(expected(), 0), 0u) << game->description;
    // No key is typed here. The clock alone moves the arrow, and the distance said must follow the
    // new columns.
    headless::advanceClock(1000);
    EXPECT_EQ(game->description.rfind(expected(), 0), 0u) << "the arrow came on: " << game->description;
    headless::typeChar(27);
    headless::advanceClock(100);
}

// A dialog's parts, a table as its headings, its first and last rows and
// how many rows it holds.
std::vector<std::string> dialogSays(Window* dialog) {
    std::vector<std::string> lines;
    for (const headless::SpokenPart& p : headless::spokenParts(dialog)) {
        if (p.role == ACCESSIBLE_NONE) continue;
        // A table with no rows below its headings is written out whole, because there would be no
        // first row to pick.
        if (p.role != ACCESSIBLE_TABLE || p.rows == 0) {
            lines.push_back(summary(p));
            continue;
        }
        // The cells lie in one flat list, row after row, with the headings as row 0. In a table of
        // five columns, row 2 starts at cell 10.
        auto row = [&p](int r) {
            std::string line;
            for (int c = 0; c < p.columns; c++) line += (c ? " | " : "") + p.cells[static_cast<size_t>(r * p.columns + c)];
            return line;
        };
        lines.push_back("table: " + p.name + " of " + std::to_string(p.rows) + " rows");
        lines.push_back(row(0));
        lines.push_back(row(1));
        // The row count leaves out the headings, so the last row has the index p.rows and not
        // p.rows - 1. A table with a single row gives the same line twice.
        lines.push_back(row(p.rows));
    }
    return lines;
}

// Twenty speed tests, the newest last: test k ran at 20 + k wpm by S<k>.
void writeTwentyResults() {
    std::string log;
    for (int k = 0; k < 20; k++) {
        // The accuracy ends in the last digit of k, so each row can be told from its neighbours:
        // test 19 reads 39 wpm and 99%, test 8 reads 28 wpm and 98%.
        std::string text = "General\t" + std::to_string(20 + k) + "\t9" + std::to_string(k % 10) +
                           "%\t  Jan 01 2000 00:00  S" + std::to_string(k) + "\n";
        // Each record is filled up with zero bytes to 80. The text must stay shorter than that,
        // because the subtraction is unsigned and would wrap round to a huge count.
        log += text + std::string(80 - text.size(), '\0');
    }
    klaviotest::writeFileBytes("RESULTS", log);
}

void openBob() {
    klaviotest::writeFileBytes("@@BOB001", bobWithThirtyLessonsBytes());
    // Both scripts are registered before the command at the end, since they run when their dialogs
    // open. Inside the first one the answer is queued before the click that raises the message
    // box.
    headless::onDialog("OpenDLG", [](headless::DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, "Bob");
        headless::answerMessageBox(IDOK);
        dialog.click(IDOK);
    });
    headless::onDialog("TutorialDLG", [](headless::DialogDriver& dialog) { dialog.click(IDCANCEL); });
    headless::chooseCommand(IDM_OPEN);
}

// Ann and Bo with a lesson each, Zed with none, and a file that is no student.
void writeClass() {
    // This is midnight UTC at the start of that day. Bo's lesson is 7200 seconds later, which the
    // report shows as 02:00.
    constexpr int32_t MARCH_1_2024 = 1709251200;
    klaviotest::writeFileBytes("@@000001", studentHeaderBytes("Ann", 1, 1, 6, 30, 1) +
                                               lessonRecordBytes(0, 20, 90, MARCH_1_2024));
    klaviotest::writeFileBytes("@@000002", studentHeaderBytes("Zed", 1, 1, 6, 30, 1));
    klaviotest::writeFileBytes("@@000003", studentHeaderBytes("Bo", 1, 1, 6, 30, 1) +
                                               lessonRecordBytes(2, 30, 97, MARCH_1_2024 + 7200));
    // Two bytes are too few for a student, so this file ends up in the report's line about files
    // left out and not as a row.
    klaviotest::writeFileBytes("@@000004", std::string("\x01\x00", 2));
}

struct DialogCase {
    const char* name;
    std::function<void()> setUp;
    const char* dialog;
    uint16_t command;
    std::vector<std::string> says;          // as it opens
    std::vector<std::string> saysScrolled;  // after a page down; empty: not scrolled
};

class DialogSpeech : public ShellTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogSpeech, SaysTheRowsInView) {
    const DialogCase& c = GetParam();
    c.setUp();
    // The checks sit inside the script, which would not run if the dialog never opened, and the
    // test would then pass without checking anything. The flag is tested at the end to rule that
    // out.
    bool shown = false;
    headless::onDialog(c.dialog, [&c, &shown](headless::DialogDriver& d) {
        shown = true;
        EXPECT_EQ(dialogSays(d.window()), c.says);
        if (!c.saysScrolled.empty()) {
            d.scroll(SB_PAGEDOWN);
            EXPECT_EQ(dialogSays(d.window()), c.saysScrolled);
            // Scrolling back must give the first list again exactly, which shows that the rows
            // said are replaced at each scroll and not added to.
            d.scroll(SB_PAGEUP);
            EXPECT_EQ(dialogSays(d.window()), c.says) << "back at the top";
        }
        // The script has to close the dialog itself, after its last check.
        d.pressEscape();
    });
    headless::chooseCommand(c.command);
    EXPECT_TRUE(shown);
}

// The results list the newest test first although the file holds it last. Eleven rows fit, so
// twenty tests fill one page with 39 down to 29 wpm and leave nine rows, 28 down to 20, after the
// page down. In the class report Bo, whose lesson is later than Ann's, comes first and Zed, who
// has none, last, though the files are in the order Ann, Zed, Bo. Ann's row lies between them and
// is only counted.
const DialogCase DIALOGS[] = {
    {"NoResults", [] {}, "ResultsDLG", IDM_RESULTS_DISPLAY, {"label: No speed tests have been completed yet."}, {}},
    {"Results", writeTwentyResults, "ResultsDLG", IDM_RESULTS_DISPLAY,
     {"table: speed test results of 11 rows", "Style | Speed | Accuracy | Date | Student",
      "General | 39 | 99% | Jan 01 2000 00:00 | S19", "General | 29 | 99% | Jan 01 2000 00:00 | S9"},
     {"table: speed test results of 9 rows", "Style | Speed | Accuracy | Date | Student",
      "General | 28 | 98% | Jan 01 2000 00:00 | S8", "General | 20 | 90% | Jan 01 2000 00:00 | S0"}},
    {"History", openBob, "HistoryDLG", IDM_HISTORY_DISPLAY,
     {"table: lesson history of 11 rows", "Lesson | Speed | Accuracy | Date", "6 | 41 | 89% | Mar 02 2024 05:00",
      "4 | 31 | 99% | Mar 01 2024 19:00"},
     {"table: lesson history of 11 rows", "Lesson | Speed | Accuracy | Date", "3 | 30 | 98% | Mar 01 2024 18:00",
      "1 | 20 | 88% | Mar 01 2024 08:00"}},
    {"Class", writeClass, "ClassDLG", IDM_CLASS_REPORT,
     {"table: class report of 3 rows", "Student | Lesson | Done | Speed | Best | Accuracy | Last lesson",
      "Bo | 4 | 1 | 30 | 30 | 97% | 2024-03-01 02:00", "Zed | 1 | 0 |  |  |  | ",
      "label: 1 student files could not be read and are left out."},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogSpeech, ::testing::ValuesIn(DIALOGS),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

}  // namespace
