// A fresh temporary folder as the current directory for each file test,
// with no injected faults and no data folder; the old directory comes back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes bytes to a file under the current directory (or an absolute path).
    static void writeBytes(const std::string& path, const std::string& bytes);
    static std::string readBytes(const std::string& path);
    // The ordinary entries of the current directory, in directory order.
    static std::vector<std::string> entries();

    std::string folder;

private:
    std::string previous;
};
