// The machine fixture's set-up and the file and message-box helpers.
#include "tests/support/machine_test.h"

#include <filesystem>
#include <fstream>
#include <iterator>

// Each test starts from a reset headless machine whose failures count as its own; the helpers
// below work on files in the current folder and on the recorded message boxes. The handler goes in
// before the reset, so a failure reported while resetting already reaches GoogleTest.
void MachineTest::SetUp() {
    headless::setFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    headless::reset();
}

namespace klaviotest {

void copyDataFile(const std::string& name) {
    // With an error code the copy reports failure here instead of throwing. The assertion below
    // leaves only this helper, so the calling test goes on.
    std::error_code error;
    std::filesystem::copy_file(std::string(KLAVIO_SOURCE_DIR) + "/data/" + name, name,
                               std::filesystem::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << "cannot copy data/" << name << ": " << error.message();
}

std::string readFileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& name) { return std::filesystem::is_regular_file(name); }

void writeFileBytes(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << name;
}

std::vector<std::string> messageBoxTexts() {
    std::vector<std::string> texts;
    for (const headless::MessageBoxRecord& box : headless::messageBoxes()) texts.push_back(box.text);
    return texts;
}

}  // namespace klaviotest
