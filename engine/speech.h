// What the main window says for a screen reader, beside what it draws: the
// status panes are parts 0 to 4, and each paint says its view's parts from
// PART_VIEW on, in a fixed order, so that the drawing done between paints
// can find the part it changes.
#pragma once

#include "platform/platform.h"

constexpr int PART_PANES = 0;  // one per status-bar pane
constexpr int PART_VIEW = 5;   // the first part of the view

extern int nextViewPart;  // the part the paint in progress says next
extern int focusViewPart; // the part it gives the keyboard focus, -1: none
void resetSpeech();

// Around a paint of the view: parts it no longer says go, and the focus
// goes where it said.
void beginViewParts();
void endViewParts();
// The next part of the view, with its role and name; returns its number.
int sayViewPart(AccessibleRole role, const char* name);
