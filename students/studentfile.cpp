// The open student's history file and the settings in force: creating,
// saving, appending to and loading a student's file, and reading the newest
// part of its history. What is read goes through the history file reader.
#include "students/studentfile.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/states.h"
#include "students/classlist.h"
#include "students/studentscan.h"

StudentHeader studentHeader;
LessonRecord currentRecord;
int16_t studentOpen;
FileRef StudentFileRef;

void resetStudentFile() {
    studentHeader = STUDENT_DEFAULTS;
    currentRecord = {};
    studentOpen = 0;
    StudentFileRef = {};
}

static const char WRITE_ERROR[] = "Error writing to history file.";
static const char READ_ERROR[] = "Error reading from history file.";
static const char HISTORY_CAPTION[] = "History file";

void copyStudentName(char* field, const char* from) {
    int length = 0;
    while (length < STUDENT_NAME_MAX && from[length]) ++length;
    std::memcpy(field, from, static_cast<size_t>(length));
    std::memset(field + length, 0, static_cast<size_t>(STUDENT_NAME_SIZE - length));
}


int16_t studentNameInUse(const char* name, const FileRef* except) {
    StudentScan scan{};
    while (nextStudentFile(&scan, OF_READ)) {
        if (except && std::strncmp(scan.ref.path, except->path, FILE_PATH_SIZE) == 0) continue;
        if (compareNoCase(scan.header.name, name) == 0) {
            endStudentScan(&scan);
            return 1;
        }
    }
    // A file that could not be read may hold the name: taking it again
    // would leave two students of one name once the file reads again.
    return scan.unreadable > 0 ? NAME_UNKNOWN : 0;
}

int16_t createStudentFile() {
    // A New cut short between the create and the header leaves an empty
    // file, which no list offers; it goes once it is surely nobody's at work.
    removeLeftovers(STUDENT_FILE_TEMPLATE, true);
    char name[16];
    std::strcpy(name, STUDENT_FILE_TEMPLATE);
    if (!makeUniqueName(name)) return CREATE_NO_NAME;
    // Created exclusively: a file that another copy of the program made
    // under the same name meanwhile is never emptied; the next name is taken.
    std::strcpy(name, STUDENT_FILE_TEMPLATE);
    FileRef ref;
    FileHandle file = createNewFile(name, &ref);
    if (file == FILE_ERROR) return CREATE_FAILED;
    closeFile(file);
    StudentFileRef = ref;
    return CREATE_DONE;
}

// Beeper and Status bar live as menu check marks; the header takes them
// whenever it is written.
static void takeCheckMarks() {
    studentHeader.beeper = isBeeperOn() ? 1 : 0;
    studentHeader.statusBar = isStatusBarOn() ? 1 : 0;
}

// Writes the settings header at the file's current position, which the
// callers have put at 0. A short write counts as a failure.
static bool writeSettingsHeader(FileHandle file) {
    takeCheckMarks();
    return writeFile(file, &studentHeader, STUDENT_HEADER_SIZE) == STUDENT_HEADER_SIZE;
}

int16_t saveStudentHeader(Window* owner) {
    takeCheckMarks();
    FileHandle file = openFile(StudentFileRef.path, &StudentFileRef, OF_REOPEN | OF_WRITE);
    bool written = false;
    if (file != FILE_ERROR) {
        // Held until the close, so that another copy's append never lands
        // inside the header (a new student's first among them).
        lockFile(file);
        written = writeSettingsHeader(file) && flushFile(file);
        closeFile(file);
    }
    if (!written) warn(owner, WRITE_ERROR);
    return written ? 1 : 0;
}

// The record goes after the last whole record, so that a damaged file (a
// header cut short, a partial record at its end) still reads back in step.
// A partial record is shorter than the one written over it, so nothing of
// it is left behind.
static bool appendAligned(FileHandle file) {
    int64_t length = seekFile(file, 0, SEEK_FROM_END);
    if (length < 0) return false;
    if (length < STUDENT_HEADER_SIZE) {
        if (seekFile(file, 0, SEEK_FROM_START) != 0 || !writeSettingsHeader(file)) return false;
        length = STUDENT_HEADER_SIZE;
    }
    int64_t at = lessonRecordOffset(countWholeRecords(length));
    if (at != length && seekFile(file, at, SEEK_FROM_START) != at) return false;
    if (writeFile(file, &currentRecord, LESSON_RECORD_SIZE) == LESSON_RECORD_SIZE && flushFile(file)) return true;
    // A record that is not surely on the disk is not kept in part: the file
    // stays a whole number of records.
    truncateFile(file, at);
    return false;
}

