// Both reports printed by the program to a real PDF through the "pdf"
// driver, read back with pdftotext for their pages and lines; the first
// page of the results report is also rendered with pdftoppm (saved as
// qt_results_report.png in the build folder) to see that it is ink on paper.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "helpprint/print.h"
#include "students/studentfile.h"
#include "tests/qt/qt_test.h"
#include "tests/support/student_bytes.h"

using namespace qttest;

namespace {

// The text of each page, as pdftotext lays it out.
QStringList pdfPages(const QString& pdf) {
    // Gives an empty list if the tool is missing, fails or takes over 20 seconds, so the callers'
    // page counts fail.
    QProcess tool;
    tool.start("pdftotext", {"-layout", pdf, "-"});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(tool.readAllStandardOutput()).split('\f');
    // Only one empty piece is dropped. A text page followed by a blank one splits into three
    // pieces and leaves two, so a stray blank page is still counted.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();  // after the last page's form feed
    return pages;
}

// Blank lines are dropped and runs of spaces become one, so the tests compare words and their
// order but not the width of the columns.
QStringList linesOf(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split('\n'))
        if (!line.trimmed().isEmpty()) lines << line.trimmed().simplified();
    return lines;
}

// Runs each test in a temporary working folder, since the tests and the program use plain names
// such as RESULTS and class.pdf. The profile and time zone variables are set as the members are
// built, before SetUp.
class PrintReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        char here[1024];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // Kept before the change of folder, both for the way back and for saving the picture
        // there.
        buildFolder = here;
        ASSERT_EQ(chdir(folder.path().toLocal8Bit().constData()), 0);
        // Makes the C library take up the TZ value set by the utc member; the dates expected below
        // are in UTC.
        tzset();
        window = openTestWindow(300, 200);
        // Any message box fails the test rather than waiting for a click.
        watchMessageBoxes();
    }
    void TearDown() override {
        closeTestWindow(window);
        // Leaves the temporary folder before its member is destroyed and removes it.
        EXPECT_EQ(chdir(buildFolder.toLocal8Bit().constData()), 0);
        tzset();
    }
    // The box that says where a report went is taken down and kept; any
    // other fails the test.
    void watchMessageBoxes() {
        qttesting::onMessageBoxShown("", [this](QWidget* box, Window*) {
            QString text = box->property("text").toString();
            if (text.startsWith("The report was saved as "))
                saved << text;
            else
                ADD_FAILURE() << "message box: " << text.toStdString();
            box->close();
            // A hook serves one box, so it is set again for the next.
            watchMessageBoxes();
        });
    }
    QString savedAs(const QString& file) const { return "The report was saved as " + QDir(folder.path()).absoluteFilePath(file) + "."; }
    // Writes to the current folder, which is where KLAVIO_PROFILE points, so it works only after
    // SetUp has changed to it.
    void useDevice(const char* entry) {
        QFile profile("win.ini");
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
        profile.write(QByteArray("[windows]\ndevice=") + entry + "\n");
    }
    // Writes by size, so zero bytes in records and headers are kept.
    static void write(const char* name, const std::string& bytes) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // Lines per page as the program works them out from the PDF's font and sheet.
    static int pageLines() {
        // No document is started on this context; it is only asked for its measures.
        Dc* printer = createDC("pdf", "PDF", "measure.pdf", nullptr);
        TextMetrics metrics{};
        getTextMetrics(printer, &metrics);
        Point sheet{};
        escape(printer, GETPHYSPAGESIZE, 0, nullptr, &sheet);
        deleteDC(printer);
        // The sheet's height over the height of a line, less two lines. With a sheet of 3508 dots
        // and 44 to a line that is 79 - 2 = 77.
        return sheet.y / (metrics.height + metrics.externalLeading + 2) - 2;
    }

    QTemporaryDir folder;
    QString buildFolder;
    // Built from folder's path, so it has to be declared after it.
    ScopedEnv profile{"KLAVIO_PROFILE", (folder.path() + "/win.ini").toStdString()};
    ScopedEnv utc{"TZ", "UTC"};
    Window* window = nullptr;
    QStringList saved;
};

