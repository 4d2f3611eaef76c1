// The one reader and writer of klavio.conf. A setting is one row of the table
// below: its key in the file, the Options item whose check mark it is (or the
// items of which one is checked), and what to do when it changes. The file is
// read with a bound and rewritten as a whole: a new file, flushed, then
// renamed over the old one. A setting the user has never chosen stays out of
// the file, so that it keeps following its default (or the desktop).
#include "shell/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/context.h"
#include "engine/states.h"
#include "resources/menuids.h"
#include "shell/keypositions.h"
#include "shell/winproc.h"

struct SettingChoice {
    const char* value;  // as written in the file
    uint16_t menuId;
};

struct SettingRow {
    const char* key;
    uint16_t menuId;               // an on/off setting: the item whose check mark it is
    const SettingChoice* choices;  // or a choice: one of these items is checked, the first at start
    int choiceCount;
    void (*apply)(Window* window, bool on);  // on/off: its effect, each time it is set (at start too)
    void (*changed)(Window* window);         // after the user has changed it
    bool (*followed)();                      // on/off: what holds until the user chooses; null: off
};

static const SettingChoice TEXT_SIZES[] = {
    {"100", IDM_TEXT_SIZE_NORMAL},
    {"150", IDM_TEXT_SIZE_150},
    {"200", IDM_TEXT_SIZE_200},
};

static void remakeColours(Window*) {
    remakeDrawingObjects();
    invalidateAll();
}

// The Qt windows take their scale when the program starts.
static void sayTextSizeWaitsForRestart(Window* window) {
    messageBox(window, "Klavio shows its text at the new size the next time it starts.", "Large text",
               MB_OK | MB_ICONINFORMATION);
}

static const SettingRow SETTINGS[] = {
    {"us-key-positions", IDM_US_KEY_POSITIONS, nullptr, 0, applyUsKeyPositions, nullptr, nullptr},
    // The drawing objects are made after the settings are read at start.
    {"high-contrast", IDM_HIGH_CONTRAST, nullptr, 0, setHighContrast, remakeColours, isDesktopHighContrast},
    {"large-text", 0, TEXT_SIZES, 3, nullptr, sayTextSizeWaitsForRestart, nullptr},
};
constexpr int SETTING_COUNT = sizeof SETTINGS / sizeof SETTINGS[0];

// Which settings the user has chosen (in this run or in the file).
static bool settingChosen[SETTING_COUNT];

void resetSettings() {
    for (bool& chosen : settingChosen) chosen = false;
}

// The new file a save writes before it takes the settings file's name.
constexpr const char* SETTINGS_NEW_TEMPLATE = "klavio-XXXXXX";

// A settings file is a few short lines; anything past these is not ours.
constexpr int SETTINGS_LINE_SIZE = 128;
constexpr int SETTINGS_MAX_LINES = 100;

static bool settingsPath(char* path, const char* leaf) {
    const char* folder = settingsFolder();
    if (folder[0] == '\0') return false;
    int written = std::snprintf(path, FILE_PATH_SIZE, "%s/%s", folder, leaf);
    return written > 0 && written < FILE_PATH_SIZE;
}

static int findSetting(uint16_t id) {
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (SETTINGS[i].menuId == id && id != 0) return i;
        for (int c = 0; c < SETTINGS[i].choiceCount; ++c)
            if (SETTINGS[i].choices[c].menuId == id) return i;
    }
    return -1;
}

bool isSettingCommand(uint16_t id) { return findSetting(id) >= 0; }

static bool isItemChecked(Window* window, uint16_t id) {
    int32_t state = getMenuState(getMenu(window), id, MF_BYCOMMAND);
    return state != MENU_ITEM_MISSING && (state & MF_CHECKED) != 0;
}

static void checkItem(Window* window, uint16_t id, bool on) {
    checkMenuItem(getMenu(window), id, on ? MF_CHECKED : MF_UNCHECKED);
}

// A setting's value: 0 or 1 for an on/off one, the index of the checked item
// for a choice (0 when none is).
static int settingValue(Window* window, const SettingRow& row) {
    if (row.choices == nullptr) return isItemChecked(window, row.menuId) ? 1 : 0;
    for (int c = 0; c < row.choiceCount; ++c)
        if (isItemChecked(window, row.choices[c].menuId)) return c;
    return 0;
}

static void setSetting(Window* window, const SettingRow& row, int value) {
    if (row.choices == nullptr) {
        checkItem(window, row.menuId, value != 0);
        if (row.apply != nullptr) row.apply(window, value != 0);
    } else {
        for (int c = 0; c < row.choiceCount; ++c) checkItem(window, row.choices[c].menuId, c == value);
    }
}

// The value a line gives, or -1 when it is no value of this row.
static int parseValue(const SettingRow& row, const char* text) {
    if (row.choices == nullptr) {
        if (std::strcmp(text, "1") == 0) return 1;
        if (std::strcmp(text, "0") == 0) return 0;
        return -1;
    }
    for (int c = 0; c < row.choiceCount; ++c)
        if (std::strcmp(text, row.choices[c].value) == 0) return c;
    return -1;
}

