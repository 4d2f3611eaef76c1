// Speed test runs: the five styles as a radio group of Speed menu items, the
// Speed Test dialog, and starting a warm-up or a real test of the checked
// style. The texts are loaded by styletext.h; results go to resultslog.h.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "speedtest/resultslog.h"
#include "speedtest/styletext.h"

constexpr int STYLE_COUNT = 5;
constexpr int STYLE_NAME_SIZE = 80;

// Speed Test dialog controls.

// Checks the style item with this command and clears the other four.
void selectStyle(uint16_t id);
// The checked style's menu text without its ampersand ("Legal").
const char* checkedStyleName();
int SPEEDMSGPROC(Window* dialog, uint16_t message, uint16_t wParam, LParam lParam);
void startWarmUp();
void startRealTest(const char* styleName);
const char* runningTestStyle();  // the style the last real test was started with
// Neither style name known yet.
void resetSpeedTest();
