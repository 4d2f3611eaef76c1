// The results message of a finished real test and the RESULTS log: one
// 80-byte record per test, its text zero-padded, appended at a record
// boundary so that record k always starts at byte 80 * k.
#include "speedtest/resultslog.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/scoring.h"
#include "platform/platform.h"
#include "students/studentfile.h"

static void reportFileError(const char* format, const char* name) {
    char text[120];
    snprintf(text, sizeof text, format, name);
    warn(nullptr, text);
}

void reportSpeedTest(const char* style) {
    computeSpeed();
    // A real test ends on a correct character, so correctChars is at least 1.
    int16_t accuracy = correctChars > 0 ? accuracyPercent(mistakeCount, correctChars) : (mistakeCount ? 0 : 100);
    char text[400];
    int used = snprintf(text, sizeof text,
                        "Results for %s style speed test:\n\nYour speed was %d words per minute.\n", style, speedWpm);
    if (used < 0 || used >= static_cast<int>(sizeof text)) used = static_cast<int>(strlen(text));
    char* rest = text + used;
    size_t room = sizeof text - static_cast<size_t>(used);
    if (mistakeCount == 0)
        snprintf(rest, room, "You made no mistakes.\n");
    else if (mistakeCount == 1)
        snprintf(rest, room, "You made one mistake.\n");
    else
        snprintf(rest, room, "You made %d mistakes.  (Accuracy %d%%)", mistakeCount, accuracy);
    messageBox(nullptr, text, "Results", MB_OK | MB_ICONINFORMATION);
    appendResultsLine(style, speedWpm, accuracy);
}

// Formats the record text into record, which is zero-filled first.
static void formatResultsLine(char record[RESULTS_RECORD_SIZE], const char* style, int16_t speed, int16_t accuracy) {
    memset(record, 0, RESULTS_RECORD_SIZE);
    CalendarTime now;
    readCalendarClock(&now);
    LocalTime local;
    toLocalTime(now.seconds, &local);
    char stamp[80];
    if (formatTime(stamp, sizeof stamp, "  %b %d %Y %H:%M", &local) == 0) stamp[0] = '\0';
    // The header's name need not be terminated inside its 31 bytes.
    char name[STUDENT_NAME_SIZE];
    size_t nameLength = strnlen(studentHeader.name, STUDENT_NAME_SIZE - 1);
    memcpy(name, studentHeader.name, nameLength);
    name[nameLength] = '\0';
    snprintf(record, RESULTS_RECORD_SIZE, "%s\t%d\t%d%%\t%s  %s\n", style, speed, accuracy, stamp, name);
}

void appendResultsLine(const char* style, int16_t speed, int16_t accuracy) {
    // Created when there is none, and never emptied: another copy of the
    // program may have made it and logged a test a moment ago.
    FileHandle file = openFile(RESULTS_FILE, nullptr, OF_CREATE | OF_KEEP | OF_WRITE);
    if (file == FILE_ERROR) {
        reportFileError("Error opening file %s", RESULTS_FILE);
        return;
    }
    // A class's copies share the log: from finding its end to the flush,
    // no other append may come between (closing the file ends the lock).
    lockFile(file);
    char record[RESULTS_RECORD_SIZE];
    formatResultsLine(record, style, speed, accuracy);
    // Bytes of a partial record at the end are never shown; writing over
    // them keeps this record and every later one on its 80-byte boundary.
    int64_t end = seekFile(file, 0, SEEK_FROM_END);
    int64_t start = end < 0 ? -1 : end - end % RESULTS_RECORD_SIZE;
    // Reported as logged only once the record is on the disk.
    bool written = start >= 0 && seekFile(file, start, SEEK_FROM_START) == start &&
                   writeFile(file, record, RESULTS_RECORD_SIZE) == RESULTS_RECORD_SIZE && flushFile(file);
    if (!written && start >= 0) truncateFile(file, start);
    closeFile(file);
    if (!written) warn(nullptr, "Error writing to results file.");
}

int64_t countResultsInFile(FileHandle file) {
    int64_t size = seekFile(file, 0, SEEK_FROM_END);
    return size < 0 ? 0 : size / RESULTS_RECORD_SIZE;
}

int32_t countResults() {
    FileHandle file = openFile(RESULTS_FILE, nullptr, OF_READ | OF_NOLINK);
    if (file == FILE_ERROR) return 0;
    int64_t records = countResultsInFile(file);
    closeFile(file);
    return records > RESULTS_COUNT_LIMIT ? RESULTS_COUNT_LIMIT : static_cast<int32_t>(records);
}

int readResultsRecord(FileHandle file, int64_t index, char text[RESULTS_RECORD_SIZE + 1]) {
    memset(text, 0, RESULTS_RECORD_SIZE + 1);
    int64_t offset = index * RESULTS_RECORD_SIZE;
    if (index < 0 || seekFile(file, offset, SEEK_FROM_START) != offset) return -1;
    if (readFile(file, text, RESULTS_RECORD_SIZE) <= 0) return -1;
    // The 81st byte stays zero, so a record with no zero byte ends there.
    int length = static_cast<int>(strlen(text));
    if (length > 0 && text[length - 1] == '\n') text[--length] = '\0';
    return length;
}

// Cuts text at the first tab and returns what follows it ("" when none).
static char* cutAtTab(char* text) {
    char* tab = strchr(text, '\t');
    if (!tab) return text + strlen(text);
    *tab = '\0';
    return tab + 1;
}

static bool isDigits(const char* text, int count) {
    for (int i = 0; i < count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The stamp "Mar 05 1995 14:07" as "1995-03-05 14:07"; false when it is not one.
static bool readStamp(const char* stamp, char date[RESULTS_DATE_SIZE]) {
    static const char MONTHS[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (strlen(stamp) < 17 || stamp[3] != ' ' || stamp[6] != ' ' || stamp[11] != ' ' || stamp[14] != ':') return false;
    if (!isDigits(stamp + 4, 2) || !isDigits(stamp + 7, 4) || !isDigits(stamp + 12, 2) || !isDigits(stamp + 15, 2))
        return false;
    int month = 0;
    while (month < 12 && strncmp(MONTHS + 3 * month, stamp, 3) != 0) ++month;
    if (month == 12) return false;
    snprintf(date, RESULTS_DATE_SIZE, "%.4s-%02d-%.2s %.2s:%.2s", stamp + 7, month + 1, stamp + 4, stamp + 12,
             stamp + 15);
    return true;
}

void splitResultsRecord(char* text, ResultsFields* fields) {
    fields->style = text;
    char* speed = cutAtTab(text);
    char* accuracy = cutAtTab(speed);
    char* rest = cutAtTab(accuracy);
    size_t digits = strlen(accuracy);
    if (digits > 0 && accuracy[digits - 1] == '%') accuracy[digits - 1] = '\0';
    fields->speed = speed;
    fields->accuracy = accuracy;
    fields->date[0] = '\0';
    // Two spaces, the stamp, two spaces, the name; the stamp may be missing.
    if (strncmp(rest, "  ", 2) == 0 && readStamp(rest + 2, fields->date)) {
        rest += 2 + 17;
        if (strncmp(rest, "  ", 2) == 0) rest += 2;
    } else {
        while (*rest == ' ') ++rest;
    }
    fields->student = rest;
}
