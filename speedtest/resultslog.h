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

// Number of whole records in RESULTS (0 when it cannot be opened).
int32_t countResults();
// Reads record index (from 0, the oldest) of an open RESULTS file and puts
// its text, without the line end, into text. Returns its length, or -1 when
// the record cannot be read. A damaged record (no zero byte, no line end)
// yields at most its 80 bytes.
int readResultsRecord(FileHandle file, int32_t index, char text[RESULTS_RECORD_SIZE + 1]);
