// Fuzzes the help topic reader: the first byte says how long the key is,
// the key follows, and the rest of the input is klavio.hlp.
#include "helpprint/help.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzprogram::startInput();
    size_t keyLength = size > 0 ? data[0] % 16 : 0;
    if (keyLength + 1 > size) keyLength = size > 0 ? size - 1 : 0;
    std::string key(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), keyLength);
    size_t skip = size > 0 ? 1 + keyLength : 0;
    fuzzprogram::writeFile("klavio.hlp", data + skip, size - skip);
    showHelpTopic(nullptr, key.c_str());
    for (const headless::MessageBoxRecord& box : headless::messageBoxes())
        if (box.text.size() >= HELP_BUFFER_SIZE) fuzzprogram::fail("help text past its buffer");
    return 0;
}