TEST_F(PrintReportTest, AResultsReportOf130RecordsComesOutPageByPage) {
    // The entry has blanks after its commas, and the report must still arrive as results.pdf.
    useDevice("PDF, pdf, results.pdf");
    std::string log;
    for (int i = 0; i < 130; ++i) {
        std::string record = "General\t" + std::to_string(i) + "\t9" + std::to_string(i % 10) + "%\t  Mar 05 2000 14:07  Ann\n";
        // Every record takes 80 bytes, filled up with zeros after its line break.
        record.resize(80, '\0');
        log += record;
    }
    write("RESULTS", log);
    printReport(window, PRINT_RESULTS);
    qttesting::pumpUntilIdle();

    int lines = pageLines();
    ASSERT_GT(lines, 40);
    QStringList pages = pdfPages("results.pdf");
    // The heading costs the first page two lines, and the other records are divided by the lines
    // of a page, rounded up. With 77 lines, 75 records go on the first page and the other 55 on a
    // second.
    int expectedPages = 1 + (130 - (lines - 2) + lines - 1) / lines;
    ASSERT_EQ(pages.size(), expectedPages) << "no blank page after the last";

    // The newest record comes first, so the number counts down from 129 and carries on from page
    // to page.
    int next = 129;
    for (int p = 0; p < pages.size(); ++p) {
        QStringList text = linesOf(pages[p]);
        if (p == 0) {
            ASSERT_FALSE(text.isEmpty());
            EXPECT_TRUE(text[0].contains("Style")) << text[0].toStdString();
            EXPECT_TRUE(text[0].contains("Speed Accuracy"));
            EXPECT_TRUE(text[0].contains("Student"));
            text.removeFirst();
        }
        // A later page is full or holds what is left. With 77 lines next is 54 at the start of
        // page two, so 55 records are expected.
        int expected = p == 0 ? lines - 2 : std::min(lines, next + 1);
        EXPECT_EQ(text.size(), expected) << "page " << p + 1;
        for (const QString& line : text) {
            // Record 129 gives "General 129 99% Mar 05 2000 14:07 Ann". The accuracy's last digit
            // follows the record's number, so a mixed-up line would show.
            QString want = QString("General %1 9%2% Mar 05 2000 14:07 Ann").arg(next).arg(next % 10);
            EXPECT_EQ(line.toStdString(), want.toStdString()) << "page " << p + 1;
            --next;
        }
    }
    EXPECT_EQ(next, -1) << "every record printed once";

    // The first page as a picture: dark text near the top left, white below the last line.
    QProcess render;
    // With -singlefile the picture is named page.png, without a page number.
    render.start("pdftoppm", {"-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", "results.pdf", "page"});
    ASSERT_TRUE(render.waitForFinished(20000));
    QImage page("page.png");
    ASSERT_FALSE(page.isNull());
    // A copy is kept outside the temporary folder, which is removed after the test.
    page.save(buildFolder + "/qt_results_report.png");
    // Counts the pixels darker than mid-grey in the top eighth and left half. At 60 dots per inch
    // an A4 page is about 496 by 702, so that is some 87 rows of 248, where the heading and first
    // records stand.
    int dark = 0;
    for (int y = 0; y < page.height() / 8; ++y)
        for (int x = 0; x < page.width() / 2; ++x) dark += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(dark, 200);
}

TEST_F(PrintReportTest, AnnsHistoryNewestFirst) {
    useDevice("PDF,pdf,history.pdf");
    // The length of 10 is given because the bytes include zeros, at which a plain string would
    // end.
    std::string bytes("\x01\x00\x01\x00\x06\x00\x1e\x00\x01\x00", 10);
    std::string name = "Ann";
    name.resize(31, '\0');
    bytes += name;
    const int16_t lessons[][3] = {{0, 21, 90}, {1, 27, 94}, {0, 33, 98}};
    int32_t time = 952265220;  // 5 March 2000 14:07 UTC
    for (const auto& l : lessons) {
        // Three 16-bit numbers and a 32-bit time, 6 + 4 = 10 bytes. They are copied one after the
        // other, so no padding gets in between.
        char record[10];
        std::memcpy(record, l, 6);
        std::memcpy(record + 6, &time, 4);
        bytes.append(record, 10);
        // One day later for each lesson, so the last one written is the newest and must be printed
        // first.
        time += 86400;
    }
    write("@@ANN001", bytes);
    // The history is read from the open student, so the file reference and the flag are set by
    // hand. The flag is a global and is cleared again for the tests that follow.
    ASSERT_NE(openFile("@@ANN001", &StudentFileRef, OF_EXIST), FILE_ERROR);
    studentOpen = 1;
    printReport(window, PRINT_HISTORY);
    studentOpen = 0;
    qttesting::pumpUntilIdle();

    QStringList pages = pdfPages("history.pdf");
    ASSERT_EQ(pages.size(), 1);
    // Lessons are stored from 0 and printed from 1: the newest record holds lesson 0 and appears
    // as "1 33 98%".
    QStringList expected = {"Ann's History", "Lesson Speed Accuracy Date", "1 33 98% Mar 07 2000 14:07",
                            "2 27 94% Mar 06 2000 14:07", "1 21 90% Mar 05 2000 14:07"};
    // Joined into one string, so a failure shows both pages whole.
    EXPECT_EQ(linesOf(pages[0]).join('|').toStdString(), expected.join('|').toStdString());
}

