// The whole program started on the headless backend, with the main window
// shown and its first paint done, for the shell's tests.
#pragma once

#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/states.h"
#include "platform/headless/harness.h"
#include "resources/menuids.h"
#include "shell/paint.h"
#include "tests/support/klavio_test.h"

// Headless main window: at dialog base units 8 x 16 the outer frame is
// 512 x 368 at (62, 52); the client is 8 narrower and 48 lower.
constexpr int CLIENT_WIDTH = 512 - 8;
constexpr int CLIENT_HEIGHT = 368 - 48;
constexpr int STRIP_HEIGHT = headless::SYSTEM_FONT_HEIGHT + headless::SYSTEM_FONT_LEADING + 9;

class ShellTest : public ProgramTest {
protected:
    // The operations of the most recent paint of the main window.
    std::vector<headless::DrawOp> lastPaint() const {
        int number = headless::paintCount(window);
        std::vector<headless::DrawOp> ops;
        for (const headless::DrawOp& op : headless::drawOps(window)) {
            if (op.inPaint && op.paintNumber == number) ops.push_back(op);
        }
        return ops;
    }

    static int32_t menuState(uint16_t id) {
        return getMenuState(getMenu(headless::mainWindow()), id, MF_BYCOMMAND);
    }
};
