// Report printing: the RESULTS log or the open student's history, newest
// first, sent at once to the printer the profile names (or the one that
// stands in for it), with the pages broken by counting lines.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int PRINT_RESULTS = 0;
constexpr int PRINT_HISTORY = 1;
constexpr int PRINT_CLASS = 2;  // every student of the folder, newest activity first
constexpr int PRINT_DEVICE_SIZE = 80;  // the profile's "device" value: 79 characters and a terminator

// The measures of the printed page, worked out once per job from the
// printer's default font: line n of a page is at (leftMargin, n * printLineHeight).
struct PrinterPage {
    int16_t printLineHeight;  // font height + external leading + 2
    int16_t pageLines;        // physical page height / printLineHeight - 2
    int16_t leftMargin;       // twice the font's widest character
};

// Prints the results report (PRINT_RESULTS), the history report
// (PRINT_HISTORY) or the class report (PRINT_CLASS); owner owns every message box. The hourglass cursor and
// the mouse capture last for the whole job, and Esc stops it. A report
// written to a file says where it went; with no printer, a student's
// history goes to history-<name>.pdf, the class to class.pdf.
void printReport(Window* owner, int which);
// The report bodies, from the start of the document to the last line.
// REPORT_STOPPED: the job was stopped (by the user, or by a history file
// that failed under it) and is over; REPORT_SENT: the document is to be ended.
constexpr int16_t REPORT_SENT = 1;
constexpr int16_t REPORT_STOPPED = 0;
int16_t printResultsReport(Window* owner, Dc* printer, const PrinterPage* page);
int16_t printHistoryReport(Window* owner, Dc* printer, const PrinterPage* page);
int16_t printClassReport(Window* owner, Dc* printer, const PrinterPage* page);
// The abort procedure of every job, asked at the end of each page: go on
// (nonzero) unless code is positive or the user stops the report. Meanwhile
// the windows go on painting.
int printAbortProc(Dc* printer, int code);
