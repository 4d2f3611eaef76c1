// The class of a folder, read in one walk over the student files: each file
// once, its records in blocks, and the rows sorted at the end.
#include "students/classlist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "students/studentscan.h"

// Builds one row per readable student file, sorts the rows and lays them out as tab-separated
// text. readClassList appends at list->count, so it needs a list that is zeroed or already valid;
// addRow offers the slot, readRecords fills it, and only then does the count go up. Files that
// give no row pass through tellLeftOut. The rows belong to the list until freeClassList releases
// them, and the record buffer is static, so two lists cannot be read at the same time.
constexpr int32_t RECORD_BLOCK = 512;  // records read at a time

// The result is on the records' own scale; readRecords adds 1 for the row. With a threshold of 30,
// a last lesson 4 (below LAST_LESSON) at speed 30 gives 5, stored as 6; at speed 29 it stays 4,
// stored as 5.
int16_t lessonAfter(const LessonRecord* last, int16_t wpmThreshold) {
    if (last->speed >= wpmThreshold && last->lesson < LAST_LESSON) return static_cast<int16_t>(last->lesson + 1);
    return last->lesson;
}

struct LeftOutReport {
    ClassLeftOut tell;
    void* context;
    ClassList* list;
};

static void tellLeftOut(LeftOutReport* report, const char* fileName, const char* why) {
    ++report->list->leftOut;
    if (report->tell) report->tell(fileName, why, report->context);
}

static void onSkipped(const char* fileName, int why, void* context) {
    const char* text = why == SKIPPED_LINK        ? "is a link, which is never followed"
                       : why == SKIPPED_NO_NAME   ? "names no student (empty or damaged)"
                                                  : "cannot be read";
    tellLeftOut(static_cast<LeftOutReport*>(context), fileName, text);
}

// Returns the slot just past the counted rows without counting it, so a row given up half filled
// is overwritten by the next file's.
static ClassRow* addRow(ClassList* list) {
    void* rows = list->rows;
    if (!roomForOneMore(&rows, &list->capacity, list->count, sizeof(ClassRow))) return nullptr;
    list->rows = static_cast<ClassRow*>(rows);
    return &list->rows[list->count];
}

// Fills the row from the open file's records; false when they cannot all be read.
static bool readRecords(FileHandle file, const StudentHeader* header, ClassRow* row) {
    static LessonRecord block[RECORD_BLOCK];
    std::memcpy(row->name, header->name, STUDENT_NAME_SIZE);
    row->lesson = 1;
    row->lessonsCompleted = countLessonRecords(file);
    row->lastSpeed = row->bestSpeed = row->lastAccuracy = 0;
    row->lastTime = 0;
    LessonRecord last = {};
    // 1,000 records are read as blocks of 512 and 488. The final pass leaves the file's last
    // record in last, from which the lesson and the last speed, accuracy and time are taken.
    for (int64_t first = 0; first < row->lessonsCompleted; first += RECORD_BLOCK) {
        int64_t left = row->lessonsCompleted - first;
        int32_t count = left < RECORD_BLOCK ? static_cast<int32_t>(left) : RECORD_BLOCK;
        if (!readLessonRecords(file, first, count, block)) return false;
        for (int32_t i = 0; i < count; ++i) {
            last = lessonRecordInRange(block[i]);
            if (last.speed > row->bestSpeed) row->bestSpeed = last.speed;
        }
    }
    if (row->lessonsCompleted == 0) return true;
    StudentHeader settings = settingsInRange(*header);
    row->lesson = static_cast<int16_t>(lessonAfter(&last, settings.wpmThreshold) + 1);
    row->lastSpeed = last.speed;
    row->lastAccuracy = last.accuracy;
    row->lastTime = last.time;
    return true;
}

// Names without regard to case; two that match so go by their bytes, so the
// order never depends on the folder's.
static bool sortsBefore(const ClassRow& a, const ClassRow& b) {
    int byCase = compareNoCase(a.name, b.name);
    return byCase != 0 ? byCase < 0 : std::strcmp(a.name, b.name) < 0;
}

