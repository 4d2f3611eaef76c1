// Report printing on the headless printer (default font 40 + 8 leading, so
// lines are 50 apart and 3,300 / 50 - 2 = 64 lines a page, margin 60): the
// "device" entry and what stands in for it, the lines of both reports with
// their positions and page breaks, and every failure message.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "helpprint/print.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "speedtest/resultslog.h"
#include "students/studentfile.h"
#include "tests/support/klavio_test.h"
#include "tests/support/student_bytes.h"

using namespace headless;
using klaviotest::messageBoxTexts;
using klaviotest::writeFileBytes;

namespace {

constexpr int LINE = 50;
constexpr int MARGIN = 60;
// Seconds since 1970 in UTC: 14:07 is 50,820 seconds after that day's midnight. The reports are
// expected to read "Mar 05 2000 14:07", so the tests hold only where local time equals UTC.
constexpr int32_t MARCH_5_2000_1407 = 952265220;
const char NO_DEVICE[] = "Error - can't find printer device.";
const char PRINT_FAILED[] = "Error - print request failed.";

std::string resultsRecord(const std::string& text) {
    std::string record = text + "\n";
    // Records have a fixed size, so the text and its line end are filled up with zeros to 80
    // bytes. A text of more than 79 characters would lose its line end here and be cut.
    record.resize(80, '\0');
    return record;
}

// Record i of n reads "General\t<i>\t95%\t..." so its speed tells which it is.
void writeResults(int count) {
    // Records are appended oldest first, so the highest number is the newest. With a count of 3
    // the file holds 0, 1, 2 and the report prints 2, 1, 0.
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += resultsRecord("General\t" + std::to_string(i) + "\t95%\t  Mar 05 2000 14:07  Ann");
    writeFileBytes("RESULTS", bytes);
}

struct Lesson {
    int lesson, speed, accuracy;
    int32_t time;
};

// Builds a student file: the header, then the lessons in the order given, which is oldest first.
// The header is the same however many lessons follow, so the number of records shows only in the
// file's length.
std::string historyFile(const std::string& name, const std::vector<Lesson>& lessons) {
    std::string bytes = studentHeaderBytes(name, 1, 1, 6, 30, 1);
    for (const Lesson& l : lessons)
        bytes += lessonRecordBytes(static_cast<int16_t>(l.lesson), static_cast<int16_t>(l.speed),
                                   static_cast<int16_t>(l.accuracy), l.time);
    return bytes;
}

// The speed carries the record's number, because it is the second field of a printed history line
// and numberOf reads it there. Lessons go round from 0 to 7, so they stay in range for any count.
std::vector<Lesson> numberedLessons(int count) {
    std::vector<Lesson> lessons;
    for (int i = 0; i < count; ++i) lessons.push_back({i % 8, i, 90, MARCH_5_2000_1407});
    return lessons;
}

std::vector<std::string> textsOn(const PrintedPage& page) {
    std::vector<std::string> texts;
    for (const PrintedLine& line : printedLines(page)) texts.push_back(line.text);
    return texts;
}

// The second field of a record: the number the fixtures give each record.
int numberOf(const PrintedLine& line) { return std::stoi(line.text.substr(line.text.find('\t') + 1)); }

std::string savedAs(const std::string& file) { return "The report was saved as " + currentFolder() + "/" + file + "."; }

// Prints through the program's own menu commands. A command returns only when its boxes and
// dialogs are done, so their answers and handlers must be set up before chooseCommand is called.
class PrintTest : public ProgramTest {
protected:
    // A report that goes to a file ends with the box that says where; the
    // answer to it comes after those a test gives for boxes of its own.
    void printResults() {
        answerMessageBox(IDOK);
        chooseCommand(IDM_RESULTS_PRINT);
    }
    void printHistory() {
        answerMessageBox(IDOK);
        chooseCommand(IDM_HISTORY_PRINT);
    }
    // Writes the student file and opens it through the Open dialog, as the history command prints
    // the open student. It always uses @@STUD01, so a second call replaces the first student's
    // file.
    void openStudent(const std::string& name, const std::vector<Lesson>& lessons) {
        writeFileBytes("@@STUD01", historyFile(name, lessons));
        // The name is captured by value, so the handler has its own copy whenever the dialog runs
        // it.
        onDialog("OpenDLG", [name](DialogDriver& dialog) {
            dialog.selectEntry(ID_STUDENT_LIST, name);
            answerMessageBox(IDOK);
            dialog.click(IDOK);
        });
        onDialog("TutorialDLG", [](DialogDriver& dialog) { dialog.click(IDCANCEL); });  // Open starts it
        chooseCommand(IDM_OPEN);
        // Forgets the boxes of opening, so that a test comparing the whole list of boxes sees just
        // those of the printing.
        clearMessageBoxes();
    }
    static const PrintJob& onlyJob() {
        // EXPECT, since an ASSERT cannot be used in a function that returns a value. The test goes
        // on after a failure, and back() needs at least one job.
        EXPECT_EQ(printJobs().size(), 1u);
        return printJobs().back();
    }
    // The job ran from start to end, a PDF said where it went and nothing
    // else was said, and the cursor and capture are back.
    void expectCleanJob(const char* document) const {
        // A failed ASSERT leaves this helper but not the test that called it; it keeps the lines
        // below from reading a job that is not there.
        ASSERT_EQ(printJobs().size(), 1u);
        const PrintJob& job = printJobs()[0];
        EXPECT_EQ(job.document, document);
        EXPECT_TRUE(job.ended);
        // With the "pdf" driver the box naming the file is part of a clean run and must be the
        // only one; a real printer's job must end without any box.
        if (job.driver == "pdf") {
            ASSERT_EQ(messageBoxes().size(), 1u);
            EXPECT_EQ(messageBoxes()[0].text, savedAs(job.port));
            EXPECT_EQ(messageBoxes()[0].caption, "Print");
            EXPECT_EQ(messageBoxes()[0].flags, MB_OK | MB_ICONINFORMATION);
            EXPECT_EQ(messageBoxes()[0].ownerName, "main");
        } else {
            EXPECT_TRUE(messageBoxes().empty()) << messageBoxes().front().text;
        }
        EXPECT_EQ(cursorKind(currentCursor()), CURSOR_ARROW);
        EXPECT_EQ(captureWindow(), nullptr);
    }
};

// ---------------------------------------------------------------------------
// The printer: the profile's "device" entry, and what stands in without one.

struct DeviceCase {
    const char* name;
    const char* entry;
    const char* device;  // null: "Error - can't find printer device."
    const char* driver;
    const char* port;
};

void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }

