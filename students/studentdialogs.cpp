// The New and Open student dialogs, the Change Student Name dialog, and the
// name rules and student list that they and the Tidy dialog share.
#include "students/studentdialogs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "engine/states.h"
#include "resources/controlids.h"
#include "students/studentmenus.h"
#include "students/studentscan.h"

char pendingStudentName[STUDENT_NAME_SIZE];

void resetStudentDialogs() {
    for (char& c : pendingStudentName) c = 0;
}

void addStudentEntry(Window* dialog, const char* name) {
    int32_t added = sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LParam>(name));
    if (added == LB_ERR || added == LB_ERRSPACE) warn(dialog, "System error creating list box.");
}

// The names of a folder's students, gathered in directory order.
struct StudentName {
    char name[STUDENT_NAME_SIZE];
};
struct NameList {
    StudentName* names;
    int32_t count;
    int32_t capacity;
};

// Room for one more name; false when no more memory can be had.
static bool makeRoom(NameList* list) {
    void* names = list->names;
    bool room = roomForOneMore(&names, &list->capacity, list->count, sizeof(StudentName));
    list->names = static_cast<StudentName*>(names);
    return room;
}

// A sorted list box places each entry after those that sort with it or
// before it, ignoring case. Handed over in that order, every entry goes to
// the end, so a folder of any size fills the list in one pass instead of an
// insert into the middle for each student. The order is still the box's own:
// a name the box sorts otherwise is simply placed where the box puts it.
void fillStudentList(Window* dialog) {
    NameList list{};
    StudentScan scan{};
    while (nextStudentFile(&scan, OF_READ)) {
        if (makeRoom(&list)) {
            std::memcpy(list.names[list.count++].name, scan.header.name, STUDENT_NAME_SIZE);
        } else {
            addStudentEntry(dialog, scan.header.name);  // short of memory: listed at once, only slower
        }
    }
    std::stable_sort(list.names, list.names + list.count, [](const StudentName& a, const StudentName& b) {
        return compareNoCase(a.name, b.name) < 0;
    });
    for (int32_t i = 0; i < list.count; ++i) addStudentEntry(dialog, list.names[i].name);
    if (list.names) freeBlock(list.names);
    if (scan.matches == 0) {
        messageBox(dialog, "There are no existing history files to open.  Select NEW to create one.", "Open File",
                   MB_OK | MB_ICONSTOP);
        endDialog(dialog, 0);
    }
}

bool validateStudentName(Window* dialog, char name[STUDENT_NAME_SIZE]) {
    name[0] = '\0';
    int32_t length = sendDlgItemMessage(dialog, ID_STUDENT_NAME, WM_GETTEXTLENGTH, 0, 0);
    if (length > STUDENT_NAME_MAX) {
        char text[96];
        std::snprintf(text, sizeof text, "That name is too long, please enter a name less than %d characters.",
                      STUDENT_NAME_MAX);
        warn(dialog, text);
        return false;
    }
    getDlgItemText(dialog, ID_STUDENT_NAME, name, STUDENT_NAME_SIZE);
    if (!name[0]) {
        warn(dialog, "That's not a valid name.");
        return false;
    }
    int16_t inUse = studentNameInUse(name);
    if (inUse == NAME_UNKNOWN) {
        // Some history file could not be read, and it may hold this name.
        warn(dialog, "Error reading from history file.");
        return false;
    }
    if (inUse) {
        warn(dialog, "That name is already in use.");
        return false;
    }
    // The name is data: it is the box's text as typed, never a format.
    return messageBox(dialog, name, "Confirm new name", MB_OKCANCEL) == IDOK;
}

