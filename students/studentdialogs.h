// The New, Open, Tidy and Rename student dialogs, and the pieces they share:
// the name rules, the list of students, and the name being renamed.
#pragma once

#include "platform/platform.h"
#include "students/studentfile.h"

int NEWMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int OPENMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int TIDYMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int RENAMEMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);

// The name the Change Student Name dialog shows as the old name and, on OK,
// replaces by the new one.
extern char pendingStudentName[STUDENT_NAME_SIZE];
void resetStudentDialogs();

// Adds name to the sorted list; a refusal is reported.
void addStudentEntry(Window* dialog, const char* name);
// Lists every readable history file's name; with no history files at all,
// says so and ends the dialog with 0.
void fillStudentList(Window* dialog);
// The name rules of the name field and the confirmation; on success name
// holds the new name.
bool validateStudentName(Window* dialog, char name[STUDENT_NAME_SIZE]);
// The selected entry's text; false (name empty) when nothing is selected.
bool selectedStudentName(Window* dialog, char name[STUDENT_NAME_SIZE], int* index);
