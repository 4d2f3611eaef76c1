// The fixture every test of the program uses: a fresh headless machine per
// test (machine_test.h, with its file and message-box helpers) that runs
// Klavio when a test starts the program.
#pragma once

#include "tests/support/machine_test.h"

class KlavioTest : public MachineTest {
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
