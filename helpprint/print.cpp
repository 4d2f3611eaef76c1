// The results and history reports on the printer: the profile's "device"
// value split into device, driver and port, the page measured from the
// printer's font, and the records sent newest first, one line each, with
// a page ended whenever the line count reaches the lines of a page.
#include "helpprint/print.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "speedtest/resultslog.h"
#include "students/classlist.h"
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
static const char SAVED_AS[] = "The report was saved as %s.";
static const char SAVED_CAPTION[] = "Print";
static const char PRINTING_TITLE[] = " - printing (Esc stops)";
static const char RESULTS_PDF[] = "results.pdf";
static const char CLASS_JOB[] = "KLAVIO Class";
static const char CLASS_PDF[] = "class.pdf";
static const char NO_STUDENTS[] = "No student history files are in this folder.";
static const char LEFT_OUT[] = "%d student files could not be read and are left out.";
constexpr int PRINT_TEXT_SIZE = 80;
constexpr int TITLE_SIZE = 160;

struct DeviceEntry {
    char* device;
    char* driver;  // null: the value had no comma
    char* port;    // null: the value had fewer than two commas
};


// What stands where the report's file was to go, by WriteTarget; a printer
// or driver that is not there keeps the message of old.
static const char* const REFUSED_PORT[] = {
    nullptr,
    "Error - %s is a link; the report was not written.",
    "Error - %s is a folder; the report was not written.",
    "Error - %s is not a plain file; the report was not written.",
    "Error - %s is read-only; the report was not written.",
};

static void warnNoPrinter(Window* owner, const char* port) {
    int why = lastPrinterFailure();
    if (!port || why <= 0 || why >= static_cast<int>(sizeof REFUSED_PORT / sizeof REFUSED_PORT[0])) {
        warn(owner, NO_DEVICE);
        return;
    }
    char text[PRINT_DEVICE_SIZE + 80];
    std::snprintf(text, sizeof text, REFUSED_PORT[why], port);
    warn(owner, text);
}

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
// fills the last line of a page starts no further page. Returns the line
// to print on, or -1 once the abort procedure has stopped the job.
static int breakPageIfFull(Dc* printer, const PrinterPage* page, int line) {
    if (line != page->pageLines) return line;
    if (escape(printer, NEWFRAME, 0, nullptr, nullptr) == SP_APPABORT) return -1;
    return 0;
}

// The messages that the user's keys, clicks and menu choices make.
static bool isInput(uint16_t message) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_COMMAND:
    case WM_VSCROLL:
        return true;
    default:
        return false;
    }
}

// Asked at the end of every page. The windows go on painting and getting
// their timers while the report prints; Esc stops the job, and so does the
// close box, whose request then goes to the loop. Other input is dropped,
// as nothing but the report runs until it is sent.
int printAbortProc(Dc*, int code) {
    if (code > 0) return FALSE;
    Message message;
    while (peekMessage(&message)) {
        if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return FALSE;
        if (message.message == WM_CLOSE) {
            postMessage(message.window, WM_CLOSE, 0, 0);
            return FALSE;
        }
        if (!isInput(message.message)) dispatchMessage(&message);
    }
    return TRUE;
}

int16_t printResultsReport(Window* owner, Dc* printer, const PrinterPage* page) {
    startDocument(owner, printer, RESULTS_JOB, sizeof RESULTS_JOB);
    FileHandle file = openFile(RESULTS_FILE, nullptr, OF_READ | OF_NOLINK);
    int64_t count = file != FILE_ERROR ? countResultsInFile(file) : 0;
    if (count > 0)
        printText(printer, page, 0, RESULTS_HEADING, static_cast<int>(std::strlen(RESULTS_HEADING)));
    else
        printText(printer, page, 0, NO_RESULTS, static_cast<int>(std::strlen(NO_RESULTS)));
    int line = 2;
    char text[RESULTS_RECORD_SIZE + 1];
    for (int64_t j = 0; j < count; ++j) {
        line = breakPageIfFull(printer, page, line);
        if (line < 0) break;
        // Only the line end is taken off, so an empty or damaged record
        // loses none of its text; one that can no longer be read is left out.
        int length = readResultsRecord(file, count - 1 - j, text);
        if (length < 0) continue;
        printRecord(printer, page, line, text, length);
        ++line;
    }
    if (file != FILE_ERROR) closeFile(file);
    return line < 0 ? REPORT_STOPPED : REPORT_SENT;
}

