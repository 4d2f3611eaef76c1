// Fuzzes the custom editor's load and save: the input is custom.kvx, opened
// and saved with no edit, twice. The first save may change line ends and
// break long lines; the second must then give the same bytes back.
#include "resources/menuids.h"
#include "speedtest/customtext.h"
#include "tests/fuzz/fuzz_program.h"

static void openAndSave() {
    fuzzprogram::runDialog("CustomDLG", IDM_DEFINE_CUSTOM, [](headless::DialogDriver& d) { d.click(IDOK); });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzprogram::startInput();
    fuzzprogram::writeFile(CUSTOM_FILE, data, size);
    openAndSave();
    std::string first = fuzzprogram::readFile(CUSTOM_FILE);
    if (first.size() >= CUSTOM_BUFFER_SIZE) fuzzprogram::fail("saved more than the editor holds");
    openAndSave();
    if (fuzzprogram::readFile(CUSTOM_FILE) != first) fuzzprogram::fail("a save with no edit changed the text");
    return 0;
}
