// The history file reader on files of every shape a folder may hold: whole,
// cut short in the header or in a record, a name without its terminator,
// empty or missing; read from a path while another student is open, whose
// settings and file must stay as they were.
#include <cstring>

#include "students/historyfile.h"
#include "students/studentfile.h"
#include "tests/students/students_fixture.h"

namespace {

struct ReaderCase {
    const char* name;
    std::string bytes;         // the file; no file at all when absent is set
    bool absent;
    bool opens;
    int32_t headerBytes;
    bool namesStudent;
    std::string studentName;
    int16_t gameLevel;         // the last setting: from the file, or the default when cut off
    std::vector<int16_t> speedsNewestFirst;
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

const Settings LEVEL_4 = {0, 0, 10, 50, 3};
const std::vector<Record> THREE = {{0, 21, 90, 946684800}, {1, 22, 91, 946684900}, {2, 23, 92, 946685000}};

ReaderCase CASES[] = {
    {"WholeFile", historyBytes("Carol", LEVEL_4, THREE), false, true, 41, true, "Carol", 3, {23, 22, 21}},
    {"AnUnfinishedAppendAtTheEnd", historyBytes("Carol", LEVEL_4, THREE) + std::string("\x03\x00\x18\x00\x5d", 5),
     false, true, 41, true, "Carol", 3, {23, 22, 21}},
    {"HeaderOnly", headerBytes("Carol", LEVEL_4), false, true, 41, true, "Carol", 3, {}},
    {"HeaderCutInTheName", headerBytes("Carol", LEVEL_4).substr(0, 13), false, true, 13, true, "Car", 3, {}},
    {"HeaderCutBeforeTheName", headerBytes("Carol", LEVEL_4).substr(0, 8), false, true, 8, false, "", 1, {}},
    {"EmptyName", historyBytes("", LEVEL_4, THREE), false, true, 41, false, "", 3, {23, 22, 21}},
    {"NameWithoutTerminator", std::string(10, '\x01') + std::string(31, 'x'), false, true, 41, true,
     std::string(30, 'x'), 0x0101, {}},
    {"EmptyFile", "", false, false, 0, false, "", 1, {}},
    {"NoSuchFile", "", true, false, 0, false, "", 1, {}},
};

class HistoryReader : public StudentsTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(HistoryReader, ReadsHeaderAndWholeRecordsNewestFirstFromAPath) {
    const ReaderCase& c = GetParam();
    writeFileBytes("@@BOB001", historyBytes("Bob", {}, {{4, 44, 94, 946684800}}));
    openStudent("Bob");
    StudentHeader openHeader = studentHeader;
    FileRef openRef = StudentFileRef;
    if (!c.absent) writeFileBytes("@@CAROL1", c.bytes);

    FileRef ref{};
    std::snprintf(ref.path, sizeof ref.path, "%s/@@CAROL1", headless::currentFolder().c_str());
    StudentHistory history;
    ASSERT_EQ(openStudentHistory(&ref, &history), c.opens);
    EXPECT_EQ(history.headerBytes, c.headerBytes);
    EXPECT_EQ(namesStudent(&history.header, history.headerBytes), c.namesStudent);
    EXPECT_EQ(history.header.name, c.studentName);
    EXPECT_EQ(history.header.gameLevel, c.gameLevel);
    ASSERT_EQ(history.recordCount, static_cast<int64_t>(c.speedsNewestFirst.size()));
    for (size_t i = 0; i < c.speedsNewestFirst.size(); ++i) {
        LessonRecord record{};
        ASSERT_TRUE(readNewestRecord(&history, static_cast<int64_t>(i), &record)) << i;
        EXPECT_EQ(record.speed, c.speedsNewestFirst[i]) << i;
    }
    LessonRecord beyond{};
    EXPECT_FALSE(readNewestRecord(&history, history.recordCount, &beyond));
    closeStudentHistory(&history);
    closeStudentHistory(&history);
    EXPECT_EQ(history.file, FILE_ERROR);

    EXPECT_EQ(std::memcmp(&studentHeader, &openHeader, sizeof openHeader), 0) << "the open student's settings";
    EXPECT_STREQ(StudentFileRef.path, openRef.path);
    EXPECT_EQ(readFileBytes("@@BOB001"), historyBytes("Bob", {}, {{4, 44, 94, 946684800}}));
}

INSTANTIATE_TEST_SUITE_P(Files, HistoryReader, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// A record read from the file has its values in the ranges they can have;
// the time is kept whatever it is.
TEST(LessonRecordInRange, BringsEachValueIntoItsRange) {
    struct Case {
        LessonRecord raw, inRange;
    } cases[] = {
        {{0, 30, 95, 1}, {0, 30, 95, 1}},
        {{7, 32767, 100, -1}, {7, 32767, 100, -1}},
        {{-32767, -5, 16672, 0}, {0, 0, 100, 0}},
        {{8, -32768, -1, INT32_MAX}, {7, 0, 0, INT32_MAX}},
    };
    for (const Case& c : cases) {
        LessonRecord got = lessonRecordInRange(c.raw);
        EXPECT_EQ(std::memcmp(&got, &c.inRange, sizeof got), 0)
            << c.raw.lesson << " " << c.raw.speed << " " << c.raw.accuracy;
    }
}

}  // namespace
