// The dialog templates, one per dialog, each defined beside its owner's
// other templates; resourceset.cpp lists them all.
#pragma once

#include "platform/platform.h"

extern const DialogTemplate ABOUT_DLG;
extern const DialogTemplate NEW_STUDENT_DLG;
extern const DialogTemplate OPEN_DLG;
extern const DialogTemplate TIDY_DLG;
extern const DialogTemplate RENAME_DLG;
extern const DialogTemplate HISTORY_DLG;
extern const DialogTemplate CLASS_DLG;
extern const DialogTemplate SPEED_DLG;
extern const DialogTemplate RESULTS_DLG;
extern const DialogTemplate CUSTOM_DLG;
extern const DialogTemplate TUTORIAL_DLG;
extern const DialogTemplate THRESH_DLG;
extern const DialogTemplate SCREENS_DLG;
extern const DialogTemplate LESSON_DLG;
extern const DialogTemplate GAME_DLG;
