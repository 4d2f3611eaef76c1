// Klavio handed to the headless machine as the program it runs: its entry
// point and its resources. The tests' fixture and the benchmarks give it the
// same way; the backend itself names nothing of the program.
#pragma once

#include "platform/headless/harness.h"

namespace klaviotest {

inline void useKlavio() { headless::setProgram(klavioMain, &KLAVIO_RESOURCES); }

}  // namespace klaviotest