// Runs the results report once for each "device" entry. Where the device is null the entry must be
// refused with one warning and no job; otherwise the three parts are compared with those of the
// job.
class DeviceEntry : public PrintTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(DeviceEntry, SplitsIntoDeviceDriverAndPort) {
    const DeviceCase& c = GetParam();
    // The blank at the end belongs to the name. The entry "Office Laser , printer,   LPT1:" finds
    // this printer only if the blank before the comma is kept while those after commas are
    // skipped.
    addSystemPrinter("Office Laser ");
    setProfileString("windows", "device", c.entry);
    writeResults(1);
    // The wait cursor tells a restored cursor from one simply set to the arrow, which would pass
    // unnoticed if the arrow had been there before.
    Cursor* before = setCursor(loadCursor(CURSOR_WAIT));  // the program's cursor, whatever it was, comes back
    if (!c.device) answerMessageBox(IDOK);
    printResults();
    // The null test has to come first, as a std::string cannot be made from a null pointer.
    // Clearing the box of a PDF here lets the check for no boxes further down serve both drivers.
    if (c.driver && std::string(c.driver) == "pdf") {
        EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{savedAs(c.port)});
        clearMessageBoxes();
    }
    EXPECT_EQ(currentCursor(), loadCursor(CURSOR_WAIT));
    EXPECT_EQ(captureWindow(), nullptr);
    setCursor(before);
    if (!c.device) {
        EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{NO_DEVICE});
        EXPECT_EQ(messageBoxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_FALSE(messageBoxes()[0].captionGiven);
        EXPECT_EQ(messageBoxes()[0].ownerName, "main");
        EXPECT_TRUE(printJobs().empty());
        return;
    }
    EXPECT_TRUE(messageBoxes().empty());
    const PrintJob& job = onlyJob();
    EXPECT_EQ(job.device, c.device);
    EXPECT_EQ(job.driver, c.driver);
    EXPECT_EQ(job.port, c.port);
}

