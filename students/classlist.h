// The class of a folder: one row per student history file of the current
// folder, as File > Open would take each student up (the next lesson, with
// promotion), with the count of lessons and the last and best speeds.
// Everything is read through the history file reader; nothing is written.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "students/historyfile.h"

struct ClassRow {
    char name[STUDENT_NAME_SIZE];
    int16_t lesson;            // 1..8, the lesson the student starts next
    int64_t lessonsCompleted;  // whole lesson records
    int16_t lastSpeed;         // the next three and lastTime only with lessons
    int16_t bestSpeed;
    int16_t lastAccuracy;
    int32_t lastTime;
};

struct ClassList {
    ClassRow* rows;     // sorted by name without regard to case
    int32_t count;
    int32_t capacity;
    int32_t leftOut;    // files of the pattern that gave no student
    bool outOfMemory;   // some students could not be held
};

// Told of each student file left out of the class, and why ("cannot be
// read", ...); fileName is the file's name in the folder.
using ClassLeftOut = void (*)(const char* fileName, const char* why, void* context);

// Reads every student of the current folder into list (zero-initialised
// before); leftOut (may be null) hears of each file that gives no student.
void readClassList(ClassList* list, ClassLeftOut leftOut, void* context);
void freeClassList(ClassList* list);  // safe to call more than once
// Puts the newest activity first: by the time of the last lesson, newest
// first, then the students without lessons, each part by name.
void sortClassByActivity(ClassList* list);

// The lesson field (0..7) a student starts at after the last record: one on
// when its speed reaches the student's threshold, unless it was the last.
int16_t lessonAfter(const LessonRecord* last, int16_t wpmThreshold);

// The class as the dialog and the printer show it: a heading and a line per
// student, their columns apart by tabs at stops measured for the class.
constexpr int CLASS_TAB_STOPS = 6;
constexpr int CLASS_COLUMN_COUNT = CLASS_TAB_STOPS + 1;
constexpr int CLASS_LINE_SIZE = 96;
extern const char* const CLASS_COLUMN_NAMES[CLASS_COLUMN_COUNT];
// The heading's column names, tabs between them; returns its length.
int formatClassHeading(char text[CLASS_LINE_SIZE]);
// The line of row (tabs between the columns) into text; returns its length.
int formatClassLine(const ClassRow* row, char text[CLASS_LINE_SIZE]);
// The stops, measured in dc's font (its origin at 0), so that the widest
// name and the heading's words all fit with a gap after each.
void measureClassColumns(Dc* dc, const ClassList* list, int stops[CLASS_TAB_STOPS]);
