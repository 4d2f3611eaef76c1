// Fuzzes the student file loader and the Open list: the input is a history
// file beside a sound one; the Open dialog lists both and opens each entry.
#include "resources/menuids.h"
#include "students/studentfile.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzprogram::startInput();
    static const uint8_t SOUND[41] = {1, 0, 1, 0, 6, 0, 30, 0, 1, 0, 'A', 'n', 'n'};
    fuzzprogram::writeFile("@@SOUND1", SOUND, sizeof SOUND);
    fuzzprogram::writeFile("@@FUZZ01", data, size);
    for (int entry = 0; entry < 2; ++entry) {
        fuzzprogram::runDialog("OpenDLG", IDM_OPEN, [entry](headless::DialogDriver& d) {
            if (static_cast<int>(d.listEntries(101).size()) > entry) d.selectEntry(101, entry);
            d.click(IDOK);
        });
        if (studentOpen && (currentRecord.lesson < 0 || currentRecord.lesson > 7)) fuzzprogram::fail("lesson out of range");
    }
    return 0;
}