// The first comma ends the device, the second the driver, and the port is all that is left:
// "PDF,pdf, my report, May.pdf" gives the port "my report, May.pdf", its own comma included. An
// entry lacking a usable driver, or a PDF lacking its file, counts as no printer.
INSTANTIATE_TEST_SUITE_P(
    Entries, DeviceEntry,
    ::testing::Values(
        DeviceCase{"BlanksAfterCommasAreSkipped", "Office Laser , printer,   LPT1:", "Office Laser ", "printer", "LPT1:"},
        DeviceCase{"ThePortTakesTheRestCommasAndAll", "PDF,pdf, my report, May.pdf", "PDF", "pdf", "my report, May.pdf"},
        DeviceCase{"NoBlanks", "PDF,pdf,out.pdf", "PDF", "pdf", "out.pdf"},
        DeviceCase{"NoCommaHasNoDriver", "Office Laser ", nullptr, nullptr, nullptr},
        DeviceCase{"PresentButEmpty", "", nullptr, nullptr, nullptr},
        DeviceCase{"AnEmptyDriverName", "PDF,  ,out.pdf", nullptr, nullptr, nullptr},
        DeviceCase{"APdfWithoutItsFile", "PDF,pdf", nullptr, nullptr, nullptr},
        DeviceCase{"APrinterThatIsNotThere", "Basement Laser,printer,LPT2:", nullptr, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<DeviceCase>& info) { return std::string(info.param.name); });

TEST_F(PrintTest, WithNoDeviceEntryTheDefaultPrinterStandsIn) {
    writeResults(1);
    addSystemPrinter("Upstairs");
    // Added second but marked as the default, so the test shows that the mark decides and not the
    // order of the list.
    addSystemPrinter("Hall Inkjet", true);
    printResults();
    expectCleanJob("KLAVIO Results");
    EXPECT_EQ(onlyJob().device, "Hall Inkjet");
    EXPECT_EQ(onlyJob().driver, "printer");
}

TEST_F(PrintTest, WithNoPrinterAtAllEachReportGoesToItsPdfFileAndSaysWhere) {
    writeResults(1);
    printResults();
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{savedAs("results.pdf")});
    openStudent("Ann", numberedLessons(1));
    printHistory();
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{savedAs("history-Ann.pdf")});
    // Bob gets a file of his own and is opened step by step, because openStudent would write over
    // Ann's @@STUD01.
    writeFileBytes("@@STUD02", historyFile("Bob", numberedLessons(2)));
    onDialog("OpenDLG", [](DialogDriver& dialog) {
        dialog.selectEntry(ID_STUDENT_LIST, "Bob");
        answerMessageBox(IDOK);
        dialog.click(IDOK);
    });
    onDialog("TutorialDLG", [](DialogDriver& dialog) { dialog.click(IDCANCEL); });
    chooseCommand(IDM_OPEN);
    printHistory();
    ASSERT_EQ(printJobs().size(), 3u);
    std::vector<std::string> ports;
    for (const PrintJob& job : printJobs()) {
        EXPECT_EQ(job.driver, "pdf");
        ports.push_back(job.port);
    }
    EXPECT_EQ(ports, (std::vector<std::string>{"results.pdf", "history-Ann.pdf", "history-Bob.pdf"}))
        << "a second student's history replaces no one's";
    // Only the last box is compared, since the boxes from opening Bob have not been cleared here.
    EXPECT_EQ(messageBoxTexts().back(), savedAs("history-Bob.pdf"));
}

struct PdfNameCase {
    const char* test;
    const char* student;
    const char* file;
};

void PrintTo(const PdfNameCase& c, std::ostream* out) { *out << c.test; }

class HistoryPdfName : public PrintTest, public ::testing::WithParamInterface<PdfNameCase> {};

// Whatever the name holds, the report stays in the folder under a name any
// file system takes.
TEST_P(HistoryPdfName, IsTheStudentsNameMadeSafe) {
    const PdfNameCase& c = GetParam();
    openStudent(c.student, numberedLessons(1));
    printHistory();
    ASSERT_EQ(printJobs().size(), 1u);
    EXPECT_EQ(printJobs()[0].port, c.file);
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{savedAs(c.file)});
}

// Characters other than letters, digits, '-' and '_' turn into '_' one for one. "../../etc/passwd"
// starts with six of them, dots included, so six underscores stand before "etc"; the Latin-1 byte
// in the last case becomes a single one.
INSTANTIATE_TEST_SUITE_P(
    Names, HistoryPdfName,
    ::testing::Values(PdfNameCase{"Plain", "Ann-Marie_2", "history-Ann-Marie_2.pdf"},
                      PdfNameCase{"Blanks", "Ann Lee", "history-Ann_Lee.pdf"},
                      PdfNameCase{"AnotherFolder", "../../etc/passwd", "history-______etc_passwd.pdf"},
                      PdfNameCase{"Reserved", "a:b*c?d\\e|f", "history-a_b_c_d_e_f.pdf"},
                      PdfNameCase{"Latin1", "Zo\xEB", "history-Zo_.pdf"}),
    [](const ::testing::TestParamInfo<PdfNameCase>& info) { return std::string(info.param.test); });

