// US key positions: with the Options item checked, a key typed into the main
// window types what the key at its place types on a US keyboard, so that the
// lessons, pictures and finger texts fit the learner's fingers on any layout.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The character the key at position types on a US keyboard with the state
// (KEY_SHIFT_DOWN, KEY_CAPS_LOCK_ON) of lParam; -1 for a key a US keyboard
// does not have, or for one that types no character of its own there.
int usCharacterOf(int position, LParam state);
// The setting's effect on the main window: no composition while it is on.
void applyUsKeyPositions(Window* window, bool on);
// The main loop's step for a key of the main window: with the setting on, a
// key of the US table (Ctrl and AltGr up) is dispatched and its US
// character sent at once, and true is returned. Anything else is left to
// the usual translation.
bool translateUsKey(const Message* message);
