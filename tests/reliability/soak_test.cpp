// A long scripted session: many speed tests, student switches, lessons,
// history and results displays, games, custom saves and new students, with the heap checked to
// stay flat once the session is warm and every file checked whole at the
// end. Run in the sanitizer build, the address and leak sanitizers watch it too.
#include <malloc.h>

#include <filesystem>

#include "engine/practice.h"
#include "engine/states.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "speedtest/customtext.h"
#include "speedtest/resultslog.h"
#include "students/studentfile.h"
#include "tests/reliability/reliability_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();  // the address sanitizer's exact count
#endif

using namespace headless;
using namespace klaviotest;

namespace {

constexpr int ROUNDS = 480;
constexpr int WARM_ROUNDS = 40;
constexpr int LESSON_EVERY = 16;  // rounds; always one of Ann's

size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

void speedTest() {
    onDialog("SpeedDLG", [](DialogDriver& d) { d.click(ID_REAL_TEST); });
    chooseCommand(IDM_SPEED_TEST);
    answerMessageBox(IDOK);  // the results
    for (int i = 0; i < practiceText.lineCount; ++i) {
        if (i > 0) typeChar('\r');
        typeText(practiceText.lines[i]);
        advanceClock(500);
    }
}

// Opens name; the tutorial that then starts is taken up when lesson is
// set, and left at once otherwise.
void openStudentNamed(const std::string& name, bool lesson) {
    onDialog("OpenDLG", [name](DialogDriver& d) {
        d.selectEntry(ID_STUDENT_LIST, name);
        answerMessageBox(IDOK);  // the "History file" report
        d.click(IDOK);
    });
    onDialog("TutorialDLG", [lesson](DialogDriver& d) { d.click(lesson ? IDOK : IDCANCEL); });
    chooseCommand(IDM_OPEN);
}

// Slowly enough (24 words per minute) never to pass, so that every lesson
// ends the same way: repeated.
void typePracticeText() {
    for (int i = 0; i < practiceText.lineCount; ++i) {
        if (i > 0) typeChar('\r');
        for (const char* key = practiceText.lines[i]; *key; ++key) {
            advanceClock(500);
            typeChar(static_cast<unsigned char>(*key));
        }
    }
}

// A whole lesson of the student just opened (two screens): each screen
// typed, the lesson record appended after the last, the lesson to repeat
// answered, and the tutorial left at its dialog.
void playLesson(int screens) {
    for (int screen = 1; screen <= screens; ++screen) {
        typePracticeText();
        if (screen < screens) onDialog("TutorialDLG", [](DialogDriver& d) { d.click(IDOK); });
        typeChar(' ');
    }
    answerMessageBox(IDOK);  // the lesson is to be repeated
    onDialog("TutorialDLG", [](DialogDriver& d) { d.click(IDCANCEL); });
    typeChar(' ');
}

void newStudentNamed(const std::string& name) {
    onDialog("NewStudentDLG", [name](DialogDriver& d) {
        d.setText(ID_STUDENT_NAME, name);
        answerMessageBox(IDOK);  // the confirmation
        d.click(IDOK);
    });
    onDialog("TutorialDLG", [](DialogDriver& d) { d.click(IDCANCEL); });
    chooseCommand(IDM_NEW);
}

void showAndScroll(const char* dialog, uint16_t command) {
    onDialog(dialog, [](DialogDriver& d) {
        d.scroll(SB_PAGEDOWN);
        d.scroll(SB_LINEUP);
        d.pressEscape();
    });
    chooseCommand(command);
}

// A short game: started, a few letters typed while the belt turns, left with Esc.
void playGame() {
    onDialog("GameDLG", [](DialogDriver& d) { d.pressEnter(); });
    chooseCommand(IDM_START_GAME);
    for (int tick = 0; tick < 10; ++tick) {
        typeChar(static_cast<unsigned char>('A' + tick));
        advanceClock(100);
    }
    typeChar(27);
    advanceClock(100);
}

void saveCustom(const std::string& text) {
    onDialog("CustomDLG", [text](DialogDriver& d) {
        d.setText(ID_CUSTOM_EDIT, text);
        answerMessageBox(IDOK);  // Are you sure?
        d.click(IDOK);
    });
    chooseCommand(IDM_DEFINE_CUSTOM);
}

std::string customText(int round) { return "Custom text of round " + std::to_string(round) + ".\r\nSecond line."; }

class Soak : public ProgramTest {};

TEST_F(Soak, ManySessionsKeepTheHeapFlatAndEveryFileWhole) {
    writeFileBytes("General.kvx", "Pack my box.\r\nWith five jugs.\r\n");
    writeFileBytes("@@ANN001", headerBytes("Ann", 2) + recordBytes(1, 25, 95, 946684800));
    writeFileBytes("@@BOB001", headerBytes("Bob", 4, 40));
    writeFileBytes(CUSTOM_FILE, "The first custom text.\r\n");
    std::vector<std::string> created;
    int lessons = 0;

    size_t warmHeap = 0;
    for (int round = 1; round <= ROUNDS; ++round) {
        SCOPED_TRACE(round);
        speedTest();
        bool lesson = round % LESSON_EVERY == 1;
        openStudentNamed(round % 2 ? "Ann" : "Bob", lesson);
        if (lesson) {
            ASSERT_EQ(DisplayState, STATE_LESSON);
            playLesson(2);
            ++lessons;
        }
        if (studentOpen) showAndScroll("HistoryDLG", IDM_HISTORY_DISPLAY);
        showAndScroll("ResultsDLG", IDM_RESULTS_DISPLAY);
        if (round % 3 == 0) playGame();
        if (round % 10 == 0) saveCustom(customText(round));
        if (round % 48 == 0) {
            created.push_back("New" + std::to_string(round));
            newStudentNamed(created.back());
        }
        ASSERT_EQ(activeDialog(), nullptr);

        clearMessageBoxes();
        clearDrawOps();
        forgetRecords();
        if (round == WARM_ROUNDS) warmHeap = heapInUse();
    }
    size_t endHeap = heapInUse();
    // What a leak of one edit or history buffer a round would add up to is
    // far above this; the slack takes the allocator's own bookkeeping.
    EXPECT_LT(endHeap, warmHeap + 32 * 1024) << "grew by " << (endHeap - warmHeap) << " bytes";

    // RESULTS: one whole record per test, each a General result.
    std::string log = readFileBytes(RESULTS_FILE);
    ASSERT_EQ(log.size(), static_cast<size_t>(ROUNDS) * RESULTS_RECORD_SIZE);
    for (int k = 0; k < ROUNDS; ++k)
        EXPECT_EQ(log.compare(static_cast<size_t>(k) * RESULTS_RECORD_SIZE, 8, "General\t"), 0) << k;

    // Each student file a whole header holding its name, and whole records.
    std::string ann = readFileBytes("@@ANN001");
    ASSERT_EQ(ann.size(), 41u + 10u * static_cast<size_t>(1 + lessons));
    EXPECT_EQ(ann.substr(10, 41), (headerBytes("Ann") + recordBytes(1, 25, 95, 946684800)).substr(10, 41));
    for (int k = 1; k <= lessons; ++k) {
        int16_t lessonIndex = static_cast<int16_t>(static_cast<unsigned char>(ann[41 + 10 * k]) |
                                                   static_cast<unsigned char>(ann[42 + 10 * k]) << 8);
        EXPECT_TRUE(lessonIndex >= 0 && lessonIndex <= 7) << k;
    }
    EXPECT_EQ(readFileBytes("@@BOB001").substr(10), headerBytes("Bob").substr(10));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::string file = entry.path().filename().string();
        if (file.rfind("@@", 0) != 0 || file == "@@ANN001" || file == "@@BOB001") continue;
        std::string bytes = readFileBytes(file);
        ASSERT_EQ(bytes.size(), 41u) << file;
        names.push_back(std::string(bytes.c_str() + 10));
    }
    std::sort(names.begin(), names.end());
    std::sort(created.begin(), created.end());
    EXPECT_EQ(names, created);

    // custom.kvx the last text saved, and nothing left beside it.
    EXPECT_EQ(readFileBytes(CUSTOM_FILE), customText(ROUNDS / 10 * 10));
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_TRUE(entry.path().filename().string().rfind("custom.", 0) != 0 ||
                    entry.path().filename() == CUSTOM_FILE)
            << entry.path();
}

}  // namespace
