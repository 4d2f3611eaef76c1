// The Custom style text editor: custom.kvx shown in a word-wrapping edit
// control and saved with every wrapped line made a real line.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr const char* CUSTOM_FILE = "custom.kvx";
// The new text is written first to a new file of this name, its six X made
// unique, and replaces custom.kvx only once it is written whole and flushed.
constexpr char CUSTOM_NEW_TEMPLATE[] = "custom.XXXXXX";
constexpr uint32_t CUSTOM_BUFFER_SIZE = 10000;


// No edit buffer held; one still held belonged to a machine now gone.
void resetCustomText();
int CUSTOMMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
// Shows the file's text (at most size - 1 bytes, every line end as CR LF)
// in the edit control, and says so when the file holds more.
void loadCustomText(Window* dialog, char* buffer, uint32_t size);
// Writes the edit control's text to the file; false when nothing was saved.
bool saveCustomText(Window* dialog, char* buffer, uint32_t size);
// The two passes of a save: one space right before each soft break (CR CR
// LF) goes, then each soft break becomes CR LF. Returns the new length.
uint32_t unwrapSoftBreaks(char* text, uint32_t length);
