// The RESULTS log as CSV for a teacher's spreadsheet, oldest test first.
#pragma once

#include "platform/files.h"

constexpr int RESULTS_CSV_WRITTEN = 0;
constexpr int RESULTS_CSV_UNREADABLE = 1;  // the log is there but cannot be read
constexpr int RESULTS_CSV_WRITE_FAILED = 2;

// The header row and one row per record of the current folder's RESULTS (a
// folder without one has had no tests: the header alone).
int writeResultsCsv(FileHandle file);
