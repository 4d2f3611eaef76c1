// The program's settings file: the Options that are kept for the user (not
// for a student) across restarts, as key=value lines in klavio.conf in the
// settings folder. Each setting is the check mark of its Options item.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr const char* SETTINGS_FILE = "klavio.conf";

// Sets the check marks (and what goes with them) from the settings file; a
// missing or unreadable file leaves every setting off.
void loadSettings(Window* window);
// Writes every setting to the file; warns and returns false when it cannot.
bool saveSettings(Window* window);
// The command of a kept Options item: its check mark turns over, takes
// effect and is written to the file.
void toggleSetting(Window* window, uint16_t id);
bool isSettingCommand(uint16_t id);
