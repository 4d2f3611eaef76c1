// The keyboard and finger-placement views: the keyboard picture with the
// keys of a lesson highlighted and its page of finger texts, and the any-key
// view, which highlights each key pressed and names its finger.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int KEYBOARD_LINES = 11;
constexpr int KEYBOARD_WIDTH = 46;       // cells of every picture line
constexpr int FINGER_PAGE_COUNT = 9;     // the home keys and lessons 1 to 8
constexpr int FINGER_PAGE_LINES = 13;
constexpr int FINGER_KEY_COUNT = 30;
constexpr int ANY_KEY_PAGE = 9;

constexpr Colour KEYBOARD_BLUE = rgb(0, 0, 200);
constexpr Colour KEY_HIGHLIGHT_RED = rgb(255, 0, 0);

// Code page 437 bytes; see keyboardtables.cpp for the picture as it shows.
extern const char* const KeyboardPicture[KEYBOARD_LINES];
extern const char* const FingerPages[FINGER_PAGE_COUNT][FINGER_PAGE_LINES];
// The keys with a place on the picture, and four tables parallel to it:
// where the key's own character stands on the picture, and where its finger
// line stands in FingerPages.
extern const char FingerKeys[FINGER_KEY_COUNT + 1];
extern const int16_t FingerKeyColumn[FINGER_KEY_COUNT];
extern const int16_t FingerKeyRow[FINGER_KEY_COUNT];
extern const int16_t FingerKeyPage[FINGER_KEY_COUNT];
extern const int16_t FingerKeyLine[FINGER_KEY_COUNT];

extern int keyboardLeft;     // pixel x of the picture, worked out by every paint of these views
extern char lastFingerKey;   // the key the any-key view highlighted last; a blank at first
void resetKeyboard();

// Page 0 the home keys, 1 to 8 a lesson's keys, 9 the any-key prompt.
void paintKeyboard(Dc* dc, int page);
// The rows of OEM cells the keyboard views draw on, counted from the top:
// down to the last line of the longest finger page.
int keyboardRows();
// Highlights the key of ch (moving the highlight off the last one) and names
// its finger, or says the character is not used.
void showFingerForKey(Dc* dc, int8_t ch);
