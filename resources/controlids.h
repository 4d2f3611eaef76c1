// Control identifiers of the dialog templates, beside the menu's command ids
// (menuids.h): the templates give them to their controls, the dialog
// procedures and the tests address the controls by them. OK and Cancel are
// IDOK and IDCANCEL; static texts that nothing addresses are -1. Each
// dialog counts from 101, so the same number means another control in
// another dialog.
#pragma once

#include <cstdint>

enum : int16_t {
    // SpeedDLG
    ID_WARM_UP = 101,
    ID_REAL_TEST = 102,
    ID_SPEED_HELP = 103,

    // CustomDLG (its Save is IDOK)
    ID_CUSTOM_EDIT = 101,
    ID_CUSTOM_HELP = 102,

    // TutorialDLG (its Continue is IDOK)
    ID_TUTORIAL_HELP = 101,
    ID_TUTORIAL_LESSON = 102,
    ID_TUTORIAL_SCREEN = 103,
    ID_TUTORIAL_LAYOUT = 104,

    // ThreshDLG, ScreensDLG and LessonDLG: one radio button per value of the
    // setting, in order from this one, then Help.
    ID_SETTING_FIRST = 101,
    ID_THRESHOLD_HELP = 109,
    ID_SCREENS_HELP = 107,
    ID_LESSON_HELP = 109,

    // GameDLG: one radio button per skill level from this one, then Help.
    ID_LEVEL_FIRST = 101,
    ID_GAME_HELP = 106,

    // OpenDLG and TidyDLG list the students; NewStudentDLG and RenameDLG
    // take a name, and RenameDLG shows the old one.
    ID_STUDENT_LIST = 101,
    ID_STUDENT_NAME = 102,
    ID_OLD_NAME = 101,
    ID_TIDY_RENAME = 102,
    ID_TIDY_DELETE = 103,

    // ClassDLG (its OK is IDOK)
    ID_CLASS_PRINT = 101,
    ID_CLASS_EXPORT = 102,
};