TEST_F(PrintTest, TheSavedReportIsNamedByItsFullPathAsFoundInTheFolder) {
    writeResults(1);
    // The folder already has the file in another spelling than the entry. The box must give the
    // spelling on disk, so the path it names is one the user can find.
    writeFileBytes("Reports.PDF", "%PDF old");
    setProfileString("windows", "device", "PDF,pdf,reports.pdf");
    printResults();
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{savedAs("Reports.PDF")});
}

// Failure to open a printer gives the same message as finding none, and it comes before any job
// exists. The cursor and the mouse capture have to be given back on this path as well.
TEST_F(PrintTest, APrinterThatCannotBeOpenedIsReportedAndTheMouseIsFreed) {
    writeResults(1);
    failPrinter();
    answerMessageBox(IDOK);
    printResults();
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{NO_DEVICE});
    EXPECT_EQ(cursorKind(currentCursor()), CURSOR_ARROW);
    EXPECT_EQ(captureWindow(), nullptr);
    EXPECT_TRUE(printJobs().empty());
}

// ---------------------------------------------------------------------------
// The results report.

TEST_F(PrintTest, AResultsLogOfThreeRecordsPrintsOnOnePageNewestFirst) {
    writeResults(3);
    printResults();
    expectCleanJob("KLAVIO Results");
    ASSERT_EQ(onlyJob().pages.size(), 1u);
    std::vector<PrintedLine> lines = printedLines(onlyJob().pages[0]);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Style\t\tSpeed Accuracy\t\tDate\t\tStudent");
    EXPECT_FALSE(lines[0].tabbed) << "the heading is plain text";
    EXPECT_EQ(lines[0].x, MARGIN);
    EXPECT_EQ(lines[0].y, 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(lines[i].tabbed);
        EXPECT_EQ(lines[i].x, MARGIN);
        EXPECT_EQ(lines[i].y, (i + 1) * LINE) << "line 1 is left empty";
        EXPECT_EQ(numberOf(lines[i]), 3 - i);
    }
    // A character is 20 wide, so "General" takes 140 and ends at 200. The field after it moves on
    // to the next multiple of 160, which is 320.
    EXPECT_EQ(lines[3].text, "General\t0\t95%\t  Mar 05 2000 14:07  Ann") << "the line end is not printed";
    // Stops every 160 from x = 0, not from the margin: "General" from 60 ends at
    // 200, "0" sits at 320, "95%" at 480 and the date and name (24 wide) at 640.
    EXPECT_EQ(lines[3].right, 640 + 24 * 20);
}

TEST_F(PrintTest, WithNoResultsLogOneLineSaysSo) {
    printResults();
    expectCleanJob("KLAVIO Results");
    EXPECT_EQ(textsOn(onlyJob().pages[0]), std::vector<std::string>{"No speed tests have been completed yet."});
    writeFileBytes("RESULTS", std::string(79, 'x'));  // not one whole record
    clearMessageBoxes();
    printResults();
    // Both runs stay in the list of jobs, so the second one is taken from the end; onlyJob would
    // fail here.
    EXPECT_EQ(textsOn(printJobs().back().pages[0]), std::vector<std::string>{"No speed tests have been completed yet."});
}

struct PagingCase {
    int records;
    std::vector<int> perPage;  // records on each page
};

void PrintTo(const PagingCase& c, std::ostream* out) { *out << c.records << " records"; }

// Checks where pages break by the number of each record, which must run down without a gap or a
// repeat across the breaks.
class ResultsPaging : public PrintTest, public ::testing::WithParamInterface<PagingCase> {};

// 62 records fill page 1 (lines 2 to 63), 64 each later page; the 63rd is
// the first line of page 2, and a full last page starts no blank one.
TEST_P(ResultsPaging, BreaksBeforeTheRecordThatFindsThePageFull) {
    const PagingCase& c = GetParam();
    writeResults(c.records);
    printResults();
    expectCleanJob("KLAVIO Results");
    const PrintJob& job = onlyJob();
    ASSERT_EQ(job.pages.size(), c.perPage.size());
    // Carries on from page to page. With 127 records page 1 holds 126 down to 65, page 2 holds 64
    // down to 1, and page 3 holds record 0.
    int expected = c.records - 1;
    for (size_t p = 0; p < job.pages.size(); ++p) {
        std::vector<PrintedLine> lines = printedLines(job.pages[p]);
        if (p == 0) lines.erase(lines.begin());  // the heading
        ASSERT_EQ(static_cast<int>(lines.size()), c.perPage[p]) << "page " << p + 1;
        for (size_t i = 0; i < lines.size(); ++i, --expected) {
            EXPECT_EQ(numberOf(lines[i]), expected) << "page " << p + 1 << " line " << i;
            EXPECT_EQ(lines[i].y, static_cast<int>(p == 0 ? i + 2 : i) * LINE);
        }
    }
}

