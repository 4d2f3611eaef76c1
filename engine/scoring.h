// Scoring each keystroke against the practice text: timing, mistakes, line
// advances, scrolling, the caret and the typed copy, speed and accuracy.
#pragma once

#include <cstdint>

#include "platform/platform.h"

extern int16_t correctChars;
extern int16_t mistakeCount;
extern int32_t typingTime;
extern uint32_t lastKeyTime;
extern int16_t mistakeArmed;
extern int16_t lineDone;
extern int16_t endOfText;
extern int16_t escPressed;
extern int16_t speedWpm;
extern int16_t caretX;
extern int16_t caretY;
extern int16_t caretShown;

// Every counter and flag above zero, the caret hidden.
void resetScoring();

// Hundredths of a second since base, in 32 bits that wrap around; base 0
// gives the reading itself. Only differences of readings mean anything.
uint32_t clockHundredths(uint32_t base);
void scoreKeystroke(Dc* dc, int8_t ch);
void computeSpeed();
// 100 - mistakes * 100 / correct; 0 when nothing was typed correctly.
int16_t accuracyPercent(int16_t mistakes, int16_t correct);
void placeCaret(Dc* dc);
void setCaretShown(int16_t flag);
void drawTypedChar(Dc* dc, int8_t ch);
void beep();
// Grey for the typed copy, black on a monochrome display.
Colour typedTextColour();
