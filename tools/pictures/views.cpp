// The table of the README's pictures: one line per view. The class folder
// each session starts in holds the delivered texts, two students with some
// history (Ada and Grace) and a RESULTS log of a few tests.
#include "tools/pictures/views.h"

// Pairs each picture's file name and caption with the script that reaches its view. A script
// begins from a fresh start, so nothing carries over between rows: those that need an open student
// repeat the whole path from menu 1100. A number after practice stops the typing partway, so
// "practice 100" leaves the speed test on screen, while a bare practice types to the end and
// brings up the results. The IDs sit inside strings, where the compiler can't check them, so a
// renumbered menu or button must be changed here by hand. The select steps also depend on the
// order of the students in the starting folder.
const PictureView PICTURE_VIEWS[] = {
    {"opening", "The opening screen", ""},
    {"speed-dialog", "Speed > Start test", "menu 2050"},
    {"speed-test", "A speed test being typed, with the status bar", "menu 2050 | press 102 | practice 100"},
    {"speed-results", "The result of a speed test", "menu 2350 | menu 2050 | press 102 | practice"},
    {"results-display", "Speed > Results display: the RESULTS log", "menu 2550"},
    {"custom-editor", "Speed > Define custom: the Custom style's text", "menu 2450"},
    {"tutorial-dialog", "The Tutorial dialog, on opening a student", "menu 1100 | select 101 1 | press 1 | answer ok"},
    {"lesson", "A lesson screen being typed",
     "menu 1100 | select 101 1 | press 1 | answer ok | press 1 | practice | key Space | press 1 | practice 50"},
    {"screen-results", "The results of a screen", "menu 1100 | select 101 1 | press 1 | answer ok | press 1 | practice"},
    {"lesson-results", "The results of a lesson",
     "menu 1100 | select 101 1 | press 1 | answer ok | press 1 | practice | key Space | press 1 | practice | key Space"},
    {"threshold", "Tutorial > WPM threshold", "menu 3150"},
    {"screens", "Tutorial > Number of screens", "menu 3200"},
    {"lesson-number", "Tutorial > Lesson number", "menu 3250"},
    {"keyboard-home", "Tutorial > Finger placement > Home keys", "menu 3351"},
    {"keyboard-lesson", "Tutorial > Finger placement > This lesson",
     "menu 1100 | select 101 0 | press 1 | answer ok | press 2 | menu 3352"},
    {"keyboard-any", "Tutorial > Finger placement > Any key, after F was pressed", "menu 3353 | type F"},
    {"game-dialog", "Game > Start game: the skill level", "menu 4050"},
    {"game", "A game under way", "menu 4050 | press 1 | wait 3200"},
    {"new-student", "File > New: a student joins the class", "menu 1050 | type Alan"},
    {"open-student", "File > Open: the class", "menu 1100"},
    {"tidy", "File > Tidy: rename or delete a student", "menu 1150"},
    {"class-report", "File > Class report: the class at a glance", "menu 1300"},
    {"rename", "File > Tidy > Rename", "menu 1150 | select 101 1 | press 102 | type Amazing Grace"},
    {"history", "Tutorial > History display of an open student",
     "menu 1100 | select 101 0 | press 1 | answer ok | press 2 | menu 3450"},
    {"help", "Help > Overview", "menu 6050"},
    {"about", "Help > About", "menu 6400"},
};
// Derived from the table, so a new row needs no second edit: 26 rows of equal size divide to 26.
// It has to be computed here, because the header declares the array without a bound and sizeof
// can't be applied to it elsewhere.
const int PICTURE_VIEW_COUNT = static_cast<int>(sizeof PICTURE_VIEWS / sizeof PICTURE_VIEWS[0]);
