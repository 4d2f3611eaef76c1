// Fuzzes the student file loader and the Open list: the input is a history
// file beside a sound one; the Open dialog lists both and opens each entry,
// and the tutorial that opening starts builds its first screen.
#include "engine/practice.h"
#include "engine/states.h"
#include "resources/controlids.h"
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
            if (static_cast<int>(d.listEntries(ID_STUDENT_LIST).size()) > entry) d.selectEntry(ID_STUDENT_LIST, entry);
            d.click(IDOK);
            // A student opened: Continue in the Tutorial dialog that follows.
            if (!d.isOpen() && studentOpen)
                headless::onDialog("TutorialDLG", [](headless::DialogDriver& t) { t.click(IDOK); });
        });
        if (!studentOpen) continue;
        if (currentRecord.lesson < 0 || currentRecord.lesson > 7) fuzzprogram::fail("lesson out of range");
        if (DisplayState != STATE_LESSON || practiceText.lineCount != 1 || practiceLineLength(0) == 0)
            fuzzprogram::fail("the first screen is not one lesson sentence");
    }
    return 0;
}
