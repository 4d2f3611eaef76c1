// The walk over the student history files that every search shares: each
// file matching "@@??????" in directory order, opened in the mode asked,
// with its first 41 bytes read and its name made safe to use as a string.
#pragma once

#include "students/studentfile.h"

// Why a file of the pattern yields no student.
constexpr int SKIPPED_UNREADABLE = 1;  // it cannot be opened or read (a FIFO, no permission)
constexpr int SKIPPED_NO_NAME = 2;     // empty, or a header too short or with no name
constexpr int SKIPPED_LINK = 3;        // a link, never followed

struct StudentScan {
    // Told (when set) of each file of the pattern that the walk passes over,
    // so that a report can say what it left out.
    void (*onSkipped)(const char* name, int why, void* context);
    void* skippedContext;
    FindData find;
    bool started;
    bool searching;         // a directory search is open
    int matches;            // files that matched the pattern, readable or not
    int unreadable;         // of those, files that could not be opened or read
    FileRef ref;            // full path of the current candidate
    FileHandle file;        // the open candidate, FILE_ERROR once closed
    StudentHeader header;   // its first bytes; fields beyond a short read hold the defaults
    int32_t bytesRead;      // 11..41
};

// Zero-initialise a StudentScan before the first call. Moves to the next
// file that opens in mode and yields a name (at least 11 bytes), closing the one
// before; false (and everything closed) when there is none left.
bool nextStudentFile(StudentScan* scan, uint16_t mode);
void closeStudentFile(StudentScan* scan);  // the current candidate only
void endStudentScan(StudentScan* scan);    // safe to call more than once

// True when ref names the file that is open as the current student.
bool isOpenStudentFile(const FileRef* ref);

// Room for one more item in a list of a folder's students, kept in one block
// that doubles as it fills (from 256 items): false, with the list as it was,
// when no more memory can be had.
bool roomForOneMore(void** block, int32_t* capacity, int32_t count, uint32_t itemSize);
