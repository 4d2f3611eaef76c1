// The table of the README's pictures: one line per view. The class folder
// each session starts in holds the delivered texts, two students with some
// history (Ada and Grace) and a RESULTS log of a few tests.
#include "tools/pictures/views.h"

const PictureView PICTURE_VIEWS[] = {
    {"opening", "The opening screen", ""},
    {"speed-test", "A speed test being typed", "menu 2050 | press 102 | type The first typewriter to sell well went"},
    {"speed-results", "The result of a speed test", "menu 2350 | menu 2050 | press 102 | type Practice makes perfect."},
    {"speed-dialog", "Speed > Speed Test", "menu 2050"},
    {"results-display", "Speed > Results Display: the RESULTS log", "menu 2550"},
    {"custom-editor", "Speed > Define Custom: the Custom style's text", "menu 2450"},
    {"new-student", "File > New: a student joins the class", "menu 1050 | type Alan"},
    {"open-student", "File > Open: the class", "menu 1100"},
    {"tidy", "File > Tidy: history files to delete", "menu 1150"},
    {"history", "Tutorial > History Display of an open student", "menu 1100 | select 101 0 | press 1 | menu 3450"},
    {"help", "Help > Overview", "menu 6050"},
    {"about", "Help > About Klavio", "menu 6400"},
};
const int PICTURE_VIEW_COUNT = static_cast<int>(sizeof PICTURE_VIEWS / sizeof PICTURE_VIEWS[0]);
