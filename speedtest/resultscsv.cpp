// The RESULTS log as CSV: each record read through the log's own reader and
// split into its fields there. The log keeps no count of mistakes, so that
// column stays empty.
#include "speedtest/resultscsv.h"

#include <cstdlib>
#include <cstring>

#include "speedtest/resultslog.h"
#include "students/csvtext.h"

// Headings in the order in which writeResultsCsv puts each record's fields, so a column moved here
// must move in its loop too.
static const char* const RESULTS_COLUMNS[] = {"style", "speed", "mistakes", "accuracy", "date"};

static bool isNumber(const char* text) {
    // Six digits at most, so atol's result (999999 or less) fits a long; empty, signed or longer
    // text goes out as text.
    if (!*text || std::strlen(text) > 6) return false;
    for (const char* at = text; *at; ++at)
        if (*at < '0' || *at > '9') return false;
    return true;
}

static void putNumberOrText(CsvWriter* csv, const char* text) {
    if (isNumber(text))
        putCsvNumber(csv, std::atol(text));
    else
        putCsvText(csv, text);
}

static bool resultsFileExists() {
    FindData found;
    if (!findFirstFile(RESULTS_FILE, &found)) return false;
    findClose(&found);
    return true;
}

int writeResultsCsv(FileHandle out) {
    FileHandle file = openFile(RESULTS_FILE, nullptr, OF_READ | OF_NOLINK);
    // Returns before anything goes to out; with no log at all, the header is still written.
    if (file == FILE_ERROR && resultsFileExists()) return RESULTS_CSV_UNREADABLE;
    static CsvWriter csv;
    startCsv(&csv, out);
    for (const char* column : RESULTS_COLUMNS) putCsvText(&csv, column);
    endCsvRow(&csv);
    // Taken once, whole records only: 170 bytes give 2, and tests logged during the loop are left
    // out.
    int64_t count = file != FILE_ERROR ? countResultsInFile(file) : 0;
    bool readFailed = false;
    char text[RESULTS_RECORD_SIZE + 1];
    for (int64_t i = 0; i < count && !csv.failed; ++i) {
        if (readResultsRecord(file, i, text) < 0) {
            readFailed = true;
            break;
        }
        ResultsFields fields;
        // The split cuts text in place and most fields point into it, so the row must be put
        // before the next read.
        splitResultsRecord(text, &fields);
        putCsvText(&csv, fields.style);
        putNumberOrText(&csv, fields.speed);
        putCsvEmpty(&csv);
        putNumberOrText(&csv, fields.accuracy);
        putCsvText(&csv, fields.date);
        endCsvRow(&csv);
    }
    if (file != FILE_ERROR) closeFile(file);
    // A write failure outranks a read failure, after which the rows already put remain.
    if (!finishCsv(&csv)) return RESULTS_CSV_WRITE_FAILED;
    return readFailed ? RESULTS_CSV_UNREADABLE : RESULTS_CSV_WRITTEN;
}
