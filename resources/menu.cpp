// The menu "KLAVIO", its accelerators (Ctrl+O, F2, F3) and the string table.
// The menu is a flat list: a pop-up's items follow it up to its END marker.
#include "resources/menuids.h"
#include "resources/resourcedata.h"

// Constant tables describe the menu, its accelerator keys and the strings, and the KLAVIO_ objects
// make them available to other code. Order alone expresses the nesting: popup opens a level, END
// closes the innermost open one, and what stands between belongs to it. An accelerator carries the
// same command id as its menu item, so key and item mean the same command.
constexpr MenuItemTemplate SEPARATOR = {nullptr, 0, MF_SEPARATOR};
// Every popup needs an END of its own; without it the entries that follow would slip one level too
// deep.
constexpr MenuItemTemplate END = {nullptr, 0, MF_END};

// The id is 0 because a pop-up opens a list and stands for no command.
constexpr MenuItemTemplate popup(const char* text) { return {text, 0, MF_POPUP}; }
// In the text, & marks the mnemonic letter and \t sets off the name of the shortcut key, which is
// display only; the key itself works through ACCEL_ENTRIES. The flags give the item's first state,
// 0 meaning enabled and unchecked.
constexpr MenuItemTemplate item(const char* text, uint16_t id, uint16_t flags = 0) { return {text, id, flags}; }

// Indentation is only for the reader, and the compiler does not check the nesting. Mnemonic
// letters differ within each pop-up: under Help, Options is marked at p because Overview has the
// O.
static const MenuItemTemplate MENU_ITEMS[] = {
    popup("&File"),
        item("&New...", IDM_NEW),
        item("&Open...\tCtrl+O", IDM_OPEN),
        item("&Tidy...", IDM_TIDY),
        item("&Class report...", IDM_CLASS_REPORT),
        SEPARATOR,
        item("&Exit", IDM_EXIT),
    END,
    popup("&Speed"),
        item("&Start test...", IDM_SPEED_TEST),
        SEPARATOR,
        item("&General", IDM_STYLE_GENERAL, MF_CHECKED),
        item("&Legal", IDM_STYLE_LEGAL),
        item("&Medical", IDM_STYLE_MEDICAL),
        item("&Techno", IDM_STYLE_TECHNO),
        item("&Custom", IDM_STYLE_CUSTOM),
        SEPARATOR,
        item("&Define custom...", IDM_DEFINE_CUSTOM),
        SEPARATOR,
        item("&Results display", IDM_RESULTS_DISPLAY),
        item("Results &Print", IDM_RESULTS_PRINT),
    END,
    popup("&Tutorial"),
        item("&Start tutorial...", IDM_START_TUTORIAL),
        SEPARATOR,
        item("&WPM threshold...", IDM_WPM_THRESHOLD),
        item("&Number of screens...", IDM_SCREEN_COUNT),
        item("&Lesson number...", IDM_LESSON_NUMBER),
        SEPARATOR,
        popup("&Finger placement"),
            item("&Home keys", IDM_FINGERS_HOME),
            item("&This lesson", IDM_FINGERS_LESSON, MF_GRAYED),
            item("&Any key", IDM_FINGERS_ANY),
        END,
        SEPARATOR,
        item("&History display", IDM_HISTORY_DISPLAY, MF_GRAYED),
        item("History &Print", IDM_HISTORY_PRINT, MF_GRAYED),
    END,
    popup("&Game"),
        item("&Start game...", IDM_START_GAME),
    END,
    popup("&Options"),
        item("&Beeper\tF2", IDM_BEEPER, MF_CHECKED),
        item("&Status bar\tF3", IDM_STATUS_BAR, MF_CHECKED),
        item("&US key positions", IDM_US_KEY_POSITIONS),
        item("&High contrast", IDM_HIGH_CONTRAST),
        popup("&Large text"),
            item("&Off", IDM_TEXT_SIZE_NORMAL),
            item("&150 %", IDM_TEXT_SIZE_150),
            item("&200 %", IDM_TEXT_SIZE_200),
        END,
    END,
    popup("&Help"),
        item("&Overview", IDM_HELP_OVERVIEW),
        popup("&Speed"),
            item("&Overview", IDM_HELP_SPEED),
            item("&Style", IDM_HELP_STYLE),
            item("&Results", IDM_HELP_RESULTS),
        END,
        popup("&Tutorial"),
            item("&Overview", IDM_HELP_TUTORIAL),
            item("&WPM threshold", IDM_HELP_WPM),
            item("&Number of screens", IDM_HELP_SCREENS),
            item("&Lesson number", IDM_HELP_LESSON),
            item("&History display", IDM_HELP_HISTORY),
        END,
        item("&Game", IDM_HELP_GAME),
        popup("O&ptions"),
            item("&Beeper", IDM_HELP_BEEPER),
            item("&Status bar", IDM_HELP_STATUS_BAR),
            item("&US key positions", IDM_HELP_US_KEY_POSITIONS),
            item("&High contrast", IDM_HELP_HIGH_CONTRAST),
            item("&Large text", IDM_HELP_LARGE_TEXT),
        END,
        SEPARATOR,
        item("&About...", IDM_ABOUT),
    END,
};

// Ctrl+O arrives as the character code 15; F2 and F3 as virtual keys.
static const AccelEntry ACCEL_ENTRIES[] = {
    {0, 15, IDM_OPEN},
    {ACCEL_VIRTKEY, VK_F2, IDM_BEEPER},
    {ACCEL_VIRTKEY, VK_F3, IDM_STATUS_BAR},
};

// The count takes in separators and END markers too: the Game pop-up with its single command makes
// three entries.
const MenuTemplate KLAVIO_MENU = {"KLAVIO", MENU_ITEMS, static_cast<int>(sizeof MENU_ITEMS / sizeof MENU_ITEMS[0])};

// The menu has the same name, which does not clash because findMenuTemplate and findAccelTemplate
// search separate tables.
const AccelTemplate KLAVIO_ACCELERATORS = {"KLAVIO", ACCEL_ENTRIES,
                                           static_cast<int>(sizeof ACCEL_ENTRIES / sizeof ACCEL_ENTRIES[0])};

// loadString finds these by id, so their order is free.
const StringEntry KLAVIO_STRINGS[] = {
    {STR_CLASS_REGISTRATION_FAILED, "Error registering window class"},
    {STR_WINDOW_CREATION_FAILED, "Window creation failed!"},
};
// The build stops if a string is added or removed here without changing KLAVIO_STRING_COUNT to
// match.
static_assert(sizeof KLAVIO_STRINGS / sizeof KLAVIO_STRINGS[0] == KLAVIO_STRING_COUNT);
