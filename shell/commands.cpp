// The menu command table: every command identifier of the menu "KLAVIO" with
// the action it runs, and the About dialog's procedure.
#include "engine/context.h"
#include "engine/states.h"
#include "game/game.h"
#include "helpprint/help.h"
#include "helpprint/print.h"
#include "resources/menuids.h"
#include "shell/settings.h"
#include "shell/statusbar.h"
#include "shell/winproc.h"
#include "speedtest/customtext.h"
#include "speedtest/resultsview.h"
#include "speedtest/speedtest.h"
#include "students/classview.h"
#include "students/historyview.h"
#include "students/studentdialogs.h"
#include "students/studentfile.h"
#include "tutorial/lessonflow.h"
#include "tutorial/settingsdialogs.h"

// Maps each menu command to an action and the data that action needs. A command id comes in
// through dispatchCommand, which finds its row in COMMANDS and hands the whole row to the row's
// function; the small functions above the table each read just the fields they use. Several
// commands can therefore share one function and differ only in their data. The row type is
// declared ahead because the function type and the row refer to each other. The About dialog's
// procedure stands at the end and is reached through the table as well.
struct CommandRow;
using CommandAction = void (*)(Window* window, const CommandRow& row);

// The fields a row's function does not read are null or 0, so giving a row another function means
// checking which fields that one needs.
struct CommandRow {
    uint16_t id;
    CommandAction run;
    const char* name;  // dialog template or help topic
    DialogProc proc;   // the dialog's procedure
    uint16_t value;    // a finger placement view's display state, or the report to print
};

// The dialog's result is dropped: whatever the dialog changes is done by its own procedure before
// this returns.
static void runDialog(Window* window, const CommandRow& row) {
    dialogBox(appInstance, row.name, window, row.proc);
}

// New and Open: a confirmed dialog that leaves a student open starts that
// student's tutorial. A dialog that could not be built (-1) confirms nothing.
static void runStudentDialog(Window* window, const CommandRow& row) {
    // Both tests count. A student may still be open from before, so studentOpen alone would
    // restart the tutorial after a Cancel. It is read second, once the dialog has ended and has
    // had its chance to change it.
    if (dialogBox(appInstance, row.name, window, row.proc) > 0 && studentOpen) startTutorial(window);
}

static void runTutorial(Window* window, const CommandRow&) {
    startTutorial(window);
}

// Posted rather than sent, so the command finishes before the window handles the close.
static void postClose(Window* window, const CommandRow&) {
    postMessage(window, WM_CLOSE, 0, 0);
}

// The id itself tells the style: the Legal row passes 2200 on to selectStyle.
static void chooseStyle(Window*, const CommandRow& row) {
    selectStyle(row.id);
}

static void showFingers(Window*, const CommandRow& row) {
    showFingerPlacement(row.value);
}

// The mark is flipped before the pane is painted, so that painting comes after the new state is
// set.
static void toggleBeeper(Window* window, const CommandRow& row) {
    toggleMenuCheck(window, row.id);
    paintBeeperPane(window);
}

static void toggleStatusBar(Window* window, const CommandRow& row) {
    toggleMenuCheck(window, row.id);
    invalidateAll();
}

// Serves five rows, which toggleSetting can tell apart only by the id, such as 5251 to 5253 for
// the text sizes.
static void toggleKeptOption(Window* window, const CommandRow& row) {
    toggleSetting(window, row.id);
}

static void showTopic(Window* window, const CommandRow& row) {
    showHelpTopic(window, row.name);
}

static void printChosenReport(Window* window, const CommandRow& row) {
    printReport(window, row.value);
}

