// The student history file: a 41-byte header of settings and name, then
// 10-byte progress records, all little-endian; the settings in force, the
// current record, and the recorded path of the open student's file.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int STUDENT_NAME_SIZE = 31;
constexpr int STUDENT_NAME_MAX = STUDENT_NAME_SIZE - 1;
constexpr int STUDENT_HEADER_SIZE = 41;
constexpr int LESSON_RECORD_SIZE = 10;
constexpr const char* STUDENT_FILE_PATTERN = "@@??????";
constexpr const char* STUDENT_FILE_TEMPLATE = "@@XXXXXX";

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

extern StudentHeader studentHeader;   // the settings in force
extern LessonRecord currentRecord;    // the current LessonRecord
extern int16_t studentOpen;
extern FileRef StudentFileRef;
extern const StudentHeader STUDENT_DEFAULTS;  // the start-up settings, empty name
// No student open, the start-up settings in force, lesson 1.
void resetStudentFile();

// Copies at most 30 characters of from into a name field and zero-fills
// the rest of the field.
void copyStudentName(char* field, const char* from);

// 1 when some history file holds name, letters A-Z compared without case;
// NAME_UNKNOWN when none does but some history file could not be read.
// The file that except names (may be null) is left out.
constexpr int16_t NAME_UNKNOWN = -1;
int16_t studentNameInUse(const char* name, const FileRef* except = nullptr);

constexpr int16_t CREATE_NO_NAME = 0;   // no unique file name could be made
constexpr int16_t CREATE_DONE = 1;
constexpr int16_t CREATE_FAILED = -1;   // the name was free but the file could not be made
// Makes "@@" plus six characters, creates the file empty and records its
// path as StudentFileRef (only when it was created).
int16_t createStudentFile();

// Writes the settings header (with the Beeper and Status bar check marks)
// over the first 41 bytes of the open student's file. Reports a failure in
// a box owned by owner and returns 0; 1 when all 41 bytes were written.
int16_t saveStudentHeader(Window* owner);

// Stamps the current record with the time and appends it to the open
// student's file; nothing happens while no student is open.
void appendLessonRecord();

// Finds the first file whose name is exactly name, makes it the open file,
// loads its settings and last record, promotes and reports in a box owned
// by owner. Returns 1 when found. studentOpen is left to the caller.
int16_t loadStudent(const char* name, Window* owner);

// Reads the newest whole records of the open file (at most capacity bytes,
// cut to whole records) into buffer, oldest first, and captions dialog
// "%s's History". Returns the record count. On a short read it reports,
// ends dialog with 0, sets *readFailed (when given) and returns 0.
int16_t readHistoryTail(Window* dialog, int32_t capacity, void* buffer, bool* readFailed = nullptr);

// The next lesson is lesson 1: the current record's lesson and speed are 0.
void clearLessonProgress();
