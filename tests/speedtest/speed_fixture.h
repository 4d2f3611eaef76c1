// Shared pieces of the speed-test tests: the running program on the
// headless backend, files in the test's folder, and typing a practice text
// with chosen mistakes at a chosen pace.
#pragma once

#include <string>
#include <vector>

#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "platform/headless/harness.h"
#include "resources/menuids.h"
#include "speedtest/speedtest.h"
#include "tests/support/klavio_test.h"

class SpeedTest : public KlavioTest {
protected:
    void SetUp() override;

    static void writeText(const std::string& name, const std::string& bytes);
    static std::string readText(const std::string& name);  // "" when missing
    static bool exists(const std::string& name);

    // Starts a real test of the checked style from the Speed menu.
    static void startRealTestFromMenu();
    // The practice lines now loaded.
    static std::vector<std::string> loadedLines();
    // Types the loaded text line by line, a wrong key before each correct
    // key whose overall position is listed, Enter between lines. The first
    // key is typed at the current clock, every later one after stepMillis.
    static void typeLoadedText(const std::vector<int>& mistakeAt = {}, uint32_t stepMillis = 0);
    static std::string lastMessageText();
};
