// The student history file: a 41-byte header of settings and name, then
// 10-byte progress records, all little-endian; the settings in force, the
// current record, and the recorded path of the open student's file.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int STUDENT_NAME_SIZE = 31;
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

void saveStudentHeader(Window* owner);
