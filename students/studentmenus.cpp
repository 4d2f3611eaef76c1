// The caption names the open student, and the items that need a student
// (Finger placement > This lesson, History Display and Print) are grey
// without one.
#include "students/studentmenus.h"

#include <cstdio>

#include "engine/context.h"
#include "resources/menuids.h"
#include "students/studentfile.h"

void updateStudentMenus() {
    if (mainWindow == nullptr) return;
    Menu* menu = getMenu(mainWindow);
    uint16_t flags = MF_BYCOMMAND | (studentOpen ? MF_ENABLED : MF_GRAYED);
    enableMenuItem(menu, IDM_FINGERS_LESSON, flags);
    enableMenuItem(menu, IDM_HISTORY_DISPLAY, flags);
    enableMenuItem(menu, IDM_HISTORY_PRINT, flags);
}

void updateWindowTitle() {
    if (mainWindow == nullptr) return;
    // "Klavio - " and a name of at most STUDENT_NAME_SIZE bytes; the name is
    // bounded in case a damaged header left it without its zero.
    char title[16 + STUDENT_NAME_SIZE];
    if (studentOpen) {
        std::snprintf(title, sizeof title, "Klavio - %.*s", STUDENT_NAME_SIZE, studentHeader.name);
    } else {
        std::snprintf(title, sizeof title, "Klavio");
    }
    setWindowText(mainWindow, title);
}
