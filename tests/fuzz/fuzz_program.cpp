// The shared start of the fuzz targets: one program for the whole run.
#include "tests/fuzz/fuzz_program.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/states.h"
#include "students/studentfile.h"
#include "tests/support/klavio_program.h"

namespace fuzzprogram {

// The program starts on the first call only. Later calls bring it back to a common start by
// emptying the folder, clearing the harness's records, resetting the student file and going idle,
// so that one input does not affect the next.
void startInput() {
    static bool started = false;
    if (!started) {
        started = true;
        headless::setFailureHandler([](const std::string&) {});
        headless::reset();
        klaviotest::useKlavio();
        if (!headless::startProgram()) fail("the program did not start");
        headless::pump();
    }
    // Only ever the harness's own folder is emptied.
    std::error_code error;
    // fail aborts, so the deletion below is not reached from another folder. If the current path
    // cannot be read it comes back empty and does not match.
    if (std::filesystem::current_path(error) != std::filesystem::path(headless::currentFolder())) fail("not in the harness's folder");
    for (const auto& entry : std::filesystem::directory_iterator(".", error))
        std::filesystem::remove_all(entry.path(), error);
    headless::clearMessageBoxes();
    headless::clearDrawOps();
    headless::clearFaults();
    resetStudentFile();
    enterIdle();
}

void writeFile(const char* name, const uint8_t* data, size_t size) {
    // Binary mode keeps the input's bytes unchanged. The stream closes on return, so the program
    // then finds the complete file.
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string readFile(const char* name) {
    // A missing file reads as an empty string, just like an empty one.
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void runDialog(const char* dialog, uint16_t command, std::function<void(headless::DialogDriver&)> script) {
    // The handler must be set before the command opens the dialog. Esc and then Cancel close one
    // that the script left open.
    headless::onDialog(dialog, [script](headless::DialogDriver& d) {
        script(d);
        if (d.isOpen()) d.pressEscape();
        if (d.isOpen()) d.click(IDCANCEL);
    });
    headless::chooseCommand(command);
}

void fail(const char* what) {
    std::fprintf(stderr, "property failed: %s\n", what);
    // Aborting makes the fuzzer record the current input as a failure.
    std::abort();
}

}  // namespace fuzzprogram
