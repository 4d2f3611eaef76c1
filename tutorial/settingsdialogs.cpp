// The three settings dialogs share one procedure over a table per dialog:
// its radio buttons (from ID_SETTING_FIRST) stand for the values of its table, in
// order, and OK stores the checked one in the setting it names.
#include "tutorial/settingsdialogs.h"

#include "engine/context.h"
#include "engine/states.h"
#include "helpprint/help.h"
#include "resources/controlids.h"
#include "students/studentfile.h"

struct SettingDialog {
    int16_t* setting;
    const int16_t* values;  // one per radio button, in button order
    int valueCount;
    int helpButton;
    const char* helpTopic;
    bool repaintAfterOk;  // the status bar names the lesson
};

static const int16_t THRESHOLD_VALUES[] = {5, 10, 20, 30, 40, 50, 60, 70};
static const int16_t SCREEN_VALUES[] = {2, 3, 4, 6, 8, 10};
static const int16_t LESSON_VALUES[] = {0, 1, 2, 3, 4, 5, 6, 7};

#define COUNT_OF(values) static_cast<int>(sizeof(values) / sizeof((values)[0]))

static const SettingDialog THRESHOLD_DIALOG = {&studentHeader.wpmThreshold, THRESHOLD_VALUES, COUNT_OF(THRESHOLD_VALUES),
                                        ID_THRESHOLD_HELP, "@wpm", false};
static const SettingDialog SCREENS_DIALOG = {&studentHeader.screensPerLesson, SCREEN_VALUES, COUNT_OF(SCREEN_VALUES),
                                      ID_SCREENS_HELP, "@screen", false};
static const SettingDialog LESSON_DIALOG = {&currentRecord.lesson, LESSON_VALUES, COUNT_OF(LESSON_VALUES),
                                     ID_LESSON_HELP, "@lesson", true};

// A value off the table (25 wpm from a student file) checks no button.
static void checkCurrentValue(Window* dialog, const SettingDialog& table) {
    for (int i = 0; i < table.valueCount; i++) {
        if (table.values[i] == *table.setting) {
            sendDlgItemMessage(dialog, ID_SETTING_FIRST + i, BM_SETCHECK, 1, 0);
            return;
        }
    }
}

// With no button checked the setting keeps its value.
static void takeCheckedValue(Window* dialog, const SettingDialog& table) {
    for (int i = 0; i < table.valueCount; i++) {
        if (sendDlgItemMessage(dialog, ID_SETTING_FIRST + i, BM_GETCHECK, 0, 0)) *table.setting = table.values[i];
    }
}

static int runSettingDialog(const SettingDialog& table, Window* dialog, uint16_t message, uint16_t wParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        checkCurrentValue(dialog, table);
        return TRUE;
    case WM_CLOSE:
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            takeCheckedValue(dialog, table);
            endDialog(dialog, 1);
            if (table.repaintAfterOk) invalidateAll();
        } else if (wParam == IDCANCEL) {
            endDialog(dialog, 0);
        } else if (wParam == table.helpButton) {
            showHelpTopic(dialog, table.helpTopic);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

int THRESHMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    return runSettingDialog(THRESHOLD_DIALOG, dialog, message, wParam);
}

int SCREENSMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    return runSettingDialog(SCREENS_DIALOG, dialog, message, wParam);
}

int LESSONMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    return runSettingDialog(LESSON_DIALOG, dialog, message, wParam);
}
