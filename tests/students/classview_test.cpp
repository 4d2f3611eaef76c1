// File > Class report: every student of the folder, newest activity first,
// under a fixed heading; scrolling by line, page and thumb; Export saving the
// same CSV as the command line as class.csv (replaced whole); Print sending
// the same lines to the report printer.
#include <dirent.h>

#include "platform/platform.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "students/classview.h"
#include "tests/students/students_fixture.h"
#include "tests/support/csv_reader.h"

using namespace headless;

namespace {

// Drives the class report dialog through scripts and checks what it draws, how it scrolls, and
// what Export and Print produce. showClass registers a script and opens the dialog from the menu;
// the script works the controls and has to end by closing the dialog, after which the test looks
// at files, message boxes and print jobs. Most expectations rest on the small class that
// writeClass puts in the folder. Scroll state is read from the global classView while the dialog
// is open.
constexpr int32_t MARCH_1_2024 = 1709251200;  // 2024-03-01 00:00 UTC

std::vector<std::string> tabbedTexts(Window* window) {
    std::vector<std::string> texts;
    // Keeps the order of drawing, so the result reads from the heading down, and leaves out text
    // that was drawn but is not visible.
    for (const DrawOp& op : drawOps(window))
        if ((op.op == Op::TabbedText || op.op == Op::Text) && op.visible) texts.push_back(op.text);
    return texts;
}

// The names in the current folder that start with prefix.
std::vector<std::string> namesStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* folder = opendir(currentFolder().c_str())) {
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // rfind a prefix test.
        while (dirent* entry = readdir(folder))
            if (std::string(entry->d_name).rfind(prefix, 0) == 0) names.push_back(entry->d_name);
        closedir(folder);
    }
    return names;
}

class ClassViewTest : public StudentsTest {
protected:
    // bo has the latest lesson, two hours after Ann's, and Zed has none, so the dialog's order
    // differs from both file order and name order. The last file ends before the name and is the
    // one counted as unreadable; its length is given as 2 because the literal holds a NUL byte,
    // where a plain conversion would stop.
    void writeClass() {
        writeFileBytes("@@000001", historyBytes("Ann", {}, {{0, 20, 90, MARCH_1_2024}}));
        writeFileBytes("@@000002", headerBytes("Zed"));
        writeFileBytes("@@000003", historyBytes("bo, \"B\"", {}, {{2, 30, 97, MARCH_1_2024 + 7200}}));
        writeFileBytes("@@000004", std::string("\x01\x00", 2));
    }
    void showClass(DialogScript script) {
        // The script has to be in place before the menu command opens the dialog that it drives.
        onDialog("ClassDLG", std::move(script));
        chooseCommand(IDM_CLASS_REPORT);
    }
};

TEST_F(ClassViewTest, NewestActivityFirstThenTheStudentsWithoutLessons) {
    writeClass();
    showClass([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.caption(), "Class report");
        // Drops what was drawn when the dialog opened, so that the lines of one repaint are
        // compared and none appears twice.
        clearDrawOps();
        dialog.repaint();
        EXPECT_EQ(tabbedTexts(dialog.window()),
                  (std::vector<std::string>{
                      "Student\tLesson\tDone\tSpeed\tBest\tAccuracy\tLast lesson",
                      "bo, \"B\"\t4\t1\t30\t30\t97%\t2024-03-01 02:00",  // promoted at exactly 30
                      "Ann\t1\t1\t20\t20\t90%\t2024-03-01 00:00",
                      "Zed\t1\t0\t\t\t\t",
                      "1 student files could not be read and are left out.",
                  }));
        dialog.pressEnter();
    });
    EXPECT_EQ(classView.list.rows, nullptr) << "the class is let go when the dialog ends";
}

