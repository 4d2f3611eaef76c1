// What every fuzz target shares: the whole program started once on the
// headless backend with every message box answered by its first button and
// nothing the harness notices counted as a failure (the sanitizers and the
// targets' own checks are the judges), and a folder emptied for each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/headless/harness.h"

namespace fuzzprogram {

// Starts the program the first time; later calls only empty the folder,
// clear what earlier inputs left (message boxes, draw records) and put
// the program back at rest.
void startInput();
void writeFile(const char* name, const uint8_t* data, size_t size);
std::string readFile(const char* name);
// Runs script on the dialog that command opens; a dialog left open is closed.
void runDialog(const char* dialog, uint16_t command, std::function<void(headless::DialogDriver&)> script);
// Stops the fuzzer with a crash that it records, when a property fails.
[[noreturn]] void fail(const char* what);

}  // namespace fuzzprogram
