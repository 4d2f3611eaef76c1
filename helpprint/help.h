// Help topics read from the help text file and shown in a message box.
#pragma once

#include "platform/platform.h"

void showHelpTopic(Window* owner, const char* key);