TEST_F(ClassViewTest, AnEmptyFolderSaysSo) {
    showClass([](DialogDriver& dialog) {
        clearDrawOps();
        dialog.repaint();
        EXPECT_EQ(tabbedTexts(dialog.window()),
                  std::vector<std::string>{"No student history files are in this folder."});
        // Starting at -1 makes the check fail if scrollRange leaves the values alone. A high end
        // of 0 means there is nothing to scroll.
        int low = -1, high = -1;
        dialog.scrollRange(&low, &high);
        EXPECT_EQ(high, 0);
        dialog.pressEscape();
    });
}

TEST_F(ClassViewTest, ScrollsByLinePageAndThumbWithinTheClass) {
    // Each student's lesson is one minute later than the one before, so S39 is the newest and
    // comes first in the list.
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "@@%06d", i);
        char student[16];
        std::snprintf(student, sizeof student, "S%02d", i);
        writeFileBytes(name, historyBytes(student, {}, {{0, 10, 90, MARCH_1_2024 + i * 60}}));
    }
    showClass([](DialogDriver& dialog) {
        // The page size comes from the dialog's layout, so the expected positions are worked out
        // from it and not written as fixed numbers.
        int page = classView.pageRows;
        ASSERT_GT(page, 3);
        ASSERT_LT(page, 40);
        int low = -1, high = -1;
        dialog.scrollRange(&low, &high);
        // The range ends at the highest top row, not at the last student: with 15 rows to a page
        // it is 25, and rows 25 to 39 fill the page.
        EXPECT_EQ(high, 40 - page) << "the last page ends with the last student";
        struct Step {
            uint16_t code;
            int thumb;
            int top;
        };
        // Each step starts where the one before ended, so their order matters. With a page of 15
        // the top row goes 0, 1, 16, 3, 18, 25, 25, 10: the third page down would reach 33 and is
        // held at 25. The expected values fit pages of 13 to 18 rows; a layout or class size
        // outside that needs other steps.
        const Step steps[] = {
            {SB_LINEUP, 0, 0},  {SB_LINEDOWN, 0, 1},          {SB_PAGEDOWN, 0, 1 + page},
            {SB_THUMBPOSITION, 3, 3}, {SB_PAGEDOWN, 0, 3 + page},  {SB_PAGEDOWN, 0, 40 - page},
            {SB_LINEDOWN, 0, 40 - page},
            {SB_PAGEUP, 0, 40 - 2 * page},
        };
        for (const Step& step : steps) {
            dialog.scroll(step.code, step.thumb);
            EXPECT_EQ(classView.topRow, step.top) << step.code;
            EXPECT_EQ(dialog.scrollPos(), step.top) << step.code;
        }
        // Back to the top first, since the steps above end further down and the newest student
        // would not be drawn.
        dialog.scroll(SB_THUMBPOSITION, 0);
        clearDrawOps();
        dialog.repaint();
        std::vector<std::string> texts = tabbedTexts(dialog.window());
        ASSERT_EQ(texts.size(), static_cast<size_t>(page + 1)) << "the heading and a page of whole rows";
        EXPECT_EQ(texts[1].substr(0, 4), "S39\t") << "the newest first";
        Rect print = dialog.controlRect(ID_CLASS_PRINT);
        EXPECT_LE(classView.scrollRect.bottom, print.top) << "no row is drawn under the buttons";
        dialog.pressEnter();
    });
}

