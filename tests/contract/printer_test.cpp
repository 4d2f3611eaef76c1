// Printer contexts: which drivers make one, the default font and the sheet
// it gives, the printing escapes and their results in and out of a
// document, the abort procedure, and the text that reaches each page: a
// page ended by NEWFRAME with nothing after it is no page of its own.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/contract/contract.h"

using namespace contract;

namespace {

// A folder of the case's own for the PDF, removed afterwards.
class PdfFolder {
public:
    PdfFolder() {
        // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
        // If it fails, path_ stays empty and the destructor has nothing to remove.
        char name[] = "/tmp/klavio-contract-XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~PdfFolder() {
        // The overload with an error code does not throw for a folder it cannot remove, which
        // matters in a destructor: an exception leaving it would end the whole test run.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

int startDoc(Dc* printer, const char* name) {
    // The length counts the closing NUL: "KLAVIO Results" has 14 characters and is sent as 15.
    return escape(printer, STARTDOC, static_cast<int>(std::strlen(name)) + 1, name, nullptr);
}

// Abort procedures for SETABORTPROC: TRUE lets the job go on, FALSE ends it. Their signature has
// to stay as it is, since escape takes them as an untyped pointer and the compiler cannot check
// it.
int keepGoing(Dc*, int) { return TRUE; }
int stopNow(Dc*, int) { return FALSE; }

TEST_P(Contract, OnlyAKnownDriverMakesAPrinterContext) {
    PdfFolder folder;
    EXPECT_EQ(createDC("", "PDF", folder.file("a.pdf").c_str(), nullptr), nullptr) << "no driver";
    EXPECT_EQ(createDC(nullptr, "PDF", folder.file("a.pdf").c_str(), nullptr), nullptr);
    EXPECT_EQ(createDC("pdf", "PDF", "", nullptr), nullptr) << "a PDF needs its file";
    EXPECT_EQ(createDC("pdf", "PDF", nullptr, nullptr), nullptr);
    EXPECT_EQ(createDC("printer", "No Such Printer Here", "LPT1:", nullptr), nullptr) << "a printer that is not there";
    Dc* printer = createDC("PDF", "PDF", folder.file("a.pdf").c_str(), nullptr);
    ASSERT_NE(printer, nullptr) << "the driver's name in any case";
    EXPECT_TRUE(deleteDC(printer));
}

TEST_P(Contract, APdfGoesOnlyWhereAPlainFileIsOrCanBe) {
    PdfFolder folder;
    std::filesystem::create_directory(folder.file("folder.pdf"));
    // The link's target does not exist, so the refusal has to come from looking at the link itself
    // and not at what it points to.
    std::filesystem::create_symlink(folder.file("elsewhere"), folder.file("link.pdf"));
    EXPECT_EQ(createDC("pdf", "PDF", folder.file("folder.pdf").c_str(), nullptr), nullptr);
    EXPECT_EQ(lastPrinterFailure(), WRITE_TARGET_FOLDER);
    EXPECT_EQ(createDC("pdf", "PDF", folder.file("link.pdf").c_str(), nullptr), nullptr) << "a link is not followed";
    EXPECT_EQ(lastPrinterFailure(), WRITE_TARGET_LINK);
    { std::ofstream(folder.file("kept.pdf")) << "%PDF kept"; }
    // The stream above is a temporary, so the file is written and closed before its permissions
    // change. Owner read replaces all the other permissions.
    std::filesystem::permissions(folder.file("kept.pdf"), std::filesystem::perms::owner_read);
    EXPECT_EQ(createDC("pdf", "PDF", folder.file("kept.pdf").c_str(), nullptr), nullptr) << "a read-only file is kept";
    EXPECT_EQ(lastPrinterFailure(), WRITE_TARGET_READ_ONLY);
    // Another kind of failure has to replace the reason kept from the read-only file.
    EXPECT_EQ(createDC("printer", "No Such Printer Here", "LPT1:", nullptr), nullptr);
    EXPECT_EQ(lastPrinterFailure(), PRINTER_NOT_THERE);
    { std::ofstream(folder.file("old.pdf")) << "%PDF old"; }
    Dc* printer = createDC("pdf", "PDF", folder.file("old.pdf").c_str(), nullptr);
    EXPECT_NE(printer, nullptr) << "an earlier report is written over";
    if (printer) deleteDC(printer);
}

TEST_P(Contract, APrinterContextHoldsATextFontAndASheetInPortrait) {
    PdfFolder folder;
    Dc* printer = createDC("pdf", "PDF", folder.file("a.pdf").c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    TextMetrics metrics{};
    ASSERT_TRUE(getTextMetrics(printer, &metrics));
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
    EXPECT_GT(metrics.aveCharWidth, 0);
    EXPECT_GE(metrics.maxCharWidth, metrics.aveCharWidth);
    Point sheet{};
    // The size comes back through the last argument and the result only tells success, so the call
    // below without a place for it has to fail.
    EXPECT_GT(escape(printer, GETPHYSPAGESIZE, 0, nullptr, &sheet), 0);
    EXPECT_GT(sheet.y, sheet.x);
    EXPECT_GT(sheet.x, 2000) << "device units of a printer, some 300 a inch";
    // The report's lines a page: a sheet of ordinary text, not a poster nor a label.
    int lines = sheet.y / (metrics.height + metrics.externalLeading + 2) - 2;
    // As an example, a sheet 3300 units high with 50 units a line gives 66 lines, and less 2 that
    // is 64.
    EXPECT_GE(lines, 40);
    EXPECT_LE(lines, 100);
    EXPECT_LE(escape(printer, GETPHYSPAGESIZE, 0, nullptr, nullptr), 0) << "nowhere to put the size";
    EXPECT_EQ(escape(printer, 12345, 0, nullptr, nullptr), 0) << "an escape nobody knows";
    deleteDC(printer);
}

TEST_P(Contract, TheEscapesOfAJobAndTheTextOnItsPages) {
    PdfFolder folder;
    std::string file = folder.file("job.pdf");
    Dc* printer = createDC("pdf", "PDF", file.c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_GT(escape(printer, SETABORTPROC, 0, reinterpret_cast<const void*>(&keepGoing), nullptr), 0);
    // Failures are checked as zero or less, so a driver may answer with 0 or with a negative error
    // code.
    EXPECT_LE(escape(printer, NEWFRAME, 0, nullptr, nullptr), 0) << "no document yet";
    EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0) << "no document yet";
    EXPECT_GT(startDoc(printer, "KLAVIO Results"), 0);
    EXPECT_LE(startDoc(printer, "KLAVIO Results"), 0) << "one document at a time";
    TextMetrics metrics{};
    getTextMetrics(printer, &metrics);
    int line = metrics.height + metrics.externalLeading + 2;
    EXPECT_TRUE(textOut(printer, 60, 0, "First page", 10));
    // No tab stops are given, so the default ones apply. The result packs the height into the high
    // word and the width into the low word.
    int32_t extent = tabbedTextOut(printer, 60, line, "Tab\tbed", 7, 0, nullptr, 0);
    EXPECT_EQ(highWord(extent), metrics.height);
    // The width is counted from the margin at 60 but the stop from the sheet's edge: with an
    // average width of 25 the stop is at 200, so the text covers at least 140.
    EXPECT_GE(lowWord(extent), 8 * metrics.aveCharWidth - 60) << "the stop lies past the margin";
    EXPECT_GT(escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(textOut(printer, 60, 0, "Second page", 11));
    EXPECT_GT(escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0) << "no document left to end";
    EXPECT_FALSE(textOut(printer, 60, 0, "After the end", 13)) << "no page to put it on";
    // The context goes before the file is read, so nothing of the PDF is still held back by it.
    deleteDC(printer);

    // pagesPrinted squeezes each run of blanks to one space, so the gap of the tab reads as "Tab
    // bed".
    std::vector<std::vector<std::string>> expected = {{"First page", "Tab bed"}, {"Second page"}};
    std::vector<std::vector<std::string>> pages = pagesPrinted(file);
    EXPECT_EQ(pages, expected) << "the page NEWFRAME ended last, with nothing on it, is not printed";
}

TEST_P(Contract, TheAbortProcedureEndsTheJob) {
    PdfFolder folder;
    Dc* printer = createDC("pdf", "PDF", folder.file("stopped.pdf").c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    escape(printer, SETABORTPROC, 0, reinterpret_cast<const void*>(&stopNow), nullptr);
    // Starting the document still works with stopNow set; the refusal shows only when the page
    // ends.
    EXPECT_GT(startDoc(printer, "KLAVIO History"), 0);
    textOut(printer, 0, 0, "line", 4);
    EXPECT_EQ(escape(printer, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT) << "asked at the end of a page";
    EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0) << "the job is over";
    deleteDC(printer);
}

TEST_P(Contract, AbortDocStopsTheDocumentAndKeepsTheEarlierFile) {
    PdfFolder folder;
    std::string file = folder.file("kept.pdf");
    { std::ofstream(file) << "%PDF old"; }
    // Neither making the context nor finishing a page may change the file for good: the old bytes
    // have to be there after the abort, and page one was already complete by then.
    Dc* printer = createDC("pdf", "PDF", file.c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_LE(escape(printer, ABORTDOC, 0, nullptr, nullptr), 0) << "no document yet";
    EXPECT_GT(startDoc(printer, "KLAVIO History"), 0);
    textOut(printer, 0, 0, "page one", 8);
    EXPECT_GT(escape(printer, NEWFRAME, 0, nullptr, nullptr), 0);
    textOut(printer, 0, 0, "page two", 8);
    EXPECT_GT(escape(printer, ABORTDOC, 0, nullptr, nullptr), 0);
    EXPECT_LE(escape(printer, NEWFRAME, 0, nullptr, nullptr), 0) << "the document is over";
    EXPECT_LE(escape(printer, ENDDOC, 0, nullptr, nullptr), 0);
    deleteDC(printer);
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "%PDF old");
}

TEST_P(Contract, TextSentBeforeAnyDocumentReachesNoPage) {
    PdfFolder folder;
    Dc* printer = createDC("pdf", "PDF", folder.file("none.pdf").c_str(), nullptr);
    ASSERT_NE(printer, nullptr);
    // No STARTDOC came first, so the text is refused at the call itself.
    EXPECT_FALSE(textOut(printer, 0, 0, "lost", 4));
    deleteDC(printer);
}

}  // namespace
