// Which desktop layouts have the US key positions, and the Tutorial dialog's
// once-a-run showing of the notice.
#include "tutorial/layoutnotice.h"

#include <cstring>

#include "engine/context.h"

// The variants of the US layout that keep every key where a US keyboard has it.
static const char* const US_POSITION_LAYOUTS[] = {"us", "us(intl)", "us(alt-intl)", "us(altgr-intl)", "us(euro)",
                                                  "us(mac)"};

static bool tutorialNoticeShown = false;

static bool hasUsPositions(const char* layout) {
    for (const char* us : US_POSITION_LAYOUTS)
        if (std::strcmp(layout, us) == 0) return true;
    return false;
}

bool isLayoutNoticeDue() {
    char layout[64];
    if (getKeyboardLayout(layout, sizeof layout) == 0) return false;
    return !hasUsPositions(layout) && !isUsKeyPositionsOn();
}

bool takeTutorialLayoutNotice() {
    if (tutorialNoticeShown || !isLayoutNoticeDue()) return false;
    tutorialNoticeShown = true;
    return true;
}

void resetLayoutNotice() { tutorialNoticeShown = false; }
