// Keystroke scoring. (Placeholder bodies until the engine is built.)
#include "engine/scoring.h"

int16_t correctChars, mistakeCount;
int32_t typingTime;
uint32_t lastKeyTime;
int16_t mistakeArmed, lineDone, endOfText, escPressed, speedWpm;
int16_t caretX, caretY, caretShown;

uint32_t clockHundredths(uint32_t) { return 0; }
void scoreKeystroke(Dc*, int8_t) {}
void computeSpeed() {}
int16_t accuracyPercent(int16_t, int16_t) { return 0; }
void placeCaret(Dc*) {}
void setCaretShown(int16_t) {}
void drawTypedChar(Dc*, int8_t) {}
void beep() {}
