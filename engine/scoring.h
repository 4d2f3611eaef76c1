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

uint32_t clockHundredths(uint32_t base);
void scoreKeystroke(Dc* dc, int8_t ch);
void computeSpeed();
int16_t accuracyPercent(int16_t mistakes, int16_t correct);
void placeCaret(Dc* dc);
void setCaretShown(int16_t flag);
void drawTypedChar(Dc* dc, int8_t ch);
void beep();
