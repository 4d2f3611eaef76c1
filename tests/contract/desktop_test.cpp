// What the program reads of the desktop's settings: whether it asks for
// high contrast, read afresh each time it is asked.
#include "tests/contract/contract.h"

using namespace contract;

namespace {

TEST_P(Contract, HighContrastIsWhatTheDesktopAsksForNow) {
    EXPECT_FALSE(isDesktopHighContrast()) << "a plain desktop in Qt's own colours asks for none";
    setDesktopHighContrast(true);
    EXPECT_TRUE(isDesktopHighContrast());
    setDesktopHighContrast(false);
    EXPECT_FALSE(isDesktopHighContrast());
}

}  // namespace
