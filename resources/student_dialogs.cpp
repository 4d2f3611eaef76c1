// Templates of the student dialogs: New, Open, Tidy, Change Student Name,
// the history display and the class report. Positions and sizes are dialog units.
#include "resources/controlids.h"
#include "resources/dialogs.h"

constexpr uint32_t STUDENT_DIALOG_STYLE = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr uint32_t NAME_EDIT_STYLE = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
constexpr uint32_t STUDENT_LIST_STYLE = WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY | WS_TABSTOP;
constexpr uint32_t BUTTON_STYLE = WS_TABSTOP;

// Works on a true array only; given a pointer it would divide the pointer's size by an item's and
// yield a wrong count. NEW_STUDENT_ITEMS gives 4, and a row added to an array is counted without
// another edit.
#define COUNT_OF(items) static_cast<int>(sizeof(items) / sizeof((items)[0]))

static const DialogItemTemplate NEW_STUDENT_ITEMS[] = {
    {CONTROL_STATIC, -1, "Enter Name:", 23, 21, 46, 8, SS_LEFT},
    {CONTROL_EDIT, ID_STUDENT_NAME, "", 75, 19, 59, 12, NAME_EDIT_STYLE},
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 32, 46, 40, 14, BUTTON_STYLE},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 88, 46, 40, 14, BUTTON_STYLE},
};
const DialogTemplate NEW_STUDENT_DLG = {"NewStudentDLG", "New Student Name Entry", STUDENT_DIALOG_STYLE, 6, 18, 160, 66,
                                        "Helv", 8, NEW_STUDENT_ITEMS, COUNT_OF(NEW_STUDENT_ITEMS)};

// The list stands first and is the first tab stop, so it takes the focus ahead of the buttons.
static const DialogItemTemplate OPEN_ITEMS[] = {
    {CONTROL_LISTBOX, ID_STUDENT_LIST, "", 28, 26, 106, 53, STUDENT_LIST_STYLE},
    {CONTROL_STATIC, -1, "Select Student:", 55, 11, 53, 8, SS_LEFT},
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 34, 95, 40, 14, BUTTON_STYLE},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 90, 95, 40, 14, BUTTON_STYLE},
};
const DialogTemplate OPEN_DLG = {"OpenDLG", "Open Student File", STUDENT_DIALOG_STYLE, 6, 18, 164, 115,
                                 "Helv", 8, OPEN_ITEMS, COUNT_OF(OPEN_ITEMS)};

// Done is the default button but carries IDCANCEL, so Enter and Done arrive as the same command,
// and Enter never starts a rename or a deletion from the list.
static const DialogItemTemplate TIDY_ITEMS[] = {
    {CONTROL_LISTBOX, ID_STUDENT_LIST, "", 28, 26, 106, 53, STUDENT_LIST_STYLE},
    {CONTROL_STATIC, -1, "Select Student:", 55, 11, 53, 8, SS_LEFT},
    {CONTROL_DEFPUSHBUTTON, IDCANCEL, "Done", 11, 95, 40, 14, BUTTON_STYLE},
    {CONTROL_PUSHBUTTON, ID_TIDY_RENAME, "Rename", 62, 95, 40, 14, BUTTON_STYLE},
    {CONTROL_PUSHBUTTON, ID_TIDY_DELETE, "Delete", 113, 95, 40, 14, BUTTON_STYLE},
};
const DialogTemplate TIDY_DLG = {"TidyDLG", "Tidy Student History Files", STUDENT_DIALOG_STYLE, 6, 18, 164, 115,
                                 "Helv", 8, TIDY_ITEMS, COUNT_OF(TIDY_ITEMS)};

// The old name's text has an id of its own, unlike the prompt, so that its wording can be replaced
// at run time. It comes last in the array yet shows above the prompt, at 8 against 21.
static const DialogItemTemplate RENAME_ITEMS[] = {
    {CONTROL_STATIC, -1, "Enter new name:", 12, 21, 57, 8, SS_LEFT},
    {CONTROL_EDIT, ID_STUDENT_NAME, "", 75, 19, 59, 12, NAME_EDIT_STYLE},
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 32, 46, 40, 14, BUTTON_STYLE},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 88, 46, 40, 14, BUTTON_STYLE},
    {CONTROL_STATIC, ID_OLD_NAME, "Old name:", 12, 8, 142, 8, SS_LEFT},
};
const DialogTemplate RENAME_DLG = {"RenameDLG", "Change Student Name", STUDENT_DIALOG_STYLE, 6, 18, 160, 66,
                                   "Helv", 8, RENAME_ITEMS, COUNT_OF(RENAME_ITEMS)};

// The OK button is hidden: it is there so that Enter ends the dialog.
static const DialogItemTemplate HISTORY_ITEMS[] = {
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 130, 3, 23, 13, WS_HIDDEN_CONTROL | BUTTON_STYLE},
};
const DialogTemplate HISTORY_DLG = {"HistoryDLG", "History file", STUDENT_DIALOG_STYLE | WS_VSCROLL, 6, 18, 169, 131,
                                    "Helv", 8, HISTORY_ITEMS, COUNT_OF(HISTORY_ITEMS)};

// The rows are painted above the buttons. OK comes first, so that it has
// the focus when the dialog opens and Enter closes it rather than printing.
static const DialogItemTemplate CLASS_ITEMS[] = {
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 268, 150, 44, 14, BUTTON_STYLE},
    {CONTROL_PUSHBUTTON, ID_CLASS_PRINT, "&Print", 8, 150, 44, 14, BUTTON_STYLE},
    {CONTROL_PUSHBUTTON, ID_CLASS_EXPORT, "&Export", 58, 150, 44, 14, BUTTON_STYLE},
};
const DialogTemplate CLASS_DLG = {"ClassDLG", "Class report", STUDENT_DIALOG_STYLE | WS_VSCROLL, 6, 18, 320, 170,
                                  "Helv", 8, CLASS_ITEMS, COUNT_OF(CLASS_ITEMS)};