// "key=value"; a line of any other form changes nothing.
static void takeSettingLine(char* line, int* values, bool* chosen) {
    line[std::strcspn(line, "\r\n")] = '\0';
    char* equals = std::strchr(line, '=');
    if (equals == nullptr) return;
    *equals = '\0';
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (std::strcmp(SETTINGS[i].key, line) != 0) continue;
        int value = parseValue(SETTINGS[i], equals + 1);
        if (value < 0) continue;
        values[i] = value;
        chosen[i] = true;
    }
}

// What the file holds: each setting's value and whether the file names it.
static void readSettingsFile(int* values, bool* chosen) {
    for (int i = 0; i < SETTING_COUNT; ++i) {
        values[i] = 0;
        chosen[i] = false;
    }
    char path[FILE_PATH_SIZE];
    if (!settingsPath(path, SETTINGS_FILE)) return;
    TextFile* file = openTextFile(path);
    if (file == nullptr) return;
    char line[SETTINGS_LINE_SIZE];
    bool wholeLine = true;  // the line read starts a line of the file
    for (int lines = 0; lines < SETTINGS_MAX_LINES && readTextLine(file, line, sizeof line) != nullptr; ++lines) {
        // A line ends at its line end, or at the end of the file short of the buffer.
        bool ends = std::strchr(line, '\n') != nullptr || std::strlen(line) < sizeof line - 1;
        // A line too long for the buffer is no setting of ours: all of it goes.
        if (wholeLine && ends) takeSettingLine(line, values, chosen);
        wholeLine = ends;
    }
    closeTextFile(file);
}

void loadSettings(Window* window) {
    int values[SETTING_COUNT];
    readSettingsFile(values, settingChosen);
    for (int i = 0; i < SETTING_COUNT; ++i) {
        const SettingRow& row = SETTINGS[i];
        if (!settingChosen[i] && row.followed != nullptr) values[i] = row.followed() ? 1 : 0;
        setSetting(window, row, values[i]);
    }
}

int klavioTextScale() {
    int values[SETTING_COUNT];
    bool chosen[SETTING_COUNT];
    readSettingsFile(values, chosen);
    for (int i = 0; i < SETTING_COUNT; ++i)
        if (SETTINGS[i].choices == TEXT_SIZES) return std::atoi(TEXT_SIZES[values[i]].value);
    return 100;
}

static int formatSettings(Window* window, char* text, int size) {
    int length = 0;
    text[0] = '\0';
    for (int i = 0; i < SETTING_COUNT; ++i) {
        if (!settingChosen[i]) continue;
        const SettingRow& row = SETTINGS[i];
        int value = settingValue(window, row);
        const char* shown = row.choices != nullptr ? row.choices[value].value : value != 0 ? "1" : "0";
        int written = std::snprintf(text + length, static_cast<size_t>(size - length), "%s=%s\n", row.key, shown);
        if (written < 0 || written >= size - length) return -1;
        length += written;
    }
    return length;
}

static bool writeSettingsFile(Window* window, const char* path) {
    char text[SETTINGS_LINE_SIZE * SETTING_COUNT];
    int length = formatSettings(window, text, sizeof text);
    char newPath[FILE_PATH_SIZE];
    if (length < 0 || !settingsPath(newPath, SETTINGS_NEW_TEMPLATE) || !createFolders(settingsFolder())) return false;
    // What saves cut short left here before; one another copy is making now is too young to go.
    removeLeftovers(newPath, false);
    FileHandle file = createNewFile(newPath, nullptr);
    if (file == FILE_ERROR) return false;
    bool written = writeFile(file, text, static_cast<uint32_t>(length)) == length && flushFile(file);
    written = closeFile(file) == 0 && written;
    if (written && replaceFile(newPath, path)) return true;
    deleteFile(newPath);
    return false;
}

bool saveSettings(Window* window) {
    char path[FILE_PATH_SIZE];
    if (!settingsPath(path, SETTINGS_FILE)) return true;  // nowhere to keep them: nothing to say
    if (writeSettingsFile(window, path)) return true;
    char text[FILE_PATH_SIZE + 40];
    std::snprintf(text, sizeof text, "Error writing to file %s", path);
    warn(window, text);
    return false;
}

// An on/off item turns over; a choice's item becomes the one checked.
void toggleSetting(Window* window, uint16_t id) {
    int index = findSetting(id);
    if (index < 0) return;
    const SettingRow& row = SETTINGS[index];
    int value = 0;
    if (row.choices == nullptr) {
        value = settingValue(window, row) != 0 ? 0 : 1;
    } else {
        while (row.choices[value].menuId != id) ++value;
    }
    settingChosen[index] = true;
    bool changed = settingValue(window, row) != value;
    setSetting(window, row, value);
    if (changed && row.changed != nullptr) row.changed(window);
    saveSettings(window);
}