TEST_F(PrintReportTest, TheClassWithNoPrinterGoesToClassPdfNewestActivityFirst) {
    // No device entry and no printer: the class goes to class.pdf.
    write("@@000001", studentHeaderBytes("Ann, \"A\"", 1, 1, 6, 30, 1) + lessonRecordBytes(1, 30, 97, 952265220));
    // The name holds the single byte EB, which has to come out of the PDF as the letter ë.
    write("@@000002", studentHeaderBytes("Zo\xEB", 1, 1, 6, 30, 1));
    // Bob's last lesson is a day after Ann's, so he comes first although his file is the third.
    // His 39 and 99% are the better of his two records.
    write("@@000003", studentHeaderBytes("Bob", 1, 1, 6, 40, 1) + lessonRecordBytes(0, 20, 88, 952265220) +
                          lessonRecordBytes(3, 39, 99, 952265220 + 86400));
    // One byte is too short for a student's file. It must be counted in the closing line and not
    // stop the report.
    write("@@000004", std::string("\x01", 1));
    printReport(window, PRINT_CLASS);
    qttesting::pumpUntilIdle();
    EXPECT_EQ(saved, QStringList{savedAs("class.pdf")});

    QStringList pages = pdfPages("class.pdf");
    ASSERT_EQ(pages.size(), 1);
    // Zoë has no lesson record, so there is no date to sort by, and she comes after those who have
    // one.
    QStringList expected = {"Student Lesson Done Speed Best Accuracy Last lesson",
                            "Bob 4 2 39 39 99% 2000-03-06 14:07",
                            "Ann, \"A\" 3 1 30 30 97% 2000-03-05 14:07",
                            QString::fromUtf8("Zoë 1 0"),
                            "1 student files could not be read and are left out."};
    EXPECT_EQ(linesOf(pages[0]).join('|').toStdString(), expected.join('|').toStdString());
}

TEST_F(PrintReportTest, APrintThatFailsIsReportedTwiceAndLeavesNoFile) {
    // The file cannot be made in a folder that is not there.
    useDevice("PDF,pdf,no-such-folder/results.pdf");
    write("RESULTS", "");
    // Takes away the fixture's own watcher, which would fail the test at an error box.
    qttesting::clearHooks();
    int boxes = 0;
    // One hook for each of the two boxes expected.
    for (int i = 0; i < 2; ++i)
        qttesting::onMessageBoxShown("Error - print request failed.", [&boxes](QWidget* box, Window*) {
            ++boxes;
            // The box can be clicked: the mouse is no longer held for the main
            // window, and the pointer over it is the arrow, not the hourglass.
            EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
            box->close();
        });
    printReport(window, PRINT_RESULTS);
    qttesting::pumpUntilIdle();
    EXPECT_EQ(boxes, 2) << "the start and the end of the document";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor from before the job";
    EXPECT_FALSE(QDir("no-such-folder").exists());
}

