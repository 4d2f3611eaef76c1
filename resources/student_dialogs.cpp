// Templates of the student dialogs. (Placeholders until students are built.)
#include "resources/dialogs.h"

const DialogTemplate NEW_STUDENT_DLG = {"NewStudentDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
const DialogTemplate OPEN_DLG = {"OpenDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
const DialogTemplate TIDY_DLG = {"TidyDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
const DialogTemplate RENAME_DLG = {"RenameDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
const DialogTemplate HISTORY_DLG = {"HistoryDLG", "", 0, 0, 0, 0, 0, "Helv", 8, nullptr, 0};