int16_t printHistoryReport(Window* owner, Dc* printer, const PrinterPage* page) {
    StudentHistory history;
    if (!openStudentHistory(&StudentFileRef, &history)) {
        warn(owner, HISTORY_UNREADABLE);
        return REPORT_SENT;
    }
    int64_t count = history.recordCount;
    startDocument(owner, printer, HISTORY_JOB, sizeof HISTORY_JOB);

    // Every student's report opens with the name, with lessons or without.
    char text[PRINT_TEXT_SIZE];
    int length = std::snprintf(text, sizeof text, "%s's History", history.header.name);
    printText(printer, page, 0, text, length < 0 ? 0 : length);
    int line;
    if (count == 0) {
        printText(printer, page, 1, NO_LESSONS, static_cast<int>(std::strlen(NO_LESSONS)));
        line = 2;
    } else {
        printText(printer, page, 1, HISTORY_HEADING, static_cast<int>(std::strlen(HISTORY_HEADING)));
        line = 3;
    }
    for (int64_t j = 0; j < count; ++j) {
        line = breakPageIfFull(printer, page, line);
        if (line < 0) break;
        LessonRecord record;
        if (!readNewestRecord(&history, j, &record)) {
            // The file changed or failed under the report: what was printed
            // is not the history, so the job is dropped, and nothing of the
            // record is printed.
            warn(owner, HISTORY_UNREADABLE);
            escape(printer, ABORTDOC, 0, nullptr, nullptr);
            closeStudentHistory(&history);
            return REPORT_STOPPED;
        }
        length = std::snprintf(text, sizeof text, "%d\t%d\t%d%%\t", record.lesson + 1, record.speed, record.accuracy);
        if (length < 0) continue;
        LocalTime local;
        toLocalTime(record.time, &local);
        length += static_cast<int>(formatTime(text + length, sizeof text - static_cast<size_t>(length), "  %b %d %Y %H:%M", &local));
        printRecord(printer, page, line, text, length);
        ++line;
    }
    closeStudentHistory(&history);
    return line < 0 ? REPORT_STOPPED : REPORT_SENT;
}

// The columns line up at stops measured for the class in the printer's
// font, counted from the margin.
static void printClassLine(Dc* printer, const PrinterPage* page, int line, const char* text, int length,
                           const int* stops) {
    tabbedTextOut(printer, page->leftMargin, line * page->printLineHeight, text, length, CLASS_TAB_STOPS, stops,
                  page->leftMargin);
}

int16_t printClassReport(Window* owner, Dc* printer, const PrinterPage* page) {
    ClassList list{};
    readClassList(&list, nullptr, nullptr);
    sortClassByActivity(&list);
    startDocument(owner, printer, CLASS_JOB, sizeof CLASS_JOB);
    int stops[CLASS_TAB_STOPS];
    measureClassColumns(printer, &list, stops);
    char text[CLASS_LINE_SIZE];
    if (list.count == 0) {
        printText(printer, page, 0, NO_STUDENTS, static_cast<int>(std::strlen(NO_STUDENTS)));
    } else {
        printClassLine(printer, page, 0, text, formatClassHeading(text), stops);
    }
    int line = 2;
    for (int32_t i = 0; i < list.count; ++i) {
        line = breakPageIfFull(printer, page, line);
        if (line < 0) break;
        printClassLine(printer, page, line, text, formatClassLine(&list.rows[i], text), stops);
        ++line;
    }
    if (line >= 0 && list.leftOut > 0) line = breakPageIfFull(printer, page, line);
    if (line >= 0 && list.leftOut > 0) {
        int length = std::snprintf(text, sizeof text, LEFT_OUT, static_cast<int>(list.leftOut));
        printText(printer, page, line, text, length < 0 ? 0 : length);
        ++line;
    }
    freeClassList(&list);
    return line < 0 ? REPORT_STOPPED : REPORT_SENT;
}

