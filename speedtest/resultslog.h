// The RESULTS log of finished speed tests: 80-byte text records appended
// with no header, oldest first, and the results message that comes first.
#pragma once

#include <cstdint>

#include "platform/files.h"

constexpr const char* RESULTS_FILE = "RESULTS";
constexpr int RESULTS_RECORD_SIZE = 80;

// Shows the result of the finished real test and logs it.
void reportSpeedTest(const char* styleName);
// Appends one record; reports its own failures.
void appendResultsLine(const char* styleName, int16_t speed, int16_t accuracy);

// The most records a view counts, so that a row number times a row height
// still fits in 32 bits; a longer log is shown up to its newest this many.
constexpr int32_t RESULTS_COUNT_LIMIT = 0x7FFFFFFF / 256;

// Number of whole records in RESULTS (0 when it cannot be opened), at most
// RESULTS_COUNT_LIMIT.
int32_t countResults();
// Number of whole records in an open RESULTS file, however many.
int64_t countResultsInFile(FileHandle file);
// Reads record index (from 0, the oldest) of an open RESULTS file and puts
// its text, without the line end, into text. Returns its length, or -1 when
// the record cannot be read. A damaged record (no zero byte, no line end)
// yields at most its 80 bytes.
int readResultsRecord(FileHandle file, int64_t index, char text[RESULTS_RECORD_SIZE + 1]);

// A record's text split into its fields, in place: the style, the speed, the
// accuracy without its "%", the date as "YYYY-MM-DD HH:MM" and the student.
// A damaged record gives what it has; a date that is not one is left empty.
constexpr int RESULTS_DATE_SIZE = 17;
struct ResultsFields {
    const char* style;
    const char* speed;
    const char* accuracy;
    char date[RESULTS_DATE_SIZE];
    const char* student;
};
void splitResultsRecord(char* text, ResultsFields* fields);