// Ids must be unique, since the search stops at the first match and a second row with the same id
// would never run. A dialog row's name must equal the first string of its template, and its
// procedure must be the one written for that dialog.
static const CommandRow COMMANDS[] = {
    {IDM_NEW, runStudentDialog, "NewStudentDLG", NEWMSGPROC, 0},
    {IDM_OPEN, runStudentDialog, "OpenDLG", OPENMSGPROC, 0},
    {IDM_TIDY, runDialog, "TidyDLG", TIDYMSGPROC, 0},
    {IDM_CLASS_REPORT, runDialog, "ClassDLG", CLASSMSGPROC, 0},
    {IDM_EXIT, postClose, nullptr, nullptr, 0},

    {IDM_SPEED_TEST, runDialog, "SpeedDLG", SPEEDMSGPROC, 0},
    {IDM_STYLE_GENERAL, chooseStyle, nullptr, nullptr, 0},
    {IDM_STYLE_LEGAL, chooseStyle, nullptr, nullptr, 0},
    {IDM_STYLE_MEDICAL, chooseStyle, nullptr, nullptr, 0},
    {IDM_STYLE_TECHNO, chooseStyle, nullptr, nullptr, 0},
    {IDM_STYLE_CUSTOM, chooseStyle, nullptr, nullptr, 0},
    {IDM_DEFINE_CUSTOM, runDialog, "CustomDLG", CUSTOMMSGPROC, 0},
    {IDM_RESULTS_DISPLAY, runDialog, "ResultsDLG", RESULTSMSGPROC, 0},
    {IDM_RESULTS_PRINT, printChosenReport, nullptr, nullptr, PRINT_RESULTS},

    {IDM_START_TUTORIAL, runTutorial, nullptr, nullptr, 0},
    {IDM_WPM_THRESHOLD, runDialog, "ThreshDLG", THRESHMSGPROC, 0},
    {IDM_SCREEN_COUNT, runDialog, "ScreensDLG", SCREENSMSGPROC, 0},
    {IDM_LESSON_NUMBER, runDialog, "LessonDLG", LESSONMSGPROC, 0},
    {IDM_FINGERS_HOME, showFingers, nullptr, nullptr, STATE_FINGERS_HOME},
    {IDM_FINGERS_LESSON, showFingers, nullptr, nullptr, STATE_FINGERS_LESSON},
    {IDM_FINGERS_ANY, showFingers, nullptr, nullptr, STATE_FINGERS_ANY},
    {IDM_HISTORY_DISPLAY, runDialog, "HistoryDLG", HISTORYMSGPROC, 0},
    {IDM_HISTORY_PRINT, printChosenReport, nullptr, nullptr, PRINT_HISTORY},

    {IDM_START_GAME, runDialog, "GameDLG", GAMEMSGPROC, 0},

    {IDM_BEEPER, toggleBeeper, nullptr, nullptr, 0},
    {IDM_STATUS_BAR, toggleStatusBar, nullptr, nullptr, 0},
    {IDM_US_KEY_POSITIONS, toggleKeptOption, nullptr, nullptr, 0},
    {IDM_HIGH_CONTRAST, toggleKeptOption, nullptr, nullptr, 0},
    {IDM_TEXT_SIZE_NORMAL, toggleKeptOption, nullptr, nullptr, 0},
    {IDM_TEXT_SIZE_150, toggleKeptOption, nullptr, nullptr, 0},
    {IDM_TEXT_SIZE_200, toggleKeptOption, nullptr, nullptr, 0},

    {IDM_HELP_OVERVIEW, showTopic, "@general", nullptr, 0},
    {IDM_HELP_SPEED, showTopic, "@speed", nullptr, 0},
    {IDM_HELP_STYLE, showTopic, "@style", nullptr, 0},
    {IDM_HELP_RESULTS, showTopic, "@results", nullptr, 0},
    {IDM_HELP_TUTORIAL, showTopic, "@tutorial", nullptr, 0},
    {IDM_HELP_WPM, showTopic, "@wpm", nullptr, 0},
    {IDM_HELP_SCREENS, showTopic, "@screen", nullptr, 0},
    {IDM_HELP_LESSON, showTopic, "@lesson", nullptr, 0},
    {IDM_HELP_HISTORY, showTopic, "@history", nullptr, 0},
    {IDM_HELP_GAME, showTopic, "@game", nullptr, 0},
    {IDM_HELP_BEEPER, showTopic, "@beeper", nullptr, 0},
    {IDM_HELP_STATUS_BAR, showTopic, "@statusbar", nullptr, 0},
    {IDM_HELP_US_KEY_POSITIONS, showTopic, "@uskeys", nullptr, 0},
    {IDM_HELP_HIGH_CONTRAST, showTopic, "@contrast", nullptr, 0},
    {IDM_HELP_LARGE_TEXT, showTopic, "@largetext", nullptr, 0},
    {IDM_ABOUT, runDialog, "AboutDLG", ABOUTMSGPROC, 0},
};

// True means that a row was found, not that its action succeeded. For a dialog row the action
// returns only when the dialog has ended, so this call lasts as long.
bool dispatchCommand(Window* window, uint16_t id) {
    for (const CommandRow& row : COMMANDS) {
        if (row.id == id) {
            row.run(window, row);
            return true;
        }
    }
    return false;
}

// Searches the same table without running anything, so it is true for exactly the ids that
// dispatchCommand handles.
bool hasCommand(uint16_t id) {
    for (const CommandRow& row : COMMANDS) {
        if (row.id == id) return true;
    }
    return false;
}

// TRUE marks a message as handled, and FALSE leaves it to the default dialog handling.
int ABOUTMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        centreDialog(dialog);
        return TRUE;
    case WM_CLOSE:
        // Closing is turned into a Cancel command, so that the dialog ends in one place only.
        postMessage(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            // OK gives 1 and Cancel 0, though runDialog ignores the difference.
            endDialog(dialog, wParam == IDOK ? 1 : 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
