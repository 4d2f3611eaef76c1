// Fuzzes the history tail reader and the history display: the input is the
// open student's file, read when the display opens, then painted and scrolled.
#include "resources/menuids.h"
#include "students/studentfile.h"
#include "students/studentmenus.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzprogram::startInput();
    fuzzprogram::writeFile("@@FUZZ01", data, size);
    if (openFile("@@FUZZ01", &StudentFileRef, OF_EXIST) == FILE_ERROR) return 0;
    studentOpen = 1;
    updateStudentMenus();
    fuzzprogram::runDialog("HistoryDLG", IDM_HISTORY_DISPLAY, [size](headless::DialogDriver& d) {
        d.scroll(SB_PAGEDOWN);
        d.scroll(SB_LINEDOWN);
        d.scroll(SB_THUMBPOSITION, static_cast<int>(size % 2000));
        d.scroll(SB_PAGEUP);
        d.pressEnter();
    });
    return 0;
}
