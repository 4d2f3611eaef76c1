// Fuzzes the style text loader: the input is General.kvx, loaded by a real
// test, which is then typed a little and left with Esc.
#include "engine/practice.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzprogram::startInput();
    fuzzprogram::writeFile("General.kvx", data, size);
    fuzzprogram::runDialog("SpeedDLG", IDM_SPEED_TEST, [](headless::DialogDriver& d) { d.click(ID_REAL_TEST); });
    if (practiceText.lineCount < 0 || practiceText.lineCount > MAX_PRACTICE_LINES) fuzzprogram::fail("line count");
    for (int i = 0; i < practiceText.lineCount; ++i)
        if (std::strlen(practiceText.lines[i]) > 79) fuzzprogram::fail("practice line over 79 characters");
    headless::typeText(practiceText.lineCount > 0 ? practiceText.lines[0] : "x");
    headless::typeChar(27);
    return 0;
}
