// Fuzzes the RESULTS reader and the results display: the input is the log,
// counted when the display opens, then painted and scrolled through.
#include "resources/menuids.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzprogram::startInput();
    fuzzprogram::writeFile("RESULTS", data, size);
    fuzzprogram::runDialog("ResultsDLG", IDM_RESULTS_DISPLAY, [size](headless::DialogDriver& d) {
        d.scroll(SB_PAGEDOWN);
        d.scroll(SB_THUMBPOSITION, static_cast<int>(size / 80));
        d.scroll(SB_LINEUP);
        d.scroll(SB_PAGEUP);
        d.pressEscape();
    });
    return 0;
}
