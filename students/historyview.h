// The history display dialog.
#pragma once

#include "platform/platform.h"

int HISTORYMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