// The counts stand on both sides of each break: 62 and 62 + 64 = 126 fill their last page exactly,
// and one more record starts a new page.
INSTANTIATE_TEST_SUITE_P(Logs, ResultsPaging,
                         ::testing::Values(PagingCase{62, {62}}, PagingCase{63, {62, 1}}, PagingCase{126, {62, 64}},
                                           PagingCase{127, {62, 64, 1}}),
                         [](const ::testing::TestParamInfo<PagingCase>& info) {
                             return std::to_string(info.param.records) + "Records";
                         });

TEST_F(PrintTest, AFailedStartOfDocumentIsReportedAndTheLinesAreSentAllTheSame) {
    writeResults(3);
    // Set before the command, as the report starts and finishes within it. Two of the queued
    // answers are used, one for each failure message.
    failEscape(STARTDOC);
    answerMessageBox(IDOK);
    answerMessageBox(IDOK);
    printResults();
    EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{PRINT_FAILED, PRINT_FAILED}))
        << "once at the start, again when the document that never began cannot end";
    for (const MessageBoxRecord& box : messageBoxes()) {
        EXPECT_EQ(box.flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(box.ownerName, "main");
    }
    ASSERT_EQ(printJobs().size(), 1u);
    // The job is recorded with its heading and three records, yet never counts as ended.
    EXPECT_FALSE(printJobs()[0].ended);
    std::vector<PrintedLine> lines = printedLines(printJobs()[0].pages[0]);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(numberOf(lines[1]), 2);
    EXPECT_EQ(cursorKind(currentCursor()), CURSOR_ARROW);
    EXPECT_EQ(captureWindow(), nullptr);
}

TEST_F(PrintTest, AFailedEndOfDocumentIsReported) {
    writeResults(1);
    failEscape(ENDDOC);
    answerMessageBox(IDOK);
    printResults();
    // The whole list is compared, so this also shows that no box claims the report was saved when
    // the end of the document failed.
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{PRINT_FAILED});
    EXPECT_EQ(captureWindow(), nullptr);
}

// ---------------------------------------------------------------------------
// The history report.

TEST_F(PrintTest, AStudentWithNoRecordsGetsTheNameAndTheNotice) {
    openStudent("Ann", {});
    printHistory();
    expectCleanJob("KLAVIO History");
    ASSERT_EQ(onlyJob().pages.size(), 1u);
    std::vector<PrintedLine> lines = printedLines(onlyJob().pages[0]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Ann's History");
    EXPECT_EQ(lines[1].text, "No lessons have been completed yet.");
    // The notice takes the place of the column heading directly below the name, with no empty line
    // between.
    EXPECT_EQ(lines[1].y, LINE);
}

TEST_F(PrintTest, AnnsHistoryNewestFirstWithLessonZeroAsOne) {
    // Given in file order, oldest first, one day (86,400 seconds) apart; the report turns them
    // round. Lessons are stored from 0 and printed from 1, so 3 prints as 4 and 0 as 1.
    openStudent("Ann", {{3, 28, 95, MARCH_5_2000_1407 - 86400}, {0, 31, 97, MARCH_5_2000_1407}});
    printHistory();
    expectCleanJob("KLAVIO History");
    std::vector<PrintedLine> lines = printedLines(onlyJob().pages[0]);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "Ann's History");
    EXPECT_EQ(lines[1].text, "Lesson Speed Accuracy   Date");
    EXPECT_EQ(lines[1].y, LINE);
    EXPECT_FALSE(lines[0].tabbed || lines[1].tabbed);
    EXPECT_EQ(lines[2].text, "1\t31\t97%\t  Mar 05 2000 14:07");
    EXPECT_EQ(lines[2].y, 3 * LINE) << "line 2 is left empty";
    EXPECT_TRUE(lines[2].tabbed);
    EXPECT_EQ(lines[3].text, "4\t28\t95%\t  Mar 04 2000 14:07");
    EXPECT_EQ(lines[3].x, MARGIN);
}

// The name, the column heading and the empty line take 3 of the 64 lines, which leaves 61 for
// records. The 62nd, record 0, opens page 2 at the top without a repeated heading.
TEST_F(PrintTest, TheHistorysFirstPageHolds61Records) {
    openStudent("Bob", numberedLessons(62));
    printHistory();
    expectCleanJob("KLAVIO History");
    ASSERT_EQ(onlyJob().pages.size(), 2u);
    EXPECT_EQ(printedLines(onlyJob().pages[0]).size(), 2u + 61u);
    std::vector<PrintedLine> second = printedLines(onlyJob().pages[1]);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(numberOf(second[0]), 0) << "the oldest record";
    EXPECT_EQ(second[0].y, 0);
}

