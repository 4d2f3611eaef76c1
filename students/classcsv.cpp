// The rows of the class report as CSV text, and its one file, class.csv,
// which is replaced whole or not at all.
#include "students/classcsv.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"

// Turns a class list into CSV rows and saves them as one file. saveClassCsv writes everything to a
// newly made file, flushes and closes it, and then has that file replace class.csv, so a failure
// on the way leaves the old report in place. writeClassCsv takes a handle that is already open and
// leaves closing it to the caller.
static const char SAVE_FAILED[] = "Error writing to file class.csv";

void formatClassDate(int32_t seconds, char date[CLASS_DATE_SIZE]) {
    LocalTime local;
    toLocalTime(seconds, &local);
    if (formatTime(date, CLASS_DATE_SIZE, "%Y-%m-%d %H:%M", &local) == 0) date[0] = '\0';
}

static const char* const CLASS_COLUMNS[] = {
    "name", "lesson", "lessons_completed", "last_speed", "best_speed", "last_accuracy", "last_date",
};

static void putHeader(CsvWriter* csv) {
    for (const char* column : CLASS_COLUMNS) putCsvText(csv, column);
    endCsvRow(csv);
}

static void putRow(CsvWriter* csv, const ClassRow* row) {
    putCsvText(csv, row->name);
    putCsvNumber(csv, row->lesson);
    putCsvNumber(csv, row->lessonsCompleted);
    // Four empty fields stand in for the speeds, the accuracy and the date, so a student without
    // lessons still fills the header's seven columns.
    if (row->lessonsCompleted == 0) {
        for (int i = 0; i < 4; ++i) putCsvEmpty(csv);
    } else {
        putCsvNumber(csv, row->lastSpeed);
        putCsvNumber(csv, row->bestSpeed);
        putCsvNumber(csv, row->lastAccuracy);
        char date[CLASS_DATE_SIZE];
        formatClassDate(row->lastTime, date);
        putCsvText(csv, date);
    }
    endCsvRow(csv);
}

bool writeClassCsv(FileHandle file, const ClassList* list) {
    // The writer is static, so two reports cannot be written at once.
    static CsvWriter csv;
    startCsv(&csv, file);
    putHeader(&csv);
    for (int32_t i = 0; i < list->count; ++i) putRow(&csv, &list->rows[i]);
    return finishCsv(&csv);
}

bool saveClassCsv(Window* owner, const ClassList* list) {
    // What saves cut short by a crash or a power cut left behind goes first.
    removeLeftovers(CLASS_CSV_NEW_TEMPLATE, false);
    char newName[sizeof CLASS_CSV_NEW_TEMPLATE];
    std::memcpy(newName, CLASS_CSV_NEW_TEMPLATE, sizeof CLASS_CSV_NEW_TEMPLATE);
    FileHandle file = createNewFile(newName, nullptr);
    if (file == FILE_ERROR) {
        warn(owner, SAVE_FAILED);
        return false;
    }
    bool written = writeClassCsv(file, list) && flushFile(file);
    // closeFile comes first in the expression so that the handle is closed even after a failed
    // write; a failed close also counts as a failed save.
    written = closeFile(file) == 0 && written;
    if (!written) {
        deleteFile(newName);
        warn(owner, SAVE_FAILED);
        return false;
    }
    if (!replaceFile(newName, CLASS_CSV_FILE)) {
        deleteFile(newName);
        warn(owner, SAVE_FAILED);
        return false;
    }
    return true;
}
