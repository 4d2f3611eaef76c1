// The keystroke router: acts on each typed character according to the
// display state.
#pragma once

#include <cstdint>

#include "platform/platform.h"

void routeKeystroke(Window* window, Dc* dc, int8_t ch);
