// The tab rule of tabbed text output, shared by both backends: the listed
// stops (pixels from the origin) in order, one stop meaning a stop every that
// many pixels, and no stops meaning one every 8 average character widths.
#pragma once

struct TabStops {
    int step;          // the repeating stop after the listed ones
    int count;         // listed stops
    const int* stops;
    int origin;
};

TabStops makeTabStops(int tabCount, const int* tabStops, int tabOrigin, int aveCharWidth);
// The first stop to the right of position (pixels, same origin as the text).
int nextTabStop(const TabStops* tabs, int position);
