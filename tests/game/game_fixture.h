// The whole program on the headless backend with a game started from the
// Game Skill Level dialog, ticks driven by the test's clock. In the
// headless window (504 x 320 pixels, cells 8 x 12) the belt starts at
// column 7 and is 42 cells long, and the runner's head is on row 13.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context.h"
#include "engine/states.h"
#include "game/game.h"
#include "platform/headless/harness.h"
#include "resources/controlids.h"
#include "resources/menuids.h"
#include "students/studentfile.h"
#include "tests/support/klavio_test.h"

constexpr int CW = headless::OEM_CELL_WIDTH;
constexpr int CH = headless::OEM_CELL_HEIGHT;
constexpr int BELT_LEFT = 504 / (8 * CW);        // 7
constexpr int BELT_LENGTH = 2 * 504 / (3 * CW);  // 42
constexpr int RUNNER_ROW = 320 / (2 * CH);       // 13
constexpr int RUNNER_START = BELT_LEFT + BELT_LENGTH / 2;

class GameTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        headless::chooseCommand(IDM_FINGERS_HOME);  // leaves the opening screen
        headless::typeChar(27);
        gameRound.promptForm = 0;  // as in a fresh run of the program
        headless::clearDrawOps();
    }

    // Level index 0 to 4 chosen in the dialog, then Start.
    void startAtLevel(int level) {
        headless::onDialog("GameDLG", [level](headless::DialogDriver& dialog) {
            dialog.click(ID_LEVEL_FIRST + level);
            dialog.click(IDOK);
        });
        headless::chooseCommand(IDM_START_GAME);
        ASSERT_EQ(DisplayState, STATE_GAME);
    }

    static void ticks(int count) { headless::advanceClock(static_cast<uint32_t>(count) * GAME_TICK_MS); }
    static void typeShownLetter() { headless::typeChar(static_cast<unsigned char>(gameRound.letter)); }

    std::vector<headless::DrawOp> textOps(bool inPaint) const {
        std::vector<headless::DrawOp> ops;
        for (const headless::DrawOp& op : headless::drawOps(window))
            if (op.op == headless::Op::Text && op.inPaint == inPaint && !op.text.empty()) ops.push_back(op);
        return ops;
    }

    // The first text drawn (in or out of paints) that equals text, or null.
    const headless::DrawOp* findText(const std::string& text, bool inPaint) const {
        static headless::DrawOp found;
        for (const headless::DrawOp& op : textOps(inPaint)) {
            if (op.text == text) {
                found = op;
                return &found;
            }
        }
        return nullptr;
    }
};
