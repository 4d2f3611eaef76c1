// The main window's display state, the state kept for leaving a finger
// placement view, and the transitions between states.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum : uint16_t {
    STATE_OPENING = 0,
    STATE_IDLE = 1,
    STATE_WARMUP = 2,
    STATE_SPEED_TEST = 3,
    STATE_LESSON = 4,
    STATE_SCREEN_RESULTS = 5,
    STATE_LESSON_RESULTS = 6,
    STATE_FINGERS_HOME = 7,
    STATE_FINGERS_LESSON = 8,
    STATE_FINGERS_ANY = 9,
    STATE_GAME = 10,
};

extern uint16_t DisplayState;
extern uint16_t savedState;

// Both back at the opening screen.
void resetStates();

void showFingerPlacement(uint16_t state);
void leaveFingerPlacement();
void enterIdle();
void endTutorial();
void invalidateAll();
