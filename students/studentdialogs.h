// The New, Open, Tidy and Rename student dialogs.
#pragma once

#include "platform/platform.h"

int NEWMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int OPENMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int TIDYMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
int RENAMEMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
