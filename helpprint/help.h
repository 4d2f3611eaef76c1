// Help topics: each Help menu item and each dialog's Help button shows one
// topic of the plain-text help file in a message box.
#pragma once

#include "platform/platform.h"

constexpr int HELP_BUFFER_SIZE = 2048;  // a topic's text: 2,047 characters and a terminator
constexpr const char HELP_FILE_NAME[] = "klavio.hlp";

// Shows the topic whose line holds key (such as "@speed"), owned by owner,
// or reports why it cannot. The file is read afresh for every request.
void showHelpTopic(Window* owner, const char* key);
