// The student history file's layout and its one reader: a 41-byte header of
// settings and name, then 10-byte progress records, oldest first, all
// little-endian, and what a damaged file reads as. Nothing here touches the
// program's state, so any student file of a folder can be read with it.
#pragma once

#include <cstdint>

#include "platform/files.h"

constexpr int STUDENT_NAME_SIZE = 31;
constexpr int STUDENT_NAME_MAX = STUDENT_NAME_SIZE - 1;
constexpr int STUDENT_HEADER_SIZE = 41;
constexpr int LESSON_RECORD_SIZE = 10;
constexpr const char* STUDENT_FILE_PATTERN = "@@??????";
constexpr const char* STUDENT_FILE_TEMPLATE = "@@XXXXXX";
// The most screens a lesson has: the length of the table of screen speeds,
// and the highest screensPerLesson the program works with.
constexpr int MAX_SCREENS_PER_LESSON = 10;
constexpr int LAST_LESSON = 7;  // lesson field of lesson 8

#pragma pack(push, 1)
struct StudentHeader {
    int16_t beeper;
    int16_t statusBar;
    int16_t screensPerLesson;
    int16_t wpmThreshold;
    int16_t gameLevel;
    char name[STUDENT_NAME_SIZE];
};
struct LessonRecord {
    int16_t lesson;
    int16_t speed;
    int16_t accuracy;
    int32_t time;
};
#pragma pack(pop)
static_assert(sizeof(StudentHeader) == STUDENT_HEADER_SIZE);
static_assert(sizeof(LessonRecord) == LESSON_RECORD_SIZE);

extern const StudentHeader STUDENT_DEFAULTS;  // the start-up settings, empty name

// The header that count bytes from the start of a file make: fields beyond
// them keep STUDENT_DEFAULTS, and the name is cut at its last byte, so that
// a missing terminator is harmless.
void takeHeaderBytes(const void* bytes, int32_t count, StudentHeader* header);
// Reads the header from the start of an open file by the same rule, leaving
// the file's position where it was. Returns the bytes read (0 for an empty
// file), or -1 when the read failed.
int32_t readStudentHeader(FileHandle file, StudentHeader* header);
// A header too short to reach the name, or with an empty one, is damaged:
// the file is nobody's history, and no search offers it.
bool namesStudent(const StudentHeader* header, int32_t bytesRead);

// Whole records in a file of fileLength bytes: they are counted from the
// header, so bytes of an append that never finished, at the end, shift none
// of them. A file shorter than a header holds none.
int64_t countWholeRecords(int64_t fileLength);
// The offset of record index (from 0, the oldest).
int64_t lessonRecordOffset(int64_t index);
// Whole records of an open file, however many; 0 when its length cannot be had.
int64_t countLessonRecords(FileHandle file);
// Reads count records from record first (the oldest is 0) of an open file
// into buffer, as they lie in the file. False unless all of them arrived.
bool readLessonRecords(FileHandle file, int64_t first, int32_t count, void* buffer);

// A damaged or foreign file may hold any setting: the header with those
// the program cannot work with brought into range (screensPerLesson 1..10).
StudentHeader settingsInRange(StudentHeader header);
// A damaged or foreign file may hold any numbers: the record with each value
// brought into the range it can have (lesson 0..7, speed 0..32767, accuracy
// 0..100). The time is any time.
LessonRecord lessonRecordInRange(LessonRecord record);

// One student's history read from a path: the header and the count of whole
// records, and the file kept open for reading the records.
struct StudentHistory {
    FileHandle file;        // FILE_ERROR once closed
    StudentHeader header;   // by the rules of takeHeaderBytes
    int32_t headerBytes;    // 1..41
    int64_t recordCount;    // whole records after the header
};
// Opens the file at ref's path for reading (ref itself is left as it is),
// reads its header and counts its records. False, with nothing left open,
// when the file cannot be opened or gives no byte of header.
bool openStudentHistory(const FileRef* ref, StudentHistory* history);
// Reads the newest-th record counted from the newest (0 is the newest),
// brought into range. False when it cannot be read whole.
bool readNewestRecord(const StudentHistory* history, int64_t newest, LessonRecord* record);
void closeStudentHistory(StudentHistory* history);  // safe to call more than once
