// The view's parts as each paint says them: numbered in the order said,
// and whatever an earlier paint said beyond them removed at the end.
#include "engine/speech.h"

#include "engine/context.h"

int nextViewPart = PART_VIEW;
int focusViewPart = -1;

void resetSpeech() {
    nextViewPart = PART_VIEW;
    focusViewPart = -1;
}

void beginViewParts() {
    nextViewPart = PART_VIEW;
    focusViewPart = -1;
}

void endViewParts() {
    removeAccessibleParts(mainWindow, nextViewPart);
    setAccessibleFocus(mainWindow, focusViewPart);
}

int sayViewPart(AccessibleRole role, const char* name) {
    if (nextViewPart >= ACCESSIBLE_PARTS) return -1;
    int part = nextViewPart++;
    setAccessiblePart(mainWindow, part, role, name);
    return part;
}
