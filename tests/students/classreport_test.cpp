// The class report as CSV, read back with an RFC 4180 reader and compared
// field by field: names that need quoting or are Latin-1, a student with no
// lessons, promotion at exactly the threshold, files that give no student
// (damaged, a FIFO, one that fails while it is read), and a failed write.
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "tests/students/students_fixture.h"
#include "tests/support/csv_reader.h"

namespace {

// Runs klavioReportMain on student and results files written to the test folder, then checks its
// status, its CSV and its messages. runReport collects these three in a ReportRun, and readBack
// parses the CSV so that rows are compared by field value, whatever quoting was used. The class
// report tests cover ordering, promotion, files left out and read or write failures; the last test
// covers the results log. Input files have to be written before the report runs, since it reads
// them from the current folder.
const std::string HEADER = "name,lesson,lessons_completed,last_speed,best_speed,last_accuracy,last_date";
constexpr int32_t MARCH_1_2024 = 1709251200;  // 2024-03-01 00:00 UTC

struct ReportRun {
    int status;
    std::string out, errors;
};

ReportRun runReport(int which) {
    FileHandle out = openFile("report.out", nullptr, OF_CREATE | OF_WRITE);
    FileHandle errors = openFile("report.err", nullptr, OF_CREATE | OF_WRITE);
    int status = klavioReportMain(which, out, errors);
    // Both handles are closed before the files are read back, so the returned bytes are the
    // finished output.
    closeFile(out);
    closeFile(errors);
    return {status, readFileBytes("report.out"), readFileBytes("report.err")};
}

CsvRows readBack(const std::string& text) {
    CsvRows rows;
    std::string error;
    // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns void.
    // After a parse error the rows read so far are still returned, and the failure shows the whole
    // text.
    EXPECT_TRUE(readCsv(text, &rows, &error)) << error << "\n" << text;
    return rows;
}

class ClassReport : public StudentsTest {};

TEST_F(ClassReport, EveryStudentReadsBackFieldByFieldSortedWithoutCase) {
    Settings threshold40;
    threshold40.wpmThreshold = 40;
    // Lessons are stored counting from 0 but reported from 1. Here lesson 1 at speed 30 meets the
    // default threshold, so the student moves on to stored lesson 2, reported as 3. The second
    // record is 3660 seconds after midnight, hence 01:01.
    writeFileBytes("@@000001", historyBytes("Zo\xEB, \"the\" best", {},
                                            {{0, 20, 90, MARCH_1_2024}, {1, 30, 95, MARCH_1_2024 + 3660}}));
    writeFileBytes("@@000002", headerBytes("adam"));
    // Her own threshold of 40 decides: 39 in the last record is not enough, so stored lesson 4
    // stays and is reported as 5. The best speed, 45, comes from the earlier record.
    writeFileBytes("@@000003", historyBytes("Bea", threshold40,
                                            {{3, 45, 88, MARCH_1_2024}, {4, 39, 97, MARCH_1_2024 + 86400}}));
    writeFileBytes("@@000004", historyBytes("carl", {}, {{7, 50, 99, MARCH_1_2024}}));
    // Speed -5 is reported as 0 and accuracy 140 as 100. A speed of 0 does not promote, so stored
    // lesson 2 is reported as 3.
    writeFileBytes("@@000005", historyBytes("two\nlines", {}, {{2, -5, 140, MARCH_1_2024}}));
    writeFileBytes("@@000006", historyBytes("=1+2", {}, {}));
    writeFileBytes("@@000007", historyBytes("Dee", {}, {{0, 12, 80, MARCH_1_2024}}) + "\x01\x00\x02");

    ReportRun run = runReport(REPORT_CLASS_CSV);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << "LF line ends";
    EXPECT_NE(run.out.find("Zo\xC3\xAB"), std::string::npos) << "Latin-1 names become UTF-8";
    // Byte order would put the capitals first, with Bea and Dee before adam and carl; here case is
    // ignored. The apostrophe before =1+2 is part of the field value, so it is still there after
    // parsing.
    const CsvRows expected = {
        {"name", "lesson", "lessons_completed", "last_speed", "best_speed", "last_accuracy", "last_date"},
        {"'=1+2", "1", "0", "", "", "", ""},                 // kept as text in a spreadsheet
        {"adam", "1", "0", "", "", "", ""},                  // no lessons yet
        {"Bea", "5", "2", "39", "45", "97", "2024-03-02 00:00"},  // below her own threshold: lesson 5 again
        {"carl", "8", "1", "50", "50", "99", "2024-03-01 00:00"}, // passed the last lesson: stays at 8
        {"Dee", "1", "1", "12", "12", "80", "2024-03-01 00:00"},  // an unfinished append is no lesson
        {"two\nlines", "3", "1", "0", "0", "100", "2024-03-01 00:00"},  // impossible values brought into range
        {"Zo\xC3\xAB, \"the\" best", "3", "2", "30", "30", "95", "2024-03-01 01:01"},  // 30 at 30 promotes
    };
    EXPECT_EQ(readBack(run.out), expected);
    // A parsed comparison would also accept a quoted header, so the first line is compared as raw
    // bytes, with one more for its LF.
    EXPECT_EQ(run.out.substr(0, HEADER.size() + 1), HEADER + "\n");
}

TEST_F(ClassReport, FilesThatGiveNoStudentAreNamedAndLeftOut) {
    writeFileBytes("@@000001", historyBytes("Ann", {}, {{1, 31, 96, MARCH_1_2024}}));
    // The name starts at byte 10 of the header, so a file of 7 bytes ends before it.
    writeFileBytes("@@000002", headerBytes("Bob").substr(0, 7));
    // A valid lesson does not save a file whose name is empty.
    writeFileBytes("@@000003", historyBytes("", {}, {{1, 31, 96, MARCH_1_2024}}));
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a report
    // that opened it that way would hang the test.
    ASSERT_EQ(mkfifo((headless::currentFolder() + "/@@000004").c_str(), 0644), 0);

    ReportRun run = runReport(REPORT_CLASS_CSV);
    EXPECT_EQ(run.status, 0) << "the folder could be read";
    CsvRows rows = readBack(run.out);
    // The header row and Ann; the other three entries give no row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][0], "Ann");
    EXPECT_NE(run.errors.find("klavio: @@000002 names no student"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("klavio: @@000003 names no student"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("@@000001"), std::string::npos) << run.errors;
}

TEST_F(ClassReport, AFileThatFailsWhileItsRecordsAreReadIsLeftOut) {
    writeFileBytes("@@000001", historyBytes("Ann", {}, {{1, 31, 96, MARCH_1_2024}, {2, 33, 97, MARCH_1_2024}}));
    headless::failShortRead(2, 5);  // the header reads, the records fall short

    ReportRun run = runReport(REPORT_CLASS_CSV);
    EXPECT_EQ(run.status, 0);
    // The single row is the header: Ann is left out altogether, not listed with the lessons that
    // could be read.
    EXPECT_EQ(readBack(run.out).size(), 1u) << run.out;
    EXPECT_NE(run.errors.find("klavio: @@000001 cannot be read to its end"), std::string::npos) << run.errors;
}

TEST_F(ClassReport, AReportThatCannotBeWrittenOutFails) {
    writeFileBytes("@@000001", historyBytes("Ann", {}, {}));
    FileHandle out = openFile("report.out", nullptr, OF_CREATE | OF_WRITE);
    FileHandle errors = openFile("report.err", nullptr, OF_CREATE | OF_WRITE);
    // Set just before the report runs, so that the failure falls on its own writing. The message
    // checked below goes to the other handle, which can still be written.
    headless::failWrite(1);
    int status = klavioReportMain(REPORT_CLASS_CSV, out, errors);
    closeFile(out);
    closeFile(errors);
    EXPECT_NE(status, 0);
    EXPECT_NE(readFileBytes("report.err").find("could not be written"), std::string::npos);
}

// Pads the text with NUL bytes to the 80 bytes of one log record; a longer text would be cut to
// 80.
std::string resultsRecord(const std::string& text) {
    std::string record = text;
    record.resize(80, '\0');
    return record;
}

TEST_F(ClassReport, TheResultsLogReadsBackOldestFirst) {
    struct ResultsCase {
        const char* name;
        std::string log;
        bool present;
        CsvRows rows;  // after the header
    };
    // Rows follow the order of the log. The percent sign and the student's name are dropped, the
    // date is rewritten (Mar 05 1995 becomes 1995-03-05), and mistakes stays empty. The 7 bytes of
    // "Legal\t1" do not fill a record and give no row, while a full record without tabs still
    // gives one, with only its first field set.
    const ResultsCase cases[] = {
        {"no tests yet", "", false, {}},
        {"two tests and a partial record",
         resultsRecord("General\t42\t97%\t  Mar 05 1995 14:07  Ann, \"A\"\n") +
             resultsRecord("Custom\t7\t100%\t  Dec 31 2024 23:59  Zo\xEB\n") + "Legal\t1",
         true,
         {{"General", "42", "", "97", "1995-03-05 14:07"}, {"Custom", "7", "", "100", "2024-12-31 23:59"}}},
        {"a test with no student", resultsRecord("Techno\t30\t90%\t  Jan 02 2025 08:00  \n"), true,
         {{"Techno", "30", "", "90", "2025-01-02 08:00"}}},
        {"a damaged record", resultsRecord("=HYPERLINK(x)"), true, {{"'=HYPERLINK(x)", "", "", "", ""}}},
    };
    for (const ResultsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the log of the case before has to go; otherwise a case
        // without a log would find it.
        deleteFile("RESULTS");
        if (c.present) writeFileBytes("RESULTS", c.log);
        ReportRun run = runReport(REPORT_RESULTS_CSV);
        EXPECT_EQ(run.status, 0) << run.errors;
        CsvRows expected = {{"style", "speed", "mistakes", "accuracy", "date"}};
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(readBack(run.out), expected);
    }
}

}  // namespace
