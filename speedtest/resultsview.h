// The results display dialog.
#pragma once

#include "platform/platform.h"

int RESULTSMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
