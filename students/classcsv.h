// The class report as CSV: the header row and one row per student, written
// to standard output by the command line or saved as class.csv in the folder.
#pragma once

#include "platform/platform.h"
#include "students/classlist.h"
#include "students/csvtext.h"

constexpr const char* CLASS_CSV_FILE = "class.csv";
constexpr char CLASS_CSV_NEW_TEMPLATE[] = "class.XXXXXX";
constexpr int CLASS_DATE_SIZE = 17;  // "YYYY-MM-DD HH:MM" and its zero

// The local time of seconds as "YYYY-MM-DD HH:MM".
void formatClassDate(int32_t seconds, char date[CLASS_DATE_SIZE]);
// The header row and every row of list; false when a write failed.
bool writeClassCsv(FileHandle file, const ClassList* list);
// Saves the report as class.csv in the current folder: a new file, flushed,
// then put in place of the old in one step. Reports a failure in a box
// owned by owner; true when the file is in place.
bool saveClassCsv(Window* owner, const ClassList* list);
