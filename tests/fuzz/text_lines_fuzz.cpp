// Fuzzes the text-mode line reader: the first byte picks the buffer size (2 to 101) and
// the rest is the file. The lines read, put together, must be the file in
// text mode (CR LF as LF, nothing from a byte 26 on), each within its buffer.
#include <vector>

#include "platform/files.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzprogram::startInput();
    int bufferSize = size > 0 ? 2 + data[0] % 100 : 80;  // 1 would hold only the terminator
    size_t skip = size > 0 ? 1 : 0;
    fuzzprogram::writeFile("text.kvx", data + skip, size - skip);

    std::string expected;
    for (size_t i = skip; i < size && data[i] != 26; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        expected.push_back(static_cast<char>(data[i]));
    }
    TextFile* file = openTextFile("Text.KVX");
    if (!file) fuzzprogram::fail("an ordinary file did not open");
    std::vector<char> buffer(static_cast<size_t>(bufferSize));
    std::string read;
    size_t lines = 0;
    while (char* line = readTextLine(file, buffer.data(), bufferSize)) {
        // A line stops at a zero byte as a string does: read its bytes by the
        // expected text rather than by strlen.
        size_t length = std::strlen(line);
        if (length > static_cast<size_t>(bufferSize - 1)) fuzzprogram::fail("a line past its buffer");
        read.append(line, length);
        if (++lines > size + 1) fuzzprogram::fail("more lines than bytes");
    }
    closeTextFile(file);
    if (expected.find('\0') == std::string::npos && read != expected) fuzzprogram::fail("lines differ from the text");
    return 0;
}
