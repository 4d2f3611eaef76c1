// Fuzzes the profile reader: the input is the profile. Whatever it holds,
// the device entry read is the rest of one whole line of it, never the tail
// of a long line nor anything past a zero byte.
#include <string>

#include "platform/crt.h"
#include "platform/profile.h"
#include "tests/fuzz/fuzz_program.h"

namespace {

std::string trimmed(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return "";
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

// True when some line of text is "device = <value...>" as a whole line.
bool isTheRestOfALine(const std::string& text, const std::string& value) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t equals = line.find('=');
        if (equals != std::string::npos && line.find('\0') == std::string::npos &&
            compareNoCase(trimmed(line.substr(0, equals)).c_str(), "device") == 0) {
            std::string rest = trimmed(line.substr(equals + 1));
            if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
            if (rest.compare(0, value.size(), value) == 0) return true;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzprogram::startInput();
    fuzzprogram::writeFile("win.ini", data, size);
    char value[80];
    if (!readProfileValue("win.ini", "windows", "device", value, sizeof value)) return 0;
    // Byte 26 ends a text file.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find('\x1a'));
    if (!isTheRestOfALine(text, value)) fuzzprogram::fail("the entry read is not the rest of a whole line");
    return 0;
}
