// The one reader of student history files: headers and records as raw
// packed blocks, and the rules by which a short or damaged file still reads.
// Every student file the program looks at, open or not, is read here.
#include "students/historyfile.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "history files are little-endian blocks");

const StudentHeader STUDENT_DEFAULTS = {1, 1, 6, 30, 1, ""};

void takeHeaderBytes(const void* bytes, int32_t count, StudentHeader* header) {
    *header = STUDENT_DEFAULTS;
    if (count > STUDENT_HEADER_SIZE) count = STUDENT_HEADER_SIZE;
    if (count > 0) std::memcpy(header, bytes, static_cast<size_t>(count));
    header->name[STUDENT_NAME_MAX] = '\0';
}

int32_t readStudentHeader(FileHandle file, StudentHeader* header) {
    char bytes[STUDENT_HEADER_SIZE];
    int32_t got = readFileAt(file, 0, bytes, sizeof bytes);
    takeHeaderBytes(bytes, got, header);
    return got;
}

bool namesStudent(const StudentHeader* header, int32_t bytesRead) { return bytesRead > 0 && header->name[0] != '\0'; }

int64_t countWholeRecords(int64_t fileLength) {
    if (fileLength <= STUDENT_HEADER_SIZE) return 0;
    return (fileLength - STUDENT_HEADER_SIZE) / LESSON_RECORD_SIZE;
}

int64_t lessonRecordOffset(int64_t index) { return STUDENT_HEADER_SIZE + index * LESSON_RECORD_SIZE; }

int64_t countLessonRecords(FileHandle file) { return countWholeRecords(seekFile(file, 0, SEEK_FROM_END)); }

bool readLessonRecords(FileHandle file, int64_t first, int32_t count, void* buffer) {
    if (count <= 0) return count == 0;
    int64_t at = lessonRecordOffset(first);
    int64_t bytes = static_cast<int64_t>(count) * LESSON_RECORD_SIZE;
    if (first < 0 || bytes > INT32_MAX) return false;
    return readFileAt(file, at, buffer, static_cast<uint32_t>(bytes)) == static_cast<int32_t>(bytes);
}

static int16_t clampTo(int16_t value, int16_t lowest, int16_t highest) {
    return value < lowest ? lowest : value > highest ? highest : value;
}

// Only what the program cannot work with is brought into range: a count of
// screens that would run past the table of screen speeds or divide by zero.
// Any other value, such as a threshold of 80 wpm or one screen a lesson, is
// the student's own and is kept (the game picks its level from its own table).
StudentHeader settingsInRange(StudentHeader header) {
    header.screensPerLesson = clampTo(header.screensPerLesson, 1, MAX_SCREENS_PER_LESSON);
    return header;
}

LessonRecord lessonRecordInRange(LessonRecord record) {
    record.lesson = clampTo(record.lesson, 0, LAST_LESSON);
    record.speed = clampTo(record.speed, 0, INT16_MAX);
    record.accuracy = clampTo(record.accuracy, 0, 100);
    return record;
}

bool openStudentHistory(const FileRef* ref, StudentHistory* history) {
    FileRef path = *ref;
    history->file = openFile(nullptr, &path, OF_REOPEN | OF_READ);
    history->headerBytes = 0;
    history->recordCount = 0;
    history->header = STUDENT_DEFAULTS;
    if (history->file == FILE_ERROR) return false;
    history->headerBytes = readStudentHeader(history->file, &history->header);
    if (history->headerBytes <= 0) {
        closeStudentHistory(history);
        history->headerBytes = 0;
        return false;
    }
    history->recordCount = countLessonRecords(history->file);
    return true;
}

bool readNewestRecord(const StudentHistory* history, int64_t newest, LessonRecord* record) {
    if (newest < 0 || newest >= history->recordCount) return false;
    if (!readLessonRecords(history->file, history->recordCount - 1 - newest, 1, record)) return false;
    *record = lessonRecordInRange(*record);
    return true;
}

void closeStudentHistory(StudentHistory* history) {
    if (history->file != FILE_ERROR) closeFile(history->file);
    history->file = FILE_ERROR;
}
