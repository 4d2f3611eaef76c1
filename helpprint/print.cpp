// The results and history reports on the printer: the profile's "device"
// value split into device, driver and port, the page measured from the
// printer's font, and the records sent newest first, one line each, with
// a page ended whenever the line count reaches the lines of a page.
#include "helpprint/print.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "speedtest/resultslog.h"
#include "students/studentfile.h"

static const char NO_DEVICE[] = "Error - can't find printer device.";
static const char PRINT_FAILED[] = "Error - print request failed.";
static const char HISTORY_UNREADABLE[] = "Error reading from history file.";
static const char RESULTS_JOB[] = "KLAVIO Results";
static const char HISTORY_JOB[] = "KLAVIO History";
static const char RESULTS_HEADING[] = "Style\t\tSpeed Accuracy\t\tDate\t\tStudent";
static const char NO_RESULTS[] = "No speed tests have been completed yet.";
static const char HISTORY_HEADING[] = "Lesson Speed Accuracy   Date";
static const char NO_LESSONS[] = "No lessons have been completed yet.";
constexpr int PRINT_TEXT_SIZE = 80;

struct DeviceEntry {
    char* device;
    char* driver;  // null: the value had no comma
    char* port;    // null: the value had fewer than two commas
};


// Splits value in place. Each comma ends a field and the blanks after it
// are skipped; the device name keeps its own blanks, and the port takes
// all the rest, commas and all.
static DeviceEntry splitDeviceEntry(char* value) {
    DeviceEntry entry = {value, nullptr, nullptr};
    for (char* at = value; *at && !entry.port; ++at) {
        if (*at != ',') continue;
        *at = '\0';
        char* next = at + 1;
        while (*next == ' ') ++next;
        if (!entry.driver)
            entry.driver = next;
        else
            entry.port = next;
        at = next - 1;
    }
    return entry;
}

static void printText(Dc* printer, const PrinterPage* page, int line, const char* text, int length) {
    textOut(printer, page->leftMargin, line * page->printLineHeight, text, length);
}

// Records expand their tabs at the default stops, counted from the left
// edge of the printable area rather than from the margin.
static void printRecord(Dc* printer, const PrinterPage* page, int line, const char* text, int length) {
    tabbedTextOut(printer, page->leftMargin, line * page->printLineHeight, text, length, 0, nullptr, 0);
}

static void startDocument(Window* owner, Dc* printer, const char* name, int size) {
    if (escape(printer, STARTDOC, size, name, nullptr) <= 0) warn(owner, PRINT_FAILED);
}

// The page break comes before a record, so a report whose last record
// fills the last line of a page starts no further page.
static int breakPageIfFull(Dc* printer, const PrinterPage* page, int line) {
    if (line != page->pageLines) return line;
    escape(printer, NEWFRAME, 0, nullptr, nullptr);
    return 0;
}

int printAbortProc(Dc*, int code) { return code <= 0 ? TRUE : FALSE; }

void printResultsReport(Window* owner, Dc* printer, const PrinterPage* page) {
    startDocument(owner, printer, RESULTS_JOB, sizeof RESULTS_JOB);
    FileHandle file = openFile(RESULTS_FILE, nullptr, OF_READ | OF_NOLINK);
    int32_t count = 0;
    if (file != FILE_ERROR) {
        int32_t size = seekFile(file, 0, SEEK_FROM_END);
        count = size > 0 ? size / RESULTS_RECORD_SIZE : 0;
    }
    if (count > 0)
        printText(printer, page, 0, RESULTS_HEADING, static_cast<int>(std::strlen(RESULTS_HEADING)));
    else
        printText(printer, page, 0, NO_RESULTS, static_cast<int>(std::strlen(NO_RESULTS)));
    int line = 2;
    char text[RESULTS_RECORD_SIZE + 1];
    for (int32_t j = 0; j < count; ++j) {
        line = breakPageIfFull(printer, page, line);
        // Only the line end is taken off, so an empty or damaged record
        // loses none of its text; one that can no longer be read is left out.
        int length = readResultsRecord(file, count - 1 - j, text);
        if (length < 0) continue;
        printRecord(printer, page, line, text, length);
        ++line;
    }
    if (file != FILE_ERROR) closeFile(file);
}

