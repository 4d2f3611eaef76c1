// The program's settings file: the Options that are kept for the user (not
// for a student) across restarts, as key=value lines in klavio.conf in the
// settings folder. Each setting is the check mark of its Options item.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr const char* SETTINGS_FILE = "klavio.conf";

// Sets the check marks from the settings file, before anything is drawn, so
// that the window starts as they say. A setting the file lacks (or a missing
// or unreadable file) is off, or as the desktop asks where it follows it.
void loadSettings(Window* window);
// Forgets which settings the user has chosen.
void resetSettings();
// Writes every setting to the file; warns and returns false when it cannot.
bool saveSettings(Window* window);
// The command of a kept Options item: its check mark turns over, takes
// effect and is written to the file.
void toggleSetting(Window* window, uint16_t id);
bool isSettingCommand(uint16_t id);
