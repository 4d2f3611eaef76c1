// Command identifiers of the menu "KLAVIO" and the ids of the string table,
// shared by the resources that define them and the shell that dispatches them.
// The first digit is the menu; items are 50 apart, nested pop-ups count on by one.
// The dialogs' control ids stand beside them in controlids.h.
#pragma once

#include <cstdint>

enum : uint16_t {
    IDM_NEW = 1050,
    IDM_OPEN = 1100,
    IDM_TIDY = 1150,
    IDM_CLASS_REPORT = 1300,  // added to the File menu (after the specified ids): every student of the folder
    IDM_EXIT = 1250,

    IDM_SPEED_TEST = 2050,
    IDM_STYLE_GENERAL = 2150,
    IDM_STYLE_LEGAL = 2200,
    IDM_STYLE_MEDICAL = 2250,
    IDM_STYLE_TECHNO = 2300,
    IDM_STYLE_CUSTOM = 2350,
    IDM_DEFINE_CUSTOM = 2450,
    IDM_RESULTS_DISPLAY = 2550,
    IDM_RESULTS_PRINT = 2600,

    IDM_START_TUTORIAL = 3050,
    IDM_WPM_THRESHOLD = 3150,
    IDM_SCREEN_COUNT = 3200,
    IDM_LESSON_NUMBER = 3250,
    IDM_FINGERS_HOME = 3351,
    IDM_FINGERS_LESSON = 3352,
    IDM_FINGERS_ANY = 3353,
    IDM_HISTORY_DISPLAY = 3450,
    IDM_HISTORY_PRINT = 3500,

    IDM_START_GAME = 4050,

    IDM_BEEPER = 5050,
    IDM_STATUS_BAR = 5100,
    IDM_US_KEY_POSITIONS = 5150,
    IDM_HIGH_CONTRAST = 5200,
    IDM_TEXT_SIZE_NORMAL = 5251,
    IDM_TEXT_SIZE_150 = 5252,
    IDM_TEXT_SIZE_200 = 5253,

    IDM_HELP_OVERVIEW = 6050,
    IDM_HELP_SPEED = 6101,
    IDM_HELP_STYLE = 6102,
    IDM_HELP_RESULTS = 6103,
    IDM_HELP_TUTORIAL = 6151,
    IDM_HELP_WPM = 6152,
    IDM_HELP_SCREENS = 6153,
    IDM_HELP_LESSON = 6154,
    IDM_HELP_HISTORY = 6155,
    IDM_HELP_GAME = 6200,
    IDM_HELP_BEEPER = 6251,
    IDM_HELP_STATUS_BAR = 6252,
    IDM_HELP_US_KEY_POSITIONS = 6253,
    IDM_HELP_HIGH_CONTRAST = 6254,
    IDM_HELP_LARGE_TEXT = 6255,
    IDM_ABOUT = 6400,
};

enum : uint16_t {
    STR_CLASS_REGISTRATION_FAILED = 1,
    STR_WINDOW_CREATION_FAILED = 2,
};
