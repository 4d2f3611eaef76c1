// The whole program on the headless backend with a practice text put in
// front of the engine: the text is built through the practice operations,
// the state set, and the view painted, so that typing starts on the
// geometry of a real paint.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/practice.h"
#include "engine/scoring.h"
#include "engine/states.h"
#include "platform/headless/harness.h"
#include "shell/paint.h"
#include "tests/support/klavio_test.h"
#include "tests/support/practice_text.h"

class EngineTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        setBeeper(false);
    }

    // Shows the text in the given typing state, painted.
    void showText(std::initializer_list<const char*> lines, uint16_t state = STATE_LESSON) {
        putPracticeText(std::vector<std::string>(lines.begin(), lines.end()), state);
        headless::pump();
        headless::clearDrawOps();
        headless::clearInvalidations();
    }

    // Sizes the client area so that the typing view has the given number of
    // text rows, and paints it.
    void setVisibleRows(int rows) {
        int strip = isStatusBarOn() ? lineHeight + 9 : 0;
        headless::resizeClient(window, 640, rows * lineHeight + strip);
        headless::pump();
        ASSERT_EQ(visibleRows, rows);
        headless::clearDrawOps();
        headless::clearInvalidations();
    }

    // The drawing done outside paints since the last clear.
    std::vector<headless::DrawOp> keystrokeOps() const {
        std::vector<headless::DrawOp> ops;
        for (const headless::DrawOp& op : headless::drawOps(window))
            if (!op.inPaint) ops.push_back(op);
        return ops;
    }

    void typeAfter(uint32_t milliseconds, unsigned char ch) {
        headless::advanceClock(milliseconds);
        headless::typeChar(ch);
    }
};
