// The shared walk over the student history files. Only the header is ever
// read here, so listing a thousand long histories costs a thousand small reads.
#include "students/studentscan.h"

#include <cstdint>
#include <cstring>

// A StudentScan carries the directory search and at most one open file from call to call.
// nextStudentFile closes the previous candidate, advances the search and lets openCandidate try
// each match; a file left at FILE_ERROR means it was passed over, and the loop goes on. A caller
// that stops early must call endStudentScan.
static void skip(StudentScan* scan, int why) {
    if (scan->onSkipped) scan->onSkipped(scan->find.name, why, scan->skippedContext);
}

static void openCandidate(StudentScan* scan, uint16_t mode) {
    // A link is nobody's history: opened, it would show and then change the
    // file it leads to, wherever that is.
    scan->file = openFoundFile(&scan->find, &scan->ref, mode | OF_NOLINK);
    scan->bytesRead = 0;
    if (scan->file == FILE_ERROR) {
        // Links stay out of unreadable; otherwise a single one would make studentNameInUse answer
        // NAME_UNKNOWN for every free name.
        if (isLink(scan->find.name)) {
            skip(scan, SKIPPED_LINK);
        } else {
            ++scan->unreadable;
            skip(scan, SKIPPED_UNREADABLE);
        }
        return;
    }
    int32_t got = readStudentHeader(scan->file, &scan->header);
    if (got < 0) ++scan->unreadable;
    if (!namesStudent(&scan->header, got)) {
        closeStudentFile(scan);
        skip(scan, got < 0 ? SKIPPED_UNREADABLE : SKIPPED_NO_NAME);
        return;
    }
    scan->bytesRead = got;
}

bool nextStudentFile(StudentScan* scan, uint16_t mode) {
    if (!scan->started) {
        scan->started = true;
        scan->file = FILE_ERROR;
        scan->searching = findFirstFile(STUDENT_FILE_PATTERN, &scan->find);
        if (!scan->searching) return false;
        ++scan->matches;
        openCandidate(scan, mode);
        if (scan->file != FILE_ERROR) return true;
    } else {
        closeStudentFile(scan);
    }
    while (scan->searching) {
        if (!findNextFile(&scan->find)) {
            endStudentScan(scan);
            return false;
        }
        ++scan->matches;
        openCandidate(scan, mode);
        if (scan->file != FILE_ERROR) return true;
    }
    return false;
}

void closeStudentFile(StudentScan* scan) {
    if (scan->file != FILE_ERROR) closeFile(scan->file);
    scan->file = FILE_ERROR;
}

void endStudentScan(StudentScan* scan) {
    // Before the first step, file is only zeroed and was never opened here, so it must not reach
    // closeFile.
    if (!scan->started) scan->file = FILE_ERROR;
    closeStudentFile(scan);
    if (scan->searching) findClose(&scan->find);
    scan->searching = false;
    scan->started = true;
}

bool roomForOneMore(void** block, int32_t* capacity, int32_t count, uint32_t itemSize) {
    if (count < *capacity) return true;
    int32_t wanted = *capacity ? 2 * *capacity : 256;
    // Keeps the byte count and the next doubling within int32_t: for 32-byte items the limit is
    // 33554431, so capacity stops at 16777216.
    if (wanted > INT32_MAX / 2 / static_cast<int32_t>(itemSize)) return false;
    void* grown = allocateBlock(static_cast<uint32_t>(wanted) * itemSize);
    if (!grown) return false;
    if (count) std::memcpy(grown, *block, static_cast<size_t>(count) * itemSize);
    // Pointers into the old block die here; callers must take the new one from *block, as makeRoom
    // does.
    if (*block) freeBlock(*block);
    *block = grown;
    *capacity = wanted;
    return true;
}

bool isOpenStudentFile(const FileRef* ref) {
    // StudentFileRef keeps its path after closeOpenStudent, so a matching path alone does not
    // prove a student is open.
    return studentOpen && std::strncmp(ref->path, StudentFileRef.path, FILE_PATH_SIZE) == 0;
}
