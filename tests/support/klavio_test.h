// The fixture every test of the program uses: a fresh headless machine per
// test with its failures reported to GoogleTest, and small helpers for the
// data files and the message boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/harness.h"

class KlavioTest : public ::testing::Test {
protected:
    void SetUp() override;
};

// The whole program started, its main window shown and the messages of its
// start (the first paint among them) handled.
class ProgramTest : public KlavioTest {
protected:
    void SetUp() override;
    Window* window = nullptr;
    bool monochrome = false;  // started on a display whose grey text colour is 0
};

class MonochromeProgramTest : public ProgramTest {
protected:
    MonochromeProgramTest() { monochrome = true; }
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
