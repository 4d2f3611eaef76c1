// The program fixtures' set-up: a fresh machine that runs Klavio, and the
// program's state at its one start.
#include "tests/support/klavio_test.h"

#include "shell/programreset.h"
#include "tests/support/klavio_program.h"

void KlavioTest::SetUp() {
    MachineTest::SetUp();
    klaviotest::useKlavio();
    resetProgramState();
}

void ProgramTest::SetUp() {
    KlavioTest::SetUp();
    if (monochrome) headless::setSysColour(COLOR_GRAYTEXT, 0);
    ASSERT_TRUE(headless::startProgram());
    window = headless::mainWindow();
    ASSERT_NE(window, nullptr);
    headless::pump();
}
