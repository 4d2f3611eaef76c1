// Speed test runs: the style choice, the Speed Test dialog, the warm-up and
// real tests, the result message and the RESULTS log.
#pragma once

#include "platform/platform.h"

void selectStyle(uint16_t id);
const char* checkedStyleName();
int SPEEDMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
void reportSpeedTest(const char* styleName);
