// Fuzzes the printed reports: the input's first byte chooses the report
// (even: results, odd: history) and the rest is RESULTS or the open
// student's file; Results Print or History Print then runs to its end.
#include <string>
#include <vector>

#include "resources/menuids.h"
#include "students/studentfile.h"
#include "students/studentmenus.h"
#include "tests/fuzz/fuzz_program.h"

namespace {

constexpr size_t RECORD = 80;

// The tabbed lines of every page of the last job: the records printed.
std::vector<std::string> recordLines() {
    std::vector<std::string> lines;
    const std::vector<headless::PrintJob>& jobs = headless::printJobs();
    if (jobs.empty()) return lines;
    for (const headless::PrintedPage& page : jobs.back().pages)
        for (const headless::DrawOp& op : page.ops)
            if (op.op == headless::Op::TabbedText) lines.push_back(op.text);
    return lines;
}

// Newest first, each record's text up to its first zero byte, its line end off.
std::vector<std::string> expectedResults(const std::string& log) {
    std::vector<std::string> lines;
    for (size_t k = log.size() / RECORD; k-- > 0;) {
        std::string record = log.substr(k * RECORD, RECORD);
        record = record.substr(0, record.find('\0'));
        if (!record.empty() && record.back() == '\n') record.pop_back();
        lines.push_back(record);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzzprogram::startInput();
    bool history = data[0] & 1;
    fuzzprogram::writeFile(history ? "@@FUZZ01" : "RESULTS", data + 1, size - 1);
    if (history) {
        if (openFile("@@FUZZ01", &StudentFileRef, OF_EXIST) == FILE_ERROR) return 0;
        studentOpen = 1;
        updateStudentMenus();
    }
    headless::chooseCommand(history ? IDM_HISTORY_PRINT : IDM_RESULTS_PRINT);
    std::vector<std::string> printed = recordLines();
    for (const std::string& line : printed) {
        if (line.size() > RECORD) fuzzprogram::fail("a printed line longer than a record");
        if (line.find('\0') != std::string::npos) fuzzprogram::fail("a zero byte printed");
    }
    if (!history && printed != expectedResults(std::string(reinterpret_cast<const char*>(data + 1), size - 1)))
        fuzzprogram::fail("the results printed are not the log's records, newest first");
    if (history && size - 1 > 41 && printed.size() > (size - 1 - 41) / 10)
        fuzzprogram::fail("more history lines than whole records");
    return 0;
}