void appendLessonRecord() {
    if (!studentOpen) return;
    CalendarTime now;
    readCalendarClock(&now);
    currentRecord.time = now.seconds;
    FileHandle file = openFile(StudentFileRef.path, &StudentFileRef, OF_REOPEN | OF_WRITE);
    bool written = false;
    if (file != FILE_ERROR) {
        // Another copy of the program may append to the same history: the
        // end is found, written and realigned under one lock.
        lockFile(file);
        written = appendAligned(file);
        closeFile(file);
    }
    if (!written) warn(nullptr, WRITE_ERROR);
}

void clearLessonProgress() {
    currentRecord.lesson = 0;
    currentRecord.speed = 0;
}

// Reads the newest whole record; false when the file holds none.
static bool readLastRecord(FileHandle file, LessonRecord* record) {
    int64_t records = countLessonRecords(file);
    return records > 0 && readLessonRecords(file, records - 1, 1, record);
}

static void reportOpenedStudent(Window* owner) {
    char text[256];
    int length = std::snprintf(text, sizeof text,
                               "Your last session was concluded at lesson %d\n"
                               "You achieved a speed of %d words per minute.\n\n",
                               currentRecord.lesson + 1, currentRecord.speed);
    int16_t next = lessonAfter(&currentRecord, studentHeader.wpmThreshold);
    if (currentRecord.speed >= studentHeader.wpmThreshold) {
        const char* news = next == currentRecord.lesson ? "You have already completed the final lesson.\n\n"
                                                        : "This speed promotes you to the next lesson!\n\n";
        length += std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "%s", news);
    }
    currentRecord.lesson = next;
    std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "Now at lesson %d.",
                  currentRecord.lesson + 1);
    messageBox(owner, text, HISTORY_CAPTION, MB_OK | MB_ICONINFORMATION);
}

int16_t loadStudent(const char* name, Window* owner) {
    StudentScan scan{};
    while (nextStudentFile(&scan, OF_READ)) {
        if (std::strcmp(scan.header.name, name) != 0) continue;

        StudentFileRef = scan.ref;
        studentHeader = scan.header;
        studentHeader = settingsInRange(studentHeader);
        setBeeper(studentHeader.beeper != 0);
        setStatusBar(studentHeader.statusBar != 0);
        // The status bar shows the options, and its strip comes or goes.
        invalidateAll();
        LessonRecord last;
        bool hasRecords = readLastRecord(scan.file, &last);
        endStudentScan(&scan);

        if (!hasRecords) {
            messageBox(owner, "No previous lessons have been saved, starting at lesson 1.", HISTORY_CAPTION,
                       MB_OK | MB_ICONINFORMATION);
            clearLessonProgress();
        } else {
            currentRecord = lessonRecordInRange(last);
            reportOpenedStudent(owner);
        }
        return 1;
    }
    return 0;
}

int16_t readHistoryTail(Window* dialog, int32_t capacity, void* buffer, bool* readFailed) {
    if (readFailed) *readFailed = false;
    StudentHistory history;
    if (!openStudentHistory(&StudentFileRef, &history)) return 0;
    char caption[STUDENT_NAME_SIZE + 16];
    std::snprintf(caption, sizeof caption, "%s's History", history.header.name);
    setWindowText(dialog, caption);

    // The count is 16-bit; no caller asks for anywhere near this much.
    if (capacity < 0) capacity = 0;
    if (capacity > 32767 * LESSON_RECORD_SIZE) capacity = 32767 * LESSON_RECORD_SIZE;
    int64_t wanted = capacity / LESSON_RECORD_SIZE;
    if (wanted > history.recordCount) wanted = history.recordCount;
    bool read = readLessonRecords(history.file, history.recordCount - wanted, static_cast<int32_t>(wanted), buffer);
    closeStudentHistory(&history);
    if (!read) {
        warn(dialog, READ_ERROR);
        endDialog(dialog, 0);
        if (readFailed) *readFailed = true;
        return 0;
    }
    return static_cast<int16_t>(wanted);
}