TEST_F(PrintTest, BytesOfAnUnfinishedAppendShiftNoRecord) {
    openStudent("Ann", {{0, 20, 90, MARCH_5_2000_1407}, {1, 25, 92, MARCH_5_2000_1407}});
    std::string bytes = historyFile("Ann", {{0, 20, 90, MARCH_5_2000_1407}, {1, 25, 92, MARCH_5_2000_1407}});
    // The length 3 is given because the zero byte would otherwise end the string after one byte.
    // Three bytes make no whole record, so records must be located from the header on; counting
    // back from the end of the file would shift them all.
    writeFileBytes("@@STUD01", bytes + std::string("\x02\x00\x1E", 3));
    printHistory();
    expectCleanJob("KLAVIO History");
    EXPECT_EQ(textsOn(onlyJob().pages[0]),
              (std::vector<std::string>{"Ann's History", "Lesson Speed Accuracy   Date", "2\t25\t92%\t  Mar 05 2000 14:07",
                                        "1\t20\t90%\t  Mar 05 2000 14:07"}));
}

// A damaged or foreign file may hold any numbers; the report prints each
// record as the History display shows it, every value within its range.
TEST_F(PrintTest, ImpossibleValuesPrintAsTheHistoryDisplayShowsThem) {
    openStudent("Ann", {{-32767, -5, 16672, MARCH_5_2000_1407},
                        {32767, -32768, -1, MARCH_5_2000_1407},
                        {8, 32767, 101, MARCH_5_2000_1407},
                        {7, 0, 100, MARCH_5_2000_1407}});
    // Newest first, so the reverse of the list above. Lessons are held to 0 to 7 before 1 is
    // added, speeds below 0 become 0, and accuracy is held to 0 to 100: {-32767, -5, 16672} prints
    // as lesson 1, speed 0, 100%.
    const std::vector<std::string> inRange = {"8\t0\t100%\t  Mar 05 2000 14:07", "8\t32767\t100%\t  Mar 05 2000 14:07",
                                              "8\t0\t0%\t  Mar 05 2000 14:07", "1\t0\t100%\t  Mar 05 2000 14:07"};
    printHistory();
    expectCleanJob("KLAVIO History");
    std::vector<std::string> printed = textsOn(onlyJob().pages[0]);
    ASSERT_EQ(printed.size(), 2u + inRange.size());
    EXPECT_EQ(std::vector<std::string>(printed.begin() + 2, printed.end()), inRange);

    std::vector<std::string> shown;
    // Collects the tabbed lines the History dialog draws and compares them with the same list, so
    // display and report cannot drift apart. Esc closes the dialog; chooseCommand would not return
    // otherwise.
    onDialog("HistoryDLG", [&shown](DialogDriver& dialog) {
        for (const DrawOp& op : drawOps(dialog.window()))
            if (op.op == Op::TabbedText) shown.push_back(op.text);
        dialog.pressEscape();
    });
    chooseCommand(IDM_HISTORY_DISPLAY);
    EXPECT_EQ(shown, inRange);
}

TEST_F(PrintTest, AnUnreadableHistoryFilePrintsNothing) {
    openStudent("Ann", numberedLessons(3));
    // Emptied after the student was opened, so the failure comes from reading the file anew for
    // the report.
    writeFileBytes("@@STUD01", "");
    answerMessageBox(IDOK);
    answerMessageBox(IDOK);
    printHistory();
    EXPECT_EQ(messageBoxTexts(), (std::vector<std::string>{"Error reading from history file.", PRINT_FAILED}));
    // Accepts a job that was begun as well as none at all, as long as nothing was printed on its
    // first page.
    for (const PrintJob& job : printJobs()) EXPECT_TRUE(printedLines(job.pages[0]).empty());
    EXPECT_EQ(captureWindow(), nullptr);
}

// ---------------------------------------------------------------------------
// Long reports: logs past 2 and 4 GiB, and stopping a report while it prints.

constexpr int64_t GIB = int64_t{1} << 30;