bool selectedStudentName(Window* dialog, char name[STUDENT_NAME_SIZE], int* index) {
    name[0] = '\0';
    *index = sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_GETCURSEL, 0, 0);
    if (*index == LB_ERR) return false;
    // Entries are names of at most 30 characters; anything longer is not ours.
    int32_t length = sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_GETTEXTLEN, static_cast<uint16_t>(*index), 0);
    if (length < 0 || length > STUDENT_NAME_MAX) return false;
    char text[STUDENT_NAME_SIZE + 1] = "";
    sendDlgItemMessage(dialog, ID_STUDENT_LIST, LB_GETTEXT, static_cast<uint16_t>(*index), reinterpret_cast<LParam>(text));
    copyStudentName(name, text);
    return true;
}

// Title and menus follow studentOpen.
static void showStudentState() {
    updateWindowTitle();
    updateStudentMenus();
}

static void createNewStudent(Window* dialog) {
    if (studentOpen) saveStudentHeader(dialog);
    studentOpen = 0;
    showStudentState();

    char name[STUDENT_NAME_SIZE];
    if (!validateStudentName(dialog, name)) return;
    int16_t created = createStudentFile();
    if (created == CREATE_NO_NAME) {
        warn(dialog, "System error creating new file name.");
        return;
    }
    if (created == CREATE_FAILED) {
        // Nothing was made, so no student is open whose lessons would be lost.
        warn(dialog, "Error writing to history file.");
        return;
    }
    char previousName[STUDENT_NAME_SIZE];
    std::memcpy(previousName, studentHeader.name, sizeof previousName);
    copyStudentName(studentHeader.name, name);
    if (!saveStudentHeader(dialog)) {
        // The file holds no sound header: take it away again rather than
        // open a student whose history could not be kept.
        deleteFileRef(&StudentFileRef);
        std::memcpy(studentHeader.name, previousName, sizeof previousName);
        return;
    }
    // Another copy of the program may have taken the name while this one
    // asked for confirmation; now that this file holds the name, a second
    // copy checking after this point sees it, so at most one keeps it.
    if (studentNameInUse(name, &StudentFileRef) == 1) {
        deleteFileRef(&StudentFileRef);
        std::memcpy(studentHeader.name, previousName, sizeof previousName);
        warn(dialog, "That name is already in use.");
        return;
    }
    clearLessonProgress();
    studentOpen = 1;
    showStudentState();
    endDialog(dialog, 1);
}

static void openSelectedStudent(Window* dialog) {
    if (studentOpen) saveStudentHeader(dialog);
    studentOpen = 0;
    studentHeader.name[0] = '\0';
    showStudentState();

    char name[STUDENT_NAME_SIZE];
    int index;
    if (!selectedStudentName(dialog, name, &index)) {
        warn(dialog, "You haven't selected anything.");
        return;
    }
    if (!loadStudent(name, dialog)) {
        warn(dialog, name[0] ? "Student file not found." : "You haven't selected anything.");
        return;
    }
    studentOpen = 1;
    showStudentState();
    endDialog(dialog, 1);
    invalidateAll();
}

int NEWMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        return TRUE;
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) createNewStudent(dialog);
        else if (wParam == IDCANCEL) endDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

int OPENMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        fillStudentList(dialog);
        return TRUE;
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) openSelectedStudent(dialog);
        else if (wParam == IDCANCEL) endDialog(dialog, 0);
        else if (wParam == ID_STUDENT_LIST && highWord(lParam) == LBN_DBLCLK) openSelectedStudent(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

int RENAMEMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: {
        centreDialog(dialog);
        char text[STUDENT_NAME_SIZE + 16];
        std::snprintf(text, sizeof text, "Old name: %s", pendingStudentName);
        setDlgItemText(dialog, ID_OLD_NAME, text);
        return TRUE;
    }
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            char name[STUDENT_NAME_SIZE];
            if (validateStudentName(dialog, name)) {
                copyStudentName(pendingStudentName, name);
                endDialog(dialog, 1);
            }
        } else if (wParam == IDCANCEL) {
            endDialog(dialog, 0);
        }
        return TRUE;
    default:
        return FALSE;
    }
}
