// Templates of the tutorial dialogs: the Tutorial dialog before each screen
// and the three settings dialogs. Positions and sizes are dialog units.
#include "resources/controlids.h"
#include "resources/dialogs.h"

// Lays out the Tutorial dialog and the three settings dialogs as constant item arrays with a
// template for each. The settings dialogs share one scheme: a fixed prompt, a group of radio
// buttons numbered upwards from ID_SETTING_FIRST, then OK, Cancel and Help. The offset from that
// first id is the choice's index, so the order of the ids is part of the contract with the code
// that reads the choice. The command table opens the settings dialogs by name.
constexpr uint32_t TUTORIAL_DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// A group runs from one item with WS_GROUP to the next. The arrow keys move inside it, while Tab
// goes from one tab stop to another, so only the first radio button of a group carries both flags.
constexpr uint32_t FIRST_IN_GROUP = WS_TABSTOP | WS_GROUP;

#define COUNT_OF(items) static_cast<int>(sizeof(items) / sizeof((items)[0]))

// The lesson and screen texts are samples with ids, so that the real numbers can be put in. The
// rows are tight: the screen text ends at 31, the layout notice fills 32 to 40 and the buttons
// begin at 42.
static const DialogItemTemplate TUTORIAL_ITEMS[] = {
    {CONTROL_DEFPUSHBUTTON, IDOK, "Continue", 10, 42, 40, 14, FIRST_IN_GROUP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 59, 42, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, ID_TUTORIAL_HELP, "Help", 107, 42, 40, 14, WS_TABSTOP},
    {CONTROL_STATIC, ID_TUTORIAL_LESSON, "Lesson 1", 64, 7, 35, 8, SS_CENTER},
    {CONTROL_STATIC, ID_TUTORIAL_SCREEN, "Screen 1 of 1", 57, 23, 56, 8, SS_CENTER},
    // Empty but for the layout notice, in the free band above the buttons.
    {CONTROL_STATIC, ID_TUTORIAL_LAYOUT, "", 2, 32, 156, 8, SS_CENTER},
};
const DialogTemplate TUTORIAL_DLG = {"TutorialDLG", "Tutorial     ", TUTORIAL_DIALOG_STYLE, 6, 18, 160, 63,
                                     "Helv", 8, TUTORIAL_ITEMS, COUNT_OF(TUTORIAL_ITEMS)};

// The radio buttons make one group, ended by OK, which opens the next.
static const DialogItemTemplate THRESH_ITEMS[] = {
    {CONTROL_STATIC, -1, "Select the number of words per minute required to complete a lesson:", 33, 7, 93, 26,
     SS_CENTER},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST, "5 wpm", 20, 40, 39, 10, FIRST_IN_GROUP},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 1, "10 wpm", 20, 50, 39, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 2, "20 wpm", 20, 60, 39, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 3, "30 wpm", 20, 70, 39, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 4, "40 wpm", 100, 40, 39, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 5, "50 wpm", 100, 50, 39, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 6, "60 wpm", 100, 60, 39, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 7, "70 wpm", 100, 70, 39, 10, 0},
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 10, 93, 40, 14, FIRST_IN_GROUP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 60, 93, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, ID_THRESHOLD_HELP, "Help", 110, 93, 40, 14, WS_TABSTOP},
};
// The index runs down the left column and then the right: 0 to 3 are 5, 10, 20 and 30 wpm, 4 to 7
// are 40 to 70. It is not a plain multiple of ten, as index 0 stands for 5.
const DialogTemplate THRESH_DLG = {"ThreshDLG", "Words per minute threshold", TUTORIAL_DIALOG_STYLE, 6, 18, 160, 113,
                                   "Helv", 8, THRESH_ITEMS, COUNT_OF(THRESH_ITEMS)};

// The index does not give the number of screens by arithmetic: 0 to 5 stand for 2, 3, 4, 6, 8 and
// 10, so index 3 means 6 screens. Reordering or inserting a button shifts the meaning of those
// after it. The ids repeat those of the threshold dialog, which works because an id need only be
// unique within its own dialog.
static const DialogItemTemplate SCREENS_ITEMS[] = {
    {CONTROL_STATIC, -1, "Select the number of screens in a lesson:", 43, 8, 75, 18, SS_CENTER},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST, "2 screens", 19, 35, 46, 10, FIRST_IN_GROUP},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 1, "3 screens", 19, 45, 46, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 2, "4 screens", 19, 55, 46, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 3, "6 screens", 91, 35, 46, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 4, "8 screens", 91, 45, 46, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 5, "10 screens", 91, 55, 50, 10, 0},
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 10, 80, 40, 14, FIRST_IN_GROUP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 60, 80, 40, 14, WS_TABSTOP},
    {CONTROL_PUSHBUTTON, ID_SCREENS_HELP, "Help", 110, 80, 40, 14, WS_TABSTOP},
};
const DialogTemplate SCREENS_DLG = {"ScreensDLG", "Number of Screens", TUTORIAL_DIALOG_STYLE, 6, 18, 160, 100,
                                    "Helv", 8, SCREENS_ITEMS, COUNT_OF(SCREENS_ITEMS)};

// Here the lesson is the index plus one: ID_SETTING_FIRST + 5 is Lesson 6. The prompt sits between
// Cancel and Help in the array, but it has neither a tab stop nor a group flag, so Tab still
// passes from Cancel to Help.
static const DialogItemTemplate LESSON_ITEMS[] = {
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST, "Lesson 1", 31, 43, 43, 10, FIRST_IN_GROUP},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 1, "Lesson 2", 31, 53, 43, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 2, "Lesson 3", 31, 63, 43, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 3, "Lesson 4", 31, 73, 43, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 4, "Lesson 5", 86, 43, 43, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 5, "Lesson 6", 86, 53, 43, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 6, "Lesson 7", 86, 63, 43, 10, 0},
    {CONTROL_RADIOBUTTON, ID_SETTING_FIRST + 7, "Lesson 8", 86, 73, 43, 10, 0},
    {CONTROL_DEFPUSHBUTTON, IDOK, "OK", 10, 96, 40, 14, FIRST_IN_GROUP},
    {CONTROL_PUSHBUTTON, IDCANCEL, "Cancel", 60, 96, 40, 14, WS_TABSTOP},
    {CONTROL_STATIC, -1, "Select a lesson number to bypass the automatic lesson selection in the Tutorial.", 34, 10,
     106, 29, SS_CENTER},
    {CONTROL_PUSHBUTTON, ID_LESSON_HELP, "Help", 110, 96, 40, 14, WS_TABSTOP},
};
const DialogTemplate LESSON_DLG = {"LessonDLG", "Lesson Number", TUTORIAL_DIALOG_STYLE, 31, 32, 160, 116,
                                   "Helv", 8, LESSON_ITEMS, COUNT_OF(LESSON_ITEMS)};
