// The display state and the keystroke router. (Placeholder bodies until the
// engine is built; the owner replaces them.)
#include "engine/states.h"

uint16_t DisplayState = STATE_OPENING;
uint16_t savedState = STATE_OPENING;

void routeKeystroke(Window*, Dc*, int8_t) {}
void showFingerPlacement(uint16_t) {}
void leaveFingerPlacement() {}
void enterIdle() {}
void endTutorial() {}
void invalidateAll() {}
