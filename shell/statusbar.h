// The status bar: a strip along the bottom of the main window with five
// sunken panes against its right edge (lesson, screen, beeper, running speed
// and accuracy), drawn in full by each paint and pane by pane in between.
#pragma once

#include <cstdint>

#include "platform/platform.h"

enum : int16_t {
    PANE_LESSON = 0,
    PANE_SCREEN = 1,
    PANE_BEEPER = 2,
    PANE_SPEED = 3,
    PANE_ACCURACY = 4,
    PANE_COUNT = 5,
};

// Distances from the client area's right edge to each pane's left and right
// edge, laid out by the last full paint of the strip.
extern int16_t paneLeft[PANE_COUNT];
extern int16_t paneRight[PANE_COUNT];
void resetStatusBar();  // no layout until the first paint

// The whole strip below typingRect, on the geometry the paint has just computed.
void paintStatusBar(Dc* dc);
void paintPaneBorder(Dc* dc, int16_t pane);
// A pane's content for the current display state, at its text position,
// also said for a screen reader; a pane with nothing to show is left as it
// is (false).
bool paintPane(Dc* dc, int16_t pane);
// The strip is hidden: its panes say nothing.
void unsayStatusBar();

// The redraws between paints, opaque on the pane colour so that each covers
// what the pane showed before: the speed and accuracy after every key, and
// the Beeper pane after the Beeper command (nothing while the strip is
// hidden or a game has the window).
void paintRunningPanes(Dc* dc);
void paintBeeperPane(Window* window);