// A sparse file of size bytes, of zeros but for tail at its very end.
void writeSparse(const std::string& name, const std::string& head, int64_t size, const std::string& tail) {
    writeFileBytes(name, head);
    // Growing a file this way fills it with zeros, without writing them where the file system
    // supports sparse files. The tail is then appended, so the size must leave room for it.
    std::filesystem::resize_file(name, static_cast<uintmax_t>(size) - tail.size());
    std::ofstream(name, std::ios::binary | std::ios::app) << tail;
    ASSERT_EQ(std::filesystem::file_size(name), static_cast<uintmax_t>(size));
}

class HugeLog : public PrintTest, public ::testing::WithParamInterface<int64_t> {};

// Hundreds of thousands of pages: the newest records come first, and Esc
// at the end of the first page stops the job without a word.
TEST_P(HugeLog, ResultsPrintTheNewestFirstAndEscStopsTheJob) {
    // 70 records are more than the 62 that page 1 takes, so the zeros in front of them are never
    // reached.
    std::string newest;
    for (int i = 0; i < 70; ++i) newest += resultsRecord("General\t" + std::to_string(i) + "\t95%\t  Mar 05 2000 14:07  Ann");
    // Rounds down to whole records, so that the last one ends where the file does: at 80 bytes
    // each, 3 GiB = 3,221,225,472 becomes 3,221,225,440.
    int64_t size = GetParam() / RESULTS_RECORD_SIZE * RESULTS_RECORD_SIZE;
    writeSparse("RESULTS", "", size, newest);
    std::string title = windowTitle(window);
    queueKey(VK_ESCAPE);
    // Called directly and not through printResults, since a stopped report shows no box and needs
    // no answer. The Esc is already waiting in the queue.
    chooseCommand(IDM_RESULTS_PRINT);
    ASSERT_EQ(printJobs().size(), 1u);
    const PrintJob& job = printJobs()[0];
    EXPECT_FALSE(job.ended);
    ASSERT_EQ(job.pages.size(), 1u) << "stopped as the first page ended";
    std::vector<PrintedLine> lines = printedLines(job.pages[0]);
    ASSERT_EQ(lines.size(), 63u);
    EXPECT_EQ(lines[0].text, "Style\t\tSpeed Accuracy\t\tDate\t\tStudent");
    for (int i = 1; i < 63; ++i) EXPECT_EQ(numberOf(lines[static_cast<size_t>(i)]), 70 - i);
    EXPECT_TRUE(messageBoxes().empty()) << messageBoxes().front().text;
    EXPECT_EQ(cursorKind(currentCursor()), CURSOR_ARROW);
    EXPECT_EQ(captureWindow(), nullptr);
    EXPECT_EQ(windowTitle(window), title);
}

TEST_P(HugeLog, HistoryPrintsTheNewestFirstAndEscStopsTheJob) {
    std::string newest;
    for (int i = 0; i < 70; ++i) newest += lessonRecordBytes(static_cast<int16_t>(i % 8), static_cast<int16_t>(i), 90, MARCH_5_2000_1407);
    // Opened while still small; the huge file takes its place afterwards, and the print command
    // reads that one.
    openStudent("Ann", {});
    // The header is taken off before rounding to whole records and put back after, as the records
    // start behind it.
    int64_t size = STUDENT_HEADER_SIZE + (GetParam() - STUDENT_HEADER_SIZE) / LESSON_RECORD_SIZE * LESSON_RECORD_SIZE;
    writeSparse("@@STUD01", historyFile("Ann", {}), size, newest);
    queueKey(VK_ESCAPE);
    chooseCommand(IDM_HISTORY_PRINT);
    ASSERT_EQ(printJobs().size(), 1u);
    const PrintJob& job = printJobs()[0];
    EXPECT_FALSE(job.ended);
    std::vector<PrintedLine> lines = printedLines(job.pages[0]);
    ASSERT_EQ(lines.size(), 2u + 61u);
    EXPECT_EQ(lines[0].text, "Ann's History");
    for (int i = 2; i < 63; ++i) EXPECT_EQ(numberOf(lines[static_cast<size_t>(i)]), 71 - i);
    // Record 69 has lesson 69 % 8 = 5, printed as 6.
    EXPECT_EQ(lines[2].text, "6\t69\t90%\t  Mar 05 2000 14:07");
    EXPECT_TRUE(messageBoxes().empty()) << messageBoxes().front().text;
}

// 3 GiB is too large for a signed 32-bit size. The second size is too large for an unsigned one as
// well and would wrap to just under 4,000 bytes, making the log look like a few dozen records.
INSTANTIATE_TEST_SUITE_P(Sizes, HugeLog, ::testing::Values(3 * GIB, 4 * GIB + 4000),
                         [](const ::testing::TestParamInfo<int64_t>& info) {
                             return info.param < 4 * GIB ? std::string("ThreeGiB") : std::string("PastFourGiB");
                         });