TEST_F(ClassViewTest, ExportSavesTheCommandLinesCsvAsClassCsv) {
    writeClass();
    writeFileBytes("class.csv", "an older report that is longer than the new one will be, all of it to go\n");
    showClass([](DialogDriver& dialog) {
        // The answer is queued before the click, because the message box opens while the click is
        // being handled.
        answerMessageBox(IDOK);
        dialog.click(ID_CLASS_EXPORT);
        dialog.pressEnter();
    });
    // Stops the test here when no box was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(messageBoxes().empty());
    EXPECT_EQ(messageBoxes().back().text, "The class report was saved as " + currentFolder() + "/class.csv.");
    EXPECT_EQ(messageBoxes().back().caption, "Class report");

    std::string saved = readFileBytes("class.csv");
    CsvRows rows;
    std::string error;
    ASSERT_TRUE(readCsv(saved, &rows, &error)) << error;
    // The file is in name order, not in the dialog's order of newest first. Accuracy has no
    // percent sign, and the line about unreadable files is not part of the CSV.
    const CsvRows expected = {
        {"name", "lesson", "lessons_completed", "last_speed", "best_speed", "last_accuracy", "last_date"},
        {"Ann", "1", "1", "20", "20", "90", "2024-03-01 00:00"},
        {"bo, \"B\"", "4", "1", "30", "30", "97", "2024-03-01 02:00"},
        {"Zed", "1", "0", "", "", "", ""},
    };
    EXPECT_EQ(rows, expected);

    FileHandle out = openFile("cli.csv", nullptr, OF_CREATE | OF_WRITE);
    FileHandle errors = openFile("cli.err", nullptr, OF_CREATE | OF_WRITE);
    klavioReportMain(REPORT_CLASS_CSV, out, errors);
    closeFile(out);
    closeFile(errors);
    // Compares raw bytes, so quoting and line ends have to agree too, which the parsed rows above
    // would not show.
    EXPECT_EQ(readFileBytes("cli.csv"), saved) << "the same CSV as klavio --class-report";
}

TEST_F(ClassViewTest, AnExportThatCannotBeWrittenKeepsTheOldFile) {
    writeClass();
    writeFileBytes("class.csv", "the old report\n");
    showClass([](DialogDriver& dialog) {
        // Set inside the script, after the test's own files are written, so that the failure meets
        // the export.
        failWrite(1);
        answerMessageBox(IDOK);
        dialog.click(ID_CLASS_EXPORT);
        dialog.pressEnter();
    });
    ASSERT_FALSE(messageBoxes().empty());
    EXPECT_EQ(messageBoxes().back().text, "Error writing to file class.csv");
    EXPECT_EQ(readFileBytes("class.csv"), "the old report\n");
    // The whole folder is searched by prefix, so a partly written file such as class.tmp would be
    // found as well.
    for (const std::string& name : namesStartingWith("class."))
        EXPECT_EQ(name, "class.csv") << "the new file that failed is not left behind";
}

TEST_F(ClassViewTest, PrintSendsTheClassToTheReportPrinterAsClassPdf) {
    writeClass();
    showClass([](DialogDriver& dialog) {
        answerMessageBox(IDOK);
        dialog.click(ID_CLASS_PRINT);
        EXPECT_EQ(dialog.caption(), "Class report") << "the title is put back after the job";
        dialog.pressEnter();
    });
    // Exactly one job has to exist before the reference to the first one is taken.
    ASSERT_EQ(printJobs().size(), 1u);
    const PrintJob& job = printJobs()[0];
    EXPECT_EQ(job.document, "KLAVIO Class");
    EXPECT_EQ(job.driver, "pdf");
    EXPECT_EQ(job.port, "class.pdf");
    ASSERT_EQ(job.pages.size(), 1u);
    std::vector<std::string> lines;
    for (const PrintedLine& line : printedLines(job.pages[0])) lines.push_back(line.text);
    // The same text as in the dialog, tabs included: newest first, with the count of unreadable
    // files as the last line.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Student\tLesson\tDone\tSpeed\tBest\tAccuracy\tLast lesson",
                         "bo, \"B\"\t4\t1\t30\t30\t97%\t2024-03-01 02:00",
                         "Ann\t1\t1\t20\t20\t90%\t2024-03-01 00:00",
                         "Zed\t1\t0\t\t\t\t",
                         "1 student files could not be read and are left out.",
                     }));
    ASSERT_FALSE(messageBoxes().empty());
    EXPECT_NE(messageBoxes().back().text.find("class.pdf"), std::string::npos) << messageBoxes().back().text;
}

}  // namespace
