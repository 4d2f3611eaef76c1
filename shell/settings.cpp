// The one reader and writer of klavio.conf. A setting is one row of the table
// below: its key in the file, the Options item whose check mark it is, and
// what to do when it changes. The file is read with a bound and rewritten
// as a whole: a new file, flushed, then renamed over the old one.
#include "shell/settings.h"

#include <cstdio>
#include <cstring>

#include "engine/context.h"
#include "resources/menuids.h"
#include "shell/keypositions.h"

struct SettingRow {
    const char* key;
    uint16_t menuId;
    void (*apply)(Window* window, bool on);  // null: the check mark is all
};

static const SettingRow SETTINGS[] = {
    {"us-key-positions", IDM_US_KEY_POSITIONS, applyUsKeyPositions},
};

// A settings file is a few short lines; anything past these is not ours.
constexpr int SETTINGS_LINE_SIZE = 128;
constexpr int SETTINGS_MAX_LINES = 100;

static bool settingsPath(char* path, const char* leaf) {
    const char* folder = settingsFolder();
    if (folder[0] == '\0') return false;
    int written = std::snprintf(path, FILE_PATH_SIZE, "%s/%s", folder, leaf);
    return written > 0 && written < FILE_PATH_SIZE;
}

static const SettingRow* findSetting(uint16_t id) {
    for (const SettingRow& row : SETTINGS)
        if (row.menuId == id) return &row;
    return nullptr;
}

bool isSettingCommand(uint16_t id) { return findSetting(id) != nullptr; }

static void setSetting(Window* window, const SettingRow& row, bool on) {
    checkMenuItem(getMenu(window), row.menuId, on ? MF_CHECKED : MF_UNCHECKED);
    if (row.apply != nullptr) row.apply(window, on);
}

static bool isSettingOn(Window* window, const SettingRow& row) {
    int32_t state = getMenuState(getMenu(window), row.menuId, MF_BYCOMMAND);
    return state != MENU_ITEM_MISSING && (state & MF_CHECKED) != 0;
}

// "key=1" or "key=0"; a line of any other form changes nothing.
static void takeSettingLine(Window* window, char* line) {
    line[std::strcspn(line, "\r\n")] = '\0';
    char* equals = std::strchr(line, '=');
    if (equals == nullptr) return;
    *equals = '\0';
    const char* value = equals + 1;
    if (std::strcmp(value, "1") != 0 && std::strcmp(value, "0") != 0) return;
    for (const SettingRow& row : SETTINGS)
        if (std::strcmp(row.key, line) == 0) setSetting(window, row, value[0] == '1');
}

void loadSettings(Window* window) {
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
        if (wholeLine && ends) takeSettingLine(window, line);
        wholeLine = ends;
    }
    closeTextFile(file);
}

static int formatSettings(Window* window, char* text, int size) {
    int length = 0;
    for (const SettingRow& row : SETTINGS) {
        int written = std::snprintf(text + length, static_cast<size_t>(size - length), "%s=%d\n", row.key,
                                    isSettingOn(window, row) ? 1 : 0);
        if (written < 0 || written >= size - length) return -1;
        length += written;
    }
    return length;
}

static bool writeSettingsFile(Window* window, const char* path) {
    char text[SETTINGS_LINE_SIZE * (sizeof SETTINGS / sizeof SETTINGS[0])];
    int length = formatSettings(window, text, sizeof text);
    char newPath[FILE_PATH_SIZE];
    if (length < 0 || !settingsPath(newPath, "klavio-XXXXXX") || !createFolders(settingsFolder())) return false;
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

void toggleSetting(Window* window, uint16_t id) {
    const SettingRow* row = findSetting(id);
    if (row == nullptr) return;
    setSetting(window, *row, !isSettingOn(window, *row));
    saveSettings(window);
}