// The history report of a student goes to a file of its own: its name is
// the student's, kept to letters, digits, '-' and '_', so no name reaches
// another folder or makes a name the file system refuses.
static void historyPdfName(const char* student, char* name, size_t size) {
    int length = std::snprintf(name, size, "history-%s.pdf", student);
    if (length < 0 || !student[0]) {
        std::snprintf(name, size, "history.pdf");
        return;
    }
    size_t end = std::strlen(name) - std::strlen(".pdf");
    for (size_t at = std::strlen("history-"); at < end; ++at) {
        unsigned char c = static_cast<unsigned char>(name[at]);
        bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!kept) name[at] = '_';
    }
}

// A report written to a file says where it went.
static void reportSavedFile(Window* owner, const char* port) {
    FileRef saved;
    if (!findFullPath(port, &saved)) return;
    char text[sizeof SAVED_AS + FILE_PATH_SIZE];
    std::snprintf(text, sizeof text, SAVED_AS, saved.path);
    messageBox(owner, text, SAVED_CAPTION, MB_OK | MB_ICONINFORMATION);
}

static void printPages(Window* owner, int which, const DeviceEntry* entry, Dc* printer) {
    TextMetrics metrics = {};
    getTextMetrics(printer, &metrics);
    PrinterPage page;
    page.printLineHeight = static_cast<int16_t>(metrics.height + metrics.externalLeading + 2);
    page.leftMargin = static_cast<int16_t>(2 * metrics.maxCharWidth);
    Point sheet = {0, 0};
    escape(printer, GETPHYSPAGESIZE, 0, nullptr, &sheet);
    page.pageLines = static_cast<int16_t>(sheet.y / page.printLineHeight - 2);
    escape(printer, SETABORTPROC, 0, reinterpret_cast<const void*>(printAbortProc), nullptr);

    // The title says how to stop a long report while it prints.
    char title[TITLE_SIZE];
    getWindowText(owner, title, sizeof title);
    char printing[TITLE_SIZE + sizeof PRINTING_TITLE];
    std::snprintf(printing, sizeof printing, "%s%s", title, PRINTING_TITLE);
    setWindowText(owner, printing);
    int16_t sent = which == PRINT_HISTORY ? printHistoryReport(owner, printer, &page)
                   : which == PRINT_CLASS ? printClassReport(owner, printer, &page)
                                          : printResultsReport(owner, printer, &page);
    setWindowText(owner, title);
    if (sent == REPORT_STOPPED) return;

    // Esc during the last page stops the job at its end as well.
    int ended = escape(printer, ENDDOC, 0, nullptr, nullptr);
    if (ended == SP_APPABORT) return;
    if (ended <= 0)
        warn(owner, PRINT_FAILED);
    else if (compareNoCase(entry->driver, "pdf") == 0)
        reportSavedFile(owner, entry->port);
}

void printReport(Window* owner, int which) {
    Cursor* hourglass = loadCursor(CURSOR_WAIT);
    setCapture(owner);
    Cursor* previous = setCursor(hourglass);

    // With no entry, the system's default printer stands in, or a PDF file
    // in the current directory when there is no printer at all.
    char pdfName[PRINT_DEVICE_SIZE];
    if (which == PRINT_HISTORY)
        historyPdfName(studentHeader.name, pdfName, sizeof pdfName);
    else
        std::snprintf(pdfName, sizeof pdfName, "%s", which == PRINT_CLASS ? CLASS_PDF : RESULTS_PDF);
    char fallback[PRINT_DEVICE_SIZE];
    getDefaultPrinter(pdfName, fallback, sizeof fallback);
    char value[PRINT_DEVICE_SIZE];
    getProfileString("windows", "device", fallback, value, sizeof value);
    DeviceEntry entry = splitDeviceEntry(value);
    Dc* printer = entry.driver ? createDC(entry.driver, entry.device, entry.port, nullptr) : nullptr;
    if (printer) {
        printPages(owner, which, &entry, printer);
        deleteDC(printer);
    } else {
        warnNoPrinter(owner, entry.port);
    }
    setCursor(previous);
    releaseCapture();
}