TEST_F(PrintReportTest, ALinkInPlaceOfThePdfIsNotFollowed) {
    useDevice("PDF,pdf,results.pdf");
    write("RESULTS", "");
    // The link leads to this file. If the report were written through the link, these notes would
    // be lost.
    write("notes.txt", "my notes");
    ASSERT_TRUE(QFile::link("notes.txt", "results.pdf"));
    qttesting::clearHooks();
    int boxes = 0;
    qttesting::onMessageBoxShown("Error - results.pdf is a link; the report was not written.",
                                 [&boxes](QWidget* box, Window*) {
                                     ++boxes;
                                     box->close();
                                 });
    printReport(window, PRINT_RESULTS);
    qttesting::pumpUntilIdle();
    EXPECT_EQ(boxes, 1);
    QFile notes("notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), QByteArray("my notes"));
}

// A disk that fills up under the report: 8 KiB of room, as on a nearly
// full disk, and the report far longer than that.
int64_t roomLeft;
// Lets through what still fits: with 8192 bytes of room, writes of 6000 get 6000, then 2192, then
// 0.
int32_t fillDisk(uint32_t count) {
    int32_t allowed = static_cast<int32_t>(std::min<int64_t>(roomLeft, count));
    roomLeft -= allowed;
    return allowed;
}
const FileFaultHooks FULL_DISK = {nullptr, fillDisk, nullptr, nullptr};

TEST_F(PrintReportTest, AReportOnAFullDiskKeepsTheLastGoodOneAndSaysSo) {
    useDevice("PDF,pdf,results.pdf");
    std::string log;
    for (int i = 0; i < 300; ++i) {
        std::string record = "General\t" + std::to_string(i) + "\t100%\t  Mar 05 2000 14:07  Ann\n";
        record.resize(80, '\0');
        log += record;
    }
    write("RESULTS", log);
    write("results.pdf", "%PDF the last good report");
    qttesting::clearHooks();
    int boxes = 0;
    qttesting::onMessageBoxShown("Error - print request failed.", [&boxes](QWidget* box, Window*) {
        ++boxes;
        box->close();
    });
    roomLeft = 8192;
    // Set only after the test's own files are written, and taken away straight after the report,
    // so just the printing meets the full disk.
    setFileFaultHooks(&FULL_DISK);
    printReport(window, PRINT_RESULTS);
    setFileFaultHooks(nullptr);
    qttesting::pumpUntilIdle();
    // One box, not two as with the missing folder: here the document starts, and only its end
    // fails.
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(roomLeft, 0) << "the disk filled up";
    QFile report("results.pdf");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll(), QByteArray("%PDF the last good report"));
    // The pattern also takes in names with something added after results.pdf, so a half-written
    // file would show.
    EXPECT_EQ(QDir().entryList({"results.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"results.pdf"});
}

TEST_F(PrintReportTest, TheHourglassStepsAsideForAMessageBoxAndComesBack) {
    // setCursor hands back the cursor it replaces, which is put back at the end of the test.
    Cursor* before = setCursor(loadCursor(CURSOR_WAIT));
    qttesting::clearHooks();
    bool seen = false;
    qttesting::onMessageBoxShown("Busy", [&seen](QWidget* box, Window*) {
        seen = true;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        box->close();
    });
    // Returns only once the box is closed, so the hook has run by the next line.
    messageBox(window, "Busy", nullptr, MB_OK);
    EXPECT_TRUE(seen);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    setCursor(before);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(PrintReportTest, AnEarlierPdfOfTheNameInAnyCaseIsReplaced) {
    useDevice("PDF,pdf,Results.PDF");
    write("results.pdf", "%PDF earlier report");
    write("RESULTS", "");
    printReport(window, PRINT_RESULTS);
    qttesting::pumpUntilIdle();
    EXPECT_FALSE(QFile::exists("Results.PDF")) << "the existing file of that name, whatever its case, is the one";
    // The message has to name the file as it is spelled on disk, not as in the profile.
    EXPECT_EQ(saved, QStringList{savedAs("results.pdf")});
    QStringList pages = pdfPages("results.pdf");
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(linesOf(pages[0]), QStringList{"No speed tests have been completed yet."});
    // The last dot in the pattern asks for at least one more character, so results.pdf itself does
    // not match.
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^results\\.pdf.")), QStringList())
        << "no temporary file is left";
}

// Esc reaches the program while the report prints: the job stops at the
// end of the page, the earlier PDF stays, and nothing is said.
TEST_F(PrintReportTest, EscWhileALongReportPrintsStopsItAndKeepsTheEarlierPdf) {
    useDevice("PDF,pdf,results.pdf");
    write("results.pdf", "%PDF earlier report");
    std::string log;
    // Long enough to be stopped midway: at 77 lines to a page, 3000 records fill about 39 pages.
    for (int i = 0; i < 3000; ++i) {
        std::string record = "General\t" + std::to_string(i) + "\t95%\t  Mar 05 2000 14:07  Ann\n";
        record.resize(80, '\0');
        log += record;
    }
    write("RESULTS", log);
    bool pressed = false;
    // The timer fires only when events are handled, so the key arrives in mid-report only if
    // printing handles them. Were it handled afterwards, the finished report would already have
    // replaced the earlier PDF, and the check of its bytes would fail.
    QTimer::singleShot(0, [this, &pressed] {
        pressed = true;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers at once and does not take the event over, so one on the stack will
        // do.
        QCoreApplication::sendEvent(qttesting::clientWidget(window), &escape);
    });
    printReport(window, PRINT_RESULTS);
    qttesting::pumpUntilIdle();
    EXPECT_TRUE(pressed) << "the program looked at its input while it printed";
    QFile pdf("results.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll(), QByteArray("%PDF earlier report"));
    // No report was saved, so no box may say so. The fixture's watcher is still in place and would
    // fail the test at an error box.
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace
