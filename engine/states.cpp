// The main window's display state and its plain transitions, which every
// part may make: a state change is shown by repainting the whole window.
#include "engine/states.h"

#include "engine/context.h"
#include "engine/practice.h"

uint16_t DisplayState;
uint16_t savedState;

void resetStates() {
    DisplayState = STATE_OPENING;
    savedState = STATE_OPENING;
}

void invalidateAll() {
    invalidateRect(mainWindow, nullptr, true);
}

void showFingerPlacement(uint16_t state) {
    savedState = DisplayState;
    DisplayState = state;
    invalidateAll();
}

void leaveFingerPlacement() {
    DisplayState = savedState;
    invalidateAll();
}

void enterIdle() {
    DisplayState = STATE_IDLE;
    invalidateAll();
}

void endTutorial() {
    practiceText.currentLine = 0;
    practiceText.typedOnLine = 0;
    DisplayState = STATE_IDLE;
    invalidateAll();
}
