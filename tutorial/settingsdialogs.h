// The tutorial's settings dialogs: the words-per-minute threshold, the
// screens per lesson and the current lesson, each a group of radio buttons
// over a table of values. A change takes effect at once.
#pragma once

#include <cstdint>

#include "platform/platform.h"

int THRESHMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int SCREENSMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int LESSONMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
