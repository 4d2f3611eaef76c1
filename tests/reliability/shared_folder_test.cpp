// A class's copies of the program writing one folder at once: thirty
// processes append to one RESULTS and to one student's history at the same
// moment, and every record must come out whole, once, in its writer's order.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "speedtest/resultslog.h"
#include "students/studentfile.h"
#include "tests/reliability/reliability_fixture.h"

using namespace headless;
using namespace klaviotest;

namespace {

constexpr int COPIES = 30;
constexpr int RECORDS_EACH = 200;

// One copy: waits at the gate, then logs its records as fast as it can;
// the exit status says whether any append reported an error.
[[noreturn]] void runCopy(int copy, int gate) {
    char go;
    while (read(gate, &go, 1) > 0) {
    }
    for (int record = 0; record < RECORDS_EACH; ++record) {
        char style[16];
        std::snprintf(style, sizeof style, "Copy%02d", copy);
        appendResultsLine(style, static_cast<int16_t>(copy), static_cast<int16_t>(record));
        currentRecord = LessonRecord{0, static_cast<int16_t>(copy), static_cast<int16_t>(record), 0};
        appendLessonRecord();
    }
    _exit(messageBoxes().empty() ? 0 : 1);
}

class SharedFolder : public ProgramTest {};

TEST_F(SharedFolder, ThirtyCopiesAppendingAtOnceLoseNothing) {
    writeFileBytes("@@BOB001", headerBytes("Bob"));
    ASSERT_NE(openFile("@@BOB001", &StudentFileRef, OF_EXIST), FILE_ERROR);
    studentOpen = 1;

    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> copies;
    for (int copy = 0; copy < COPIES; ++copy) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(gate[1]);
            runCopy(copy, gate[0]);
        }
        copies.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // all start together
    for (pid_t pid : copies) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a copy reported an error";
    }

    // RESULTS: 80-byte records, each "CopyNN\tNN\tK%\t...", K counting up per copy.
    std::string log = readFileBytes("RESULTS");
    ASSERT_EQ(log.size(), size_t{COPIES} * RECORDS_EACH * RESULTS_RECORD_SIZE);
    std::map<int, int> nextResult;
    for (size_t at = 0; at < log.size(); at += RESULTS_RECORD_SIZE) {
        std::string record = log.substr(at, RESULTS_RECORD_SIZE);
        int copy = -1, speed = -1, accuracy = -1;
        ASSERT_EQ(std::sscanf(record.c_str(), "Copy%d\t%d\t%d%%", &copy, &speed, &accuracy), 3) << record;
        ASSERT_EQ(copy, speed) << record;
        EXPECT_EQ(accuracy, nextResult[copy]++) << "copy " << copy;
        size_t end = record.find('\n');
        ASSERT_NE(end, std::string::npos) << record;
        EXPECT_EQ(record.find_first_not_of('\0', end + 1), std::string::npos) << "zero-filled after its line end";
    }
    // The history: the header, then 10-byte records, speed the copy and
    // accuracy its count.
    std::string history = readFileBytes("@@BOB001");
    ASSERT_EQ(history.size(), 41 + size_t{COPIES} * RECORDS_EACH * 10);
    EXPECT_EQ(history.substr(10, 31), headerBytes("Bob").substr(10, 31));
    std::map<int, int> nextLesson;
    for (size_t at = 41; at < history.size(); at += 10) {
        auto field = [&](size_t offset) {
            return static_cast<int16_t>(static_cast<uint8_t>(history[at + offset]) |
                                        static_cast<uint8_t>(history[at + offset + 1]) << 8);
        };
        ASSERT_EQ(field(0), 0);
        int copy = field(2);
        ASSERT_TRUE(copy >= 0 && copy < COPIES) << copy;
        EXPECT_EQ(field(4), nextLesson[copy]++) << "copy " << copy;
    }
    for (int copy = 0; copy < COPIES; ++copy) {
        EXPECT_EQ(nextResult[copy], RECORDS_EACH);
        EXPECT_EQ(nextLesson[copy], RECORDS_EACH);
    }
}

}  // namespace
