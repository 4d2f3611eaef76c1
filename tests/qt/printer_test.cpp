// Printer contexts on the Qt backend: the "pdf" driver's file with its
// pages, the printing escapes and the abort procedure, a printer that is
// not there; and the profile that names the printer.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/qt/systemprinters.h"
#include "tests/qt/qt_test.h"

namespace {

// "/Type /Page" is also the start of "/Type /Pages", so the first count takes in the page tree
// nodes and the second takes them out again. Two pages under one tree node count as 3 - 1 = 2.
int pagesIn(const QByteArray& pdf) {
    // Each page object names its type; the page tree is "/Pages".
    return static_cast<int>(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a check against
// expected bytes fails instead of stopping the test.
QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The count passed takes in the closing zero: for "KLAVIO Results", 14 characters, it is 15.
int startDoc(Dc* printer, const char* name) {
    return escape(printer, STARTDOC, static_cast<int>(std::strlen(name)) + 1, name, nullptr);
}

// The two abort procedures differ only in their answer. Nonzero lets the job go on, zero stops it.
int keepGoing(Dc*, int) { return 1; }
int giveUp(Dc*, int) { return 0; }

class PrinterTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so each one starts with an empty folder of
    // its own, and the folder goes with its contents when the fixture is destroyed.
    QTemporaryDir folder;
    // The string is returned by value. A c_str() taken straight from the call lasts only to the
    // end of that statement, so a name needed for longer is first kept in a local.
    std::string path(const char* name) { return QDir(folder.path()).filePath(name).toStdString(); }
};

// The job has one NEWFRAME but two pages: ENDDOC has to finish the second, and must not add a
// blank third.
TEST_F(PrinterTest, APdfJobWritesItsPagesAndTheLastOneWithoutANewFrame) {
    std::string file = path("report.pdf");
    Dc* printer = createDC("pdf", "PDF", file.c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    TextMetrics metrics{};
    ASSERT_TRUE(getTextMetrics(printer, &metrics));
    // At 300 dots per inch 10 points are 10 / 72 * 300, about 42 dots. At a screen's 96 they would
    // be about 13, so the limit of 30 tells the two apart.
    EXPECT_GT(metrics.height, 30) << "a 10-point font at the printer's resolution";
    // A4 is 210 by 297 mm, which at 300 dots per inch is 2480.3 by 3507.9, hence the tolerance of
    // one dot for rounding. Letter, 8.5 by 11 inches, comes out whole at 2550 by 3300 and is
    // compared exactly.
    Point page{};
    EXPECT_GT(escape(printer, GETPHYSPAGESIZE, 0, nullptr, &page), 0);
    // A4 or Letter at 300 dots per inch.
    bool a4 = std::abs(page.x - 2480) <= 1 && std::abs(page.y - 3508) <= 1;
    bool letter = page.x == 2550 && page.y == 3300;
    EXPECT_TRUE(a4 || letter) << page.x << "x" << page.y;
    EXPECT_GT(escape(printer, SETABORTPROC, 0, reinterpret_cast<const void*>(&keepGoing), nullptr), 0);

    EXPECT_GT(startDoc(printer, "KLAVIO Results"), 0);
    // The length is given by hand and each tab counts as one character: 5 + 2 + 5 = 12.
    EXPECT_TRUE(textOut(printer, 2 * metrics.maxCharWidth, 0, "Style\t\tSpeed", 12));
    tabbedTextOut(printer, 2 * metrics.maxCharWidth, metrics.height, "General\t30\t95%", 14, 0, nullptr, 0);
    EXPECT_GT(escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(textOut(printer, 0, 0, "page two", 8));
    // Page two has had no NEWFRAME, so this call has to bring it out as well as close the
    // document.
    EXPECT_GT(escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0) << "no document left to end";
    EXPECT_TRUE(deleteDC(printer));

    QByteArray pdf = contentsOf(QString::fromStdString(file));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pagesIn(pdf), 2);
    // The length of 2 is given because these are raw bytes, the big-endian byte order mark. Each
    // ASCII letter after it becomes a zero byte and the letter itself.
    QByteArray title("\xFE\xFF", 2);  // the title is written in UTF-16
    for (char c : std::string("KLAVIO Results")) title.append('\0').append(c);
    EXPECT_TRUE(pdf.contains(title)) << "the job's name is the document's title";
}

TEST_F(PrinterTest, TheAbortProcedureStopsTheJob) {
    std::string file = path("stopped.pdf");
    {
        // The inner scope closes the file, and so writes out its buffer, before the printer is
        // created over the same name.
        QFile earlier(QString::fromStdString(file));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF earlier");
    }
    // The driver's name is in capitals here and in small letters in the other tests; both must be
    // accepted.
    Dc* printer = createDC("PDF", "PDF", file.c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    escape(printer, SETABORTPROC, 0, reinterpret_cast<const void*>(&giveUp), nullptr);
    // The document still starts with a procedure that refuses. The refusal shows at NEWFRAME, and
    // ENDDOC then has no finished job to report.
    EXPECT_GT(startDoc(printer, "KLAVIO History"), 0);
    textOut(printer, 0, 0, "line", 4);
    EXPECT_LE(escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    deleteDC(printer);
    EXPECT_EQ(contentsOf(QString::fromStdString(file)), QByteArray("%PDF earlier")) << "a stopped job replaces nothing";
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // counted.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "and leaves nothing behind";
}

TEST_F(PrinterTest, FailuresComeBackAsFailures) {
    EXPECT_EQ(createDC("NoSuchDriver", "No Such Printer", "LPT1:", nullptr), nullptr);
    EXPECT_EQ(createDC("", "PDF", "x.pdf", nullptr), nullptr);
    EXPECT_EQ(createDC("pdf", "PDF", "", nullptr), nullptr) << "a PDF needs its file";
    EXPECT_EQ(createDC("pdf", "PDF", folder.path().toLocal8Bit().constData(), nullptr), nullptr)
        << "a folder is not written over";
    // A folder that does not exist is not noticed when the context is made, only when the document
    // starts. Callers therefore have to check STARTDOC as well as createDC.
    Dc* printer = createDC("pdf", "PDF", "/nonexistent-folder/report.pdf", nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_LE(startDoc(printer, "KLAVIO Results"), 0);
    // With no document started, text is refused rather than silently dropped.
    EXPECT_FALSE(textOut(printer, 0, 0, "lost", 4));
    EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_EQ(escape(printer, 12345, 0, nullptr, nullptr), 0) << "an escape nobody knows";
    deleteDC(printer);
}

// A PDF whose bytes or flush did not all reach the disk never takes the
// place of the last good one. The faults come in through the file layer,
// as a full disk or a failing flush would.
struct PdfFault {
    const char* name;
    int64_t room;      // bytes the disk takes before it is full (-1: no limit)
    int failWriteAt;   // the nth write fails outright (0: none)
    int failFlushAt;   // the nth flush, of the file or its folder, fails (0: none)
};

// googletest finds this through the type's namespace, so it has to stay in the same one as
// PdfFault. A failure then shows the case's name instead of the struct's bytes.
void PrintTo(const PdfFault& c, std::ostream* out) { *out << c.name; }

// The hooks are plain functions and carry no data of their own, so their limits and counters live
// in this global. The first three fields are set by position for each case, so their order
// matters.
struct FaultState {
    int64_t room = -1;
    int failWriteAt = 0, failFlushAt = 0, writes = 0, flushes = 0;
} faultState;

// Counts the write first, so the first one is number 1 and a failWriteAt of 0 never matches.
// Otherwise it answers how many bytes may go through: with room for 8192, writes of 5000 bytes get
// 5000, then 3192, then 0.
int32_t limitWrite(uint32_t count) {
    ++faultState.writes;
    if (faultState.writes == faultState.failWriteAt) return -1;
    if (faultState.room < 0) return static_cast<int32_t>(count);
    int32_t allowed = static_cast<int32_t>(std::min<int64_t>(faultState.room, count));
    faultState.room -= allowed;
    return allowed;
}
// The count goes up before it is compared, so the first flush is number 1 and 0 means that none
// fails.
bool failThisFlush() { return ++faultState.flushes == faultState.failFlushAt; }
const FileFaultHooks PDF_FAULTS = {nullptr, limitWrite, failThisFlush, nullptr};

// Each case sets off a single fault and leaves the other two switched off, so a failure points at
// one cause.
const PdfFault PDF_FAULTS_CASES[] = {
    {"DiskFullAfter8KiB", 8192, 0, 0},
    {"DiskFullAtOnce", 0, 0, 0},
    {"FirstWriteFails", -1, 1, 0},
    {"ThirdWriteFails", -1, 3, 0},
    {"CreatingFlushFails", -1, 0, 1},  // the folder of the new file
    {"FileFlushFails", -1, 0, 2},
};

class PdfFaultTest : public PrinterTest, public ::testing::WithParamInterface<PdfFault> {
protected:
    // Takes the hooks away even if the body is left early; otherwise the next test would run with
    // this one's faults.
    void TearDown() override { setFileFaultHooks(nullptr); }
};

// A fault may strike as early as STARTDOC or as late as ENDDOC. Either way the job must report
// failure, the earlier file must keep its bytes and no temporary file may remain.
TEST_P(PdfFaultTest, TheOldReportStaysAndTheEndSaysSo) {
    const PdfFault& c = GetParam();
    std::string file = path("results.pdf");
    {
        QFile earlier(QString::fromStdString(file));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF the last good report");
    }
    Dc* printer = createDC("pdf", "PDF", file.c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    // The counters are reset just before the hooks go in, so write 1 and flush 1 are the first
    // ones made by the job. The fields left out, writes and flushes, start at 0.
    faultState = FaultState{c.room, c.failWriteAt, c.failFlushAt};
    setFileFaultHooks(&PDF_FAULTS);
    if (startDoc(printer, "KLAVIO Results") > 0) {
        // 20 pages of 50 lines at 40 characters are 40,000 characters, meant to reach the later
        // faults; the checks on the counters below prove that they were reached. The last line of
        // a page starts at 49 * 60 = 2940, still on a Letter sheet of 3300.
        for (int page = 0; page < 20; ++page) {
            for (int line = 0; line < 50; ++line)
                textOut(printer, 0, line * 60, "General\t30\t100%\t  Jan 01 2000 00:00  Ann", 40);
            escape(printer, NEWFRAME, 0, nullptr, nullptr);
        }
        EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    }
    // The hooks go before deleteDC, so the cleanup and the checks after it run without faults.
    setFileFaultHooks(nullptr);
    deleteDC(printer);
    // The fault was met, not passed by.
    EXPECT_GE(faultState.writes, c.failWriteAt);
    EXPECT_GE(faultState.flushes, c.failFlushAt);
    // A limited disk must have been used to its last byte. Cases with -1 have no limit to reach.
    if (c.room >= 0) {
        EXPECT_EQ(faultState.room, 0);
    }
    EXPECT_EQ(contentsOf(QString::fromStdString(file)), QByteArray("%PDF the last good report"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"results.pdf"}) << "and nothing left behind";
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PdfFaultTest, ::testing::ValuesIn(PDF_FAULTS_CASES),
                         [](const ::testing::TestParamInfo<PdfFault>& info) { return std::string(info.param.name); });

// A report cut short by a crash leaves its new file beside the old; the next
// report takes away those older than a minute, and nothing else.
TEST_F(PrinterTest, OldLeftoversOfAReportGoAtTheNextOne) {
    // An ASSERT in here leaves only the lambda, not the test. The age is in seconds before now.
    auto make = [this](const char* name, int age) {
        QFile file(QString::fromStdString(path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF half");
        // Closed before its times are set, because a later write of the buffer would make the file
        // new again.
        file.close();
        // The first entry is the access time, the second the modification time.
        struct timespec times[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path(name).c_str(), times, 0), 0);
    };
    // The first two are 120 seconds old, past the minute, and must go. "backup" is just as old and
    // its ending is also six characters long, so neither age nor length alone may decide. The last
    // is only 10 seconds old and stays.
    make("results.pdf.999990", 120);
    make("results.pdf.a99990", 120);
    make("results.pdf.backup", 120);  // the user's own
    make("results.pdf.999991", 10);   // another copy's report, still at work
    std::string file = path("results.pdf");
    Dc* printer = createDC("pdf", "PDF", file.c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_GT(startDoc(printer, "KLAVIO Results"), 0);
    textOut(printer, 0, 0, "line", 4);
    EXPECT_GT(escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    deleteDC(printer);
    // Sorted by name, so the list can be compared with a fixed order.
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(left, (QStringList{"results.pdf", "results.pdf.999991", "results.pdf.backup"}));
}

TEST_F(PrinterTest, AReadOnlyReportIsRefusedAndALinkOrFolderSaysWhy) {
    std::string readOnly = path("kept.pdf");
    {
        QFile earlier(QString::fromStdString(readOnly));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("%PDF kept");
    }
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    // The link leads to the read-only file, yet the reason expected is the link. The name itself
    // has to be looked at before what it leads to.
    ASSERT_EQ(symlink(path("kept.pdf").c_str(), path("link.pdf").c_str()), 0);
    ASSERT_EQ(mkdir(path("folder.pdf").c_str(), 0755), 0);
    const std::pair<const char*, int> cases[] = {
        {"kept.pdf", WRITE_TARGET_READ_ONLY}, {"link.pdf", WRITE_TARGET_LINK}, {"folder.pdf", WRITE_TARGET_FOLDER}};
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(createDC("pdf", "PDF", path(name).c_str(), nullptr), nullptr);
        // The reason is read straight after the refusal, before another createDC can replace it.
        EXPECT_EQ(lastPrinterFailure(), why);
    }
    EXPECT_EQ(createDC("NoSuchDriver", "No Such Printer", "LPT1:", nullptr), nullptr);
    EXPECT_EQ(lastPrinterFailure(), PRINTER_NOT_THERE);
    EXPECT_EQ(contentsOf(QString::fromStdString(readOnly)), QByteArray("%PDF kept"));
}

// The system's printers come from the module built beside the program; this
// machine has none of the name asked for, and a PDF stands in for the
// default printer when it has no default either.
TEST(SystemPrinters, TheModuleBesideTheProgramLoadsAndAnswers) {
    const qtb::SystemPrinters* printers = qtb::systemPrinters();
    ASSERT_NE(printers, nullptr) << "klavio-printers.so beside the test";
    EXPECT_EQ(printers->version, qtb::SYSTEM_PRINTERS_VERSION);
    // The -1 is a marker: a failed open must leave the caller's value as it was.
    int dotsPerInch = -1;
    EXPECT_EQ(printers->open(QStringLiteral("No Such Printer Here"), &dotsPerInch), nullptr);
    EXPECT_EQ(dotsPerInch, -1);
    char entry[128];
    int length = getDefaultPrinter("results.pdf", entry, sizeof entry);
    // The answer depends on the machine. With a default printer named Office it is
    // "Office,printer,", with nothing after the last comma; without one it is the PDF entry with
    // the file name passed in.
    std::string expected = printers->defaultName().isEmpty() ? "PDF,pdf,results.pdf"
                                                             : printers->defaultName().toStdString() + ",printer,";
    EXPECT_EQ(std::string(entry, static_cast<size_t>(length)), expected);
}

using qttest::ScopedEnv;

class ProfileTest : public ::testing::Test {
protected:
    // Makes the folders on the way first, since config/klavio does not exist in a new temporary
    // folder.
    void write(const QString& path, const char* text) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Size may be at most 80, the length of the buffer. Each read also checks that the length
    // returned is that of the text without its closing zero.
    std::string read(const char* section, const char* key, const char* fallback, int size = 80) {
        char buffer[80];
        int length = getProfileString(section, key, fallback, buffer, size);
        EXPECT_EQ(length, static_cast<int>(std::strlen(buffer)));
        return buffer;
    }
    // Has to stay above config, which uses the folder's path: members are initialised in the order
    // they are declared.
    QTemporaryDir folder;
    QString configWinIni() const { return QDir(folder.path()).filePath("config/klavio/win.ini"); }
    // Keeps the tests away from the profile of whoever runs them.
    ScopedEnv config{"XDG_CONFIG_HOME", QDir(folder.path()).filePath("config").toStdString()};
    ScopedEnv named{"KLAVIO_PROFILE", ""};
};

TEST_F(ProfileTest, ReadsTheDeviceEntryAsWritten) {
    EXPECT_EQ(read("windows", "device", "none"), "none") << "no profile yet";
    // The entry in [Fonts] comes first and must be passed over. Blanks around the key and at both
    // ends of the value go, those beside the commas stay, and capitals in section and key make no
    // difference.
    write(configWinIni(), "; printers\n[Fonts]\ndevice=wrong section\n\n[Windows]\n  Device = My Printer , pdf,  /tmp/out,x.pdf  \n"
          "load=\n");
    EXPECT_EQ(read("windows", "device", ""), "My Printer , pdf,  /tmp/out,x.pdf");
    EXPECT_EQ(read("WINDOWS", "DEVICE", ""), "My Printer , pdf,  /tmp/out,x.pdf");
    EXPECT_EQ(read("windows", "load", "default"), "") << "present but empty is not missing";
    EXPECT_EQ(read("windows", "missing", "default"), "default");
    // Six bytes hold five characters and the closing zero.
    EXPECT_EQ(read("windows", "device", "", 6), "My Pr") << "cut to the buffer";
}

TEST_F(ProfileTest, KlavioProfileNamesTheFile) {
    write(configWinIni(), "[windows]\ndevice=From config,pdf,a.pdf\n");
    QString own = QDir(folder.path()).filePath("own.ini");
    write(own, "[windows]\ndevice=Own,pdf,b.pdf\n");
    ScopedEnv chosen("KLAVIO_PROFILE", own.toStdString());
    EXPECT_EQ(read("windows", "device", ""), "Own,pdf,b.pdf");
    // Set on top of the earlier value. The profile in the config folder still has a device entry,
    // so "fallback" shows that a missing named file does not lead back to it.
    ScopedEnv missing("KLAVIO_PROFILE", QDir(folder.path()).filePath("none.ini").toStdString());
    EXPECT_EQ(read("windows", "device", "fallback"), "fallback") << "a named profile that is not there holds nothing";
}

TEST_F(ProfileTest, WithoutXdgConfigHomeTheProfileIsInTheHomeFolder) {
    // HOME is moved to the test's folder, so the real one is never read.
    ScopedEnv home("HOME", folder.path().toStdString());
    ScopedEnv noConfig("XDG_CONFIG_HOME", "");
    write(QDir(folder.path()).filePath(".config/klavio/win.ini"), "[windows]\ndevice=Home,pdf,h.pdf\n");
    EXPECT_EQ(read("windows", "device", ""), "Home,pdf,h.pdf");
}

using namespace std::string_literals;

// What a profile may hold that must not change which printer or file is
// used: only a whole line is an entry, and the reading stops where every
// text reader stops.
struct DamagedProfile {
    const char* name;
    // A std::string, not a char pointer, because one case has a zero byte in the middle.
    std::string text;       // the profile's start
    int64_t tailAt;         // where tail goes (0: right after text)
    std::string tail;
    const char* expected;   // the device entry read, with the fallback "fallback"
};

void PrintTo(const DamagedProfile& c, std::ostream* out) { *out << c.name; }

// In the second case the semicolon and filler make 1 + 1022 + 1023 = 2046 bytes, twice 1,023, so a
// reader taking pieces of that size would find the false entry at the start of its third. The zero
// byte case needs the s suffix, without which the text would end at that byte. The last tail lies
// at 8 GiB and begins with a line break, so only the reading limit keeps its entry out.
const DamagedProfile DAMAGED_PROFILES[] = {
    // The comment's first 1,023 bytes are what a reader of 1,024-byte lines takes first.
    {"ALongCommentsTailIsNoEntry", "[windows]\n;" + std::string(1022, 'x') + "device=PDF,pdf,evil.pdf\n", 0, "",
     "fallback"},
    {"AnEntryAfterALongCommentIsRead",
     "[windows]\n;" + std::string(1022 + 1023, 'x') + "device=PDF,pdf,evil.pdf\ndevice=PDF,pdf,good.pdf\n", 0, "",
     "PDF,pdf,good.pdf"},
    {"ALongEntryIsSkippedWhole", "[windows]\ndevice=PDF,pdf," + std::string(1100, 'y') + "\ndevice=PDF,pdf,b.pdf\n", 0,
     "", "PDF,pdf,b.pdf"},
    {"AZeroByteSpoilsOnlyItsLine", "[windows]\ndevice=PDF,pdf,a\0.pdf\ndevice=PDF,pdf,c.pdf\n"s, 0, "",
     "PDF,pdf,c.pdf"},
    {"NothingPastTheTextReadLimit", "[windows]\n", int64_t{8} << 30, "\ndevice=PDF,pdf,far.pdf\n", "fallback"},
};

class DamagedProfileTest : public ProfileTest, public ::testing::WithParamInterface<DamagedProfile> {};

TEST_P(DamagedProfileTest, TakesOnlyWholeLinesWithinTheLimit) {
    const DamagedProfile& c = GetParam();
    QDir().mkpath(QFileInfo(configWinIni()).absolutePath());
    int fd = open(configWinIni().toLocal8Bit().constData(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, c.text.data(), c.text.size()), static_cast<ssize_t>(c.text.size()));
    // With tailAt 0 the tail follows the text directly. An empty tail writes 0 bytes, which the
    // check below accepts.
    int64_t at = c.tailAt ? c.tailAt : static_cast<int64_t>(c.text.size());
    ASSERT_EQ(pwrite(fd, c.tail.data(), c.tail.size(), at), static_cast<ssize_t>(c.tail.size()));  // sparse
    close(fd);
    EXPECT_EQ(read("windows", "device", "fallback"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedProfileTest, ::testing::ValuesIn(DAMAGED_PROFILES),
                         [](const ::testing::TestParamInfo<DamagedProfile>& info) {
                             return std::string(info.param.name);
                         });

// Opening a pipe to read normally waits until someone opens it to write. Nobody does here, so a
// reader that opened it in the plain way would hang the test.
TEST_F(ProfileTest, APipeInPlaceOfTheProfileIsNotWaitedFor) {
    QDir().mkpath(QFileInfo(configWinIni()).absolutePath());
    ASSERT_EQ(mkfifo(configWinIni().toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(read("windows", "device", "fallback"), "fallback");
}

}  // namespace
