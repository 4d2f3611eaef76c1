// CSV for a teacher's spreadsheet, as RFC 4180 has it: a field holding a
// comma, a quote or a line break is quoted with its quotes doubled, rows end
// in LF, and the Latin-1 text of Klavio's files becomes UTF-8.
#pragma once

#include <cstdint>

#include "platform/files.h"

constexpr int32_t CSV_BUFFER_SIZE = 16384;

struct CsvWriter {
    FileHandle file;
    bool failed;       // a write fell short; nothing more is written
    bool fieldBefore;  // the row has a field, so the next one takes a comma
    int32_t used;
    char buffer[CSV_BUFFER_SIZE];
};

void startCsv(CsvWriter* csv, FileHandle file);
// A text field of Latin-1 bytes. Text that a spreadsheet would run as a
// formula (starting with = + - @, a tab or a CR) is kept as text by a
// leading apostrophe.
void putCsvText(CsvWriter* csv, const char* text);
void putCsvNumber(CsvWriter* csv, int64_t value);
void putCsvEmpty(CsvWriter* csv);
void endCsvRow(CsvWriter* csv);
// Writes what is still buffered; false when any write failed.
bool finishCsv(CsvWriter* csv);
