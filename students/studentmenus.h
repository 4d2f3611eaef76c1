// What the main window shows of the open student: the caption and the menu
// items that need a student.
#pragma once

void updateStudentMenus();
void updateWindowTitle();
