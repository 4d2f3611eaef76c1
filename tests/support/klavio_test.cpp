// The program fixtures' set-up.
#include "tests/support/klavio_test.h"

#include "tests/support/klavio_program.h"

void KlavioTest::SetUp() {
    MachineTest::SetUp();
    klaviotest::useKlavio();
}

void ProgramTest::SetUp() {
    KlavioTest::SetUp();
    if (monochrome) headless::setSysColour(COLOR_GRAYTEXT, 0);
    ASSERT_TRUE(headless::startProgram());
    window = headless::mainWindow();
    ASSERT_NE(window, nullptr);
    headless::pump();
}