void readClassList(ClassList* list, ClassLeftOut leftOut, void* context) {
    LeftOutReport report = {leftOut, context, list};
    StudentScan scan{};
    scan.onSkipped = onSkipped;
    scan.skippedContext = &report;
    while (nextStudentFile(&scan, OF_READ)) {
        ClassRow* row = addRow(list);
        if (!row) {
            // The walk goes on after a failed allocation, so that each remaining file is still
            // tried and, if it finds no room either, counted and reported.
            list->outOfMemory = true;
            tellLeftOut(&report, scan.find.name, "cannot be held: not enough memory");
            continue;
        }
        if (!readRecords(scan.file, &scan.header, row)) {
            tellLeftOut(&report, scan.find.name, "cannot be read to its end");
            continue;
        }
        ++list->count;
    }
    std::sort(list->rows, list->rows + list->count, sortsBefore);
}

// Students with lessons come before those without, and among them the later last lesson comes
// first. Equal times, and two students without lessons, fall back to name order.
static bool isNewer(const ClassRow& a, const ClassRow& b) {
    bool aHas = a.lessonsCompleted > 0;
    bool bHas = b.lessonsCompleted > 0;
    if (aHas != bHas) return aHas;
    if (aHas && a.lastTime != b.lastTime) return a.lastTime > b.lastTime;
    return sortsBefore(a, b);
}

void sortClassByActivity(ClassList* list) { std::sort(list->rows, list->rows + list->count, isNewer); }

void freeClassList(ClassList* list) {
    if (list->rows) freeBlock(list->rows);
    *list = {};
}

const char* const CLASS_COLUMN_NAMES[CLASS_COLUMN_COUNT] = {
    "Student", "Lesson", "Done", "Speed", "Best", "Accuracy", "Last lesson",
};

int formatClassHeading(char text[CLASS_LINE_SIZE]) {
    int length = 0;
    for (const char* name : CLASS_COLUMN_NAMES)
        length += std::snprintf(text + length, static_cast<size_t>(CLASS_LINE_SIZE - length), "%s%s",
                                length ? "\t" : "", name);
    return length;
}

int formatClassLine(const ClassRow* row, char text[CLASS_LINE_SIZE]) {
    int length;
    if (row->lessonsCompleted == 0) {
        // Six tabs keep the empty columns in place, matching the seven headings.
        length = std::snprintf(text, CLASS_LINE_SIZE, "%s\t%d\t0\t\t\t\t", row->name, row->lesson);
    } else {
        LocalTime local;
        toLocalTime(row->lastTime, &local);
        char date[24];
        if (formatTime(date, sizeof date, "%Y-%m-%d %H:%M", &local) == 0) date[0] = '\0';
        length = std::snprintf(text, CLASS_LINE_SIZE, "%s\t%d\t%lld\t%d\t%d\t%d%%\t%s", row->name, row->lesson,
                               static_cast<long long>(row->lessonsCompleted), row->lastSpeed, row->bestSpeed,
                               row->lastAccuracy, date);
    }
    if (length < 0) length = 0;
    // snprintf returns the length the whole text needed, so for a cut line the result is brought
    // back to the characters really stored.
    return length < CLASS_LINE_SIZE ? length : CLASS_LINE_SIZE - 1;
}

static int widthOf(Dc* dc, const char* text) {
    return getTextExtent(dc, text, static_cast<int>(std::strlen(text))).cx;
}

// The widest thing each column after the names can hold, beside its heading.
static const char* const CLASS_WIDEST[CLASS_TAB_STOPS] = {"8", "99999", "999", "999", "100%", ""};
// Each stop is where a column after the names begins. If the widest name takes 80 and the gap is
// 10, the first stop is 90; a heading 40 wide over values 6 wide then puts the next at 90 + 40 +
// 10 = 140.
void measureClassColumns(Dc* dc, const ClassList* list, int stops[CLASS_TAB_STOPS]) {
    int gap = 2 * widthOf(dc, "0");
    int widest = widthOf(dc, CLASS_COLUMN_NAMES[0]);
    for (int32_t i = 0; i < list->count; ++i) {
        int width = widthOf(dc, list->rows[i].name);
        if (width > widest) widest = width;
    }
    int at = widest + gap;
    for (int column = 0; column < CLASS_TAB_STOPS; ++column) {
        stops[column] = at;
        int heading = widthOf(dc, CLASS_COLUMN_NAMES[column + 1]);
        int value = widthOf(dc, CLASS_WIDEST[column]);
        at += (heading > value ? heading : value) + gap;
    }
}
