// The tab rule of tabbed text output, shared by both backends.
#include "platform/tabstops.h"

// makeTabStops reduces the arguments to one rule whose step is at least 1, so nextTabStop can
// divide by it. The list is not copied and must outlive the result.
TabStops makeTabStops(int tabCount, const int* tabStops, int tabOrigin, int aveCharWidth) {
    TabStops tabs{8 * aveCharWidth, tabStops ? tabCount : 0, tabStops, tabOrigin};
    if (tabs.count == 1) {
        if (tabStops[0] > 0) tabs.step = tabStops[0];
        tabs.count = 0;
    }
    if (tabs.step < 1) tabs.step = 1;
    return tabs;
}

int nextTabStop(const TabStops* tabs, int position) {
    for (int s = 0; s < tabs->count; ++s) {
        if (tabs->origin + tabs->stops[s] > position) return tabs->origin + tabs->stops[s];
    }
    // Repeating stops count from the origin, not from the last listed stop: origin 10, step 64 and
    // position 74 give 138.
    int from = position - tabs->origin;
    return tabs->origin + (from < 0 ? 0 : (from / tabs->step + 1) * tabs->step);
}
