// The reports of the command line: the class and the RESULTS log as CSV on
// standard output, what was left out on standard error, and the exit status
// a script can go by (0: the report is whole but for what was named).
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "shell/programreset.h"
#include "speedtest/resultscsv.h"
#include "students/classcsv.h"

constexpr int REPORT_DONE = 0;
constexpr int REPORT_FAILED = 1;

static void say(FileHandle errors, const char* text) {
    writeFile(errors, text, static_cast<uint32_t>(std::strlen(text)));
}

static void sayLeftOut(const char* fileName, const char* why, void* context) {
    char text[FILE_PATH_SIZE + 128];
    std::snprintf(text, sizeof text, "klavio: %s %s; left out of the class report\n", fileName, why);
    say(*static_cast<FileHandle*>(context), text);
}

static int reportClass(FileHandle out, FileHandle errors) {
    ClassList list{};
    readClassList(&list, sayLeftOut, &errors);
    bool written = writeClassCsv(out, &list);
    freeClassList(&list);
    if (!written) {
        say(errors, "klavio: the class report could not be written out in full\n");
        return REPORT_FAILED;
    }
    return REPORT_DONE;
}

static int reportResults(FileHandle out, FileHandle errors) {
    switch (writeResultsCsv(out)) {
    case RESULTS_CSV_WRITTEN: return REPORT_DONE;
    case RESULTS_CSV_UNREADABLE: say(errors, "klavio: RESULTS cannot be read\n"); return REPORT_FAILED;
    default: say(errors, "klavio: the results could not be written out in full\n"); return REPORT_FAILED;
    }
}

int klavioReportMain(int which, FileHandle out, FileHandle errors) {
    resetProgramState();
    return which == REPORT_CLASS_CSV ? reportClass(out, errors) : reportResults(out, errors);
}
