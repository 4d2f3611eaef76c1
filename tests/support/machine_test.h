// The fixture of the tests that run on the headless machine: a fresh machine
// per test with its failures reported to GoogleTest, and small helpers for
// the data files and the message boxes. It needs nothing of the program, so
// the backend's own tests use it as they are; the program's tests build on it
// (klavio_test.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/harness.h"

class MachineTest : public ::testing::Test {
protected:
    void SetUp() override;
};

namespace klaviotest {

// Copies a delivered data file (data/<name>) into the current folder.
void copyDataFile(const std::string& name);
// The bytes of a file in the current folder; empty when it cannot be read.
std::string readFileBytes(const std::string& name);
bool fileExists(const std::string& name);
void writeFileBytes(const std::string& name, const std::string& bytes);
// The texts of the message boxes shown so far, in order.
std::vector<std::string> messageBoxTexts();

}  // namespace klaviotest
