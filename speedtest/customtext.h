// The Custom style text editor dialog.
#pragma once

#include "platform/platform.h"

int CUSTOMMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