TEST_F(PrintTest, TheWindowIsRepaintedBetweenPagesWhileAReportPrints) {
    writeResults(300);
    // -1 stands for a page end that never came, which a count of 0 paints could not show.
    int paintsAtFirstPage = -1;
    int paintsAtSecondPage = -1;
    whenPageEnds([&](int pagesEnded) {
        if (pagesEnded == 1) {
            // This only marks the window as needing paint. The count is taken before any painting,
            // so the one extra paint found at the end of page 2 must come from messages handled in
            // between.
            invalidateRect(mainWindow(), nullptr, true);  // another window moved off it
            paintsAtFirstPage = paintCount(mainWindow());
        } else if (pagesEnded == 2) {
            paintsAtSecondPage = paintCount(mainWindow());
        }
    });
    printResults();
    expectCleanJob("KLAVIO Results");
    ASSERT_GE(paintsAtFirstPage, 0);
    EXPECT_EQ(paintsAtSecondPage, paintsAtFirstPage + 1) << "painted while the second page printed";
}

// One way of interrupting a report; the input is queued before the command starts and takes effect
// while the report runs.
struct StopCase {
    const char* name;
    std::function<void()> input;  // what the user does while the report prints
    bool programCloses;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class StopWhilePrinting : public PrintTest, public ::testing::WithParamInterface<StopCase> {};

// Keys other than Esc and clicks change nothing; Esc, or the close box,
// stops the job at the end of the page, and the old PDF stays.
TEST_P(StopWhilePrinting, AtTheEndOfThePage) {
    const StopCase& c = GetParam();
    writeResults(300);
    GetParam().input();
    chooseCommand(IDM_RESULTS_PRINT);
    ASSERT_EQ(printJobs().size(), 1u);
    EXPECT_FALSE(printJobs()[0].ended);
    // 300 records would fill five pages (62 + 3 x 64 + 46), so a single page shows that the job
    // stopped at the first page end.
    EXPECT_EQ(printJobs()[0].pages.size(), 1u);
    EXPECT_TRUE(messageBoxes().empty()) << messageBoxes().front().text;
    EXPECT_EQ(programEnded(), c.programCloses);
    // After the close box the program has ended, so dialogs are looked at only in the other cases.
    if (!c.programCloses) {
        EXPECT_EQ(activeDialog(), nullptr);
        EXPECT_TRUE(dialogsOpened().empty()) << "the keys typed meanwhile opened nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Input, StopWhilePrinting,
    ::testing::Values(StopCase{"Esc", [] { queueKey(VK_ESCAPE); }, false},
                      StopCase{"KeysThenEsc", [] {
                                   queueKey('O', true);  // Ctrl+O would open a student
                                   queueText("asdf");
                                   queueKey(VK_ESCAPE);
                               },
                               false},
                      StopCase{"TheCloseBox", [] { queueClose(); }, true}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// A read that comes up short in the middle of the history: the job is
// dropped with the message, and no half record reaches the page.
TEST_F(PrintTest, AShortReadWhileTheHistoryPrintsStopsTheReport) {
    openStudent("Ann", numberedLessons(5));
    // Must be armed after openStudent, whose own reads would otherwise be counted.
    failShortRead(3, 4);  // the header, the newest record, then the next one
    answerMessageBox(IDOK);
    chooseCommand(IDM_HISTORY_PRINT);
    // Just the read error is reported, without PRINT_FAILED. The one record on the page is the
    // newest, lesson 4 printed as 5 with speed 4.
    EXPECT_EQ(messageBoxTexts(), std::vector<std::string>{"Error reading from history file."});
    EXPECT_EQ(messageBoxes()[0].flags, MB_OK | MB_ICONEXCLAMATION);
    ASSERT_EQ(printJobs().size(), 1u);
    EXPECT_FALSE(printJobs()[0].ended);
    EXPECT_EQ(textsOn(printJobs()[0].pages[0]),
              (std::vector<std::string>{"Ann's History", "Lesson Speed Accuracy   Date", "5\t4\t90%\t  Mar 05 2000 14:07"}));
    EXPECT_EQ(captureWindow(), nullptr);
}

// Called directly with a null first argument, so no program or printer is needed. Zero and
// negative codes let the job go on.
TEST(PrintAbortProc, GoesOnUnlessTheCodeIsPositive) {
    EXPECT_TRUE(printAbortProc(nullptr, 0));
    EXPECT_TRUE(printAbortProc(nullptr, -4));
    EXPECT_FALSE(printAbortProc(nullptr, 1));
}

}  // namespace
