// The shell's own entry points: the main window class and procedure, the
// creation and closing work of the main window, the command dispatch and
// the About dialog's procedure.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr const char* MAIN_CLASS_NAME = "KLAVIO";

int16_t registerMainClass();  // 0 on success, -1 on failure
int32_t WNDPROC(Window* window, uint16_t message, uint16_t wParam, LParam lParam);
void initMainWindow(Window* window);
void closeMainWindow(Window* window);
// The shared pens and brushes made again, for a change of the monochrome test.
void remakeDrawingObjects();
// Runs the command of the menu table; false when the id is not in it.
bool dispatchCommand(Window* window, uint16_t id);
bool hasCommand(uint16_t id);
int ABOUTMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