void printHistoryReport(Window* owner, Dc* printer, const PrinterPage* page) {
    StudentHistory history;
    if (!openStudentHistory(&StudentFileRef, &history)) {
        warn(owner, HISTORY_UNREADABLE);
        return;
    }
    int64_t count = history.recordCount;
    startDocument(owner, printer, HISTORY_JOB, sizeof HISTORY_JOB);

    char text[PRINT_TEXT_SIZE];
    int line;
    if (count == 0) {
        printText(printer, page, 0, NO_LESSONS, static_cast<int>(std::strlen(NO_LESSONS)));
        line = 2;
    } else {
        int length = std::snprintf(text, sizeof text, "%s's History", history.header.name);
        printText(printer, page, 0, text, length < 0 ? 0 : length);
        printText(printer, page, 1, HISTORY_HEADING, static_cast<int>(std::strlen(HISTORY_HEADING)));
        line = 3;
    }
    for (int64_t j = 0; j < count; ++j) {
        line = breakPageIfFull(printer, page, line);
        LessonRecord record;
        if (!readNewestRecord(&history, j, &record)) continue;
        int length = std::snprintf(text, sizeof text, "%d\t%d\t%d%%\t", record.lesson + 1, record.speed, record.accuracy);
        if (length < 0) continue;
        LocalTime local;
        toLocalTime(record.time, &local);
        length += static_cast<int>(formatTime(text + length, sizeof text - static_cast<size_t>(length), "  %b %d %Y %H:%M", &local));
        printRecord(printer, page, line, text, length);
        ++line;
    }
    closeStudentHistory(&history);
}

void printReport(Window* owner, int which) {
    Cursor* hourglass = loadCursor(CURSOR_WAIT);
    setCapture(owner);
    Cursor* previous = setCursor(hourglass);

    // With no entry, the system's default printer stands in, or a PDF file
    // in the current directory when there is no printer at all.
    char fallback[PRINT_DEVICE_SIZE];
    getDefaultPrinter(which == PRINT_HISTORY ? "history.pdf" : "results.pdf", fallback, sizeof fallback);
    char value[PRINT_DEVICE_SIZE];
    getProfileString("windows", "device", fallback, value, sizeof value);
    DeviceEntry entry = splitDeviceEntry(value);
    Dc* printer = entry.driver ? createDC(entry.driver, entry.device, entry.port, nullptr) : nullptr;
    if (!printer) {
        warn(owner, NO_DEVICE);
        setCursor(previous);
        releaseCapture();
        return;
    }

    TextMetrics metrics = {};
    getTextMetrics(printer, &metrics);
    PrinterPage page;
    page.printLineHeight = static_cast<int16_t>(metrics.height + metrics.externalLeading + 2);
    page.leftMargin = static_cast<int16_t>(2 * metrics.maxCharWidth);
    Point sheet = {0, 0};
    escape(printer, GETPHYSPAGESIZE, 0, nullptr, &sheet);
    page.pageLines = static_cast<int16_t>(sheet.y / page.printLineHeight - 2);
    escape(printer, SETABORTPROC, 0, reinterpret_cast<const void*>(printAbortProc), nullptr);

    if (which == PRINT_HISTORY)
        printHistoryReport(owner, printer, &page);
    else
        printResultsReport(owner, printer, &page);

    if (escape(printer, ENDDOC, 0, nullptr, nullptr) <= 0) warn(owner, PRINT_FAILED);
    deleteDC(printer);
    setCursor(previous);
    releaseCapture();
}
