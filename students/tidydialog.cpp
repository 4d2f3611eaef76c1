// The Tidy dialog: renaming and deleting students. Every file holding the
// selected name is offered in turn; the list keeps one entry per file and
// loses or changes an entry only when its file really was deleted or renamed.
#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/states.h"
#include "resources/controlids.h"
#include "students/studentdialogs.h"
#include "students/studentmenus.h"
#include "students/studentscan.h"

static bool entryShows(Window* dialog, int index, const char* name) {
    int32_t length = sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_GETTEXTLEN, static_cast<uint16_t>(index), 0);
    if (length < 0 || length > STUDENT_NAME_MAX) return false;
    char text[STUDENT_NAME_SIZE + 1] = "";
    sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_GETTEXT, static_cast<uint16_t>(index), reinterpret_cast<LParam>(text));
    return std::strcmp(text, name) == 0;
}

// Removes one entry showing name: the selected one when it still does, else
// the first such entry (after an earlier removal the selection may have moved).
static void removeListEntry(Window* dialog, const char* name, int preferred) {
    int chosen = LB_ERR;
    if (preferred >= 0 && entryShows(dialog, preferred, name)) {
        chosen = preferred;
    } else {
        int count = sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < count && chosen == LB_ERR; ++i)
            if (entryShows(dialog, i, name)) chosen = i;
    }
    if (chosen != LB_ERR) sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_DELETESTRING, static_cast<uint16_t>(chosen), 0);
}

// Writes name into the header of the file at ref, keeping its settings.
// A failed or short write puts the old header back, so that the file holds
// one whole name, the old or the new.
static bool writeStudentName(const FileRef* ref, const char* name) {
    FileRef path = *ref;
    FileHandle file = openFile(nullptr, &path, OF_REOPEN | OF_READWRITE);
    if (file == FILE_ERROR) return false;
    // The old header is read and written back under one lock (ended by the close).
    lockFile(file);
    char old[STUDENT_HEADER_SIZE];
    int64_t length = seekFile(file, 0, SEEK_FROM_END);
    int32_t got = seekFile(file, 0, SEEK_FROM_START) == 0 ? readFile(file, old, sizeof old) : -1;
    bool written = false;
    if (got > 0 && length >= 0) {
        StudentHeader renamed;
        takeHeaderBytes(old, got, &renamed);
        copyStudentName(renamed.name, name);
        written = seekFile(file, 0, SEEK_FROM_START) == 0 &&
                  writeFile(file, &renamed, STUDENT_HEADER_SIZE) == STUDENT_HEADER_SIZE && flushFile(file);
        if (!written && seekFile(file, 0, SEEK_FROM_START) == 0 && writeFile(file, old, static_cast<uint32_t>(got)) == got) {
            if (length < STUDENT_HEADER_SIZE) truncateFile(file, length);
            flushFile(file);
        }
    }
    closeFile(file);
    return written;
}

static void renameSelectedStudent(Window* dialog) {
    char oldName[STUDENT_NAME_SIZE];
    int index;
    if (!selectedStudentName(dialog, oldName, &index)) {
        warn(dialog, "You haven't selected anything.");
        return;
    }
    copyStudentName(pendingStudentName, oldName);

    StudentScan scan{};
    while (nextStudentFile(&scan, OF_READ)) {
        if (std::strcmp(scan.header.name, pendingStudentName) != 0) continue;
        if (dialogBox(appInstance, "RenameDLG", dialog, RENAMEMSGPROC) != 1) continue;
        if (!writeStudentName(&scan.ref, pendingStudentName)) {
            // The file still holds the old name, and so do the list and the
            // search: further files of that name are still offered.
            warn(dialog, "Error writing to history file.");
            copyStudentName(pendingStudentName, oldName);
            continue;
        }
        if (isOpenStudentFile(&scan.ref)) {
            copyStudentName(studentHeader.name, pendingStudentName);
            updateWindowTitle();
        }
        removeListEntry(dialog, oldName, index);
        addStudentEntry(dialog, pendingStudentName);
    }
}

static void closeOpenStudent() {
    studentOpen = 0;
    DisplayState = STATE_IDLE;
    studentHeader.name[0] = '\0';
    updateWindowTitle();
    updateStudentMenus();
    invalidateAll();
}

static void deleteSelectedStudent(Window* dialog) {
    char name[STUDENT_NAME_SIZE];
    int index;
    if (!selectedStudentName(dialog, name, &index)) {
        warn(dialog, "You haven't selected anything.");
        return;
    }
    char question[STUDENT_NAME_SIZE + 64];
    std::snprintf(question, sizeof question, "About to delete %s's history file.\nAre you sure?", name);

    StudentScan scan{};
    while (nextStudentFile(&scan, OF_READ)) {
        if (std::strcmp(scan.header.name, name) != 0) continue;
        if (messageBox(dialog, question, "Delete file", MB_OKCANCEL | MB_ICONQUESTION) != IDOK) continue;
        closeStudentFile(&scan);
        if (deleteFileRef(&scan.ref) != 0) {
            warn(dialog, "Error deleting history file.");
            continue;
        }
        removeListEntry(dialog, name, index);
        // The student is closed without saving: its file is gone.
        if (isOpenStudentFile(&scan.ref)) closeOpenStudent();
    }
}

int TIDYMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        fillStudentList(dialog);
        return TRUE;
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDCANCEL) endDialog(dialog, 0);
        else if (wParam == ID_TIDY_RENAME) renameSelectedStudent(dialog);
        else if (wParam == ID_TIDY_DELETE) deleteSelectedStudent(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}
