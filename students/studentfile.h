// The open student: the settings in force, the current record, the recorded
// path of the student's history file, and the operations that create, save,
// append to, load and read that file.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "students/historyfile.h"

extern StudentHeader studentHeader;   // the settings in force
extern LessonRecord currentRecord;    // the current LessonRecord
extern int16_t studentOpen;
extern FileRef StudentFileRef;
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
